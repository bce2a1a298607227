// The level file and the board built from it: cell order, elements and their lists,
// black-hole exits, missing integers, the spawn rule, and levels the game cannot play.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "app/SaveKeys.h"
#include "game/LevelProbe.h"
#include "objects/ExitDoor.h"

namespace {

using leveltest::LevelTest;

// Adds nothing to LevelTest; it only gives these cases their own suite name. Each test gets a new
// harness, and scene and player stay null until start() has run.
class BoardTest : public LevelTest {};

// The rows here are written top to bottom while the file lists the bottom row first, so a cell's
// index is column + columns * row. The gold at (1, 1) on this board of 4 columns is therefore
// index 1 + 4 * 1 = 5.
TEST_F(BoardTest, CodesAreReadBottomRowFirstAndIndexedByColumnPlusRow) {
    // "tilarr" [2, 2, 2, 2, 0, 15, 0, 0]: the bottom row is bricks, gold in cell (1, 1).
    start({"0 15 0 0",
           "2 2 2 2"},
          0, 1);
    ASSERT_EQ(scene->getColNo(), 4);
    ASSERT_EQ(scene->getRowNo(), 2);
    // Index 5 is expected to be Empty although its code is 15: an element leaves an open tile
    // behind and is found through the element grid instead.
    const EnvironmentType expected[] = {EnvironmentType::Brick1, EnvironmentType::Brick1, EnvironmentType::Brick1,
                                        EnvironmentType::Brick1, EnvironmentType::Empty,  EnvironmentType::Empty,
                                        EnvironmentType::Empty,  EnvironmentType::Empty};
    ASSERT_EQ(scene->getTiles().size(), 8u);
    // Column and row are worked back from the index: i = 6 gives column 6 % 4 = 2 and row 6 / 4 =
    // 1, so the tile stands at (80, 40).
    for (int i = 0; i < 8; ++i) {
        const Environment* t = scene->getTiles()[size_t(i)];
        EXPECT_EQ(t->getEnvironmentType(), expected[i]) << "cell index " << i;
        EXPECT_EQ(t->getIndexInBoard(), eng::Vec2(float(i % 4), float(i / 4))) << "cell index " << i;
        EXPECT_EQ(t->getPosition(), eng::Vec2(40.f * (i % 4), 40.f * (i / 4))) << "tiles stand at the cell origin";
        EXPECT_EQ(t->getEnvRect().size, eng::Size(40.f, 40.f));
    }
    EXPECT_EQ(GameSceneProbe::envPositions()[3][1], eng::Vec2(120.f, 40.f)) << "outer index is the column";
    EXPECT_EQ(scene->getGoldLeft(), 1);
    ASSERT_EQ(GameSceneProbe::goldCount(), 1u);
    EXPECT_EQ(GameSceneProbe::elementGrid()[5], ElementCell(ElementKind::Gold, 0));
    // 60 / 40 = 1.5 truncates to column 1 and row 1, which is index 5. In the next check 79.9
    // still belongs to column 1, and y = 40 is already row 1, as a cell owns its lower edge.
    EXPECT_EQ(scene->getCurrentTileInDexAtPos(eng::Vec2(60.f, 60.f)), 5);
    EXPECT_EQ(scene->getCurrentTileInDexAtPos(eng::Vec2(79.9f, 40.f)), 5) << "positions truncate to their cell";
    EXPECT_EQ(player->getPosition(), eng::Vec2(20.f, 60.f)) << "the player stands at its start cell's centre";
}

TEST_F(BoardTest, ElementsGoInTheGridWithTheirListIndexInFileOrder) {
    // Gold at (1, 2) and (4, 1): the bottom one comes first in the file. Pickups 16, 17, 18;
    // an entry hole 503 leading to (5, 3); an exit marker 19; the door 14.
    start({"7 7 7 7 7 7",
           "0 15 19 0 14 0",
           "503 16 17 18 15 0",
           "7 7 7 7 7 7"},
          0, 2);
    EXPECT_EQ(scene->getGoldLeft(), 2);
    // On 6 columns the gold at (4, 1) is index 10 and the gold at (1, 2) is index 13, so the lower
    // one is met first and gets list index 0. The three pickup kinds share one list, hence their
    // running indexes 0, 1 and 2.
    const auto& grid = GameSceneProbe::elementGrid();
    EXPECT_EQ(grid[4 + 6 * 1], ElementCell(ElementKind::Gold, 0));
    EXPECT_EQ(grid[1 + 6 * 2], ElementCell(ElementKind::Gold, 1));
    EXPECT_EQ(grid[1 + 6 * 1], ElementCell(ElementKind::CoinPickup, 0));
    EXPECT_EQ(grid[2 + 6 * 1], ElementCell(ElementKind::CoffinPickup, 1));
    EXPECT_EQ(grid[3 + 6 * 1], ElementCell(ElementKind::DrillPickup, 2));
    EXPECT_EQ(grid[0 + 6 * 1], ElementCell(ElementKind::BlackHoleEntry, 0));
    EXPECT_EQ(grid[4 + 6 * 2], ElementCell(ElementKind::ExitDoor, 0));
    EXPECT_EQ(grid[2 + 6 * 2], ElementCell(ElementKind::None, 0)) << "an exit marker is only drawn";
    EXPECT_EQ(GameSceneProbe::powerUpCount(), 3u);
    ASSERT_EQ(GameSceneProbe::blackHoleCount(), 1u) << "entry holes only";
    // Code 503 holds the exit as column * 100 + row: column 5, row 3. The exit point is that
    // cell's centre, 40 * 5 + 20 = 220 and 40 * 3 + 20 = 140.
    EXPECT_EQ(GameSceneProbe::blackHoleExit(0), eng::Vec2(220.f, 140.f));
    ASSERT_NE(scene->getExitDoor(), nullptr);
    EXPECT_EQ(scene->getExitDoor()->getPosition(), eng::Vec2(180.f, 100.f));
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(kind(c, 1), EnvironmentType::Empty) << "element cells are open space, column " << c;
    }
}

