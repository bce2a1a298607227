// The enemy's move step: whether it falls, whether its wish can be carried out from where
// it stands (lining up with a row or column first), and the move itself.
//
// Cells are looked up by column and row; a cell outside the board is solid (it holds an
// enemy up and blocks its way) and is never read from the tile list.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "board/Environment.h"
#include "characters/Enemy.h"

namespace {

// Carries out one step of a free enemy. enemyMove asks checkFallDownCondition first and, when the
// enemy does not fall, checkMoveCondition; both answer yes or no and leave the details in
// currentMove, clampActive and clampLimit, which eneMove then applies. moveCommand is the wish,
// while currentMove is what the step really does, which may be a correction that leads up to the
// wish. hangDrop, the two previous gaps and a currentMove left at Fall carry over between steps,
// so the order of the checks matters.
constexpr float kHalf = Enemy::kTileSize / 2.f;

EnvironmentType kindAt(const Enemy::TileList& tiles, int32_t colNo, int32_t rowNo, int32_t column, int32_t row) {
    const Environment* tile = Enemy::tileAt(tiles, colNo, rowNo, column, row);
    return tile ? tile->getEnvironmentType() : EnvironmentType::Stone1;
}

bool isLadderAt(const Enemy::TileList& tiles, int32_t colNo, int32_t rowNo, int32_t column, int32_t row) {
    const Environment* tile = Enemy::tileAt(tiles, colNo, rowNo, column, row);
    return tile && tile->getEnvironmentType() == EnvironmentType::Ladder;
}

int32_t cellOf(float v) { return static_cast<int32_t>(v / Enemy::kTileSize); }

}  // namespace

// The lower bound keeps lookups at column - 1 and row - 1 at 0 or above: an enemy at x 30 is
// handled as if in column 1.
void Enemy::moveCell(int32_t& column, int32_t& row) const {
    column = std::max<int32_t>(1, cellOf(getPositionX()));
    row = std::max<int32_t>(1, cellOf(getPositionY()));
}

void Enemy::snapToCell() {
    const eng::Vec2 o = cellOrigin(cellOf(getPositionX()), cellOf(getPositionY()));
    switch (moveCommand) {
    case characterAction::MoveRight:
    case characterAction::MoveLeft:
        setPositionX(o.x + enemySize.width / 2.f);
        break;
    case characterAction::MoveUp:
    case characterAction::MoveDown:
    case characterAction::Fall:
        setPositionY(o.y + enemySize.height / 2.f);
        break;
    default:
        break;
    }
}

// Kinds not named in the switch, ladders among them, hold the enemy up when its body meets them. A
// null tile counts as open here; fallDownCollideWithCell is the variant that makes the board edge
// solid.
bool Enemy::fallDownCollideWithTile(const Environment* tile) const {
    if (!tile) return false;
    switch (tile->getEnvironmentType()) {
    case EnvironmentType::Empty:
    case EnvironmentType::Chain:
        return false;
    case EnvironmentType::DugHole:
        // A hole carries an enemy only when its tag is that enemy's number: with orderInArr 2, tag
        // 2 is ground and tag 5 is open.
        if (tile->getDisableFallTag() != orderInArr) return false;
        break;
    default:
        break;
    }
    return getBodyRect().intersectsRect(tile->getEnvRect());
}

bool Enemy::fallDownCollideWithCell(const TileList& tiles, int32_t colNo, int32_t rowNo, int32_t column,
                                    int32_t row) const {
    if (const Environment* tile = tileAt(tiles, colNo, rowNo, column, row)) return fallDownCollideWithTile(tile);
    const eng::Vec2 o = cellOrigin(column, row);
    return getBodyRect().intersectsRect(eng::Rect(o.x, o.y, kTileSize, kTileSize));
}

bool Enemy::standsOnOtherEnemy(const EnemyList& enemies) const {
    const eng::Rect body = getBodyRect();
    const float y = getPositionY();
    for (const Enemy* e : enemies) {
        if (!e || e == this || isFarFrom(e->getPositionX(), e->getPositionY())) continue;
        if (e->getDeadStatus() || e->getInCoffin() || e->getInBlackHole()) continue;
        if (e->getFullRect().intersectsRect(body) && e->getPositionY() < y) return true;
    }
    return false;
}

