// The level scene's lifecycle: the camera and the zoom, pausing and what it freezes,
// keys, and what the level writes to the store when it goes.
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "app/SaveKeys.h"
#include "game/LevelProbe.h"
#include "objects/CoffinTrunk.h"

namespace {

using leveltest::LevelTest;
using leveltest::walledBoard;

// Starts walled boards of chosen sizes and checks the camera, pausing, keys, start-up and teardown
// of the level scene. The camera is read from the board node's position and scale, after at least
// one frame, because following the player happens in the frame update. Expected positions come
// from 40-unit cells and an 800 x 480 screen. Pausing is checked node by node, since the layer
// stops while the player and board nodes keep running. The last tests read the store and the dump
// to see what the level leaves and reports.
class LevelSceneTest : public LevelTest {};

struct Zoom {
    int cols, rows;
    bool zooms;
    // Compared only when zooms is true; a board that fits has to stay at scale 1.
    float scale;
};

class ZoomTest : public LevelTest, public ::testing::WithParamInterface<Zoom> {};

TEST_P(ZoomTest, ZoomShowsTheWholeBoardCentredWhenItDoesNotFit) {
    const Zoom& z = GetParam();
    start(walledBoard(z.cols, z.rows), 1, 1);
    frames(1);
    eng::Node* board = scene->getBoardNode();
    // The position while following the player, kept so that the test can tell whether zooming back
    // restores it.
    const eng::Vec2 followed = board->getPosition();
    scene->scaleCamera();
    EXPECT_EQ(scene->isZoomedOut(), z.zooms);
    // A board that fits ignores the zoom call altogether: neither scale nor position changes.
    if (!z.zooms) {
        EXPECT_EQ(board->getScale(), 1.f);
        EXPECT_EQ(board->getPosition(), followed);
        return;
    }
    const float w = 40.f * z.cols, hgt = 40.f * z.rows;
    EXPECT_FLOAT_EQ(board->getScaleX(), z.scale);
    EXPECT_FLOAT_EQ(board->getScaleY(), z.scale);
    // The leftover screen is split evenly. For 30 x 20 cells, 1200 x 0.475 = 570, which leaves
    // (800 - 570) / 2 = 115 on each side; vertically 800 x 0.475 = 380 leaves 50.
    EXPECT_NEAR(board->getPositionX(), (800.f - w * z.scale) / 2.f, 1e-3f);
    EXPECT_NEAR(board->getPositionY(), (480.f - hgt * z.scale) / 2.f, 1e-3f);
    frames(5);
    EXPECT_NEAR(board->getPositionX(), (800.f - w * z.scale) / 2.f, 1e-3f) << "the view no longer follows";

    // The same call toggles back. The scale returns at once, but the position is corrected in the
    // next frame's update.
    scene->scaleCamera();
    EXPECT_FALSE(scene->isZoomedOut());
    EXPECT_EQ(board->getScale(), 1.f);
    frames(1);
    EXPECT_EQ(board->getPosition(), followed) << "back on the player on the next frame";
}

// The tighter direction decides the scale. A 30 x 20 board is 800 high and gets 380 / 800 = 0.475;
// a 40 x 8 board is 1600 wide and gets 700 / 1600 = 0.4375. The 17 x 9 board, 680 x 360, needs no
// zoom.
INSTANTIATE_TEST_SUITE_P(Camera, ZoomTest,
                         ::testing::Values(Zoom{17, 9, false, 1.f}, Zoom{12, 6, false, 1.f},
                                           Zoom{30, 20, true, 0.475f}, Zoom{40, 8, true, 700.f / 1600.f}));

struct Follow {
    const char* name;
    int col, row;
    // The board node's position, which moves opposite to the camera: a view further right means a
    // smaller x.
    float boardX, boardY;
};

class FollowTest : public LevelTest, public ::testing::WithParamInterface<Follow> {};

TEST_P(FollowTest, TheCameraKeepsThePlayerCentredWithinTheBoardBoundary) {
    // 30 x 20 board: boundary x -180 .. 1380, y 0 .. 840.
    start(walledBoard(30, 20), GetParam().col, GetParam().row);
    frames(1);
    EXPECT_NEAR(scene->getBoardNode()->getPositionX(), GetParam().boardX, 1e-3f);
    EXPECT_NEAR(scene->getBoardNode()->getPositionY(), GetParam().boardY, 1e-3f);
}

// Cell (15, 10) has its centre at (620, 420), which the camera brings to the screen's centre (400,
// 240). In the corners the boundary decides instead: its left edge at -180 puts the board at x
// 180, and its right edge at 1380 gives 800 - 1380 = -580.
INSTANTIATE_TEST_SUITE_P(Camera, FollowTest,
                         ::testing::Values(Follow{"Centre", 15, 10, 400.f - 620.f, 240.f - 420.f},
                                           Follow{"BottomLeft", 1, 1, 180.f, 0.f},
                                           Follow{"TopRight", 28, 18, 800.f - 1380.f, 480.f - 840.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelSceneTest, ABoardNarrowerThanTheScreenStaysCentred) {
    // 6 x 4 cells: the boundary (-180 .. 420, 0 .. 200) is smaller than the screen.
    start(walledBoard(6, 4), 1, 1);
    frames(1);
    // The middle of the boundary is centred: (-180 + 420) / 2 = 120 and (0 + 200) / 2 = 100.
    // Vertically that is not the board's own middle, which is at 80.
    EXPECT_NEAR(scene->getBoardNode()->getPositionX(), 400.f - 120.f, 1e-3f);
    EXPECT_NEAR(scene->getBoardNode()->getPositionY(), 240.f - 100.f, 1e-3f);
}

TEST_F(LevelSceneTest, PauseFreezesTheLayerAndEnemiesButNotThePlayerOrTheCamera) {
    h.presetStore(savekeys::kCoffinQuantity, 1);
    start(walledBoard(8, 5), 2, 1);
    scene->callbackReleaseCoffin();
    ASSERT_EQ(scene->getPlacedCoffins().size(), 1u);
    scene->handlePauseGame();
    EXPECT_TRUE(scene->isGamePaused());
    EXPECT_TRUE(scene->isPaused());
    EXPECT_FALSE(player->isPaused());
    EXPECT_FALSE(scene->getBoardNode()->isPaused());
    EXPECT_FALSE(scene->getPlacedCoffins()[0]->isPaused()) << "a waiting coffin is not paused";
    EXPECT_FALSE(h.audio().musicState().playing);

    scene->handlePauseGame();
    int popups = 0;
    // Counts the level's direct children with the popup tag, 6000.
    for (eng::Node* child : scene->getChildren()) popups += child->getTag() == 6000 ? 1 : 0;
    EXPECT_EQ(popups, 1) << "pressing pause twice opens one popup";

    const eng::Vec2 before = pos();
    // The pad's direction is set during the pause and not repeated afterwards. It moves nothing
    // now, but the player walks with it as soon as the game goes on.
    pad(0.f);
    frames(10);
    EXPECT_EQ(pos(), before) << "no movement while paused";
    scene->handleUnpauseGame();
    EXPECT_FALSE(scene->isPaused());
    EXPECT_TRUE(h.audio().musicState().playing);
    frames(10);
    EXPECT_GT(pos().x, before.x);
}

TEST_F(LevelSceneTest, KeysDoNothingInALevel) {
    start(walledBoard(8, 5), 2, 1);
    ASSERT_NE(GameSceneProbe::keyListener(), nullptr);
    EXPECT_EQ(GameSceneProbe::keyListener()->getFixedPriority(), -20);
    for (eng::KeyCode k : {eng::KeyCode::Back, eng::KeyCode::Menu}) {
        h.key(k);
        frames(2);
        EXPECT_EQ(eng::Director::getInstance()->getRunningScene()->getName(), "level");
        EXPECT_FALSE(scene->isGamePaused());
    }
}

TEST_F(LevelSceneTest, StartsPlayingWithTheMainMusicAndTheAdvertRequests) {
    start(walledBoard(8, 5), 2, 1);
    EXPECT_TRUE(GameScene::isGamePlaying());
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene()->getName(), "level");
    const auto music = h.audio().musicState();
    EXPECT_EQ(music.file, "Audio/bg_music_main.mp3");
    EXPECT_TRUE(music.loop);
    std::vector<std::string> names;
    // The names are searched and not compared as a list, so further messages and their order do
    // not matter.
    for (const auto& m : h.sent()) names.push_back(m.name);
    EXPECT_NE(std::find(names.begin(), names.end(), "loadAdFullScreen"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "hideAdBanner"), names.end());
}

TEST_F(LevelSceneTest, LeavingTheLevelKeepsCoinsAndDropsCoffinsAndDrills) {
    h.presetStore(savekeys::kGoldQuantity, 7);
    h.presetStore(savekeys::kCoffinQuantity, 3);
    h.presetStore(savekeys::kDrillQuantity, 2);
    start(walledBoard(8, 5), 2, 1);
    EXPECT_EQ(scene->getGoldQuantity(), 7);
    EXPECT_EQ(scene->getCoffinQuantity(), 3);
    // Replacing the scene with an empty one tears the level down; the two frames after it let the
    // change take place before the store is read.
    eng::Director::getInstance()->replaceScene(eng::Scene::create());
    frames(2);
    EXPECT_EQ(GameScene::instance, nullptr);
    EXPECT_FALSE(GameScene::isGamePlaying());
    EXPECT_EQ(h.store().getIntegerForKey(savekeys::kCoffinQuantity), 0);
    EXPECT_EQ(h.store().getIntegerForKey(savekeys::kDrillQuantity), 0);
    EXPECT_EQ(h.store().getIntegerForKey(savekeys::kGoldQuantity), 7);
    EXPECT_FALSE(h.audio().musicState().playing);
}

TEST_F(LevelSceneTest, TheDumpDescribesTheLevel) {
    h.presetStore(savekeys::kGoldQuantity, 4);
    start({"7 7 7 7",
           "7 15 0 7",
           "7 7 7 7"},
          2, 1);
    const auto d = h.dumpJson();
    ASSERT_TRUE(d.IsObject());
    EXPECT_EQ(d["scene"].GetString(), std::string("level"));
    EXPECT_TRUE(d["playing"].GetBool());
    EXPECT_FALSE(d["paused"].GetBool());
    EXPECT_EQ(d["board"]["cols"].GetInt(), 4);
    EXPECT_EQ(d["board"]["rows"].GetInt(), 3);
    ASSERT_EQ(d["board"]["tiles"].Size(), 12u);
    EXPECT_EQ(d["board"]["tiles"][0].GetInt(), 7);
    // The board is 4 cells wide, so column 1 of row 1 is index 1 x 4 + 1 = 5. Gold is reported in
    // goldLeft, not as a tile kind.
    EXPECT_EQ(d["board"]["tiles"][5].GetInt(), 0) << "the gold cell is open space";
    // The player starts in cell (2, 1), whose centre is 2 x 40 + 20 = 100 and 1 x 40 + 20 = 60.
    EXPECT_EQ(d["player"]["x"].GetDouble(), 100.0);
    EXPECT_EQ(d["player"]["y"].GetDouble(), 60.0);
    EXPECT_FALSE(d["player"]["dead"].GetBool());
    EXPECT_EQ(d["goldLeft"].GetInt(), 1);
    EXPECT_FALSE(d["doorOpen"].GetBool());
    // Coins come from the preset store value and are separate from goldLeft, which counts the gold
    // still on the board.
    EXPECT_EQ(d["coins"].GetInt(), 4);
    EXPECT_TRUE(d["enemies"].IsArray());
    EXPECT_TRUE(d["coffinObjects"].IsArray());
}

}  // namespace
