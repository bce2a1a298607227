// The player's movement over the board: pad angle to direction, the fall test, the move
// tests for each direction, the clamps and snaps, the timed centring, the walk and fall
// sounds. Positions are the player's centre in board coordinates.
//
// Neighbour cells outside the board count as solid ground (a stone), so a move never
// reads outside the tile list and the board's edges act as walls and floor.
#include <algorithm>
#include <cmath>

#include "board/Environment.h"
#include "characters/MainPlayer.h"
#include "engine/Engine.h"
#include "level/GameScene.h"
#include "characters/Enemy.h"

namespace {

constexpr float kCell = GameScene::TILE_SIZE;
constexpr float kHalf = GameScene::TILE_SIZE / 2.f;
constexpr float kEdgePush = 18.f;   // overhang past a tile's centre that pushes off the edge
constexpr float kLineUp = 4.f;      // distance under which the player counts as lined up
constexpr float kPadFilter = 1.f;   // pad angle change (degrees) that counts as a new command

// One cell seen by the movement tests: its kind and collision square; a cell outside
// the board is a solid stone square at its would-be place.
struct Cell {
    // These defaults are what a cell outside the board keeps: cellAt then replaces just the
    // position and the square, and tile stays null.
    int32_t col = 0, row = 0;
    EnvironmentType type = EnvironmentType::Stone1;
    Environment* tile = nullptr;
    eng::Rect rect;
    float x() const { return rect.origin.x; }
    float y() const { return rect.origin.y; }
};

// One frame of the centring before a dig along one axis of the player's position: it
// walks toward the target (up the axis when increasing, down it otherwise) at its move
// speed, and is put exactly on the target once it is there or past it. True on arrival.
bool centreStep(MainPlayer* player, float eng::Vec2::*axis, float target, bool increasing, float dt) {
    eng::Vec2 p = player->getPosition();
    // A reference into the local copy p, so the one body serves both axes; nothing moves until
    // setPosition writes p back.
    float& v = p.*axis;
    // Tested before the step, so arrival is reported one call late. With a target of 100, a
    // position of 98 and a step of 5, the first call moves to 103 and returns false; the second
    // sets 100 and returns true.
    const bool notThere = increasing ? v < target : v > target;
    if (notThere) {
        const float step = player->getMoveSpeed() * dt;
        if (increasing) v += step;
        else v -= step;
    } else {
        v = target;
    }
    player->setPosition(p);
    return !notThere;
}

Cell cellAt(const GameScene& scene, int32_t col, int32_t row) {
    Cell cell;
    cell.col = col;
    cell.row = row;
    cell.tile = scene.getTileAt(col, row);
    if (cell.tile) {
        cell.type = cell.tile->getEnvironmentType();
        cell.rect = cell.tile->getEnvRect();
    } else {
        // A square built from the cell numbers lets the collision tests treat the board's edge
        // like a tile. Column -1 gets a square that ends at x = 0.
        cell.rect = eng::Rect(kCell * float(col), kCell * float(row), kCell, kCell);
    }
    return cell;
}

bool isSolid(EnvironmentType t) { return !isPassableEnvironment(t); }

// The conversion drops the fraction toward zero, so a position slightly below 0 still counts as
// column or row 0.
int32_t colOf(float x) { return int32_t(x / kCell); }
int32_t rowOf(float y) { return int32_t(y / kCell); }

}  // namespace

// ---- pad --------------------------------------------------------------------------------------

void GameScene::receiveJoystickCommand(float angle, bool forced) {
    if (!mainPlayer) return;
    // joystickAngle changes just when a command is accepted, so slow drift adds up until it
    // counts. From 30, an angle of 30.5 is ignored and 31 is taken. A forced command passes even
    // with an unchanged angle.
    if (!forced && std::fabs(angle - joystickAngle) < kPadFilter) return;
    joystickHeld = true;
    mainPlayer->setPlayerRunning(true);
    joystickAngle = angle;
    // The diagonals belong to the horizontal directions: exactly 45 and -45 mean right, and
    // exactly 135 and -135 mean left.
    if (angle >= -45.f && angle <= 45.f) {
        requestedDirection = characterAction::MoveRight;
    } else if (angle > 45.f && angle < 135.f) {
        requestedDirection = characterAction::MoveUp;
    } else if ((angle >= 135.f && angle <= 180.f) || (angle >= -180.f && angle <= -135.f)) {
        // -180 too: the pad's atan2 gives it for a finger straight left of the centre
        // (y = -0), and the pad lights its left arrow for it.
        requestedDirection = characterAction::MoveLeft;
    } else if (angle > -135.f && angle < -45.f) {
        requestedDirection = characterAction::MoveDown;
    }
}

