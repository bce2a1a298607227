#pragma once
// The character the user steers: its pictures and animations, state flags, speeds,
// collision rectangles, shield, and the scripted sequences the level runs on it (dying,
// digging, drilling, black-hole travel). The level scene moves it; it never moves itself
// except along a black-hole journey.
#include "characters/CharacterAction.h"
#include "engine/render/Sprite.h"

namespace eng {
class Action;
}

class MainPlayer : public eng::Sprite {
public:
    // nullptr when the frame "Player_Walk_1.png" is not in the frame cache.
    static MainPlayer* create();
    ~MainPlayer() override;

    bool initEntity();
    void initAnimationPlayer();
    void initShield();

    void runMainPlayer(characterAction action);
    void playerIdle();
    void playerInHang();
    void digBrick(bool faceLeft);
    void drillStone();
    void finishDrill();
    void playerDie();
    void finishPlayerDying();
    void playerRecover();
    void activateShield();
    void deactivateShield();
    void setInBlackHole(const eng::Vec2& entryPos, const eng::Vec2& exitPos);
    void alReadyInBlackHole();
    void alReadyOutBlackHole();

    eng::Rect getMainPlayerRect(characterAction action) const;
    eng::Rect getSmallPlayerRect() const;
    const eng::Size& getMainPlayerSize() const { return mainPlayerSize; }
    eng::Sprite* getShieldSprite() const { return shieldSprite; }
    float getScaleFactorX() const { return scaleFactorX; }
    float getScaleFactorY() const { return scaleFactorY; }

    virtual bool getDeadStatus() const { return deadStatus; }
    virtual void setDeadStatus(bool v) { deadStatus = v; }
    virtual bool getPlayerRunning() const { return playerRunning; }
    virtual void setPlayerRunning(bool v) { playerRunning = v; }
    virtual characterAction getCurrentAction() const { return currentAction; }
    virtual void setCurrentAction(characterAction a) { currentAction = a; }
    virtual float getMoveSpeed() const { return moveSpeed; }
    virtual void setMoveSpeed(float v) { moveSpeed = v; }
    virtual float getFallSpeed() const { return fallSpeed; }
    virtual void setFallSpeed(float v) { fallSpeed = v; }
    virtual float getDrillSpeed() const { return drillSpeed; }
    virtual void setDrillSpeed(float v) { drillSpeed = v; }
    virtual bool getInBlackHole() const { return inBlackHole; }

private:
    friend struct MainPlayerProbe;  // tests

    bool deadStatus = false;
    bool playerRunning = false;
    characterAction currentAction = characterAction::Idle;
    float moveSpeed = 135.f;
    float fallSpeed = 85.f;
    float drillSpeed = 85.f;
    bool inBlackHole = false;
    // Retained for the player's whole life and run again and again.
    eng::Action* walkAnimation = nullptr;
    eng::Action* climbAnimation = nullptr;
    eng::Action* fallAnimation = nullptr;
    eng::Action* idleAnimation = nullptr;
    eng::Action* hangAnimation = nullptr;
    eng::Action* drillAnimation = nullptr;
    eng::Action* dieAnimation = nullptr;
    eng::Action* shrinkAction = nullptr;
    eng::Action* dieSequence = nullptr;  // dieAnimation, then finishPlayerDying
    eng::Size mainPlayerSize;
    eng::Sprite* shieldSprite = nullptr;
    float scaleFactorX = 1.f;
    float scaleFactorY = 1.f;
};
