// Where a free enemy wants to go: the deterministic chase toward the player each frame,
// and a random open direction when the move step finds it blocked.
#include <cmath>
#include <cstdint>

#include "board/Environment.h"
#include "characters/Enemy.h"
#include "engine/core/Random.h"

namespace {

// Chooses the direction a free enemy wants and stores it in moveCommand; nothing here changes its
// position. Both choosers turn the centre into a cell and ask canMoveAtCoord about the four
// neighbours. The chase then compares the distances to the player and may leave the previous wish
// standing, while the random pick takes an open neighbour without looking at the player. The move
// step reads moveCommand and decides whether it can be carried out.
bool isOpenKind(EnvironmentType t) {
    return t == EnvironmentType::Empty || t == EnvironmentType::DugHole || t == EnvironmentType::Ladder ||
           t == EnvironmentType::Chain;
}

bool isKnownKind(EnvironmentType t) {
    const auto v = static_cast<int32_t>(t);
    return v >= 0 && v <= 13;
}

}  // namespace

bool Enemy::canMoveAtCoord(const eng::Vec2& from, const eng::Vec2& to, const TileList& tiles, int32_t colNo,
                           int32_t rowNo) const {
    // A cell outside the board is not walkable, and its index (which would wrap into the
    // neighbouring row or run past the list) is never read.
    if (colNo <= 0 || rowNo <= 0) return false;
    // Written as one negated test so that a NaN coordinate, which fails these comparisons, is
    // refused as well.
    if (!(to.x >= 0.f && to.y >= 0.f && to.x < static_cast<float>(colNo) && to.y < static_cast<float>(rowNo)))
        return false;
    // Cells are stored row by row: column 3 of row 2 on a board 10 wide is entry 23.
    const auto k = static_cast<int64_t>(to.y * static_cast<float>(colNo) + to.x);
    const Environment* t = tileAtIndex(tiles, colNo, rowNo, k);
    if (!t) return false;
    const EnvironmentType kind = t->getEnvironmentType();
    if (!isKnownKind(kind)) return false;

    if (from.y == to.y) return isOpenKind(kind);
    if (from.y > to.y) {
        // A hole tagged with this enemy's own number is closed from above, matching
        // fallDownCollideWithTile, which treats that same hole as solid.
        if (kind == EnvironmentType::DugHole) return t->getDisableFallTag() != orderInArr;
        return kind == EnvironmentType::Empty || kind == EnvironmentType::Ladder || kind == EnvironmentType::Chain;
    }
    // Up: only from a ladder.
    const Environment* below = tileAtIndex(tiles, colNo, rowNo, k - colNo);
    // Entry k - colNo is the cell under the target, which for a step of one row is the enemy's own
    // cell.
    if (!below || below->getEnvironmentType() != EnvironmentType::Ladder) return false;
    return isOpenKind(kind);
}

void Enemy::setRawChaseCommand(float, const TileList& tiles, int32_t colNo, int32_t rowNo, const EnemyList& enemies,
                               const eng::Vec2& playerPos) {
    const float ex = getPositionX(), ey = getPositionY();
    const float px = playerPos.x, py = playerPos.y;
    const auto c = static_cast<float>(static_cast<int32_t>(ex / kTileSize));
    const auto r = static_cast<float>(static_cast<int32_t>(ey / kTileSize));
    const eng::Vec2 here(c, r);

    const bool okRight = canMoveAtCoord(here, eng::Vec2(c + 1.f, r), tiles, colNo, rowNo);
    const bool okLeft = canMoveAtCoord(here, eng::Vec2(c - 1.f, r), tiles, colNo, rowNo);
    const bool okUp = canMoveAtCoord(here, eng::Vec2(c, r + 1.f), tiles, colNo, rowNo);
    const bool okDown = canMoveAtCoord(here, eng::Vec2(c, r - 1.f), tiles, colNo, rowNo);

    // Another live enemy right under this one (held, in a coffin or in a black hole included).
    bool belowBlocked = false;
    const eng::Rect body = getBodyRect();
    for (const Enemy* e : enemies) {
        if (!e || isFarFrom(e->getPositionX(), e->getPositionY()) || e->getDeadStatus()) continue;
        // The strict height test also keeps this enemy itself out, since the loop does not skip it
        // by pointer.
        if (e->getFullRect().intersectsRect(body) && e->getPositionY() < ey) {
            belowBlocked = true;
            break;
        }
    }

    auto horizontal = [&] {
        if (ex < px && okRight) {
            moveCommand = characterAction::MoveRight;
        } else if (ex > px && okLeft) {
            moveCommand = characterAction::MoveLeft;
        }
    };

    const float dy = std::fabs(ey - py);
    const float dx = std::fabs(ex - px);
    if (dy > kTileSize) {
        const bool towardPlayer = (ex < px && moveCommand == characterAction::MoveRight) ||
                                  (ex > px && moveCommand == characterAction::MoveLeft);
        // An enemy already walking toward the player's column keeps walking, even past an open
        // ladder. At (100, 100) with the player at (300, 220) the height gap is 120, so MoveRight
        // stays, while Idle becomes MoveUp if the cell above is open.
        if (towardPlayer) return;
        if (ey < py && okUp && moveCommand != characterAction::MoveDown) {
            moveCommand = characterAction::MoveUp;
        } else if (ey > py && okDown && !belowBlocked && moveCommand != characterAction::MoveUp) {
            moveCommand = characterAction::MoveDown;
        }
    } else if (dx > kTileSize) {
        const bool climbingToward = (ey < py && moveCommand == characterAction::MoveUp) ||
                                    (ey > py && moveCommand == characterAction::MoveDown);
        if (climbingToward) return;
        horizontal();
    } else {
        // Within 40 units on both axes height still goes first, but a climb may now be reversed;
        // level with the player, or with that way closed, it tries sideways.
        if (ey < py && okUp) {
            moveCommand = characterAction::MoveUp;
        } else if (ey > py && okDown) {
            moveCommand = characterAction::MoveDown;
        } else {
            horizontal();
        }
    }
}

void Enemy::setRandomCommand(float, const TileList& tiles, int32_t colNo, int32_t rowNo) {
    applyRandomCommand(eng::Random::next(), tiles, colNo, rowNo);
}

void Enemy::applyRandomCommand(int n, const TileList& tiles, int32_t colNo, int32_t rowNo) {
    const auto c = static_cast<float>(static_cast<int32_t>(getPositionX() / kTileSize));
    const auto r = static_cast<float>(static_cast<int32_t>(getPositionY() / kTileSize));
    const eng::Vec2 here(c, r);
    characterAction open[4];
    int count = 0;
    if (canMoveAtCoord(here, eng::Vec2(c + 1.f, r), tiles, colNo, rowNo)) open[count++] = characterAction::MoveRight;
    if (canMoveAtCoord(here, eng::Vec2(c, r + 1.f), tiles, colNo, rowNo)) open[count++] = characterAction::MoveUp;
    if (canMoveAtCoord(here, eng::Vec2(c - 1.f, r), tiles, colNo, rowNo)) open[count++] = characterAction::MoveLeft;
    if (canMoveAtCoord(here, eng::Vec2(c, r - 1.f), tiles, colNo, rowNo)) open[count++] = characterAction::MoveDown;
    if (count == 0) {
        // moveCommand keeps its old value here, and returning avoids a remainder by zero below.
        stopEveryAction();
        return;
    }
    // In C++ the remainder keeps the sign of n, so a negative n needs the second step: n = -5 with
    // 3 open gives -2, then 1, a valid index.
    const int pick = ((n % count) + count) % count;
    moveCommand = open[pick];
}
