// Digging, drilling and the refill of dug bricks. The refill timers, the dig cooldown
// and the drill run on the layer, so pausing the level freezes them.
#include <algorithm>

#include "board/Environment.h"
#include "characters/MainPlayer.h"
#include "controls/MButton.h"
#include "engine/Engine.h"
#include "level/GameScene.h"
#include "objects/EnvironmentExplosion.h"
#include "objects/GameUtility.h"
#include "characters/Enemy.h"

namespace {
// Counted from the moment the brick opens, separately for each hole, so holes close in the order
// they were dug.
constexpr float kRefillSeconds = 6.f;
constexpr float kDigCooldownSeconds = 0.3f;
constexpr float kDigCooldownTick = 0.1f;
constexpr float kHalf = GameScene::TILE_SIZE / 2.f;
}  // namespace

void GameScene::leftDig() { digTowards(true); }

void GameScene::rightDig() { digTowards(false); }

// Opens the brick diagonally below the player, starts the centring and locks further digs for the
// cooldown. The hole opens at once, without waiting for the centring to end.
void GameScene::digTowards(bool left) {
    if (!mainPlayer) return;
    // Digging and drilling share correctTarget, so a dig begun during a correction or a drill
    // would move the target under the running timers.
    if (gamePaused || correctingX || correctingY || falling || digCooldown || drilling) return;
    const eng::Vec2 p = mainPlayer->getPosition();
    const int32_t c = int32_t(p.x / TILE_SIZE), r = int32_t(p.y / TILE_SIZE);
    // From column 5, row 3, a dig to the left aims at column 4, row 2.
    const int32_t tc = left ? c - 1 : c + 1;
    const int32_t tr = r - 1;
    // A target outside the board is solid ground that cannot be dug (it would otherwise
    // wrap to the other side of the board or read outside the tile list).
    if (!isInsideBoard(tc, tr)) return;
    const int32_t target = tc + colNo * tr;
    if (!checkTemporatyEmptyTile(target)) return;

    mainPlayer->stopAllActions();
    const characterAction current = mainPlayer->getCurrentAction();
    if (current == characterAction::HangLeft || current == characterAction::HangRight) {
        // Hanging on a chain: only turn towards the dug side.
        mainPlayer->setFlippedX(left);
        mainPlayer->setCurrentAction(left ? characterAction::HangLeft : characterAction::HangRight);
    } else {
        mainPlayer->digBrick(left);
    }
    correctPlayerPosByMission();
    setTileEmptyTemporary(tiles[size_t(target)]);
    // The flag also makes updateMainPlayerMove return early, so the player stands still until
    // enableDig clears it.
    digCooldown = true;
    schedule([this](float dt) { enableDig(dt); }, kDigCooldownTick, kKeyEnableDig);
}

// A brick can be opened when its kind allows it and the cell above it is on the board, passable as
// Empty or DugHole, free of enemies and not marked as gold in elementGrid.
bool GameScene::checkTemporatyEmptyTile(int32_t index) {
    Environment* tile = getTileAt(index);
    if (!tile || !tile->getDigAbility()) return false;
    const int32_t c = index % colNo;
    const int32_t aboveRow = index / colNo + 1;
    if (!isInsideBoard(c, aboveRow)) return false;  // solid above: not beside the player
    const int32_t above = c + colNo * aboveRow;
    for (Enemy* enemy : enemies) {
        if (getCurrentTileInDexAtPos(enemy->getPosition()) == above) return false;
    }
    if (elementGrid[size_t(above)].first == ElementKind::Gold) return false;
    const EnvironmentType t = typeAt(c, aboveRow);
    return t == EnvironmentType::Empty || t == EnvironmentType::DugHole;
}

void GameScene::setTileEmptyTemporary(Environment* tile) {
    dugHoles.push_back(tile);
    tile->setTemporaryEmpty();
    // The action keeps the bare tile pointer, so the tile has to outlive the delay.
    runAction(eng::Sequence::create({
        eng::DelayTime::create(kRefillSeconds),
        eng::CallFunc::create([this, tile] { recoverTileFromTemporaryEmpty(tile); }),
    }));
    showBreakEffect(tile->getPosition() + eng::Vec2(kHalf, kHalf));
    eng::Audio::getInstance()->playEffect("Audio/tile_break.wav", false, 1.f, 0.f, 1.f);
}

// Adds up the ticks of 0.1 s until 0.3 s have passed, then removes its own timer. The sum goes
// back to 0 so that the next dig gets a full cooldown.
void GameScene::enableDig(float dt) {
    digCooldownTime += dt;
    if (digCooldownTime >= kDigCooldownSeconds) {
        digCooldown = false;
        digCooldownTime = 0.f;
        unschedule(kKeyEnableDig);
    }
}

