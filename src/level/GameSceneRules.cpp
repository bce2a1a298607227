// The level's rule book for everything that is not the player's own movement: enemies
// against coffins, the player and black holes; coffin explosions; the player taking what
// stands in its cell; setting down coffins.
#include <algorithm>
#include <cmath>

#include "board/Environment.h"
#include "characters/Enemy.h"
#include "characters/MainPlayer.h"
#include "controls/MButton.h"
#include "engine/audio/Audio.h"
#include "level/GameScene.h"
#include "objects/BlackHole.h"
#include "objects/CoffinTrunk.h"
#include "objects/ExitDoor.h"
#include "objects/GameUtility.h"
#include "objects/MissionGold.h"
#include "objects/PlayerPowerUp.h"

namespace {

constexpr float kCatchDistance = 10.f;  // coffin catch and door entry, from the centre

const std::string kSoundEnemyInCoffin = "Audio/enemy_die.wav";
const std::string kSoundCoffinExplode = "Audio/coffin_explode.wav";
const std::string kSoundInBlackHole = "Audio/in_black_hole.wav";
const std::string kSoundEatItem = "Audio/eat_item.wav";
const std::string kSoundDoorOpen = "Audio/door_open.wav";
const std::string kSoundReleaseCoffin = "Audio/release_coffin.wav";

void playOnce(const std::string& file) { eng::Audio::getInstance()->playEffect(file, false, 1.f, 0.f, 1.f); }

// The cell index of a position, or -1 when the position's cell is outside the board (a
// position past the right edge would otherwise read a cell of the next row).
int32_t cellIndexInBoard(const GameScene& scene, const eng::Vec2& p) {
    // Dropping the fraction gives column and row, which are tested before they are flattened row
    // by row: on a 10-column board, column 3 of row 2 becomes 3 + 10 * 2 = 23.
    const auto c = static_cast<int32_t>(p.x / GameScene::TILE_SIZE);
    const auto r = static_cast<int32_t>(p.y / GameScene::TILE_SIZE);
    if (!scene.isInsideBoard(c, r)) return -1;
    return c + scene.getColNo() * r;
}

}  // namespace

// Moves each enemy, brings it back if it is due to recover, then runs the contact checks on those
// not dead. Their order counts: the coffin check goes first and the two after it skip an enemy
// that is in a coffin, so one caught in this step can no longer kill the player.
void GameScene::enemyMove(float dt) {
    if (!mainPlayer) return;
    // The enemy only reads the board and the enemy list, and nothing changes them during
    // its step, so it is handed the scene's own lists rather than copies.
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        Enemy* enemy = enemies[i];
        enemy->enemyMoveCommand(dt, tiles, colNo, rowNo, enemies, mainPlayer->getSmallPlayerRect(),
                                mainPlayer->getPosition());
        if (enemy->getRecoverStatus()) {
            enemy->enemyRecover();
            enemy->setPosition(getRandomTopEmptyPos());
        }
        if (!enemy->getDeadStatus()) {
            checkEnemyCollideCoffin(enemy);
            checkEnemyCollidePlayer(enemy);
            checkEnemyGetInBlackHole(enemy);
        }
    }
}

void GameScene::checkEnemyCollideCoffin(Enemy* enemy) {
    if (enemy->getInBlackHole()) return;
    const std::size_t count = placedCoffins.size();
    // The caught coffin is remembered and erased after the loop, since erasing inside it would
    // shift the elements while count still held the old size. From activeCoffins,
    // checkActiveCoffinExplode takes over.
    CoffinTrunk* caught = nullptr;
    for (std::size_t k = 0; k < count; ++k) {
        if (enemy->getInCoffin()) break;
        CoffinTrunk* coffin = placedCoffins[k];
        const eng::Vec2 p = enemy->getPosition();
        if (coffin->getCoffinRect().containsPoint(p) && p.distance(coffin->getPosition()) < kCatchDistance) {
            enemy->setInCoffin(coffin->getPosition());
            // The coffin gets the enemy's index in enemies, not a pointer.
            // checkActiveCoffinExplode looks up the victim by it, so the list must keep its order
            // while a coffin is active.
            coffin->activateCoffin(enemy->getOrderInArr());
            activeCoffins.push_back(coffin);
            playOnce(kSoundEnemyInCoffin);
            caught = coffin;
        }
    }
    if (caught) placedCoffins.erase(std::remove(placedCoffins.begin(), placedCoffins.end(), caught), placedCoffins.end());
}