TEST_F(BoardTest, MissingIntegersReadZero) {
    // No "pposx", "pposy" or "eneqty": the player starts in cell (0, 0), no enemies.
    ASSERT_TRUE(h.startLevelJson(R"({"colno": 3, "rowno": 2, "tilarr": [0, 0, 0, 7, 7, 7]})")) << h.lastError();
    // This test passes its own JSON to the harness instead of calling start(), so it has to fetch
    // the scene itself; the fixture's player pointer stays null here.
    scene = GameScene::instance;
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getMainPlayer()->getPosition(), eng::Vec2(20.f, 20.f));
    EXPECT_TRUE(scene->getEnemies().empty());
}

TEST_F(BoardTest, SpawnNeverUsesTheOuterColumnsAndOnAThreeColumnBoardAlwaysColumnOne) {
    start({"7 7 7",
           "7 0 7",
           "7 0 7",
           "7 7 7"},
          1, 1);
    // The spawn row is the one just below the top row, here row 2. Leaving out columns 0 and 2
    // leaves only column 1, whose centre is (60, 100); the repeats are there because the column is
    // drawn at random.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(scene->getRandomTopEmptyPos(), eng::Vec2(60.f, 100.f));
}

TEST_F(BoardTest, SpawnSkipsCellsThatAreNotEmptyDugHolesIncluded) {
    // Spawn row (row 2): columns 1 to 4 are open, a ladder and a brick that gets dug.
    start({"7 7 7 7 7 7",
           "7 0 12 2 0 7",
           "7 0 0 0 0 7",
           "7 7 7 7 7 7"},
          1, 1);
    // The dug brick at (3, 2) is now a DugHole, which an enemy can walk into but which is not
    // Empty, so the spawn must pass over it just as it does the ladder at (2, 2).
    tile(3, 2)->setTemporaryEmpty();
    ASSERT_EQ(kind(3, 2), EnvironmentType::DugHole);
    std::set<float> columnsSeen;
    for (int i = 0; i < 200; ++i) {
        const eng::Vec2 p = scene->getRandomTopEmptyPos();
        EXPECT_EQ(p.y, 100.f);
        columnsSeen.insert(p.x);
    }
    // 60 and 180 are the centres of columns 1 and 4. Comparing the whole set shows both that no
    // other column was drawn and that neither open one was left out.
    EXPECT_EQ(columnsSeen, (std::set<float>{60.f, 180.f}));
}

TEST_F(BoardTest, SpawnOnAFullRowEndsAtTheFixedCellInsteadOfDrawingForever) {
    start({"7 7 7 7 7",
           "7 2 2 2 7",
           "7 0 0 0 7",
           "7 7 7 7 7"},
          1, 1);
    // The fallback is the centre of cell (1, 2), returned even though that cell is a brick on this
    // board.
    EXPECT_EQ(scene->getRandomTopEmptyPos(), eng::Vec2(60.f, 100.f));
}

TEST_F(BoardTest, EnvPosVecIsTheCellOrigin) {
    start({"0 0 0 0",
           "7 7 7 7"},
          0, 1);
    // This is the lower left corner, not the centre: cell (3, 1) gives (120, 40), while start and
    // spawn positions would add 20 to each part.
    EXPECT_EQ(scene->getEnvPosVec(3, 1), eng::Vec2(120.f, 40.f));
    EXPECT_EQ(scene->getEnvPosVec(0, 0), eng::Vec2(0.f, 0.f));
}

// ---- levels the game cannot play --------------------------------------------------------------

struct BadLevel {
    // Becomes the last part of the test's name, so it must be unique in the list and hold only
    // characters GoogleTest accepts there, such as letters and digits.
    const char* name;
    std::string json;
    // A piece of the message, looked for both in the harness's last error and in the logged lines;
    // rewording a load error in the game can therefore fail these cases.
    const char* reasonContains;
};

// Not built on LevelTest, whose start() asserts success; these levels must fail, so the test owns
// its harness.
class UnplayableLevelTest : public ::testing::TestWithParam<BadLevel> {};