// The tile closes first, then whoever has their centre inside its square is killed. Enemies in a
// coffin or a black hole are passed over, even when their position falls within the square.
void GameScene::recoverTileFromTemporaryEmpty(Environment* tile) {
    tile->recoverFromTemporaryEmpty();
    auto it = std::find(dugHoles.begin(), dugHoles.end(), tile);
    if (it != dugHoles.end()) dugHoles.erase(it);
    const eng::Rect rect = tile->getEnvRect();
    if (mainPlayer && rect.containsPoint(mainPlayer->getPosition())) handlePlayerDie();
    for (Enemy* enemy : enemies) {
        if (enemy->getInCoffin() || enemy->getInBlackHole()) continue;
        if (rect.containsPoint(enemy->getPosition())) {
            enemy->eneDie();
            eng::Audio::getInstance()->playEffect("Audio/enemy_die.wav", false, 1.f, 0.f, 1.f);
        }
    }
}

// Starts a drill straight down. The sideways centring runs on its own timer, and finishDrill then
// lowers the player and removes the stone.
void GameScene::callbackDrill() {
    if (!mainPlayer) return;
    if (gamePaused || drilling || falling) return;
    const eng::Vec2 p = mainPlayer->getPosition();
    const int32_t c = int32_t(p.x / TILE_SIZE), r = int32_t(p.y / TILE_SIZE);
    if (r < 2) return;  // the bottom row is never drilled
    Environment* stone = getTileAt(c, r - 1);
    if (!stone || !stone->getDrillAbility()) return;

    // The drill is paid for after the stone has been tested, so a press over ground that cannot be
    // drilled costs nothing. Using the last one hides the button.
    drillQuantity -= 1;
    if (drillQuantity <= 0) {
        drillQuantity = 0;
        if (drillButton) {
            drillButton->setEnabled(false);
            drillButton->setVisible(false);
        }
    }
    updateDrillLabel();
    // Kept because the player's position has changed by the time finishDrill needs the stone.
    drillTileIndex = c + colNo * (r - 1);

    const eng::Size half = mainPlayer->getMainPlayerSize() * 0.5f;
    correctTarget = getEnvPosVec(c, r) + eng::Vec2(half.width, half.height);
    // Just the x axis is centred here. A player already on the target gets no timer, and the
    // descent can begin with the first finishDrill call.
    if (p.x != correctTarget.x) {
        correctingX = true;
        if (correctTarget.x > p.x) {
            schedule([this](float dt) { correctPlayerPosToRight(dt); }, kKeyCorrectRight);
        } else {
            schedule([this](float dt) { correctPlayerPosToLeft(dt); }, kKeyCorrectLeft);
        }
    }
    // While this is set, updateMainPlayerMove leaves the player alone, so the stone that is still
    // solid does not hold up the descent.
    drilling = true;
    mainPlayer->drillStone();
    schedule([this](float dt) { finishDrill(dt); }, kKeyFinishDrill);
    drillSoundId = eng::Audio::getInstance()->playEffect("Audio/drill_stone.wav", true, 1.f, 0.f, 1.f);
}

void GameScene::finishDrill(float dt) {
    // Going down before the sideways centring is over would take the player through the edge of a
    // neighbouring cell.
    if (correctingX) return;
    const float stopY = correctTarget.y - TILE_SIZE;  // the stone cell's centre
    eng::Vec2 p = mainPlayer->getPosition();
    // A step may end below stopY; the next call then sets the player exactly on it and finishes
    // the drill.
    if (p.y > stopY) {
        p.y -= mainPlayer->getDrillSpeed() * dt;
        mainPlayer->setPosition(p);
        return;
    }
    p.y = stopY;
    mainPlayer->setPosition(p);
    drilling = false;
    mainPlayer->finishDrill();
    unschedule(kKeyFinishDrill);
    if (Environment* stone = getTileAt(drillTileIndex)) stone->destroyStone();
    showBreakEffect(p);
    auto* audio = eng::Audio::getInstance();
    // The drill sound was started as a loop, so it plays until it is stopped by the id saved in
    // callbackDrill.
    audio->stopEffect(drillSoundId);
    audio->playEffect("Audio/tile_break.wav", false, 1.f, 0.f, 1.f);
}

// The effect is decoration: with no utility object or no explosion to hand out, the dig or drill
// goes on without it.
void GameScene::showBreakEffect(const eng::Vec2& position) {
    if (!gameUtility) return;
    if (auto* effect = gameUtility->getEnvExplosion()) {
        effect->setPosition(position);
        effect->activateExplosion();
    }
}