void GameScene::checkEnemyCollidePlayer(Enemy* enemy) {
    if (shieldActive || inBlackHole) return;
    if (enemy->getInCoffin() || enemy->getInBlackHole()) return;
    if (!mainPlayer) return;
    if (mainPlayer->getSmallPlayerRect().intersectsRect(enemy->getSmallEnemyRect())) handlePlayerDie();
}

void GameScene::checkEnemyGetInBlackHole(Enemy* enemy) {
    if (enemy->getInBlackHole() || enemy->getInCoffin()) return;
    const eng::Vec2 p = enemy->getPosition();
    const int32_t i = cellIndexInBoard(*this, p);
    if (i < 0 || static_cast<std::size_t>(i) >= elementGrid.size()) return;
    const ElementCell& cell = elementGrid[static_cast<std::size_t>(i)];
    if (cell.first != ElementKind::BlackHoleEntry) return;
    if (cell.second < 0 || static_cast<std::size_t>(cell.second) >= blackHoles.size()) return;
    BlackHole* hole = blackHoles[static_cast<std::size_t>(cell.second)];
    if (hole->getBlackHoleRect().containsPoint(p)) enemy->setInBlackHole(hole->getPosition(), hole->getOutPos());
}

// Explodes the coffins that are ready and closes the gaps in the same pass. kept never runs ahead
// of k, so no unread entry is overwritten: with three coffins and the middle one ready, the third
// moves to slot 1 and the list is cut to two.
void GameScene::checkActiveCoffinExplode() {
    std::size_t kept = 0;
    for (std::size_t k = 0; k < activeCoffins.size(); ++k) {
        CoffinTrunk* coffin = activeCoffins[k];
        if (!coffin->getReadyToExplode()) {
            activeCoffins[kept++] = coffin;
            continue;
        }
        coffin->explodeCoffin();
        playOnce(kSoundCoffinExplode);
        const int32_t order = coffin->getEneOrderInArr();
        if (order >= 0 && static_cast<std::size_t>(order) < enemies.size()) enemies[static_cast<std::size_t>(order)]->eneDie();
    }
    activeCoffins.resize(kept);
}