void Enemy::enemyMove(float dt, const TileList& tiles, int32_t colNo, int32_t rowNo, const EnemyList& enemies,
                      const eng::Rect&, const eng::Vec2&) {
    // Must come before the walking checks: checkFallDownCondition overwrites currentMove only when
    // it returns true, so after a fall currentMove still reads Fall below and marks the landing.
    falling = checkFallDownCondition(tiles, colNo, rowNo, enemies);
    if (falling) {
        eneMove(dt);
        return;
    }
    if (currentMove == characterAction::Fall) {
        // A fall has just ended: stand exactly on the floor of the cell.
        const eng::Vec2 o = cellOrigin(cellOf(getPositionX()), cellOf(getPositionY()));
        // eneMove drops by fallSpeed * dt without a limit, so the feet can end below the floor;
        // this takes the overshoot back.
        setPositionY(o.y + enemySize.height / 2.f);
        currentMove = characterAction::Idle;
        currentAction = characterAction::Idle;
        int32_t c = 0, r = 0;
        moveCell(c, r);
        if (Environment* tile = tileAt(tiles, colNo, rowNo, c, r)) {
            if (tile->getEnvironmentType() == EnvironmentType::DugHole) {
                captureInHole(tile, c + colNo * r);
                return;
            }
            if (tile->getEnvironmentType() == EnvironmentType::Chain) eneInHang();
        }
    }
    const bool can = checkMoveCondition(tiles, colNo, rowNo);
    const bool blocked = collideWithOtherEnemy(enemies);
    if (can && !blocked) {
        eneMove(dt);
        return;
    }
    stopEveryAction();
    currentMove = characterAction::Idle;
    currentAction = characterAction::Idle;
    setRandomCommand(dt, tiles, colNo, rowNo);
}