// During a fall the action and the animation are left alone so the fall can finish. The landing
// code in updateMainPlayerMove then sees joystickHeld as false and does not start the player
// running.
void GameScene::pausePlayerMove() {
    if (!mainPlayer) return;
    requestedDirection = characterAction::Idle;
    if (!falling) {
        moveAction = characterAction::Idle;
        mainPlayer->playerIdle();
    }
    joystickHeld = false;
}

// ---- the movement step ----------------------------------------------------------------------

void GameScene::updateMainPlayerMove(float dt) {
    if (!mainPlayer) return;
    // In these states the position belongs to something else, such as the centring timers or
    // finishDrill, and a step here would work against it.
    if (correctingX || correctingY || digCooldown || drilling || inBlackHole) return;
    // More than a test: it also sets moveAction and the clamp for the step that follows, so it has
    // to run before mainPlayerMove in every frame.
    falling = checkFallDownCondition();
    if (falling) {
        mainPlayerMove(dt);
        return;
    }
    // A Fall action left from the previous frame, with no fall in this one, means the player has
    // just landed. The last step may have sunk below the resting height, so y is put on the row's
    // centre before anything else is decided.
    if (moveAction == characterAction::Fall) {
        correctMainPlayerPosOnceCollide(characterAction::Fall);
        moveAction = characterAction::Idle;
        const eng::Vec2 p = mainPlayer->getPosition();
        // The kind of cell decides the pose: a chain is caught with the hands, anything else is
        // stood on.
        if (cellAt(*this, colOf(p.x), rowOf(p.y)).type == EnvironmentType::Chain) {
            mainPlayer->playerInHang();
        } else {
            mainPlayer->playerIdle();
        }
        // A pad held through the fall carries on as a run without a new command.
        mainPlayer->setPlayerRunning(joystickHeld);
    }
    if (!mainPlayer->getPlayerRunning()) return;
    if (checkMoveCondition()) {
        mainPlayerMove(dt);
    } else {
        // Blocked in this direction. requestedDirection is kept, so the same request can succeed
        // later, once the way is open.
        mainPlayer->playerIdle();
    }
}

bool GameScene::playerFallDownCollideWithTile(Environment* tile) {
    if (!tile || !mainPlayer) return false;
    const EnvironmentType t = tile->getEnvironmentType();
    if (t == EnvironmentType::Empty || t == EnvironmentType::DugHole || t == EnvironmentType::Chain) return false;
    // The tile's y is its lower edge and the player's y is the centre, so a tile in the player's
    // own row can still count as support. A ladder is exempt from the height test.
    if (t != EnvironmentType::Ladder && tile->getPositionY() > mainPlayer->getPositionY()) return false;
    return mainPlayer->getMainPlayerRect(characterAction::Fall).intersectsRect(tile->getEnvRect());
}

namespace {
// playerFallDownCollideWithTile for any cell, outside ones included (solid).
bool fallCollides(const GameScene& scene, const MainPlayer* player, const Cell& cell) {
    (void)scene;
    // The same rules applied to a Cell, because a cell outside the board has no Environment to
    // pass to the method above.
    const EnvironmentType t = cell.type;
    if (t == EnvironmentType::Empty || t == EnvironmentType::DugHole || t == EnvironmentType::Chain) return false;
    if (t != EnvironmentType::Ladder && cell.y() > player->getPositionY()) return false;
    return player->getMainPlayerRect(characterAction::Fall).intersectsRect(cell.rect);
}
}  // namespace

