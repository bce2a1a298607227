#pragma once
// The short break effect shown where a brick is dug out or a drilled stone breaks.
// Pooled by GameUtility: hidden means free.
#include "engine/render/Sprite.h"

class EnvironmentExplosion : public eng::Sprite {
public:
    static EnvironmentExplosion* create();
    ~EnvironmentExplosion() override;

    virtual bool initEntity();
    virtual void initAnimation();
    // Shows the effect and plays it once where the caller placed it; hides it at the end.
    virtual void activateExplosion();
    virtual void finishExplosion();

protected:
    EnvironmentExplosion() = default;

private:
    eng::Action* breakAnimation = nullptr;  // retained
    eng::Action* playOnce = nullptr;        // retained: the animation, then finishExplosion
};
