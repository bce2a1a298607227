#pragma once
// One chasing enemy: its pictures and animations, state flags (held in a dug hole,
// climbing out, in a coffin, in a black hole, dead and coming back), its collision
// rectangles and its per-frame step. The level scene hands it the board, the enemy list
// and the player's position once a frame through enemyMoveCommand.
//
// Split over three files:
//   Enemy.cpp          creation, animations, states, rectangles, contact tests
//   EnemyMovement.cpp  the move step: falling, lining up, walking, climbing, hanging
//   EnemyChase.cpp     where the enemy wants to go: the chase and the random pick
//
// The tile and enemy lists are read-only views of the scene's own lists; the enemy
// never changes them.
#include <cstdint>
#include <vector>

#include "characters/CharacterAction.h"
#include "engine/core/Geometry.h"
#include "engine/render/Sprite.h"

namespace eng {
class Action;
}

class Environment;

class Enemy : public eng::Sprite {
public:
    using TileList = std::vector<Environment*>;
    using EnemyList = std::vector<Enemy*>;

    static constexpr float kTileSize = 40.f;
    static constexpr float kHoldSeconds = 3.f;       // held at the bottom of a dug hole
    static constexpr float kDeathWaitSeconds = 2.f;  // hidden before the respawn
    static constexpr float kLineUpThreshold = 4.f;   // lining up with a row or column
    static constexpr float kSlideOverhang = 18.f;    // overhang before sliding off a tile
    static constexpr float kBlackHoleTravelSpeed = 200.f;

    // nullptr when the frame "enemy_1_walk_1.png" is not in the frame cache.
    static Enemy* create();
    ~Enemy() override;

    // ---- per-frame entry and states (Enemy.cpp) ---------------------------------------
    virtual void enemyMoveCommand(float dt, const TileList& tiles, int32_t colNo, int32_t rowNo,
                                  const EnemyList& enemies, const eng::Rect& playerRect,
                                  const eng::Vec2& playerPos);

    virtual bool getDeadStatus() const { return deadStatus; }
    virtual void setDeadStatus(bool v) { deadStatus = v; }
    virtual int32_t getOrderInArr() const { return orderInArr; }
    virtual void setOrderInArr(int32_t v) { orderInArr = v; }
    virtual characterAction getCurrentAction() const { return currentAction; }
    virtual void setCurrentAction(characterAction a) { currentAction = a; }
    virtual float getMoveSpeed() const { return moveSpeed; }
    virtual void setMoveSpeed(float v) { moveSpeed = v; }
    virtual float getFallSpeed() const { return fallSpeed; }
    virtual void setFallSpeed(float v) { fallSpeed = v; }
    virtual bool getRecoverStatus() const { return recoverStatus; }
    virtual bool getTemporaryDisableMove() const { return temporaryDisableMove; }
    virtual bool getInCoffin() const { return inCoffin; }
    virtual bool getInBlackHole() const { return inBlackHole; }
    virtual bool getInStrap() const { return inStrap; }
    virtual bool initEntity();

    void initAnimation();
    // Starts the animation of an action (resumes it when it is already the current one).
    void runEnemy(characterAction action);
    // The still hanging pose.
    void eneInHang();

    // Caught by a waiting coffin: walks into it, then hides.
    void setInCoffin(const eng::Vec2& coffinPos);
    void setEneInvisable();
    // Black-hole travel: into the entry, shrink, hide, across to the exit, out.
    void setInBlackHole(const eng::Vec2& entryPos, const eng::Vec2& exitPos);
    void alReadyOutBlackHole();

    // Death and return: hidden 2 s, then waits for the scene to place it (enemyRecover),
    // then the 1.6 s coming-back animation, then free again.
    void eneDie();
    void finishDie();
    void startRecover();
    void enemyRecover();
    void finishRecover();
    // Ends the hold at the bottom of a dug hole.
    void disableStuck();

    // The collision rectangle for an action (see Enemy.cpp for the three shapes).
    eng::Rect getEnemyRect(characterAction action) const;
    // The half-size square around the centre that meets the player's small square.
    eng::Rect getSmallEnemyRect() const;
    // The full 40 x 40 rectangle and the body (1 unit narrower each side).
    eng::Rect getFullRect() const;
    eng::Rect getBodyRect() const;
    bool collideWithTile(const Environment* tile) const;
    bool collideWithOtherEnemy(const EnemyList& enemies) const;

    // ---- move step (EnemyMovement.cpp) -------------------------------------------------
    void enemyMove(float dt, const TileList& tiles, int32_t colNo, int32_t rowNo, const EnemyList& enemies,
                   const eng::Rect& playerRect, const eng::Vec2& playerPos);
    bool checkFallDownCondition(const TileList& tiles, int32_t colNo, int32_t rowNo, const EnemyList& enemies);
    bool fallDownCollideWithTile(const Environment* tile) const;
    bool checkMoveCondition(const TileList& tiles, int32_t colNo, int32_t rowNo);
    bool checkMoveHorizontal(const TileList& tiles, int32_t i, int32_t colNo, int32_t rowNo);
    bool checkMoveUp(const TileList& tiles, int32_t i, int32_t colNo, int32_t rowNo);
    bool checkMoveDown(const TileList& tiles, int32_t i, int32_t colNo, int32_t rowNo);
    void eneMove(float dt);