// Decides whether the player is without support and, if so, which way to go. A ladder holds, a
// chain depends on how the player got there, and elsewhere the six cells around and below are
// tested. Held enemies come last and can cancel any fall. It updates collidedTiles, the clamp and
// the chain state on the way.
bool GameScene::checkFallDownCondition() {
    clampActive = false;
    const eng::Vec2 p = mainPlayer->getPosition();
    // Using at least 1 for both keeps c - 1 and r - 1 from going below 0.
    const int32_t c = std::max(1, colOf(p.x));
    const int32_t r = std::max(1, rowOf(p.y));
    collidedTiles.clear();

    bool fall = false;
    characterAction action = characterAction::Fall;
    const Cell here = cellAt(*this, c, r);
    if (here.type == EnvironmentType::Ladder) {
        fall = false;
    } else if (here.type == EnvironmentType::Chain) {
        // How far the player's centre is above the chain cell's centre. A gap of 3 in one frame
        // and -2 in the next means the chain was just reached, so the fall stops and the landing
        // code sets the gap to 0. From then on the player hangs until hangDrop is set.
        const float gap = (p.y - kHalf) - here.y();
        if (gap > 0.f) {
            fall = true;
        } else if (prevChainGap > 0.f) {
            fall = false;  // just came down onto the chain
            hangDrop = false;
        } else {
            fall = hangDrop;  // let go of the chain
        }
        prevChainGap = gap;
    } else {
        // Room for three columns by two rows, the most the loops below can find.
        Cell hits[6];
        int n = 0;
        // Going column by column puts two hits in the same column next to each other, with the
        // player's own row first. The column comparison below and the use of hits[0] rely on that.
        for (int32_t dc = -1; dc <= 1; ++dc) {
            for (int32_t rr : {r, r - 1}) {
                const Cell cell = cellAt(*this, c + dc, rr);
                if (fallCollides(*this, mainPlayer, cell)) {
                    hits[n++] = cell;
                    if (cell.tile) collidedTiles.push_back(cell.tile);
                }
            }
        }
        if (n == 0) {
            fall = true;
        } else if (n > 2) {
            // Three or more hits, or two in different columns, support the player from more than
            // one side. Otherwise a single column carries the player and the overhang decides.
            fall = false;
        } else if (n == 2 && hits[0].col != hits[1].col) {
            fall = false;
        } else {
            const Cell& tile = hits[0];
            // Offset from the tile's centre. At 10 the player stands; at 20 the player is pushed
            // off to the right, unless the pad asks for left.
            const float d = p.x - (tile.x() + kHalf);
            if (std::fabs(d) < kEdgePush) {
                fall = false;
            } else if (d > 0.f && requestedDirection != characterAction::MoveLeft) {
                fall = true;  // over the tile's right edge: pushed off it
                action = characterAction::MoveRight;
                clampActive = true;
                // The centre of the next column, where the player is clear of the tile. The push
                // is a sideways step at walking speed; the drop follows once nothing is touched
                // any more.
                clampLimit = tile.x() + kCell + kHalf;
            } else if (d < 0.f && requestedDirection != characterAction::MoveRight) {
                fall = true;
                action = characterAction::MoveLeft;
                clampActive = true;
                clampLimit = tile.x() - kHalf;
            } else {
                fall = false;  // the pad holds the player back on the tile
            }
        }
        // The board's bottom edge is solid ground like any cell outside the board.
        if (fall && action == characterAction::Fall && p.y - kHalf <= 0.f) fall = false;
    }

    // An enemy held in a hole carries the player standing on it.
    const eng::Rect fallRect = mainPlayer->getMainPlayerRect(characterAction::Fall);
    for (Enemy* enemy : enemies) {
        // Live enemies that can move do not carry the player; just those held in place do.
        if (enemy->getDeadStatus() || !enemy->getTemporaryDisableMove()) continue;
        if (fallRect.intersectsRect(enemy->getEnemyRect(characterAction::Idle)) && p.y > enemy->getPositionY()) {
            fall = false;
        }
    }

    // moveAction is left unchanged here on purpose: a Fall remaining from the frame before is how
    // updateMainPlayerMove notices the landing.
    if (!fall) {
        hangDrop = false;
        clampActive = false;
    } else {
        moveAction = action;
    }
    return fall;
}

