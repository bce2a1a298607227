#pragma once
// A pickup that gives one more coin, coffin or drill. It is 32 units wide and pulses by
// 5 per cent (0.5 s up, 0.5 s down) while it waits on the board.
#include "engine/render/Sprite.h"
#include "objects/PowerUpType.h"

namespace eng {
class Action;
}

class PlayerPowerUp : public eng::Sprite {
public:
    static PlayerPowerUp* create(PowerUpType type);
    ~PlayerPowerUp() override;

    virtual bool initUtility(PowerUpType type);
    // Takes the pickup off the board: hidden, pulse stopped, moved far away.
    virtual void deActivatePowerUp();
    virtual void scaleUpPowerUp();
    virtual void scaleDownPowerUp();

    PowerUpType getPowerUpType() const { return powerUpType; }
    float getBaseScale() const { return baseScale; }

    // Frame shown for each kind.
    static const char* frameNameFor(PowerUpType type);

protected:
    PlayerPowerUp() = default;

private:
    PowerUpType powerUpType = PowerUpType::Coin;
    float baseScale = 1.f;
    eng::Action* scaleUpAction = nullptr;    // retained
    eng::Action* scaleDownAction = nullptr;  // retained
    // Retained halves of the pulse (each scale, then a call of the other half), built
    // once so the pulse allocates nothing while it runs.
    eng::Action* pulseUp = nullptr;
    eng::Action* pulseDown = nullptr;
};
