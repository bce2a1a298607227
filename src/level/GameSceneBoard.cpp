// The level file and the board: tiles, elements, the player and the enemies, the spawn
// rule and the cell indexing.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "board/Environment.h"
#include "board/LevelFile.h"
#include "characters/MainPlayer.h"
#include "engine/Engine.h"
#include "level/GameScene.h"
#include "objects/BlackHole.h"
#include "objects/ExitDoor.h"
#include "objects/MissionGold.h"
#include "objects/PlayerPowerUp.h"
#include "characters/Enemy.h"

namespace {
// Random draws for a spawn cell before the spawn row is searched in order.
constexpr int kMaxSpawnDraws = 1000;
// Distance from a cell's lower left corner to its centre. Tiles are placed by their corner, while
// elements, the player and the enemies are placed by their centre, so those add this on both axes.
constexpr float kHalfCell = GameScene::TILE_SIZE / 2.f;
}  // namespace

// Level 7 gives "GameConfig/tile_layout_7.json". The fixed text and the longest 32-bit number
// together stay well under the 64 bytes.
std::string GameScene::levelFileName(int32_t level) {
    char name[64];
    std::snprintf(name, sizeof name, "%s%i%s", "GameConfig/tile_layout_", level, ".json");
    return name;
}

// Returns the reason for rejecting the document, and an empty string when it is accepted. The
// parse error is tested first because a document that failed to parse has no content worth
// checking.
std::string GameScene::validateLevelDocument(const rapidjson::Document& doc) {
    if (doc.HasParseError()) return "the level file is not valid JSON";
    return levelfile::validate(doc);
}

// Must succeed before the init methods run: they read the cell codes and the start values again
// from levelDocument and take their sizes from colNo and rowNo. On failure lastError holds the
// file name and the reason, and colNo and rowNo keep their earlier values.
bool GameScene::loadGameConfig() {
    const std::string file = levelFileName(mGameLevel);
    const auto text = eng::FileUtils::getInstance()->getStringFromFile(file);
    if (!text) {
        lastError = file + ": the level file cannot be read";
        return false;
    }
    std::string reason = levelfile::parse(*text, levelDocument);
    if (reason.empty()) reason = validateLevelDocument(levelDocument);
    if (!reason.empty()) {
        lastError = file + ": " + reason;
        return false;
    }
    colNo = levelfile::readInt(levelDocument, "colno");
    rowNo = levelfile::readInt(levelDocument, "rowno");
    return true;
}

// Builds two tables with different layouts: envPositions is indexed [column][row] and holds
// corners, while tiles is one flat list indexed by column + colNo * row. With 28 columns, column 3
// of row 2 is tile 59.
void GameScene::initTiles() {
    envPositions.clear();
    envPositions.reserve(colNo);
    for (int32_t c = 0; c < colNo; ++c) {
        std::vector<eng::Vec2> column;
        column.reserve(rowNo);
        for (int32_t r = 0; r < rowNo; ++r) column.emplace_back(TILE_SIZE * float(c), TILE_SIZE * float(r));
        envPositions.push_back(std::move(column));
    }
    tiles.clear();
    tiles.reserve(size_t(colNo) * size_t(rowNo));
    // Rows must be the outer loop here: the push order is what makes a tile's place in the list
    // equal c + colNo * r, which getTileAt depends on.
    for (int32_t r = 0; r < rowNo; ++r) {
        for (int32_t c = 0; c < colNo; ++c) {
            const int32_t k = levelfile::cellCode(levelDocument, c + colNo * r);
            // A code of 14 or more is no tile kind, so its cell gets an Empty tile.
            // initPowerAndOthers reads the same code again to place what lies in the cell.
            const EnvironmentType type = k < 14 ? static_cast<EnvironmentType>(k) : EnvironmentType::Empty;
            auto* tile = Environment::create(type, eng::Vec2(float(c), float(r)));
            tile->setEnvironmentSize(TILE_SIZE);
            tile->setAnchorPoint(eng::Vec2(0.f, 0.f));
            tile->setPosition(envPositions[c][r]);
            tile->setGlobalZOrder(0);
            boardNode->addChild(tile);
            tiles.push_back(tile);
        }
    }
}

