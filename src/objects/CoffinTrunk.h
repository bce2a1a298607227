#pragma once
// A coffin trap set down by the player. The first enemy that comes to it is held inside
// and a 20 s countdown (a red number above the coffin) starts; when it ends the scene
// explodes the coffin, the enemy dies and the coffin is free in the pool again.
#include <cstdint>

#include "engine/core/Geometry.h"
#include "engine/render/Sprite.h"

namespace eng {
class Label;
class Action;
}  // namespace eng

class CoffinTrunk : public eng::Sprite {
public:
    static constexpr float kCountdownSeconds = 20.f;
    static constexpr const char* kKeyCheckExplode = "checkExplode";

    static CoffinTrunk* create();
    ~CoffinTrunk() override;

    virtual int32_t getEneOrderInArr() const { return eneOrderInArr; }
    virtual void setEneOrderInArr(int32_t order) { eneOrderInArr = order; }
    virtual bool getReadyToExplode() const { return readyToExplode; }
    virtual void setReadyToExplode(bool ready) { readyToExplode = ready; }

    virtual bool initEntity();
    virtual void initAimation();
    virtual void initTimerLabel();
    // The 24-unit catch square centred on the coffin.
    virtual eng::Rect getCoffinRect() const;
    // Holds enemy `order` and starts the countdown.
    virtual void activateCoffin(int32_t order);
    // The countdown tick (about once a second).
    virtual void checkExplode(float dt);
    virtual void explodeCoffin();
    virtual void finishExplode();

    eng::Label* getTimerLabel() const { return timerLabel; }
    const eng::Size& getCoffinSize() const { return coffinSize; }
    float getElapsedTime() const { return elapsedTime; }

protected:
    CoffinTrunk() = default;

private:
    int32_t eneOrderInArr = -1;
    bool readyToExplode = false;
    eng::Size coffinSize;
    eng::Label* timerLabel = nullptr;
    eng::Action* explodeAnimation = nullptr;  // retained
    eng::Action* explodeSequence = nullptr;   // retained: the animation, then finishExplode
    float elapsedTime = 0.f;
};
