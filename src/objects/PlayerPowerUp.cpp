/*
 * Shows a pickup that swells and shrinks until it is taken off the board. Each half of the pulse
 * ends in a callback that runs the other half, so there is no repeat action; initUtility starts
 * the first half. Stopping the actions breaks the chain, as no callback is left to start the next
 * half.
 */
#include "objects/PlayerPowerUp.h"

#include "engine/actions/Action.h"
#include "objects/ObjectFrames.h"

PlayerPowerUp* PlayerPowerUp::create(PowerUpType type) {
    auto* pickup = new PlayerPowerUp();
    if (!pickup->initUtility(type)) {
        delete pickup;
        return nullptr;
    }
    pickup->autorelease();
    return pickup;
}

PlayerPowerUp::~PlayerPowerUp() {
    // A pickup destroyed before initUtility ran still has null pointers here.
    for (eng::Action* a : {pulseUp, pulseDown, scaleUpAction, scaleDownAction})
        if (a) a->release();
}

const char* PlayerPowerUp::frameNameFor(PowerUpType type) {
    switch (type) {
    case PowerUpType::Coffin: return "increase_coffin.png";
    case PowerUpType::Drill: return "increase_drill.png";
    // Also the picture for a value outside the enum.
    case PowerUpType::Coin:
    default: return "pu_coin_1.png";
    }
}

bool PlayerPowerUp::initUtility(PowerUpType type) {
    powerUpType = type;
    objects::initFromFrame(this, frameNameFor(type));
    // Width sets both axes: a 64-wide picture gets 0.5 and pulses between 0.5 and 0.525.
    const float k = objects::fitScale(32.f, getContentSize().width);
    setScaleX(k);
    setScaleY(k);
    baseScale = k;
    auto* up = eng::ScaleTo::create(0.5f, k * 1.05f);
    auto* down = eng::ScaleTo::create(0.5f, k);
    scaleUpAction = up;
    scaleDownAction = down;
    scaleUpAction->retain();
    scaleDownAction->retain();
    pulseUp = eng::Sequence::create({up, eng::CallFunc::create([this] { scaleDownPowerUp(); })});
    pulseDown = eng::Sequence::create({down, eng::CallFunc::create([this] { scaleUpPowerUp(); })});
    pulseUp->retain();
    pulseDown->retain();
    setVisible(true);
    scaleUpPowerUp();
    return true;
}

void PlayerPowerUp::scaleUpPowerUp() { runAction(pulseUp); }

void PlayerPowerUp::scaleDownPowerUp() { runAction(pulseDown); }

void PlayerPowerUp::deActivatePowerUp() {
    setVisible(false);
    stopAllActions();
    setPosition(-2000.f, -2000.f);
}