// Needs envPositions from initTiles. elementGrid runs parallel to tiles: each entry pairs a kind
// with an index into the list for that kind, so a cell leads straight to its object.
void GameScene::initPowerAndOthers() {
    elementGrid.assign(size_t(colNo) * size_t(rowNo), ElementCell(ElementKind::None, 0));
    goldList.clear();
    powerUps.clear();
    blackHoles.clear();
    for (int32_t r = 0; r < rowNo; ++r) {
        for (int32_t c = 0; c < colNo; ++c) {
            const int32_t i = c + colNo * r;
            const int32_t k = levelfile::cellCode(levelDocument, i);
            const eng::Vec2 p = envPositions[c][r] + eng::Vec2(kHalfCell, kHalfCell);
            if (k == levelfile::kCodeExitDoor) {
                auto* door = ExitDoor::create();
                if (!door) continue;
                door->setPosition(p);
                boardNode->addChild(door);
                exitDoor = door;
                elementGrid[i] = ElementCell(ElementKind::ExitDoor, 0);
            } else if (k == levelfile::kCodeGold) {
                auto* gold = MissionGold::create();
                // A piece that could not be created is skipped before goldLeft is raised, so the
                // count covers just the gold that is really on the board.
                if (!gold) continue;
                ++goldLeft;
                gold->setPosition(p);
                boardNode->addChild(gold);
                goldList.push_back(gold);
                elementGrid[i] = ElementCell(ElementKind::Gold, int32_t(goldList.size()) - 1);
            } else if (k >= levelfile::kCodeCoin && k <= levelfile::kCodeDrill) {
                // The distance from kCodeCoin serves as the PowerUpType value and, with 3 added,
                // as the ElementKind value. The coin gives 0 and 3, the next code 1 and 4, so the
                // codes and both enums must keep the same order.
                auto* pickup = PlayerPowerUp::create(static_cast<PowerUpType>(k - levelfile::kCodeCoin));
                if (!pickup) continue;
                pickup->setPosition(p);
                boardNode->addChild(pickup);
                powerUps.push_back(pickup);
                elementGrid[i] = ElementCell(static_cast<ElementKind>(3 + (k - levelfile::kCodeCoin)),
                                             int32_t(powerUps.size()) - 1);
            } else if (k == levelfile::kCodeBlackHoleOut) {
                // An exit hole is a picture on the board without an elementGrid entry; its cell
                // stays None.
                auto* hole = BlackHole::create(BlackHoleType::Out);
                if (!hole) continue;
                hole->setPosition(p);
                boardNode->addChild(hole);
            } else if (k >= levelfile::kCodeBlackHoleIn) {
                auto* hole = BlackHole::create(BlackHoleType::In);
                if (!hole) continue;
                // The code itself packs the exit cell as column * 100 + row: 1205 leads to column
                // 12, row 5. Both parts index envPositions directly, so they must lie inside the
                // board.
                hole->setOutPos(envPositions[k / 100][k % 100] + eng::Vec2(kHalfCell, kHalfCell));
                blackHoles.push_back(hole);
                elementGrid[i] = ElementCell(ElementKind::BlackHoleEntry, int32_t(blackHoles.size()) - 1);
                hole->setPosition(p);
                boardNode->addChild(hole);
            }
        }
    }
}

bool GameScene::initMainPlayer() {
    auto* player = MainPlayer::create();
    if (!player) {
        lastError = "the player's picture \"Player_Walk_1.png\" is missing from the sprite sheets";
        return false;
    }
    // pposx is a column and pposy a row, counted from 0 at the lower left. They index envPositions
    // directly, so initTiles must have run and the cell must be on the board.
    const int32_t px = levelfile::readInt(levelDocument, "pposx");
    const int32_t py = levelfile::readInt(levelDocument, "pposy");
    player->setPosition(envPositions[px][py] + eng::Vec2(kHalfCell, kHalfCell));
    player->setGlobalZOrder(10);
    boardNode->addChild(player);
    mainPlayer = player;
    return true;
}