// Turns the pad's request into this frame's moveAction. The two can differ, since the player may
// first have to line up or go round a corner. False means the request cannot be followed now.
bool GameScene::checkMoveCondition() {
    // Both belong to a single decision; a limit left from an earlier frame would stop the new move
    // in the wrong place.
    hangDrop = false;
    clampActive = false;
    const eng::Vec2 p = mainPlayer->getPosition();
    const int32_t c = colOf(p.x), r = rowOf(p.y);
    const int32_t i = c + colNo * r;
    bool ok = false;
    switch (requestedDirection) {
    case characterAction::MoveRight:
    case characterAction::MoveLeft:
        ok = checkMoveHorizontal(i);
        break;
    case characterAction::MoveUp:
        ok = checkMoveUp(i);
        break;
    case characterAction::MoveDown:
        ok = checkMoveDown(i);
        break;
    default:
        ok = false;
        break;
    }
    // On a chain the sideways actions become their hanging counterparts, which mainPlayerMove
    // moves in the same way.
    if (cellAt(*this, c, r).type == EnvironmentType::Chain) {
        if (moveAction == characterAction::MoveRight) {
            moveAction = characterAction::HangRight;
        } else if (moveAction == characterAction::MoveLeft) {
            moveAction = characterAction::HangLeft;
        } else if (moveAction == characterAction::MoveDown) {
            const Cell below = cellAt(*this, c, r - 1);
            // With a ladder within reach below, the player climbs down onto it instead of letting
            // go.
            const bool ladderBelow =
                below.type == EnvironmentType::Ladder &&
                mainPlayer->getMainPlayerRect(characterAction::Fall).intersectsRect(below.rect);
            if (!ladderBelow) hangDrop = true;  // let go and drop on the next frame
        }
    }
    return ok;
}

// Looks at the three cells in the column ahead. Two solid hits are a wall, one is a wall or a
// corner to go round, and none leaves the way open.
bool GameScene::checkMoveHorizontal(int32_t index) {
    (void)index;  // the player's own cell, recomputed with its column and row below
    const characterAction dir = requestedDirection;
    const eng::Vec2 p = mainPlayer->getPosition();
    const int32_t c = colOf(p.x), r = rowOf(p.y);
    const int32_t tc = dir == characterAction::MoveRight ? c + 1 : c - 1;
    collidedTiles.clear();
    const eng::Rect mine = mainPlayer->getMainPlayerRect(dir);
    Cell hits[3];
    int n = 0;
    for (int32_t rr : {r - 1, r, r + 1}) {
        const Cell cell = cellAt(*this, tc, rr);
        if (isSolid(cell.type) && cell.rect.intersectsRect(mine)) {
            hits[n++] = cell;
            if (cell.tile) collidedTiles.push_back(cell.tile);
        }
    }
    if (n >= 2) {
        // The player is put back on the centre of the current column, so pressing against a wall
        // does not creep into it.
        correctMainPlayerPosOnceCollide(dir);
        return false;
    }
    if (n == 1) {
        const float y0 = hits[0].y();
        // Height of the player's centre relative to the tile's. Less than 4 either way means the
        // tile is straight ahead. Otherwise just its corner is in the way, and the player goes up
        // or down to the centre of the row beyond it, then walks on in a later frame.
        const float dy = p.y - (y0 + kHalf);
        if (std::fabs(dy) < kLineUp) {
            correctMainPlayerPosOnceCollide(dir);  // a wall beside the player
            return false;
        }
        clampActive = true;
        if (dy > 0.f) {
            moveAction = characterAction::MoveUp;  // rise level with the tile's top first
            clampLimit = y0 + kCell + kHalf;
        } else {
            moveAction = characterAction::MoveDown;
            clampLimit = y0 - kHalf;
        }
        return true;
    }
    // Nothing in the way: line up with the row's centre line, then walk.
    lineUpThen(p.y, kCell * float(r) + kHalf, characterAction::MoveDown, characterAction::MoveUp, dir);
    return true;
}