// Decides by the kind of the cell under the centre, then lets support from another enemy overrule
// the answer. On true, currentMove may be a clamped sideways slide instead of Fall. With no tile
// for the cell the enemy does not fall.
bool Enemy::checkFallDownCondition(const TileList& tiles, int32_t colNo, int32_t rowNo, const EnemyList& enemies) {
    clampActive = false;
    int32_t c = 0, r = 0;
    moveCell(c, r);
    const Environment* own = tileAt(tiles, colNo, rowNo, c, r);
    const float x = getPositionX(), y = getPositionY();
    const float w = enemySize.width, h = enemySize.height;

    bool fall = false;
    characterAction lead = characterAction::Fall;
    if (own) {
        const eng::Vec2 t = cellOrigin(c, r);
        // Height of the feet above the cell floor: centre at y 110, height 40 and floor at 80 give
        // 10; below the floor it is negative.
        const float gap = (y - h / 2.f) - t.y;
        switch (own->getEnvironmentType()) {
        case EnvironmentType::Chain:
            if (gap > 0.f) {
                fall = true;  // drops until the feet reach the chain cell's floor
            } else if (prevChainGap > 0.f) {
                hangDrop = false;  // has just arrived from above: catches the chain
                fall = false;
            } else {
                // hangDrop was set by checkMoveCondition on an earlier step and stays set while
                // the fall goes on. Without it the enemy, its feet below the floor but its centre
                // still in this cell, would catch the same chain again.
                fall = hangDrop;
            }
            // Kept for the next step: a positive gap followed by zero or less, such as 3 then -1,
            // tells an arrival from above from hanging still.
            prevChainGap = gap;
            break;
        case EnvironmentType::Ladder:
            fall = false;
            break;
        case EnvironmentType::DugHole:
            if (gap > 0.f) {
                fall = true;
            } else if (prevHoleGap > 0.f) {
                fall = false;  // the feet have just reached the hole's floor
            } else if (fallDownCollideWithCell(tiles, colNo, rowNo, c, r - 1)) {
                fall = false;
            } else {
                // Entered from the side over open space: centre over the column, drop.
                const float d = x - (t.x + kHalf);
                // With the column centre at 100 and x at 112 the enemy is led left and stops at
                // 100; once d is 0, lead remains Fall and the drop begins.
                if (d > 0.f) {
                    clampActive = true;
                    clampLimit = t.x + kHalf;
                    lead = characterAction::MoveLeft;
                } else if (d < 0.f) {
                    clampActive = true;
                    clampLimit = t.x + kHalf;
                    lead = characterAction::MoveRight;
                }
                fall = true;
            }
            prevHoleGap = gap;
            break;
        default: {
            // Support scan over the columns left, under and right of the enemy.
            const int32_t cells[6][2] = {{c - 1, r}, {c - 1, r - 1}, {c, r}, {c, r - 1}, {c + 1, r}, {c + 1, r - 1}};
            eng::Vec2 found[6];
            int n = 0;
            // The cells are listed column by column, so two hits in one column have equal x in
            // found[0] and found[1], which the test on n relies on.
            for (const auto& cell : cells) {
                if (fallDownCollideWithCell(tiles, colNo, rowNo, cell[0], cell[1]))
                    found[n++] = cellOrigin(cell[0], cell[1]);
            }
            if (n == 0) {
                fall = true;
            } else if (n >= 3 || (n == 2 && found[0].x != found[1].x)) {
                // Three hits cannot fit in one column of two cells, so support here reaches across
                // at least two columns.
                fall = false;
            } else {
                // A single column carries the enemy. With its centre at 100 and an enemy width of
                // 40, x 110 overhangs by 10 and holds; x 119 overhangs by 19 and, unless the wish
                // is MoveLeft, slides right up to x 140, where the enemy's left edge meets the
                // column's right edge at 120.
                const float d = x - (found[0].x + kHalf);
                if (std::fabs(d) < kSlideOverhang) {
                    fall = false;
                } else if (d >= kSlideOverhang && moveCommand != characterAction::MoveLeft) {
                    fall = true;
                    clampActive = true;
                    clampLimit = found[0].x + kTileSize + w / 2.f;
                    lead = characterAction::MoveRight;
                } else if (d <= -kSlideOverhang && moveCommand != characterAction::MoveRight) {
                    fall = true;
                    clampActive = true;
                    clampLimit = found[0].x - w / 2.f;
                    lead = characterAction::MoveLeft;
                } else {
                    fall = false;
                }
            }
            break;
        }
        }
    }

    // Overrules the cell test after the gaps have been stored. currentMove stays as it was, so a
    // fall that ends on another enemy is still handled as a landing by enemyMove.
    if (standsOnOtherEnemy(enemies)) {
        hangDrop = false;
        return false;
    }
    if (fall) {
        currentMove = lead;
        return true;
    }
    hangDrop = false;
    return false;
}

// Hands the wish to its checker, then adapts the chosen move for a chain cell. Clearing the clamp
// first keeps a limit left by the fall check from cutting this step short.
bool Enemy::checkMoveCondition(const TileList& tiles, int32_t colNo, int32_t rowNo) {
    hangDrop = false;
    clampActive = false;
    int32_t c = 0, r = 0;
    moveCell(c, r);
    const int32_t i = c + colNo * r;
    bool result = false;
    switch (moveCommand) {
    case characterAction::MoveRight:
    case characterAction::MoveLeft:
        result = checkMoveHorizontal(tiles, i, colNo, rowNo);
        break;
    case characterAction::MoveUp:
        result = checkMoveUp(tiles, i, colNo, rowNo);
        break;
    case characterAction::MoveDown:
        result = checkMoveDown(tiles, i, colNo, rowNo);
        break;
    default:
        // With no direction wished, as with Idle, the false makes enemyMove draw a random one.
        result = false;
        break;
    }
    const Environment* own = tileAt(tiles, colNo, rowNo, c, r);
    if (own && own->getEnvironmentType() == EnvironmentType::Chain) {
        if (currentMove == characterAction::MoveRight) {
            currentMove = characterAction::HangRight;
        } else if (currentMove == characterAction::MoveLeft) {
            currentMove = characterAction::HangLeft;
        } else if (currentMove == characterAction::MoveDown) {
            const Environment* below = tileAt(tiles, colNo, rowNo, c, r - 1);
            const bool ladderTouched = below && below->getEnvironmentType() == EnvironmentType::Ladder &&
                                       getBodyRect().intersectsRect(below->getEnvRect());
            // Takes effect at the next checkFallDownCondition, which turns the flag into a fall
            // while the enemy is level with or below the chain cell's floor.
            if (!ladderTouched) hangDrop = true;  // lets go of the chain
        }
    }
    return result;
}