// A count of 0 succeeds with no enemies. When a creation fails, the enemies made before it stay on
// the board and in the list, and the caller learns of it through false and lastError.
bool GameScene::initEnemy() {
    const int32_t count = levelfile::readInt(levelDocument, "eneqty");
    for (int32_t i = 0; i < count; ++i) {
        auto* enemy = Enemy::create();
        if (!enemy) {
            lastError = "the enemy's picture \"enemy_1_walk_1.png\" is missing from the sprite sheets";
            return false;
        }
        enemy->setPosition(getRandomTopEmptyPos());
        enemy->setGlobalZOrder(9);
        enemy->setOrderInArr(i);
        boardNode->addChild(enemy);
        enemies.push_back(enemy);
    }
    return true;
}

// Picks the centre of an open cell in the second row from the top, for new enemies and for the
// player after a continue. Just the tile kind is tested, so two characters can be given the same
// cell.
eng::Vec2 GameScene::getRandomTopEmptyPos() {
    const int32_t row = rowNo - 2;
    auto centre = [row](int32_t c) {
        return eng::Vec2(TILE_SIZE * float(c) + kHalfCell, TILE_SIZE * float(row) + kHalfCell);
    };
    auto isFree = [this, row](int32_t c) {
        const Environment* tile = getTileAt(c, row);
        return tile && tile->getEnvironmentType() == EnvironmentType::Empty;
    };
    // At least three columns are needed for colNo - 2 to be a usable divisor; with exactly three,
    // column 1 is the one candidate.
    if (colNo >= 3 && row >= 0) {
        // Columns 1 .. colNo - 2: the outer columns are never chosen.
        for (int draw = 0; draw < kMaxSpawnDraws; ++draw) {
            // With 28 columns the remainders 0 to 25 become columns 1 to 26.
            const int32_t c = 1 + eng::Random::next() % (colNo - 2);
            if (isFree(c)) return centre(c);
        }
        // Random draws can keep missing a lone open cell; this pass finds it if there is one.
        for (int32_t c = 1; c <= colNo - 2; ++c) {
            if (isFree(c)) return centre(c);
        }
    }
    // No open cell in the spawn row: a fixed cell, column 1 of that row.
    return centre(1);
}

eng::Vec2 GameScene::getEnvPosVec(int32_t column, int32_t row) const {
    return eng::Vec2(TILE_SIZE * float(column), TILE_SIZE * float(row));
}

// Divides and drops the fraction, so any point inside a cell gives that cell's index. The result
// is not checked against the board; getTileAt(index) does that for its callers.
int32_t GameScene::getCurrentTileInDexAtPos(const eng::Vec2& position) const {
    return int32_t(position.x / TILE_SIZE) + colNo * int32_t(position.y / TILE_SIZE);
}

bool GameScene::isInsideBoard(int32_t column, int32_t row) const {
    return column >= 0 && column < colNo && row >= 0 && row < rowNo;
}

Environment* GameScene::getTileAt(int32_t index) const {
    if (index < 0 || size_t(index) >= tiles.size()) return nullptr;
    return tiles[size_t(index)];
}

Environment* GameScene::getTileAt(int32_t column, int32_t row) const {
    // Column and row are tested before they are combined, because a bad column can still give a
    // valid index: with 28 columns, column -1 of row 2 would become 55, the last cell of row 1.
    if (!isInsideBoard(column, row)) return nullptr;
    return getTileAt(column + colNo * row);
}

EnvironmentType GameScene::typeAt(int32_t column, int32_t row) const {
    const Environment* tile = getTileAt(column, row);
    return tile ? tile->getEnvironmentType() : EnvironmentType::Stone1;
}
