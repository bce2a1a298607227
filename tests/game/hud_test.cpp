// The in-level HUD: where every control and counter stands, how big, at which touch
// priority and opacity, which buttons show for the counters, the backgrounds, and the
// controls driving the level through real touches.
#include <string>

#include <gtest/gtest.h>

#include "app/SaveKeys.h"
#include "controls/FourDirButton.h"
#include "controls/MButton.h"
#include "game/LevelProbe.h"

namespace {

using leveltest::LevelTest;

// Starts small boards with chosen coffin and drill counts and reads the HUD back from the running
// level. The counts go into the store before the start, because the level takes its counters from
// there. The layout tests compare nodes with expected numbers; the later ones tap the same screen
// positions, step frames and look at the board, the counters or the player for the effect. Cells
// are 40 units wide and counted from the bottom left, so cell (3, 2) has its centre at (140, 100).
const std::vector<std::string> kRoom = {
    "7 7 7 7 7 7 7",
    "7 0 0 0 0 0 7",
    "7 0 0 0 0 0 7",
    "7 2 2 2 2 2 7",
    "7 7 7 7 7 7 7",
};

class HudTest : public LevelTest {
protected:
    // Puts the player in column 3, row 2, directly above the row of 2 cells, so there is something
    // to dig on both sides. A count of 0 hides the matching button, so a test that needs a button
    // must pass at least 1.
    void startRoom(int coffins, int drills) {
        h.presetStore(savekeys::kCoffinQuantity, coffins);
        h.presetStore(savekeys::kDrillQuantity, drills);
        start(kRoom, 3, 2);
    }
    // Falls back to 40 when the frame is not loaded or reports no width, so the expected scales do
    // not divide by zero.
    static float pauseFrameWidth() {
        auto* f = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("PauseButton.png");
        return f && f->getOriginalSize().width > 0.f ? f->getOriginalSize().width : 40.f;
    }
};

struct ButtonLayout {
    const char* name;
    // A pointer to the scene's getter, so one test body can fetch a different button for each row
    // of the table.
    MButton* (GameScene::*get)() const;
    const char* frame;
    // The wanted width in screen units, not a scale; the test divides it by the pause frame's
    // width to get the scale.
    float size;
    int priority;
    float x, y;
    int opacity;
};

class HudButtonTest : public HudTest, public ::testing::WithParamInterface<ButtonLayout> {};

TEST_P(HudButtonTest, StandsWhereTheLayoutSays) {
    // One coffin and one drill are needed here: with none, those two buttons are disabled and the
    // last check would fail.
    startRoom(1, 1);
    const ButtonLayout& b = GetParam();
    MButton* button = (scene->*b.get)();
    ASSERT_NE(button, nullptr);
    // The pause frame's width is the divisor for all six buttons, whatever picture they show. With
    // a width of 40 the coffin button's 60 gives a scale of 1.5.
    const float w = pauseFrameWidth();
    EXPECT_EQ(button->getFileImageNormal(), b.frame);
    EXPECT_EQ(button->getFileImageTouch(), b.frame) << "the same frame when pressed";
    EXPECT_FLOAT_EQ(button->getScaleNormalX(), b.size / w);
    EXPECT_FLOAT_EQ(button->getScaleNormalY(), b.size / w);
    // A pressed button grows by 8 units, not by a factor: at a frame width of 40 the coffin button
    // goes from 60 / 40 = 1.5 to 68 / 40 = 1.7.
    EXPECT_FLOAT_EQ(button->getScaleTouchX(), (b.size + 8.f) / w);
    EXPECT_EQ(button->getTouchPriority(), b.priority);
    EXPECT_EQ(button->getPosition(), eng::Vec2(b.x, b.y));
    EXPECT_EQ(button->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    ASSERT_NE(button->getBtnSprite(), nullptr);
    EXPECT_EQ(int(button->getBtnSprite()->getOpacity()), b.opacity);
    EXPECT_EQ(button->getBtnSprite()->getGlobalZOrder(), 99.f);
    EXPECT_EQ(button->getParent(), scene) << "fixed on the screen, not on the board";
    EXPECT_TRUE(button->isEnabled());
}

// The lambda turns the name field into the test's suffix, so names must be unique and made of
// letters and digits. The positions here are repeated as literal taps in the touch tests below;
// move both together.
INSTANTIATE_TEST_SUITE_P(
    Hud, HudButtonTest,
    ::testing::Values(
        ButtonLayout{"Pause", &GameScene::getPauseButton, "PauseButton.png", 40.f, -2000, 760.f, 450.f, 100},
        ButtonLayout{"Zoom", &GameScene::getZoomButton, "btn_zoom.png", 40.f, -900, 760.f, 390.f, 100},
        ButtonLayout{"DigLeft", &GameScene::getDigLeftButton, "btn_dig_left.png", 70.f, -900, 645.f, 85.f, 200},
        ButtonLayout{"DigRight", &GameScene::getDigRightButton, "btn_dig_right.png", 70.f, -900, 745.f, 85.f, 200},
        ButtonLayout{"Coffin", &GameScene::getCoffinButton, "btn_coffin.png", 60.f, -900, 745.f, 165.f, 180},
        ButtonLayout{"Drill", &GameScene::getDrillButton, "btn_drill.png", 60.f, -900, 745.f, 245.f, 180}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudTest, ThePadIs191UnitsWideAtItsPlace) {
    startRoom(0, 0);
    FourDirButton* pad = scene->getDirectionPad();
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->getPosition(), eng::Vec2(100.f, 110.f));
    EXPECT_EQ(pad->getTouchPriority(), -900);
    EXPECT_TRUE(pad->isEnabled());
    // The width is compared only when the pad reports a picture size; without one there is nothing
    // to scale to 191.
    if (pad->getOriginalSize().width > 0.f) {
        EXPECT_FLOAT_EQ(pad->getBtnSize().width, 191.f);
    }
    ASSERT_NE(pad->getBtnBackground(), nullptr);
    EXPECT_EQ(int(pad->getBtnBackground()->getOpacity()), 150);
    EXPECT_EQ(int(pad->getBtnRight()->getOpacity()), 200);
    // The arrow has to stand one step above the background, 99 against 98, or the two could be
    // drawn in the wrong order.
    EXPECT_EQ(pad->getBtnRight()->getGlobalZOrder(), 99.f);
    EXPECT_EQ(pad->getBtnBackground()->getGlobalZOrder(), 98.f);
}

struct Counters {
    int coffins, drills;
};

class HudCounterTest : public HudTest, public ::testing::WithParamInterface<Counters> {};

// Visibility and the enabled state must change together at a count of 1. With 0 coffins and 2
// drills, the coffin button is hidden and disabled while its panel still reads 0, and the drill
// button shows with a 2.
TEST_P(HudCounterTest, ButtonsShowOnlyForHeldItemsAndPanelsReadTheCounters) {
    startRoom(GetParam().coffins, GetParam().drills);
    EXPECT_EQ(scene->getCoffinButton()->isVisible(), GetParam().coffins >= 1);
    EXPECT_EQ(scene->getCoffinButton()->isEnabled(), GetParam().coffins >= 1);
    EXPECT_EQ(scene->getDrillButton()->isVisible(), GetParam().drills >= 1);
    EXPECT_EQ(scene->getDrillButton()->isEnabled(), GetParam().drills >= 1);
    EXPECT_EQ(GameSceneProbe::coffinLabel()->getString(), std::to_string(GetParam().coffins));
    EXPECT_EQ(GameSceneProbe::drillLabel()->getString(), std::to_string(GetParam().drills));
    // The room has no gold cell, so nothing is left to collect.
    EXPECT_EQ(GameSceneProbe::goldLeftLabel()->getString(), "0");
}

INSTANTIATE_TEST_SUITE_P(Hud, HudCounterTest, ::testing::Values(Counters{0, 2}, Counters{3, 0}, Counters{1, 1}));

// The two 15 cells are the gold, which makes the third panel read 2. Coffins are not preset and
// read 0, so the three texts also show that no panel is wired to the wrong counter, except that
// drills and gold share the value 2.
TEST_F(HudTest, CounterPanelsStandInTheirGroupWithTheGameFont) {
    h.presetStore(savekeys::kDrillQuantity, 2);
    start({"7 7 7 7 7",
           "7 15 0 15 7",
           "7 7 7 7 7"},
          2, 1);
    // The three arrays run in parallel: index i picks a label, its x inside the group and its
    // text. The x values are 66 apart.
    eng::Label* labels[] = {GameSceneProbe::coffinLabel(), GameSceneProbe::drillLabel(),
                            GameSceneProbe::goldLeftLabel()};
    const float xs[] = {33.f, 99.f, 165.f};
    const char* texts[] = {"0", "2", "2"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(labels[i], nullptr);
        EXPECT_EQ(labels[i]->getPosition(), eng::Vec2(xs[i], 13.f));
        EXPECT_EQ(labels[i]->getAnchorPoint(), eng::Vec2(0.f, 0.5f));
        EXPECT_EQ(labels[i]->getString(), texts[i]);
        EXPECT_EQ(labels[i]->getFontFile(), "fonts/HoboStd.ttf");
        EXPECT_EQ(labels[i]->getFontSize(), 20.f);
        EXPECT_EQ(labels[i]->getTextColor(), eng::Color4B(0, 0, 0, 255));
        EXPECT_EQ(labels[i]->getGlobalZOrder(), 11.f);
        ASSERT_NE(labels[i]->getParent(), nullptr);
        EXPECT_EQ(labels[i]->getParent()->getPosition(), eng::Vec2(10.f, 445.f));
        EXPECT_EQ(labels[i]->getParent()->getParent(), scene);
    }
}

// Checks both ends of the first two blocks of fifty levels, where an off-by-one in the division
// would show: 50 still belongs to the first picture and 51 to the second.
TEST(HudArea, LevelsUseTheirAreaPicture) {
    EXPECT_EQ(GameScene::areaImageName(1), "Area/Area_1.png");
    EXPECT_EQ(GameScene::areaImageName(50), "Area/Area_1.png");
    EXPECT_EQ(GameScene::areaImageName(51), "Area/Area_2.png");
    EXPECT_EQ(GameScene::areaImageName(100), "Area/Area_2.png");
}

TEST_F(HudTest, BoardBackgroundsCoverExactlyTheBoard) {
    start(leveltest::walledBoard(30, 20), 2, 1);
    int covering = 0;
    // The backgrounds are recognised by their global z order alone, -2 and -1; other children of
    // the board are skipped.
    for (eng::Node* child : scene->getBoardNode()->getChildren()) {
        const float z = child->getGlobalZOrder();
        if (z != -2.f && z != -1.f) continue;
        EXPECT_EQ(child->getPosition(), eng::Vec2(0.f, 0.f));
        EXPECT_EQ(child->getAnchorPoint(), eng::Vec2(0.f, 0.f));
        // A background without a loaded picture has no size to measure. Otherwise the scaled box
        // must match 30 x 40 = 1200 by 20 x 40 = 800.
        if (child->getContentSize().width > 0.f) {
            const eng::Rect box = child->getBoundingBox();
            EXPECT_NEAR(box.size.width, 1200.f, 0.01f);
            EXPECT_NEAR(box.size.height, 800.f, 0.01f);
        }
        if (z == -1.f) {
            EXPECT_EQ(int(child->getOpacity()), 150) << "the darkening sheet";
        }
        ++covering;
    }
    // Without this count the loop would also pass on a board with no backgrounds.
    EXPECT_EQ(covering, 2);
}

// ---- real touches on the controls ------------------------------------------------------------

TEST_F(HudTest, AFingerOnThePadWalksThePlayerAndLiftingItStops) {
    startRoom(0, 0);
    h.down(1, 150.f, 110.f);  // right of the pad's centre: angle 0
    h.step(10);
    EXPECT_GT(pos().x, 140.f);
    EXPECT_EQ(pos().y, 100.f);
    h.up(1, 150.f, 110.f);
    h.step(1);
    // The position is taken one frame after the finger lifts, so that the release has been handled
    // before the player is expected to stand still.
    const float stoppedAt = pos().x;
    h.step(10);
    EXPECT_EQ(pos().x, stoppedAt);
    EXPECT_FALSE(player->getPlayerRunning());
}

TEST_F(HudTest, TappingDigRightOpensTheBrick) {
    startRoom(0, 0);
    h.tap(745.f, 85.f);
    h.step(1);
    // The player stands at column 3, row 2, so digging right opens the cell one column over and
    // one row down.
    EXPECT_EQ(kind(4, 1), EnvironmentType::DugHole);
}

TEST_F(HudTest, TappingTheHiddenCoffinButtonDoesNothing) {
    startRoom(0, 0);
    // The tap lands on the centre of the hidden button, so a control that still took touches while
    // invisible would place a coffin.
    h.tap(745.f, 165.f);
    h.step(1);
    EXPECT_TRUE(scene->getPlacedCoffins().empty());
    EXPECT_EQ(scene->getCoffinQuantity(), 0);
}

TEST_F(HudTest, TheLastDrillTakenHidesTheDrillButton) {
    h.presetStore(savekeys::kDrillQuantity, 1);
    start({"7 7 7 7 7",
           "7 0 0 0 7",
           "7 0 0 0 7",
           "7 2 7 2 7",
           "7 7 7 7 7"},
          2, 2);
    // This is the drill button's centre. The single drill is used up by the tap, which takes the
    // count from 1 to 0 and across the limit for showing the button.
    h.tap(745.f, 245.f);
    h.step(1);
    EXPECT_EQ(scene->getDrillQuantity(), 0);
    EXPECT_FALSE(scene->getDrillButton()->isVisible());
    const auto dump = h.dumpJson();
    // Stops the test when the key is absent, before the next lines read into it.
    ASSERT_TRUE(dump.HasMember("hud"));
    EXPECT_FALSE(dump["hud"]["drillButton"].GetBool());
    EXPECT_EQ(dump["drills"].GetInt(), 0);
}

}  // namespace