bool Enemy::checkMoveHorizontal(const TileList& tiles, int32_t i, int32_t colNo, int32_t rowNo) {
    if (colNo <= 0) return false;
    const int32_t c = i % colNo, r = i / colNo;
    const int32_t tc = moveCommand == characterAction::MoveRight ? c + 1 : c - 1;
    const float y = getPositionY(), h = enemySize.height;

    const int32_t rows[3] = {r - 1, r, r + 1};
    eng::Vec2 found[3];
    int n = 0;
    for (int32_t row : rows) {
        if (collideWithCell(tiles, colNo, rowNo, tc, row)) found[n++] = cellOrigin(tc, row);
    }
    // Two solid cells in the target column leave no gap to slip through, so the enemy is centred
    // in its own column and the wish fails.
    if (n >= 2) {
        snapToCell();
        return false;
    }
    if (n == 1) {
        // A single solid cell can be passed above or below. With its centre at 100 and an enemy
        // height of 40, y 102 is nearly head-on and blocks, y 130 rises toward 140 and y 70 sinks
        // toward 60, where the edges are flush.
        const float d = y - (found[0].y + kHalf);
        if (std::fabs(d) < kLineUpThreshold) {
            snapToCell();
            return false;
        }
        clampActive = true;
        if (d > 0.f) {
            clampLimit = found[0].y + kTileSize + h / 2.f;
            currentMove = characterAction::MoveUp;
        } else {
            clampLimit = found[0].y - h / 2.f;
            currentMove = characterAction::MoveDown;
        }
        return true;
    }
    // Line up exactly with the target row's centre before walking.
    const float ty = cellOrigin(tc, r).y;
    // Comparing with exactly 0 works because eneMove stores clampLimit itself, the same ty +
    // kHalf, when a step would overshoot; the walk then starts on a later step.
    const float d = y - (ty + kHalf);
    if (d > 0.f) {
        clampActive = true;
        clampLimit = ty + kHalf;
        currentMove = characterAction::MoveDown;
    } else if (d < 0.f) {
        clampActive = true;
        clampLimit = ty + kHalf;
        currentMove = characterAction::MoveUp;
    } else {
        currentMove = moveCommand;
    }
    return true;
}

// Handles an enemy in a ladder cell, one just above a ladder, and one with a ladder beside it at
// the same level; otherwise the wish fails.
bool Enemy::checkMoveUp(const TileList& tiles, int32_t i, int32_t colNo, int32_t rowNo) {
    if (colNo <= 0) return false;
    const int32_t c = i % colNo, r = i / colNo;
    const eng::Vec2 t = cellOrigin(c, r);
    const float cx = t.x + kHalf;
    const float x = getPositionX(), y = getPositionY(), h = enemySize.height;

    if (kindAt(tiles, colNo, rowNo, c, r) == EnvironmentType::Ladder) {
        // With the way up closed, an enemy off centre may still sidestep toward a ladder
        // diagonally above, on the side it leans to; dead centre it is blocked.
        if (collideWithCell(tiles, colNo, rowNo, c, r + 1)) {
            const float d = x - cx;
            if (d == 0.f) return false;
            if (d > 0.f && isLadderAt(tiles, colNo, rowNo, c + 1, r + 1)) {
                currentMove = characterAction::MoveRight;
                return true;
            }
            if (d < 0.f && isLadderAt(tiles, colNo, rowNo, c - 1, r + 1)) {
                currentMove = characterAction::MoveLeft;
                return true;
            }
            return false;
        }
        if (x > cx) {
            clampActive = true;
            clampLimit = cx;
            currentMove = characterAction::MoveLeft;
        } else if (x < cx) {
            clampActive = true;
            clampLimit = cx;
            currentMove = characterAction::MoveRight;
        } else {
            currentMove = moveCommand;
        }
        return true;
    }
    if (isLadderAt(tiles, colNo, rowNo, c, r - 1)) {
        // Leaving the top of a ladder: climb until the feet reach this cell's floor.
        const float gap = (y - h / 2.f) - t.y;
        // With the floor at 120, height 40 and y 130 the feet are 10 below, so it climbs to 140
        // and no further.
        if (gap < 0.f) {
            clampActive = true;
            clampLimit = t.y + h / 2.f;
            currentMove = moveCommand;
            return true;
        }
        const eng::Vec2 o = cellOrigin(cellOf(x), cellOf(y));
        setPositionY(o.y + h / 2.f);
        return false;
    }
    if (x - cx >= kLineUpThreshold && isLadderAt(tiles, colNo, rowNo, c + 1, r)) {
        currentMove = characterAction::MoveRight;
        return true;
    }
    if (x - cx < kLineUpThreshold && isLadderAt(tiles, colNo, rowNo, c - 1, r)) {
        currentMove = characterAction::MoveLeft;
        return true;
    }
    return false;
}