// Tries three cases in order: climbing the ladder the player is in, coming out of the top of one
// below, and walking to one in the next column.
bool GameScene::checkMoveUp(int32_t index) {
    (void)index;
    const eng::Vec2 p = mainPlayer->getPosition();
    const int32_t c = colOf(p.x), r = rowOf(p.y);
    const Cell here = cellAt(*this, c, r);
    const Cell below = cellAt(*this, c, r - 1);
    const float cx = here.x() + kHalf;

    if (here.type == EnvironmentType::Ladder) {
        const Cell above = cellAt(*this, c, r + 1);
        // A solid tile above matters once the player's rectangle touches it; until then there is
        // still room to climb.
        if (!isSolid(above.type) || !mainPlayer->getMainPlayerRect(characterAction::MoveUp).intersectsRect(above.rect)) {
            lineUpThen(p.x, cx, characterAction::MoveLeft, characterAction::MoveRight, characterAction::MoveUp);
            return true;
        }
        // A solid tile right above: step aside to a ladder beside it, if there is one.
        const float d = p.x - (above.x() + kHalf);
        // Exactly in the middle there is no side to prefer, so the climb just stops.
        if (d == 0.f) return false;
        if (d > 0.f && cellAt(*this, c + 1, r + 1).type == EnvironmentType::Ladder) {
            moveAction = characterAction::MoveRight;
            return true;
        }
        if (d < 0.f && cellAt(*this, c - 1, r + 1).type == EnvironmentType::Ladder) {
            moveAction = characterAction::MoveLeft;
            return true;
        }
        return false;
    }

    const float gap = (p.y - kHalf) - here.y();
    if (below.type == EnvironmentType::Ladder) {
        // A negative gap means the player's centre is still below the centre of this cell, so the
        // climb goes on and the clamp ends it there. At 0 or more the top is reached.
        if (gap < 0.f) {
            moveAction = characterAction::MoveUp;  // climb out onto the ladder's top
            clampActive = true;
            clampLimit = here.y() + kHalf;
            return true;
        }
        correctMainPlayerPosOnceCollide(characterAction::MoveUp);  // the top of the ladder
        return false;
    }
    // Up beside a ladder walks the player towards it.
    const float dx = p.x - cx;
    if (dx >= kLineUp && cellAt(*this, c + 1, r).type == EnvironmentType::Ladder) {
        moveAction = characterAction::MoveRight;
        return true;
    }
    if (dx < kLineUp && cellAt(*this, c - 1, r).type == EnvironmentType::Ladder) {
        moveAction = characterAction::MoveLeft;
        return true;
    }
    return false;
}

// Solid tiles in the row below are weighed first, then an enemy held in a hole. With neither in
// the way the player lines up with the column and goes down.
bool GameScene::checkMoveDown(int32_t index) {
    (void)index;
    const eng::Vec2 p = mainPlayer->getPosition();
    const int32_t c = colOf(p.x), r = rowOf(p.y);
    // The index of a held enemy under the player, or -1.
    const int32_t e = isCollideEneWhenDown();
    collidedTiles.clear();
    const eng::Rect mine = mainPlayer->getMainPlayerRect(characterAction::MoveDown);
    Cell hits[3];
    int n = 0;
    for (int32_t dc = -1; dc <= 1; ++dc) {
        const Cell cell = cellAt(*this, c + dc, r - 1);
        if (isSolid(cell.type) && cell.rect.intersectsRect(mine)) {
            hits[n++] = cell;
            if (cell.tile) collidedTiles.push_back(cell.tile);
        }
    }
    if (n >= 2) {
        correctMainPlayerPosOnceCollide(characterAction::MoveDown);
        return false;
    }
    if (n == 1) {
        const float d = p.x - (hits[0].x() + kHalf);
        // A single tile well off centre is stepped off sideways, so that a later frame can go down
        // beside it. An enemy beneath as well closes that gap, and the player stays.
        if (e >= 0 || std::fabs(d) < kLineUp) {
            correctMainPlayerPosOnceCollide(characterAction::MoveDown);  // ground right below
            return false;
        }
        clampActive = true;  // step off the tile sideways
        if (d > 0.f) {
            moveAction = characterAction::MoveRight;
            clampLimit = hits[0].x() + kCell + kHalf;
        } else {
            moveAction = characterAction::MoveLeft;
            clampLimit = hits[0].x() - kHalf;
        }
        return true;
    }
    if (e >= 0) {
        const float ex = enemies[size_t(e)]->getPositionX();
        // The enemy is treated like a tile. Its position is already a centre, so the limit lies
        // one whole cell away from ex, made up of two halves.
        if (std::fabs(p.x - ex) < kLineUp) {
            correctMainPlayerPosOnceCollide(characterAction::MoveDown);  // on the enemy's head
            return false;
        }
        clampActive = true;
        if (p.x > ex) {
            moveAction = characterAction::MoveRight;
            clampLimit = ex + kHalf + kHalf;
        } else {
            moveAction = characterAction::MoveLeft;
            clampLimit = ex - kHalf - kHalf;
        }
        return true;
    }
    lineUpThen(p.x, kCell * float(c) + kHalf, characterAction::MoveLeft, characterAction::MoveRight,
               characterAction::MoveDown);
    return true;
}

