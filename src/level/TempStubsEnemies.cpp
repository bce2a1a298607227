// Temporary do-nothing enemy until the real enemy code lands (removed then).
#include "characters/Enemy.h"

// The sprite frame is looked up before autorelease(), so on failure the object still has a single
// owner and a plain delete is right. Callers get null then and must check for it. On success the
// enemy is already autoreleased, so it has to be added to a parent or retained to outlive the
// frame.
Enemy* Enemy::create() {
    auto* e = new Enemy();
    if (!e->initWithSpriteFrameName("enemy_1_walk_1.png")) {
        delete e;
        return nullptr;
    }
    e->initEntity();
    e->autorelease();
    return e;
}
Enemy::~Enemy() = default;
void Enemy::enemyMoveCommand(float, const TileList&, int32_t, int32_t, const EnemyList&, const eng::Rect&,
                             const eng::Vec2&) {}
// Sets only the size, and create() ignores the result. The 40 by 40 here is repeated as literals
// in getFullRect().
bool Enemy::initEntity() {
    enemySize = eng::Size(40.f, 40.f);
    return true;
}
void Enemy::initAnimation() {}
void Enemy::runEnemy(characterAction) {}
void Enemy::eneInHang() {}
// Raises the flag and ignores the position, so the enemy stays where it is.
void Enemy::setInCoffin(const eng::Vec2&) { inCoffin = true; }
void Enemy::setEneInvisable() { setVisible(false); }
void Enemy::setInBlackHole(const eng::Vec2&, const eng::Vec2&) {}
void Enemy::alReadyOutBlackHole() {}
// Only marks the enemy dead: the node stays in the scene, and finishDie() is not called from here.
void Enemy::eneDie() { deadStatus = true; }
void Enemy::finishDie() {}
void Enemy::startRecover() {}
void Enemy::enemyRecover() {}
void Enemy::finishRecover() {}
void Enemy::disableStuck() {}
eng::Rect Enemy::getEnemyRect(characterAction) const { return getFullRect(); }
eng::Rect Enemy::getSmallEnemyRect() const { return getFullRect(); }
// The square is centred on the node's position: at (100, 60) it spans 80 to 120 across and 40 to
// 80 up. The other rect getters forward here, whatever action they are given.
eng::Rect Enemy::getFullRect() const {
    return eng::Rect(getPositionX() - 20.f, getPositionY() - 20.f, 40.f, 40.f);
}
eng::Rect Enemy::getBodyRect() const { return getFullRect(); }
bool Enemy::collideWithTile(const Environment*) const { return false; }
bool Enemy::collideWithOtherEnemy(const EnemyList&) const { return false; }
void Enemy::enemyMove(float, const TileList&, int32_t, int32_t, const EnemyList&, const eng::Rect&,
                      const eng::Vec2&) {}
bool Enemy::checkFallDownCondition(const TileList&, int32_t, int32_t, const EnemyList&) { return false; }
bool Enemy::fallDownCollideWithTile(const Environment*) const { return false; }
bool Enemy::checkMoveCondition(const TileList&, int32_t, int32_t) { return false; }
bool Enemy::checkMoveHorizontal(const TileList&, int32_t, int32_t, int32_t) { return false; }
bool Enemy::checkMoveUp(const TileList&, int32_t, int32_t, int32_t) { return false; }
bool Enemy::checkMoveDown(const TileList&, int32_t, int32_t, int32_t) { return false; }
void Enemy::eneMove(float) {}
bool Enemy::canMoveAtCoord(const eng::Vec2&, const eng::Vec2&, const TileList&, int32_t, int32_t) const {
    return false;
}
void Enemy::setRawChaseCommand(float, const TileList&, int32_t, int32_t, const EnemyList&, const eng::Vec2&) {}
void Enemy::setRandomCommand(float, const TileList&, int32_t, int32_t) {}
void Enemy::applyRandomCommand(int, const TileList&, int32_t, int32_t) {}
// Null for every cell, so a caller must be ready for no tile.
const Environment* Enemy::tileAt(const TileList&, int32_t, int32_t, int32_t, int32_t) { return nullptr; }
const Environment* Enemy::tileAtIndex(const TileList&, int32_t, int32_t, int64_t) { return nullptr; }
void Enemy::climbOutOfHole(const TileList&, int32_t, int32_t, const EnemyList&) {}
void Enemy::captureInHole(Environment*, int32_t) {}
void Enemy::snapToCell() {}
// Leaves both reference arguments untouched, so the caller must set them beforehand.
void Enemy::moveCell(int32_t&, int32_t&) const {}
eng::Vec2 Enemy::cellOrigin(int32_t, int32_t) const { return eng::Vec2(); }