// Mirrors checkMoveHorizontal with the axes swapped: it tests three cells of the row below and
// corrects x before going down.
bool Enemy::checkMoveDown(const TileList& tiles, int32_t i, int32_t colNo, int32_t rowNo) {
    if (colNo <= 0) return false;
    const int32_t c = i % colNo, r = i / colNo;
    const float x = getPositionX(), w = enemySize.width;

    const int32_t columns[3] = {c - 1, c, c + 1};
    eng::Vec2 found[3];
    int n = 0;
    for (int32_t column : columns) {
        if (collideWithCell(tiles, colNo, rowNo, column, r - 1)) found[n++] = cellOrigin(column, r - 1);
    }
    if (n >= 2) {
        snapToCell();
        return false;
    }
    if (n == 1) {
        // With the solid cell's centre at 100 and an enemy width of 40, x 125 moves right toward
        // 140 and x 75 left toward 60, clear of the cell; less than 4 from 100 counts as right
        // above it and blocked.
        const float d = x - (found[0].x + kHalf);
        if (std::fabs(d) < kLineUpThreshold) {
            snapToCell();
            return false;
        }
        clampActive = true;
        if (d > 0.f) {
            clampLimit = found[0].x + kTileSize + w / 2.f;
            currentMove = characterAction::MoveRight;
        } else {
            clampLimit = found[0].x - w / 2.f;
            currentMove = characterAction::MoveLeft;
        }
        return true;
    }
    // Centre over the column before climbing down.
    const float tx = cellOrigin(c, r).x;
    const float d = x - (tx + kHalf);
    if (d > 0.f) {
        clampActive = true;
        clampLimit = tx + kHalf;
        currentMove = characterAction::MoveLeft;
    } else if (d < 0.f) {
        clampActive = true;
        clampLimit = tx + kHalf;
        currentMove = characterAction::MoveRight;
    } else {
        currentMove = moveCommand;
    }
    return true;
}

// Applies currentMove, not the wish, along one axis per call. A clamp stops the step at the
// line-up point: at speed 85 and dt 0.1 a walk from x 135 would reach 143.5, but a limit of 140
// holds it there.
void Enemy::eneMove(float dt) {
    runEnemy(currentMove);
    const float s = moveSpeed * dt;
    float x = getPositionX(), y = getPositionY();
    switch (currentMove) {
    case characterAction::MoveRight:
    case characterAction::HangRight:
        x += s;
        if (clampActive && x > clampLimit) x = clampLimit;
        break;
    case characterAction::MoveLeft:
    case characterAction::HangLeft:
        x -= s;
        if (clampActive && x < clampLimit) x = clampLimit;
        break;
    case characterAction::MoveUp:
        y += s;
        if (clampActive && y > clampLimit) y = clampLimit;
        break;
    case characterAction::MoveDown:
        y -= s;
        if (clampActive && y < clampLimit) y = clampLimit;
        break;
    case characterAction::Fall:
        // Ignores the clamp; the sideways slides of a falling enemy go through the branches above
        // at moveSpeed instead.
        y -= fallSpeed * dt;
        break;
    default:
        return;
    }
    setPosition(x, y);
}