void GameScene::checkPlayerGetElement() {
    if (inBlackHole || !mainPlayer) return;
    const eng::Vec2 p = mainPlayer->getPosition();
    const int32_t i = cellIndexInBoard(*this, p);
    if (i < 0 || static_cast<std::size_t>(i) >= elementGrid.size()) return;
    ElementCell& cell = elementGrid[static_cast<std::size_t>(i)];
    // What n indexes depends on the cell's kind: blackHoles, goldList or powerUps. The clamp keeps
    // a negative value from wrapping to a huge number in the cast, and each case that uses n tests
    // it against its own list.
    const auto n = static_cast<std::size_t>(std::max<int32_t>(cell.second, 0));

    // Only the pickups leave with break and so reach the sound and the clearing of the cell; the
    // black hole and the door return and stay in the grid.
    switch (cell.first) {
    case ElementKind::None:
        return;
    case ElementKind::BlackHoleEntry: {
        if (n >= blackHoles.size()) return;
        BlackHole* hole = blackHoles[n];
        if (!hole->getBlackHoleRect().containsPoint(p)) return;
        // Holds off this method and checkEnemyCollidePlayer until the scheduled
        // checkFinishInBlackHole sees that the player is out of the hole.
        inBlackHole = true;
        mainPlayer->setInBlackHole(hole->getPosition(), hole->getOutPos());
        schedule([this](float dt) { checkFinishInBlackHole(dt); }, kKeyFinishInBlackHole);
        playOnce(kSoundInBlackHole);
        return;  // the cell keeps its hole
    }
    case ElementKind::ExitDoor:
        if (exitDoor && exitDoor->getOpenStatus() && p.distance(exitDoor->getPosition()) < kCatchDistance)
            handleCompleteLevel();
        return;
    case ElementKind::Gold:
        if (n >= goldList.size()) return;
        goldList[n]->deActivate();
        handlePlayerGetMissionGold();
        break;
    case ElementKind::CoinPickup:
    case ElementKind::CoffinPickup:
    case ElementKind::DrillPickup:
        if (n >= powerUps.size()) return;
        powerUps[n]->deActivatePowerUp();
        if (cell.first == ElementKind::CoinPickup)
            ++goldQuantity;
        else if (cell.first == ElementKind::CoffinPickup)
            handlePlayerGetCoffin();
        else
            handlePlayerGetDrill();
        break;
    default:
        return;
    }
    playOnce(kSoundEatItem);
    // cell is a reference into elementGrid, so this empties the real cell and the item cannot be
    // taken twice. It comes last because the switch still reads cell.first after deactivating a
    // power-up.
    cell = ElementCell(ElementKind::None, 0);
}

void GameScene::checkFinishInBlackHole(float) {
    if (mainPlayer && !mainPlayer->getInBlackHole()) inBlackHole = false;
}

void GameScene::handlePlayerGetMissionGold() {
    --goldLeft;
    updateGoldLeftLabel();
    if (goldLeft <= 0) {
        if (exitDoor) exitDoor->openDoor();
        playOnce(kSoundDoorOpen);
    }
}

void GameScene::handlePlayerGetCoffin() {
    // A count at or below zero is reset before the increment, so the first pickup gives exactly 1,
    // even from -1, and brings the button back. Going from 3 to 4 leaves the button alone.
    if (coffinQuantity <= 0) {
        coffinQuantity = 0;
        if (coffinButton) {
            coffinButton->setEnabled(true);
            coffinButton->setVisible(true);
        }
    }
    ++coffinQuantity;
    updateCoffinLabel();
}

void GameScene::handlePlayerGetDrill() {
    if (drillQuantity <= 0) {
        drillQuantity = 0;
        if (drillButton) {
            drillButton->setEnabled(true);
            drillButton->setVisible(true);
        }
    }
    ++drillQuantity;
    updateDrillLabel();
}

void GameScene::callbackReleaseCoffin() {
    if (gamePaused || drilling || falling) return;
    if (!gameUtility || !mainPlayer) return;
    CoffinTrunk* coffin = gameUtility->getCoffinTrunk();
    const eng::Vec2 p = mainPlayer->getPosition();
    // Snaps the coffin to the centre of the player's cell: a player 2.7 tiles along gives column 2
    // and a centre at 2.5 tiles. checkEnemyCollideCoffin measures its catch distance from that
    // point.
    const float c = std::trunc(p.x / TILE_SIZE);
    const float r = std::trunc(p.y / TILE_SIZE);
    coffin->setPosition(c * TILE_SIZE + TILE_SIZE / 2.f, r * TILE_SIZE + TILE_SIZE / 2.f);
    coffin->setVisible(true);
    placedCoffins.push_back(coffin);

    --coffinQuantity;
    updateCoffinLabel();
    if (coffinQuantity <= 0) {
        coffinQuantity = 0;
        if (coffinButton) {
            coffinButton->setEnabled(false);
            coffinButton->setVisible(false);
        }
    }
    playOnce(kSoundReleaseCoffin);
}
