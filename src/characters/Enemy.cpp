// The enemy's creation, animations, states (held in a hole, climbing out, coffin, black
// hole, death and return), rectangles and contact tests.
#include "characters/Enemy.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "board/Environment.h"
#include "characters/CharacterSprites.h"
#include "engine/actions/Action.h"
#include "engine/render/SpriteFrame.h"

namespace {

using characters::framesAnimation;
using characters::releaseAction;
using characters::retainedLoop;

constexpr float kRecoverFrameSeconds = 0.4f;
constexpr int kRecoverFrames = 4;
constexpr float kShrinkSeconds = 0.5f;
constexpr float kShrinkScale = 0.01f;

float distance(const eng::Vec2& a, const eng::Vec2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

Enemy* Enemy::create() { return characters::createCharacter<Enemy>("enemy_1_walk_1.png"); }

// Gives back the reference taken on each action in initAnimation. recoverAnimation was retained
// separately from the sequence that contains it, so both are released.
Enemy::~Enemy() {
    releaseAction(walkAnimation);
    releaseAction(climbAnimation);
    releaseAction(fallAnimation);
    releaseAction(hangAnimation);
    releaseAction(recoverAnimation);
    releaseAction(shrinkAction);
    releaseAction(holdSequence);
    releaseAction(dieSequence);
    releaseAction(recoverSequence);
}

bool Enemy::initEntity() {
    currentAction = characterAction::Idle;
    // The factors are kept because the black-hole trip shrinks the sprite, and alReadyOutBlackHole
    // needs them to bring back the cell size.
    characters::scaleToCell(*this, kTileSize, scaleFactorX, scaleFactorY);
    enemySize = eng::Size(kTileSize, kTileSize);
    initAnimation();
    moveCommand = characterAction::Idle;
    return true;
}

// Builds the actions once and retains them, so that they can be run again for the enemy's whole
// life. The callbacks capture this, so none of these actions may be run after the enemy is gone.
void Enemy::initAnimation() {
    walkAnimation = retainedLoop("enemy_1_walk_%i.png", 4, 0.1f);
    climbAnimation = retainedLoop("enemy_1_climb_%i.png", 4, 0.1f);
    // One still picture shown while falling.
    fallAnimation = retainedLoop(std::vector<std::string>(4, "enemy_1_fall_1.png"), 0.1f);
    hangAnimation = retainedLoop("enemy_Hang_%i.png", 3, 0.12f);

    // The coming-back animation lasts 1.6 s whatever the sheet holds: with frames missing
    // the enemy still waits the full time before it is dangerous again.
    auto* recover = framesAnimation("enemy_recover_%i.png", kRecoverFrames, kRecoverFrameSeconds);
    if (recover && recover->getFrames().size() == static_cast<std::size_t>(kRecoverFrames)) {
        recoverAnimation = eng::Animate::create(recover);
    } else {
        recoverAnimation = eng::DelayTime::create(kRecoverFrameSeconds * kRecoverFrames);
    }
    recoverAnimation->retain();
    recoverSequence = eng::Sequence::create({static_cast<eng::FiniteTimeAction*>(recoverAnimation),
                                             eng::CallFunc::create([this] { finishRecover(); })});
    recoverSequence->retain();

    shrinkAction = eng::ScaleTo::create(kShrinkSeconds, kShrinkScale);
    shrinkAction->retain();

    holdSequence = eng::Sequence::create(
        {eng::DelayTime::create(kHoldSeconds), eng::CallFunc::create([this] { disableStuck(); })});
    holdSequence->retain();
    dieSequence = eng::Sequence::create(
        {eng::DelayTime::create(kDeathWaitSeconds), eng::CallFunc::create([this] { startRecover(); })});
    dieSequence->retain();
}

// ---- per-frame entry ----------------------------------------------------------------------

void Enemy::enemyMoveCommand(float dt, const TileList& tiles, int32_t colNo, int32_t rowNo,
                             const EnemyList& enemies, const eng::Rect& playerRect, const eng::Vec2& playerPos) {
    // temporaryDisableMove is tested before inStrap because both are set while a hole holds the
    // enemy. It stays still during the hold, and once disableStuck clears the first flag the next
    // call starts the climb.
    if (deadStatus || temporaryDisableMove || inCoffin || inBlackHole) return;
    if (inStrap) {
        climbOutOfHole(dt, tiles, colNo, rowNo, enemies);
        return;
    }
    setRawChaseCommand(dt, tiles, colNo, rowNo, enemies, playerPos);
    enemyMove(dt, tiles, colNo, rowNo, enemies, playerRect, playerPos);
}

void Enemy::climbOutOfHole(float dt, const TileList& tiles, int32_t colNo, int32_t rowNo,
                           const EnemyList& enemies) {
    // collideWithOtherEnemy takes its direction from currentMove, so this must be set before the
    // test below; then only an enemy higher up can block the climb.
    currentMove = characterAction::MoveUp;
    const Environment* hole = tileAtIndex(tiles, colNo, rowNo, strapTileIndex);
    if (!hole) {
        // The hole is not on the board (cannot happen in play): nothing holds the enemy.
        inStrap = false;
        return;
    }
    // The inverse of column + colNo * row. With 20 columns, index 45 is column 5, row 2, and the
    // cell that must be free is column 5, row 3.
    const int32_t holeColumn = strapTileIndex % colNo;
    const int32_t holeRow = strapTileIndex / colNo;
    if (collideWithCell(tiles, colNo, rowNo, holeColumn, holeRow + 1) || collideWithOtherEnemy(enemies)) return;
    // The centre of the cell above the hole, as a tile's position is its lower left corner. With
    // cells and enemy 40 high and the hole at y 80, the target is 80 + 40 + 20 = 140.
    const float target = hole->getPositionY() + kTileSize + enemySize.height / 2.f;
    float y = getPositionY();
    if (y < target) {
        y += moveSpeed * dt;
        // A long frame may overshoot, so the height is cut to the target. Arriving there is what
        // ends the trapped state and lets the chase resume.
        if (y >= target) {
            y = target;
            inStrap = false;
        }
    }
    setPosition(getPositionX(), y);
}

void Enemy::captureInHole(Environment* hole, int32_t index) {
    // Marks the hole as taken by this enemy. collideWithTile then treats it as solid for this
    // enemy alone, which lets it walk across the hole after climbing out instead of dropping back
    // in.
    hole->setDisableFallTag(orderInArr);
    // Has to come before holdSequence is started, since it would stop that sequence too and the
    // enemy would never be let go.
    stopEveryAction();
    const eng::Vec2 origin = hole->getPosition();
    setPosition(origin.x + enemySize.width / 2.f, origin.y + enemySize.height / 2.f);
    temporaryDisableMove = true;
    inStrap = true;
    strapTileIndex = index;
    runAction(holdSequence);
}

// Ends the hold only. inStrap stays set, so enemyMoveCommand goes on to climbOutOfHole.
void Enemy::disableStuck() { temporaryDisableMove = false; }

// ---- animations ---------------------------------------------------------------------------

void Enemy::runEnemy(characterAction action) {
    if (deadStatus) return;
    // A repeated request leaves the loop where it is; restarting it on each call would keep the
    // animation on its first frame.
    if (action == currentAction) {
        resume();
        return;
    }
    stopEveryAction();
    currentAction = action;
    switch (action) {
    case characterAction::MoveRight:
        setFlippedX(false);
        runAnimation(walkAnimation);
        break;
    case characterAction::MoveLeft:
        setFlippedX(true);
        runAnimation(walkAnimation);
        break;
    case characterAction::MoveUp:
    case characterAction::MoveDown:
        runAnimation(climbAnimation);
        break;
    case characterAction::Fall:
        runAnimation(fallAnimation);
        break;
    case characterAction::HangRight:
        setFlippedX(false);
        runAnimation(hangAnimation);
        break;
    case characterAction::HangLeft:
        setFlippedX(true);
        runAnimation(hangAnimation);
        break;
    default:
        break;  // Idle: the last frame stays
    }
}

void Enemy::runAnimation(eng::Action* animation) {
    // A loop is null when none of its frames were found. The enemy then keeps its present picture
    // and nothing is tracked as running.
    if (!animation) return;
    runAction(animation);
    runningAnimation = animation;
}

void Enemy::stopEveryAction() {
    const std::size_t running = getNumberOfRunningActions();
    // Stops just the tracked loop when it is the one action running on this enemy. The target
    // check guards against a pointer to a loop that has already been stopped. In the other cases
    // everything goes, including hold, move and recovery sequences, so callers start a new
    // sequence after this call.
    if (running == 1 && runningAnimation && runningAnimation->getTarget() == this) {
        stopAction(runningAnimation);
    } else if (running > 0) {
        stopAllActions();
    }
    runningAnimation = nullptr;
}

void Enemy::eneInHang() {
    if (deadStatus) return;
    stopEveryAction();
    // Static, so the string is built once and not on each call.
    static const std::string kHangFrame = "enemy_Hang_1.png";
    setSpriteFrame(kHangFrame);
}

// ---- coffin and black hole ----------------------------------------------------------------

void Enemy::setInCoffin(const eng::Vec2& coffinPos) {
    // From now on enemyMoveCommand returns early, so the chase does not work against the MoveTo
    // below. finishDie clears the flag.
    inCoffin = true;
    stopEveryAction();
    // Distance over speed keeps the enemy at its usual pace: 80 units at speed 40 take 2 s. A
    // speed of 0 would divide by zero, so the move is then immediate.
    const float seconds = moveSpeed > 0.f ? distance(getPosition(), coffinPos) / moveSpeed : 0.f;
    runAction(eng::Sequence::create(
        {eng::MoveTo::create(seconds, coffinPos), eng::CallFunc::create([this] { setEneInvisable(); })}));
}

void Enemy::setEneInvisable() { setVisible(false); }

void Enemy::setInBlackHole(const eng::Vec2& entryPos, const eng::Vec2& exitPos) {
    inBlackHole = true;
    stopEveryAction();
    // The loop has just been stopped, so the remembered action must go too. Otherwise runEnemy
    // would take the same direction after the exit as unchanged and start no animation.
    currentAction = characterAction::Idle;
    const float toEntry = moveSpeed > 0.f ? distance(getPosition(), entryPos) / moveSpeed : 0.f;
    // The hidden part of the trip has its own fixed speed, so its length depends on how far apart
    // the two holes are and not on moveSpeed.
    const float across = distance(entryPos, exitPos) / kBlackHoleTravelSpeed;
    runAction(eng::Sequence::create({eng::MoveTo::create(toEntry, entryPos),
                                     static_cast<eng::FiniteTimeAction*>(shrinkAction),
                                     eng::CallFunc::create([this] { setEneInvisable(); }),
                                     eng::MoveTo::create(across, exitPos),
                                     eng::CallFunc::create([this] { alReadyOutBlackHole(); })}));
}

void Enemy::alReadyOutBlackHole() {
    // Runs as the last step of the trip and undoes its effects: the enemy may move again, is
    // shown, and gets back the factors that fit it to a cell. A scale of 1 would draw the picture
    // at its own size instead.
    inBlackHole = false;
    setVisible(true);
    setScaleX(scaleFactorX);
    setScaleY(scaleFactorY);
}

// ---- death and return ---------------------------------------------------------------------

void Enemy::eneDie() {
    // Comes first because finishDie starts dieSequence, which a later stop would cancel, leaving
    // the enemy dead for good.
    stopEveryAction();
    deadStatus = true;
    setVisible(false);
    finishDie();
}

// Drops what is left of falling, hanging, hole and coffin, so that the enemy returns without old
// movement state. deadStatus is not cleared here; it lasts through the wait and the recovery
// animation until finishRecover.
void Enemy::finishDie() {
    clampLimit = 0.f;
    prevChainGap = 0.f;
    falling = false;
    clampActive = false;
    hangDrop = false;
    strapTileIndex = -1;
    temporaryDisableMove = false;
    inCoffin = false;
    inStrap = false;
    runAction(dieSequence);
}

// Only raises a flag. The enemy stays hidden and dead until enemyRecover is called, which lowers
// the flag again.
void Enemy::startRecover() { recoverStatus = true; }

// Makes the enemy visible while deadStatus is still set, so during the animation it neither moves
// nor blocks other enemies. The sequence ends in finishRecover, which brings it back into play.
void Enemy::enemyRecover() {
    recoverStatus = false;
    setVisible(true);
    static const std::string kRecoverFrame = "enemy_recover_1.png";
    setSpriteFrame(kRecoverFrame);
    runAction(recoverSequence);
}

void Enemy::finishRecover() {
    deadStatus = false;
    stopEveryAction();
    // Set to Idle so that the next movement counts as a change in runEnemy and starts its loop.
    currentAction = characterAction::Idle;
}

// ---- rectangles and contact -----------------------------------------------------------------

eng::Rect Enemy::getFullRect() const {
    const float w = enemySize.width, h = enemySize.height;
    return eng::Rect(getPositionX() - w / 2.f, getPositionY() - h / 2.f, w, h);
}

eng::Rect Enemy::getBodyRect() const {
    const float w = enemySize.width, h = enemySize.height;
    // One unit is taken off each side, so that the neighbouring columns do not stop a vertical
    // move. At x 100 with width 40 the span is 81 to 119 instead of 80 to 120.
    return eng::Rect(getPositionX() - w / 2.f + 1.f, getPositionY() - h / 2.f, w - 2.f, h);
}

// Trims the rectangle across the direction of the action and keeps its full length along it.
// Sideways moves lose a unit at top and bottom, so floor and ceiling do not count as hits, while
// the wall ahead still does.
eng::Rect Enemy::getEnemyRect(characterAction action) const {
    const float w = enemySize.width, h = enemySize.height;
    switch (action) {
    case characterAction::MoveRight:
    case characterAction::MoveLeft:
    case characterAction::HangRight:
    case characterAction::HangLeft:
        return eng::Rect(getPositionX() - w / 2.f, getPositionY() - h / 2.f + 1.f, w, h - 2.f);
    case characterAction::MoveUp:
    case characterAction::MoveDown:
    case characterAction::Fall:
        return getBodyRect();
    default:
        return getFullRect();
    }
}

eng::Rect Enemy::getSmallEnemyRect() const {
    const float w = enemySize.width;
    // A centred square with half the enemy's width as its side: width 40 gives 20 x 20. The width
    // is used for the height as well.
    return eng::Rect(getPositionX() - w / 4.f, getPositionY() - w / 4.f, w / 2.f, w / 2.f);
}

bool Enemy::collideWithTile(const Environment* tile) const {
    if (!tile) return false;
    switch (tile->getEnvironmentType()) {
    case EnvironmentType::Empty:
    case EnvironmentType::Ladder:
    case EnvironmentType::Chain:
        return false;
    case EnvironmentType::DugHole:
        // A dug hole is open to every enemy except the one whose orderInArr it carries, for which
        // it acts as solid ground.
        if (tile->getDisableFallTag() != orderInArr) return false;
        break;
    default:
        break;
    }
    return getEnemyRect(moveCommand).intersectsRect(tile->getEnvRect());
}

// An overlapping enemy blocks only when it lies ahead in the direction of currentMove. With this
// one at x 100 and another at 120, moving right is blocked and moving left is free, so two that
// overlap can still part. Equal positions block neither, and Idle is never blocked.
bool Enemy::collideWithOtherEnemy(const EnemyList& enemies) const {
    const eng::Rect mine = getEnemyRect(currentMove);
    const float mx = getPositionX(), my = getPositionY();
    const bool sideways = isHorizontalAction(currentMove);
    bool result = false;
    for (const Enemy* e : enemies) {
        if (!e || e == this) continue;
        const float ex = e->getPositionX(), ey = e->getPositionY();
        if (isFarFrom(ex, ey)) continue;
        if (e->getDeadStatus() || e->getInCoffin()) continue;
        if (e->getInStrap() && sideways) continue;  // a trapped enemy can be walked over
        if (!mine.intersectsRect(e->getFullRect())) continue;
        switch (currentMove) {
        case characterAction::MoveRight:
        case characterAction::HangRight:
            if (mx < ex) result = true;
            break;
        case characterAction::MoveLeft:
        case characterAction::HangLeft:
            if (mx > ex) result = true;
            break;
        case characterAction::MoveUp:
            if (my < ey) result = true;
            break;
        case characterAction::MoveDown:
        case characterAction::Fall:
            if (my > ey) result = true;
            break;
        default:
            break;
        }
    }
    return result;
}

// ---- board lookups ----------------------------------------------------------------------------

Environment* Enemy::tileAt(const TileList& tiles, int32_t colNo, int32_t rowNo, int32_t column, int32_t row) {
    if (colNo <= 0 || rowNo <= 0 || column < 0 || row < 0 || column >= colNo || row >= rowNo) return nullptr;
    // Cells are stored row by row: with 20 columns, column 5 of row 3 is index 65. The size test
    // covers a list shorter than the stated board.
    const std::size_t index = static_cast<std::size_t>(column) + static_cast<std::size_t>(colNo) * row;
    return index < tiles.size() ? tiles[index] : nullptr;
}

Environment* Enemy::tileAtIndex(const TileList& tiles, int32_t colNo, int32_t rowNo, int64_t index) {
    if (colNo <= 0 || index < 0) return nullptr;
    // Split into column and row so that tileAt applies the board limits; an index past the last
    // row gives nullptr.
    return tileAt(tiles, colNo, rowNo, static_cast<int32_t>(index % colNo), static_cast<int32_t>(index / colNo));
}

eng::Vec2 Enemy::cellOrigin(int32_t column, int32_t row) {
    return eng::Vec2(kTileSize * static_cast<float>(column), kTileSize * static_cast<float>(row));
}

bool Enemy::collideWithCell(const TileList& tiles, int32_t colNo, int32_t rowNo, int32_t column,
                            int32_t row) const {
    // A cell without a tile, such as one beyond the edge, is tested as a solid square at the place
    // it would occupy. This makes the borders of the board act as walls.
    if (const Environment* tile = tileAt(tiles, colNo, rowNo, column, row)) return collideWithTile(tile);
    const eng::Vec2 o = cellOrigin(column, row);
    return getEnemyRect(moveCommand).intersectsRect(eng::Rect(o.x, o.y, kTileSize, kTileSize));
}
