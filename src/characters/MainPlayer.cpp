/*
 * Switches the player between animations and timed sequences, with currentAction as the record of
 * what it is doing. A change goes through restart, which clears the old action, and then runs a
 * loop built in advance or sets a still picture. initEntity has to come first, since it builds
 * those loops, the scale factors and the collision size. While deadStatus is set, runMainPlayer,
 * playerIdle and playerInHang do nothing.
 */
#include "characters/MainPlayer.h"

#include <cstdio>
#include <string>
#include <vector>

#include "characters/CharacterSprites.h"
#include "engine/actions/Action.h"
#include "engine/audio/Audio.h"
#include "engine/render/SpriteFrame.h"

namespace {

using characters::framesAnimation;
using characters::releaseAction;
using characters::retainedLoop;

constexpr float kCellSize = 40.f;
constexpr float kUndergroundSpeed = 200.f;  // hidden travel between black holes

}  // namespace

MainPlayer* MainPlayer::create() { return characters::createCharacter<MainPlayer>("Player_Walk_1.png"); }

MainPlayer::~MainPlayer() {
    releaseAction(walkAnimation);
    releaseAction(climbAnimation);
    releaseAction(fallAnimation);
    releaseAction(idleAnimation);
    releaseAction(hangAnimation);
    releaseAction(drillAnimation);
    releaseAction(dieSequence);
    releaseAction(dieAnimation);
    releaseAction(shrinkAction);
}

bool MainPlayer::initEntity() {
    currentAction = characterAction::Idle;
    characters::scaleToCell(*this, kCellSize, scaleFactorX, scaleFactorY);
    mainPlayerSize = eng::Size(kCellSize, kCellSize);
    // The loops must exist before idleAnimation can run; until then the pointer is null.
    initAnimationPlayer();
    if (idleAnimation) runAction(idleAnimation);
    initShield();
    return true;
}

void MainPlayer::initAnimationPlayer() {
    walkAnimation = retainedLoop("Player_Walk_%i.png", 10, 0.05f);
    climbAnimation = retainedLoop("Player_Climb_%i.png", 10, 0.05f);
    fallAnimation = retainedLoop("Player_Fall_%i.png", 10, 0.05f);
    idleAnimation = retainedLoop("Player_Idle_%i.png", 10, 0.05f);
    hangAnimation = retainedLoop("Player_Hang_%i.png", 3, 0.12f);
    drillAnimation = retainedLoop("Player_Drill_%i.png", 4, 0.09f);

    auto* die = framesAnimation("Player_Die_%i.png", 10, 0.05f);
    // Without death frames both die pointers stay null, and playerDie then silences the effects
    // itself.
    if (die && !die->getFrames().empty()) {
        dieAnimation = eng::Animate::create(die);
        dieAnimation->retain();
        dieSequence = eng::Sequence::create({static_cast<eng::FiniteTimeAction*>(dieAnimation),
                                             eng::CallFunc::create([this] { finishPlayerDying(); })});
        dieSequence->retain();
    }
    // The target scale is absolute, so alReadyOutBlackHole has to put scaleFactorX and
    // scaleFactorY back.
    shrinkAction = eng::ScaleTo::create(0.5f, 0.01f);
    shrinkAction->retain();
}

void MainPlayer::initShield() {
    shieldSprite = eng::Sprite::createWithSpriteFrameName("pu_shield.png");
    if (!shieldSprite) return;
    const eng::Size mine = getContentSize();
    const eng::Size shield = shieldSprite->getContentSize();
    // The player's own scale also applies to its child, so unscaled sizes are compared here. A
    // player 80 wide and a shield 60 wide give 1.5 * 80 / 60 = 2. The test keeps a zero width from
    // being the divisor.
    if (shield.width > 0.f) shieldSprite->setScaleX(1.5f * mine.width / shield.width);
    if (shield.height > 0.f) shieldSprite->setScaleY(1.5f * mine.height / shield.height);
    shieldSprite->setPosition(mine.width / 2, mine.height / 2);
    shieldSprite->setVisible(false);
    addChild(shieldSprite);
}

namespace {
// Starting a new animation on a player whose frozen hang paused its actions: the new
// animation must play.
void restart(MainPlayer* p) {
    p->stopAllActions();
    p->resume();
}
}  // namespace

void MainPlayer::runMainPlayer(characterAction action) {
    if (deadStatus) return;
    // Repeating the current action lets its loop run on instead of jumping back to the first
    // frame; resume also wakes a hang that playerIdle froze.
    if (action == currentAction) {
        resume();
        playerRunning = true;
        return;
    }
    restart(this);
    playerRunning = false;
    currentAction = action;
    eng::Action* animation = nullptr;
    switch (action) {
    case characterAction::MoveRight:
        setFlippedX(false);
        animation = walkAnimation;
        playerRunning = true;
        break;
    case characterAction::MoveLeft:
        setFlippedX(true);
        animation = walkAnimation;
        playerRunning = true;
        break;
    case characterAction::MoveUp:
    case characterAction::MoveDown:
        animation = climbAnimation;
        playerRunning = true;
        break;
    case characterAction::Fall:
        animation = fallAnimation;
        break;
    case characterAction::HangRight:
        setFlippedX(false);
        animation = hangAnimation;
        playerRunning = true;
        break;
    case characterAction::HangLeft:
        setFlippedX(true);
        animation = hangAnimation;
        playerRunning = true;
        break;
    default:
        break;
    }
    if (animation) runAction(animation);
}