TEST_P(UnplayableLevelTest, DoesNotStartAndSaysWhy) {
    dtest::GameHarness h;
    h.presetStore(savekeys::kGoldQuantity, 10);
    EXPECT_FALSE(h.startLevelJson(GetParam().json));
    EXPECT_NE(h.lastError().find(GetParam().reasonContains), std::string::npos) << h.lastError();
    EXPECT_EQ(GameScene::instance, nullptr);
    EXPECT_FALSE(GameScene::isGamePlaying());
    bool logged = false;
    for (const auto& line : eng::loggedLines()) logged = logged || line.find(GetParam().reasonContains) != std::string::npos;
    EXPECT_TRUE(logged) << "the reason is logged";
}

// Bounds are tested at their first bad value: pposx 3 with columns 0 to 2, and five codes where 3
// * 2 = 6 are needed. Exit 305 means column 3, row 5; exit 102 has a good column 1, but row 2 is
// just past the last row.
INSTANTIATE_TEST_SUITE_P(
    Board, UnplayableLevelTest,
    ::testing::Values(
        BadLevel{"NotJson", R"({"colno": 3, "rowno": 2, "tilarr": [0, 0, 0)", "not valid JSON"},
        BadLevel{"TrailingComma", R"({"colno": 3, "rowno": 2, "tilarr": [0, 0, 0, 7, 7, 7],})", "not valid JSON"},
        BadLevel{"NoTiles", R"({"colno": 3, "rowno": 2, "pposx": 1, "pposy": 1})", "tilarr"},
        BadLevel{"TilesNotAnArray", R"({"colno": 3, "rowno": 2, "tilarr": 7})", "tilarr"},
        BadLevel{"TooFewCodes", R"({"colno": 3, "rowno": 2, "tilarr": [0, 0, 0, 7, 7]})", "fewer than"},
        BadLevel{"CodeNotAnInteger", R"({"colno": 3, "rowno": 2, "tilarr": [0, "x", 0, 7, 7, 7]})",
                 "not an integer"},
        BadLevel{"StartOutsideRight", R"({"colno": 3, "rowno": 2, "pposx": 3, "tilarr": [0, 0, 0, 7, 7, 7]})",
                 "start cell"},
        BadLevel{"StartBelowBoard", R"({"colno": 3, "rowno": 2, "pposy": -1, "tilarr": [0, 0, 0, 7, 7, 7]})",
                 "start cell"},
        BadLevel{"BlackHoleExitOutside",
                 R"({"colno": 3, "rowno": 2, "tilarr": [7, 7, 7, 0, 305, 0], "pposy": 1})", "outside the board"},
        BadLevel{"BlackHoleExitRowOutside",
                 R"({"colno": 3, "rowno": 2, "tilarr": [7, 7, 7, 0, 102, 0], "pposy": 1})", "outside the board"},
        BadLevel{"TwoColumns", R"({"colno": 2, "rowno": 2, "tilarr": [7, 7, 0, 0]})", "too small"},
        BadLevel{"OneRow", R"({"colno": 4, "rowno": 1, "tilarr": [0, 0, 0, 0]})", "too small"},
        BadLevel{"NotAnObject", R"([0, 0, 0])", "not a JSON object"}),
    [](const ::testing::TestParamInfo<BadLevel>& info) { return std::string(info.param.name); });

TEST(UnplayableLevel, AMissingFileDoesNotStart) {
    dtest::GameHarness h;
    EXPECT_FALSE(h.startLevel(987));
    EXPECT_NE(h.lastError().find("tile_layout_987.json"), std::string::npos) << h.lastError();
}

TEST_F(BoardTest, AFailedBuildLeavesTheSavedCountersAndTheCallerAlone) {
    h.presetStore(savekeys::kGoldQuantity, 10);
    h.presetStore(savekeys::kCoffinQuantity, 3);
    start({"0 0 0",
           "7 7 7"},
          0, 1);
    const std::string bad = h.writeTempFile("bad.json", R"({"colno": 3, "rowno": 2})");
    // Points the file name of level 2 at the broken temporary file, so createScene() goes through
    // its normal loading path and fails for lack of tiles.
    eng::FileUtils::getInstance()->setOverride(GameScene::levelFileName(2), bad);
    // Drops the instance of the level that start() set up, so the null check after createScene()
    // tells only about the failed build.
    GameScene::clearInstance();
    GameScene::mGameLevel = 2;
    EXPECT_EQ(GameScene::createScene(), nullptr);
    EXPECT_NE(GameScene::lastLoadError().find("tilarr"), std::string::npos);
    EXPECT_EQ(GameScene::instance, nullptr);
    frames(2);  // the failed layer goes away with the frame's auto-released objects
    EXPECT_EQ(h.store().getIntegerForKey(savekeys::kGoldQuantity), 10);
    EXPECT_EQ(h.store().getIntegerForKey(savekeys::kCoffinQuantity), 3);
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene()->getName(), "level")
        << "the screen that asked stays";
}

}  // namespace