    // ---- chase (EnemyChase.cpp) ----------------------------------------------------------
    // Whether the enemy may step from cell `from` into cell `to` (column, row). A cell
    // outside the board is never walkable and never read.
    bool canMoveAtCoord(const eng::Vec2& from, const eng::Vec2& to, const TileList& tiles, int32_t colNo,
                        int32_t rowNo) const;
    void setRawChaseCommand(float dt, const TileList& tiles, int32_t colNo, int32_t rowNo,
                            const EnemyList& enemies, const eng::Vec2& playerPos);
    // Draws eng::Random::next() and hands it to applyRandomCommand.
    void setRandomCommand(float dt, const TileList& tiles, int32_t colNo, int32_t rowNo);
    // The random pick with a given generator value: the open neighbours in the order
    // right, up, left, down, entry n mod count; with none open, stops every action.
    void applyRandomCommand(int n, const TileList& tiles, int32_t colNo, int32_t rowNo);

    // ---- read access for the dump and the tests -------------------------------------------
    characterAction getMoveCommand() const { return moveCommand; }
    characterAction getCurrentMove() const { return currentMove; }
    const eng::Size& getEnemySize() const { return enemySize; }
    int32_t getStrapTileIndex() const { return strapTileIndex; }
    bool isFalling() const { return falling; }

    // The tile of a cell, or nullptr when the cell is outside the board (or the list is
    // shorter than the board says).
    static Environment* tileAt(const TileList& tiles, int32_t colNo, int32_t rowNo, int32_t column, int32_t row);
    static Environment* tileAtIndex(const TileList& tiles, int32_t colNo, int32_t rowNo, int64_t index);

private:
    friend struct EnemyProbe;  // tests

    // The climbing-out step, each frame while trapped and no longer held.
    void climbOutOfHole(float dt, const TileList& tiles, int32_t colNo, int32_t rowNo, const EnemyList& enemies);
    // Stops every action on the enemy. While free it runs at most its looping animation,
    // which is then stopped on its own: the same result without the general path's
    // scratch list, so a steady frame allocates nothing.
    void stopEveryAction();
    void runAnimation(eng::Action* animation);
    // Capture by the dug hole the enemy has just landed in.
    void captureInHole(Environment* hole, int32_t index);
    // Snap to the centre of the cell under the centre, along the axis of moveCommand.
    void snapToCell();
    // The enemy's cell as the move step sees it: column and row never below 1.
    void moveCell(int32_t& column, int32_t& row) const;
    static eng::Vec2 cellOrigin(int32_t column, int32_t row);
    // Whether the enemy's getEnemyRect(moveCommand) meets a cell: collideWithTile inside
    // the board; a cell outside the board is solid.
    bool collideWithCell(const TileList& tiles, int32_t colNo, int32_t rowNo, int32_t column, int32_t row) const;
    // fallDownCollideWithTile by cell, with a cell outside the board solid.
    bool fallDownCollideWithCell(const TileList& tiles, int32_t colNo, int32_t rowNo, int32_t column,
                                 int32_t row) const;
    // A cheap first test for the enemy-against-enemy scans: an enemy whose centre is more
    // than one body away on either axis cannot touch any of this one's rectangles.
    bool isFarFrom(float x, float y) const {
        const float dx = x - getPositionX(), dy = y - getPositionY();
        return dx > enemySize.width || dx < -enemySize.width || dy > enemySize.height || dy < -enemySize.height;
    }
    // Whether another live, free-standing enemy is right under this one's feet.
    bool standsOnOtherEnemy(const EnemyList& enemies) const;

    bool deadStatus = false;
    int32_t orderInArr = -1;
    characterAction currentAction = characterAction::Idle;
    float moveSpeed = 85.f;
    float fallSpeed = 85.f;
    bool recoverStatus = false;
    bool temporaryDisableMove = false;
    bool inCoffin = false;
    bool inBlackHole = false;
    bool inStrap = false;
    // Retained for the enemy's whole life and run again and again.
    eng::Action* walkAnimation = nullptr;
    eng::Action* climbAnimation = nullptr;
    eng::Action* fallAnimation = nullptr;
    eng::Action* hangAnimation = nullptr;
    eng::Action* recoverAnimation = nullptr;
    eng::Action* shrinkAction = nullptr;
    eng::Action* runningAnimation = nullptr;  // the loop runEnemy last started, while it runs
    // Retained sequences built around the one-shot actions above.
    eng::Action* holdSequence = nullptr;     // 3 s, then disableStuck
    eng::Action* dieSequence = nullptr;      // 2 s, then startRecover
    eng::Action* recoverSequence = nullptr;  // recoverAnimation, then finishRecover
    eng::Size enemySize;
    bool falling = false;
    characterAction moveCommand = characterAction::Idle;
    characterAction currentMove = characterAction::Idle;
    bool clampActive = false;
    float clampLimit = 0.f;
    float prevChainGap = 0.f;
    float prevHoleGap = 0.f;
    bool hangDrop = false;
    int32_t strapTileIndex = -1;
    float scaleFactorX = 1.f;
    float scaleFactorY = 1.f;
};