// Moves along the crossing axis until the coordinate is on the centre, then takes the aligned
// action. At 98 with a centre of 100 and a step of 5, the clamp gives 100 rather than 103, and the
// next frame finds the two equal.
void GameScene::lineUpThen(float at, float centre, characterAction towardLower, characterAction towardHigher,
                           characterAction aligned) {
    // The exact comparison works because the clamp in mainPlayerMove assigns the centre value
    // itself.
    if (at == centre) {
        moveAction = aligned;
        return;
    }
    moveAction = at > centre ? towardLower : towardHigher;
    clampActive = true;
    clampLimit = centre;
}

// Returns the first match in the list. The height test leaves out enemies level with the player or
// above.
int32_t GameScene::isCollideEneWhenDown() {
    const eng::Rect mine = mainPlayer->getMainPlayerRect(characterAction::MoveDown);
    const float y = mainPlayer->getPositionY();
    for (size_t k = 0; k < enemies.size(); ++k) {
        Enemy* enemy = enemies[k];
        if (enemy->getDeadStatus() || !enemy->getTemporaryDisableMove()) continue;
        if (enemy->getEnemyRect(characterAction::Idle).intersectsRect(mine) && enemy->getPositionY() < y) {
            return int32_t(k);
        }
    }
    return -1;
}

// Snaps one axis to the centre of the cell that holds the player's centre: x for sideways actions,
// y for vertical ones. The other axis is left alone, and any other action changes nothing.
void GameScene::correctMainPlayerPosOnceCollide(characterAction action) {
    eng::Vec2 p = mainPlayer->getPosition();
    const eng::Vec2 origin = getEnvPosVec(colOf(p.x), rowOf(p.y));
    switch (action) {
    case characterAction::MoveRight:
    case characterAction::MoveLeft:
    case characterAction::HangRight:
    case characterAction::HangLeft:
        p.x = origin.x + kHalf;
        break;
    case characterAction::MoveUp:
    case characterAction::MoveDown:
    case characterAction::Fall:
        p.y = origin.y + kHalf;
        break;
    default:
        return;
    }
    mainPlayer->setPosition(p);
}

// Carries out the moveAction that the fall test or the move test has just chosen, so one of them
// must run first in the same frame.
void GameScene::mainPlayerMove(float dt) {
    mainPlayer->runMainPlayer(moveAction);
    eng::Vec2 p = mainPlayer->getPosition();
    const float step = mainPlayer->getMoveSpeed() * dt;
    switch (moveAction) {
    case characterAction::MoveRight:
    case characterAction::HangRight:
        p.x += step;
        // Keeps a long step from passing the limit. Moving toward lower values uses max for the
        // same purpose.
        if (clampActive) p.x = std::min(p.x, clampLimit);
        break;
    case characterAction::MoveLeft:
    case characterAction::HangLeft:
        p.x -= step;
        if (clampActive) p.x = std::max(p.x, clampLimit);
        break;
    case characterAction::MoveUp:
        p.y += step;
        if (clampActive) p.y = std::min(p.y, clampLimit);
        break;
    case characterAction::MoveDown:
        p.y -= step;
        if (clampActive) p.y = std::max(p.y, clampLimit);
        break;
    case characterAction::Fall:
        // A fall has no clamp; the landing code in updateMainPlayerMove corrects what the last
        // step overshoots.
        p.y -= mainPlayer->getFallSpeed() * dt;
        break;
    default:
        return;
    }
    mainPlayer->setPosition(p);
}