void MainPlayer::playerIdle() {
    if (deadStatus) return;
    playerRunning = false;
    // currentAction keeps its hang value, so the same direction continues from the frozen frame,
    // while the other direction starts the loop afresh.
    if (currentAction == characterAction::HangRight || currentAction == characterAction::HangLeft) {
        pause();  // freeze the hang on its current frame
        return;
    }
    if (currentAction == characterAction::Idle) return;
    restart(this);
    currentAction = characterAction::Idle;
    if (idleAnimation) runAction(idleAnimation);
}

void MainPlayer::playerInHang() {
    if (deadStatus) return;
    playerRunning = false;
    currentAction = characterAction::Idle;
    restart(this);
    setSpriteFrame("Player_Hang_1.png");
}

// Recording Idle makes playerIdle return early, so the digging picture stays until another action
// or sequence replaces it.
void MainPlayer::digBrick(bool faceLeft) {
    restart(this);
    currentAction = characterAction::Idle;
    setFlippedX(faceLeft);
    setSpriteFrame("Player_Dig.png");
}

void MainPlayer::drillStone() {
    restart(this);
    currentAction = characterAction::Idle;
    setFlippedX(false);
    if (drillAnimation) runAction(drillAnimation);
}

// Needed after drillStone because currentAction is already Idle there: playerIdle would return and
// leave the drill loop running.
void MainPlayer::finishDrill() {
    currentAction = characterAction::Idle;
    restart(this);
    if (idleAnimation) runAction(idleAnimation);
}

void MainPlayer::playerDie() {
    deadStatus = true;
    playerRunning = false;
    // This also drops a black-hole journey, which runs as an action on the player.
    restart(this);
    if (dieSequence) {
        runAction(dieSequence);
    } else {
        eng::Audio::getInstance()->stopAllEffects();
    }
}

void MainPlayer::finishPlayerDying() { eng::Audio::getInstance()->stopAllEffects(); }

void MainPlayer::playerRecover() {
    deadStatus = false;
    playerRunning = false;
    currentAction = characterAction::Idle;
    restart(this);
    if (idleAnimation) runAction(idleAnimation);
}

void MainPlayer::activateShield() {
    if (!shieldSprite) return;
    shieldSprite->setVisible(true);
    shieldSprite->setGlobalZOrder(getGlobalZOrder());
}

void MainPlayer::deactivateShield() {
    if (shieldSprite) shieldSprite->setVisible(false);
}

void MainPlayer::setInBlackHole(const eng::Vec2& entryPos, const eng::Vec2& exitPos) {
    inBlackHole = true;
    restart(this);
    currentAction = characterAction::Idle;
    // Time is distance over speed, so moveSpeed must not be zero. At 135, an entry 270 away takes
    // 2 seconds; holes 400 apart at 200 take another 2.
    const float toEntry = getPosition().distance(entryPos) / moveSpeed;
    const float underground = entryPos.distance(exitPos) / kUndergroundSpeed;
    runAction(eng::Sequence::create({
        eng::MoveTo::create(toEntry, entryPos),
        static_cast<eng::FiniteTimeAction*>(shrinkAction),
        eng::CallFunc::create([this] { alReadyInBlackHole(); }),
        eng::MoveTo::create(underground, exitPos),
        eng::CallFunc::create([this] { alReadyOutBlackHole(); }),
    }));
}

void MainPlayer::alReadyInBlackHole() { setVisible(false); }

// Runs as the last step of the journey's own sequence, which restart then clears before the idle
// loop begins.
void MainPlayer::alReadyOutBlackHole() {
    inBlackHole = false;
    setVisible(true);
    setScaleX(scaleFactorX);
    setScaleY(scaleFactorY);
    restart(this);
    currentAction = characterAction::Idle;
    if (idleAnimation) runAction(idleAnimation);
}

// The box depends on the action passed in, not on currentAction, so a move can be tested before it
// is made. One unit is trimmed from both sides that lie along the path, which keeps the box off
// cells that merely border it. With size 40 at (100, 100), MoveRight gives (80, 81, 40, 38) and
// Fall gives (81, 80, 38, 40). Other actions give an empty box.
eng::Rect MainPlayer::getMainPlayerRect(characterAction action) const {
    const float x = getPositionX(), y = getPositionY();
    const float w = mainPlayerSize.width, h = mainPlayerSize.height;
    switch (action) {
    case characterAction::MoveRight:
    case characterAction::MoveLeft:
    case characterAction::HangRight:
    case characterAction::HangLeft:
        return eng::Rect(x - w / 2, y - h / 2 + 1, w, h - 2);
    case characterAction::MoveUp:
    case characterAction::MoveDown:
    case characterAction::Fall:
        return eng::Rect(x - w / 2 + 1, y - h / 2, w - 2, h);
    default:
        return eng::Rect(0, 0, 0, 0);
    }
}

// A centred square of half the width: size 40 at (100, 100) gives (90, 90, 20, 20).
eng::Rect MainPlayer::getSmallPlayerRect() const {
    const float w = mainPlayerSize.width;
    return eng::Rect(getPositionX() - w / 4, getPositionY() - w / 4, w / 2, w / 2);
}