// ---- timed centring before a dig --------------------------------------------------------------

void GameScene::correctPlayerPosByMission() {
    // Each axis gets its own timer and flag, so the shorter correction can end first. An axis
    // already on its target gets neither, and movement resumes once both flags are clear and the
    // dig cooldown is over.
    const eng::Vec2 p = mainPlayer->getPosition();
    correctTarget = getEnvPosVec(colOf(p.x), rowOf(p.y)) + eng::Vec2(kHalf, kHalf);
    if (p.x != correctTarget.x) {
        correctingX = true;
        if (correctTarget.x > p.x) {
            schedule([this](float dt) { correctPlayerPosToRight(dt); }, kKeyCorrectRight);
        } else {
            schedule([this](float dt) { correctPlayerPosToLeft(dt); }, kKeyCorrectLeft);
        }
    }
    if (p.y != correctTarget.y) {
        correctingY = true;
        if (correctTarget.y > p.y) {
            schedule([this](float dt) { correctPlayerPosToUp(dt); }, kKeyCorrectUp);
        } else {
            schedule([this](float dt) { correctPlayerPosToDown(dt); }, kKeyCorrectDown);
        }
    }
}

// Used for digs and drills alike. Clearing correctingX is also what lets finishDrill begin the
// descent.
void GameScene::correctPlayerPosToRight(float dt) {
    if (centreStep(mainPlayer, &eng::Vec2::x, correctTarget.x, true, dt)) {
        correctingX = false;
        unschedule(kKeyCorrectRight);
    }
}

void GameScene::correctPlayerPosToLeft(float dt) {
    if (centreStep(mainPlayer, &eng::Vec2::x, correctTarget.x, false, dt)) {
        correctingX = false;
        unschedule(kKeyCorrectLeft);
    }
}

// Belongs to the centring for a dig; a drill moves y itself in finishDrill.
void GameScene::correctPlayerPosToUp(float dt) {
    if (centreStep(mainPlayer, &eng::Vec2::y, correctTarget.y, true, dt)) {
        correctingY = false;
        unschedule(kKeyCorrectUp);
    }
}

void GameScene::correctPlayerPosToDown(float dt) {
    if (centreStep(mainPlayer, &eng::Vec2::y, correctTarget.y, false, dt)) {
        correctingY = false;
        unschedule(kKeyCorrectDown);
    }
}

// ---- walk and fall sounds ---------------------------------------------------------------------

void GameScene::playerSoundUpdate() {
    // Compares the player's state with the two flags and starts or stops a sound just when they
    // disagree. Without the flags every call would start another loop on top of the last.
    if (!mainPlayer) return;
    auto* audio = eng::Audio::getInstance();
    auto stopWalk = [&] {
        if (moveSoundPlaying) {
            audio->stopEffect(moveSoundId);
            moveSoundPlaying = false;
        }
    };
    auto stopFall = [&] {
        if (fallSoundPlaying) {
            audio->stopEffect(fallSoundId);
            fallSoundPlaying = false;
        }
    };
    // The drill has its own looping sound, started in callbackDrill, so the other two are
    // silenced.
    if (inBlackHole || drilling) {
        stopFall();
        stopWalk();
        return;
    }
    // The push off a tile's edge also counts as falling, although the player is moving sideways at
    // that moment.
    if (falling) {
        stopWalk();
        if (!fallSoundPlaying) {
            fallSoundId = audio->playEffect("Audio/fall_down.wav", true, 1.f, 0.f, 1.f);
            fallSoundPlaying = true;
        }
        return;
    }
    // Ends the fall loop before the walk is considered, so the two never overlap after a landing.
    stopFall();
    if (mainPlayer->getPlayerRunning()) {
        if (!moveSoundPlaying) {
            moveSoundId = audio->playEffect("Audio/move.wav", true, 1.f, 0.f, 1.f);
            moveSoundPlaying = true;
        }
    } else {
        stopWalk();
    }
}
