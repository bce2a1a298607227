// Digging and drilling on small fixture boards: what may be dug, the cooldown, the 6 s
// refill on level time, the refill that buries the player, digging from a chain, and the
// drill with its counter and button.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/SaveKeys.h"
#include "characters/Enemy.h"
#include "controls/MButton.h"
#include "game/LevelProbe.h"

namespace {

using leveltest::LevelTest;

// The whole path must match, folder and extension included. Sounds played twice count the same as
// once.
bool played(const std::vector<std::string>& effects, const std::string& file) {
    return std::find(effects.begin(), effects.end(), file) != effects.end();
}

// The player stands at (3, 2) on a brick row; `above` is the cell (4, 2) beside it and
// `target` the cell (4, 1) that a dig to the right opens.
std::vector<std::string> digBoard(const std::string& above = "0", const std::string& target = "2") {
    // Rows are written from the top down, while the tests count them from the bottom: the fourth
    // string is row 1 and the last is row 0. So `above` lands in column 4 of row 2 and `target`
    // directly under it.
    return {"7 7 7 7 7 7 7",
            "7 0 0 0 0 0 7",
            "7 0 0 0 " + above + " 0 7",
            "7 2 2 2 " + target + " 2 7",
            "7 7 7 7 7 7 7"};
}

// `name` becomes the suffix of the test's name, `above` and `target` are cell codes pasted into
// the board text, and `digs` is the expected outcome.
struct DigCase {
    const char* name;
    const char* above;
    const char* target;
    bool digs;
};

class DigRuleTest : public LevelTest, public ::testing::WithParamInterface<DigCase> {};

// A refusal has to leave no trace at all, so the refused branch checks the same four effects as
// the successful one: the cell, the list of holes, the sound and the cooldown.
TEST_P(DigRuleTest, DigsOnlyABrickWithOpenSpaceAboveAndNoGoldThere) {
    start(digBoard(GetParam().above, GetParam().target), 3, 2);
    // Read from the board because the refused targets differ in kind (brick, stone, ladder, open
    // space), and each must stay what it was.
    const EnvironmentType before = kind(4, 1);
    // The result is dropped on purpose: sounds from starting the level must not be mistaken for
    // the sound of the dig.
    h.audio().takePlayedEffects();
    scene->rightDig();
    const auto effects = h.audio().takePlayedEffects();
    if (GetParam().digs) {
        EXPECT_EQ(kind(4, 1), EnvironmentType::DugHole);
        EXPECT_EQ(scene->getDugHoles().size(), 1u);
        EXPECT_TRUE(played(effects, "Audio/tile_break.wav"));
        EXPECT_TRUE(GameSceneProbe::digCooldown());
    } else {
        EXPECT_EQ(kind(4, 1), before);
        EXPECT_TRUE(scene->getDugHoles().empty());
        EXPECT_FALSE(played(effects, "Audio/tile_break.wav"));
        EXPECT_FALSE(GameSceneProbe::digCooldown()) << "a refused dig costs no cooldown";
    }
}

// The first three rows dig. The next four keep a brick as the target and fail because of the cell
// above it; the last three keep open space above and fail because of the target itself.
INSTANTIATE_TEST_SUITE_P(Dig, DigRuleTest,
                         ::testing::Values(DigCase{"BrickWithOpenSpaceAbove", "0", "2", true},
                                           DigCase{"AnyBrickKind", "0", "6", true},
                                           DigCase{"DugHoleAbove", "1", "2", true},
                                           DigCase{"LadderAbove", "12", "2", false},
                                           DigCase{"ChainAbove", "13", "2", false},
                                           DigCase{"GoldAbove", "15", "2", false},
                                           DigCase{"BrickAbove", "3", "2", false},
                                           DigCase{"StoneTarget", "0", "7", false},
                                           DigCase{"LadderTarget", "0", "12", false},
                                           DigCase{"OpenTarget", "0", "0", false}),
                         [](const auto& info) { return std::string(info.param.name); });

class DigTest : public LevelTest {};

// The mirror image of a dig to the right: from (3, 2) the target is (2, 1). The brick at (4, 1) is
// checked as well, to catch a dig that opens the wrong side.
TEST_F(DigTest, LeftDigOpensTheBrickDiagonallyBelowLeft) {
    start(digBoard(), 3, 2);
    scene->leftDig();
    EXPECT_EQ(kind(2, 1), EnvironmentType::DugHole);
    EXPECT_EQ(kind(4, 1), EnvironmentType::Brick1);
    EXPECT_TRUE(player->isFlippedX()) << "faces the dug side";
}

TEST_F(DigTest, ASecondDigWithinTheCooldownIsIgnoredAndTheCooldownHoldsThePlayer) {
    start(digBoard(), 3, 2);
    scene->rightDig();
    // The pad is held to the left during the cooldown, so an unchanged position, still the centre
    // (140, 100) of cell (3, 2), proves that movement is blocked and not merely unrequested.
    pad(180.f);
    frames(12);  // 0.2 s
    scene->leftDig();
    EXPECT_EQ(kind(2, 1), EnvironmentType::Brick1) << "0.2 s after the last dig";
    EXPECT_EQ(pos(), eng::Vec2(140.f, 100.f)) << "no movement during the cooldown";
    // Without the release the player would walk left once the cooldown ends, and the second dig
    // might start from another column than 3.
    release();
    frames(12);  // 0.4 s in all
    EXPECT_FALSE(GameSceneProbe::digCooldown());
    scene->leftDig();
    EXPECT_EQ(kind(2, 1), EnvironmentType::DugHole);
}

TEST_F(DigTest, ADugBrickRefillsSixSecondsLater) {
    start(digBoard(), 3, 2);
    scene->rightDig();
    // 5.9 s and then 6.1 s bracket the 6 s refill, which leaves a few frames of tolerance on both
    // sides.
    seconds(5.9f);
    EXPECT_EQ(kind(4, 1), EnvironmentType::DugHole);
    seconds(0.2f);
    EXPECT_EQ(kind(4, 1), EnvironmentType::Brick1);
    EXPECT_TRUE(scene->getDugHoles().empty());
}

TEST_F(DigTest, PausingDoesNotShortenTheRefill) {
    start(digBoard(), 3, 2);
    scene->rightDig();
    seconds(1.f);
    scene->handlePauseGame();
    // Longer than the whole refill time, so a timer that kept running during the pause would have
    // closed the hole by now.
    seconds(10.f);
    EXPECT_EQ(kind(4, 1), EnvironmentType::DugHole) << "the refill timer runs on the paused layer";
    scene->handleUnpauseGame();
    seconds(4.8f);
    EXPECT_EQ(kind(4, 1), EnvironmentType::DugHole) << "5.8 s of level time";
    seconds(0.4f);
    EXPECT_EQ(kind(4, 1), EnvironmentType::Brick1);
}

TEST_F(DigTest, AHoleThatRefillsOnThePlayerKillsIt) {
    start(digBoard(), 3, 2);
    scene->rightDig();
    // Waits out the cooldown, which would otherwise hold the player in place when the pad is
    // pressed.
    seconds(0.4f);
    pad(0.f);  // walk off the brick into the hole
    // y = 60 is the centre of row 1, so the player has come to rest at the bottom of the hole; x =
    // 180 below is the centre of column 4 (4 * 40 + 20).
    ASSERT_GE(until([&] { return pos().y == 60.f && !GameSceneProbe::falling(); }), 0);
    release();
    EXPECT_EQ(pos().x, 180.f);
    EXPECT_FALSE(player->getDeadStatus());
    // Counted from here and not from the dig, so the refill is surely past, whatever time the walk
    // into the hole took.
    seconds(6.f);
    EXPECT_EQ(kind(4, 1), EnvironmentType::Brick1);
    EXPECT_TRUE(player->getDeadStatus());
}

// `before` is the action forced on the player, `left` picks the side of the dig, and `after` and
// `flipped` are what the dig must leave behind. A dig to the left ends flipped, one to the right
// does not.
struct HangDig {
    const char* name;
    characterAction before;
    bool left;
    characterAction after;
    bool flipped;
};

class HangDigTest : public LevelTest, public ::testing::WithParamInterface<HangDig> {};

TEST_P(HangDigTest, DiggingFromAChainTurnsThePlayerWithoutTheDigPose) {
    start({"7 7 7 7 7",
           "7 0 13 0 7",
           "7 2 0 2 7",
           "7 7 7 7 7"},
          2, 2);
    frames(2);
    // Set after the two frames and directly before the dig, so no frame can replace the action in
    // between.
    player->setCurrentAction(GetParam().before);
    if (GetParam().left) {
        scene->leftDig();
    } else {
        scene->rightDig();
    }
    EXPECT_EQ(kind(GetParam().left ? 1 : 3, 1), EnvironmentType::DugHole);
    EXPECT_EQ(player->getCurrentAction(), GetParam().after);
    EXPECT_EQ(player->isFlippedX(), GetParam().flipped);
    auto* digPose = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("Player_Dig.png");
    // With no such frame in the cache, `posed` is false and the expected value is false too, so
    // the check passes without the sprite sheet instead of failing for an unrelated reason.
    const bool posed = digPose && player->getSpriteFrame() == digPose;
    EXPECT_EQ(posed, GetParam().after == characterAction::Idle && digPose != nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Dig, HangDigTest,
    ::testing::Values(HangDig{"HangingRightDigsLeft", characterAction::HangRight, true, characterAction::HangLeft, true},
                      HangDig{"HangingLeftDigsRight", characterAction::HangLeft, false, characterAction::HangRight,
                              false},
                      HangDig{"StandingDigsWithThePose", characterAction::Idle, true, characterAction::Idle, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DigTest, DigsThatWouldLeaveTheBoardAreRefused) {
    // No walls: a dig past either edge would wrap to the other side of the board.
    start({"2 0 0",
           "2 2 2"},
          2, 1);
    // From column 2 of a board 3 wide, the target would be column 3 of row 0. Counted as column +
    // width * row that is 3, the same number as cell (0, 1), whose brick must therefore survive.
    scene->rightDig();
    EXPECT_EQ(kind(0, 1), EnvironmentType::Brick1) << "the brick across the board stays";
    EXPECT_TRUE(scene->getDugHoles().empty());
    place(20.f, 60.f);
    frames(1);
    // From column 0 the target would be column -1 of row 0, which is number -1, before the first
    // cell.
    scene->leftDig();
    EXPECT_TRUE(scene->getDugHoles().empty());
}

// ---- drilling -----------------------------------------------------------------------------------

class DrillTest : public LevelTest {
protected:
    // The count is stored before the level starts, so that the level begins with it. The only
    // stone to drill from row 2 is at (2, 1); column 1 has a brick there and column 3 is open.
    void startWithDrills(int drills, int row = 2, float x = 100.f) {
        h.presetStore(savekeys::kDrillQuantity, drills);
        start({"7 7 7 7 7",
               "7 0 0 0 7",
               "7 0 0 0 7",
               "7 2 7 0 7",
               "7 7 7 7 7"},
              int(x / 40.f), row);
        // The start takes whole cells, int(108 / 40) = 2, so an off-centre x has to be set
        // afterwards. Row 2 gives y = 40 * 2 + 20 = 100.
        place(x, 40.f * float(row) + 20.f);
        h.audio().takePlayedEffects();
    }
};

TEST_F(DrillTest, TheLastDrillBoresThroughTheStoneAndHidesTheButton) {
    startWithDrills(1);
    ASSERT_TRUE(scene->getDrillButton()->isVisible());
    scene->callbackDrill();
    EXPECT_EQ(scene->getDrillQuantity(), 0);
    EXPECT_EQ(GameSceneProbe::drillLabel()->getString(), "0");
    EXPECT_FALSE(scene->getDrillButton()->isVisible());
    EXPECT_FALSE(scene->getDrillButton()->isEnabled());
    EXPECT_TRUE(GameSceneProbe::drilling());
    EXPECT_EQ(h.audio().loopingEffects(), std::vector<std::string>{"Audio/drill_stone.wav"});

    ASSERT_GE(until([] { return !GameSceneProbe::drilling(); }, 120), 0);
    EXPECT_EQ(pos(), eng::Vec2(100.f, 60.f)) << "sunk to the stone cell's centre";
    EXPECT_EQ(kind(2, 1), EnvironmentType::Empty);
    EXPECT_EQ(tile(2, 1)->getCreatedType(), EnvironmentType::Empty);
    EXPECT_TRUE(h.audio().loopingEffects().empty());
    EXPECT_TRUE(played(h.audio().takePlayedEffects(), "Audio/tile_break.wav"));
    // Half a second more, to show that the sinking ends with this one cell and does not go on into
    // the stone of row 0.
    frames(30);
    EXPECT_EQ(pos(), eng::Vec2(100.f, 60.f)) << "stands on the floor below";
}

TEST_F(DrillTest, SinkingTakesDrillSpeedAndCentresFirst) {
    startWithDrills(2, 2, 108.f);
    scene->callbackDrill();
    EXPECT_TRUE(GameSceneProbe::correcting());
    // From x = 108 there are 8 units to centre: 8 / 135 * 60 = 3.6, so 4 frames. With 29 frames of
    // sinking that makes about 33, inside the range checked below.
    const int took = until([] { return !GameSceneProbe::drilling(); }, 120);
    ASSERT_GE(took, 0);
    EXPECT_EQ(pos(), eng::Vec2(100.f, 60.f));
    // About 4 frames of centring at 135/s, then 40 units at 85/s (28 to 29 frames).
    EXPECT_GE(took, 30);
    EXPECT_LE(took, 40);
    EXPECT_EQ(scene->getDrillQuantity(), 1);
    EXPECT_TRUE(scene->getDrillButton()->isVisible());
}

// `row` and `x` say where the player stands on the drill board. Row 1 is refused although there is
// stone underneath, because that stone is row 0, the bottom of the board.
struct DrillRefusal {
    const char* name;
    int row;
    float x;
};

class DrillRefusalTest : public DrillTest, public ::testing::WithParamInterface<DrillRefusal> {};

TEST_P(DrillRefusalTest, RefusedAtNoCost) {
    // Two drills in stock rule out an empty stock as the reason for the refusal.
    startWithDrills(2, GetParam().row, GetParam().x);
    scene->callbackDrill();
    EXPECT_FALSE(GameSceneProbe::drilling());
    EXPECT_EQ(scene->getDrillQuantity(), 2);
    EXPECT_EQ(GameSceneProbe::drillLabel()->getString(), "2");
    EXPECT_TRUE(h.audio().loopingEffects().empty());
}

INSTANTIATE_TEST_SUITE_P(Dig, DrillRefusalTest,
                         ::testing::Values(DrillRefusal{"FromRowOne", 1, 140.f},   // stone floor below
                                           DrillRefusal{"BrickBelow", 2, 60.f}),  // cell (1, 2) over a brick
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// ---- enemies and dug holes ----------------------------------------------------------------------

namespace {

class DigEnemyTest : public LevelTest {
protected:
    void SetUp() override { start(digBoard(), 3, 2, 1); }
    Enemy* enemy() const { return scene->getEnemies().at(0); }
    // Runs frames until the enemy is held at the bottom of the hole (4, 1).
    bool heldInHole() {
        // The 120 frames are ample for the drop of 40 units. The position is compared only once
        // the hold has begun, so a hold that starts anywhere but the centre of the hole gives
        // false.
        return until([&] { return enemy()->getTemporaryDisableMove(); }, 120) >= 0 &&
               enemy()->getPosition() == eng::Vec2(180.f, 60.f);
    }
};

// The cell above the target spans x 160 to 200 and y 80 to 120. Its centre and its lower left
// corner block the dig; one column further (x = 220) or one row higher (y = 140) does not.
struct EnemyPlace {
    const char* name;
    float x, y;
    bool digs;
};

class DigBesideEnemyTest : public LevelTest, public ::testing::WithParamInterface<EnemyPlace> {};

TEST_P(DigBesideEnemyTest, AnEnemyCentredBesideThePlayerBlocksTheDig) {
    start(digBoard(), 3, 2, 1);
    // No frame runs between this and the dig, so the enemy is exactly at the tested point and has
    // not started to walk or fall.
    scene->getEnemies().at(0)->setPosition(GetParam().x, GetParam().y);
    scene->rightDig();
    EXPECT_EQ(kind(4, 1) == EnvironmentType::DugHole, GetParam().digs);
}

INSTANTIATE_TEST_SUITE_P(Dig, DigBesideEnemyTest,
                         ::testing::Values(EnemyPlace{"InTheCellAbove", 180.f, 100.f, false},
                                           EnemyPlace{"AtThatCellsCorner", 160.f, 80.f, false},
                                           EnemyPlace{"OneCellFurther", 220.f, 100.f, true},
                                           EnemyPlace{"InTheSpawnRow", 180.f, 140.f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DigTest, ARefillKillsTheEnemyHeldInTheHole) {
    // A long room: the enemy starts far right and walks into the hole late enough that
    // its 3 s hold outlasts the refill.
    start({"7 7 7 7 7 7 7 7 7 7 7 7 7 7",
           "7 0 0 0 0 0 0 0 0 0 0 0 0 7",
           "7 0 0 0 0 0 0 0 0 0 0 0 0 7",
           "7 2 2 2 2 2 2 2 2 2 2 2 2 7",
           "7 7 7 7 7 7 7 7 7 7 7 7 7 7"},
          3, 2, 1);
    Enemy* enemy = scene->getEnemies().at(0);
    // From x = 500 to the hole at 180 are 320 units, about 3.8 s at 85 units per second, plus
    // about half a second to fall in. A 3 s hold that starts then ends after the refill at 6 s.
    enemy->setPosition(500.f, 100.f);
    scene->rightDig();
    const int caught = until([&] { return enemy->getTemporaryDisableMove(); }, 360);
    ASSERT_GE(caught, 0);
    // Caught before 3 s, the enemy would be released before the 6 s are over and could climb out,
    // and the test would prove nothing.
    ASSERT_GE(caught, 3 * 60) << "caught too early for the refill to find it";
    EXPECT_EQ(enemy->getPosition(), eng::Vec2(180.f, 60.f));
    h.audio().takePlayedEffects();
    // Runs on to 6.2 s after the dig, whenever the catch came: caught at frame 240, that is 6.2 -
    // 4 = 2.2 s more.
    seconds(6.2f - float(caught) / 60.f);
    EXPECT_EQ(kind(4, 1), EnvironmentType::Brick1);
    EXPECT_TRUE(enemy->getDeadStatus());
    EXPECT_TRUE(played(h.audio().takePlayedEffects(), "Audio/enemy_die.wav"));
    EXPECT_FALSE(player->getDeadStatus());
}

TEST_F(DigEnemyTest, AnEnemyHeldInAHoleIsGroundForThePlayer) {
    scene->rightDig();
    enemy()->setPosition(180.f, 100.f);
    ASSERT_TRUE(heldInHole());
    place(180.f, 100.f);
    // Half a second is well inside the 3 s hold, so the enemy is still in the hole while the
    // player stands on it.
    frames(30);
    EXPECT_EQ(pos(), eng::Vec2(180.f, 100.f)) << "stands on the enemy's head";
    EXPECT_FALSE(GameSceneProbe::falling());
    EXPECT_EQ(scene->isCollideEneWhenDown(), 0);
}

TEST_F(DigEnemyTest, PressingDownBesideAHeldEnemyStepsAsideUntil40UnitsFromIt) {
    scene->rightDig();
    // Over a brick at (5, 1) the player would stay on its floor at x = 220 and y would never drop
    // below 100.
    scene->setTileEmptyTemporary(tile(5, 1));  // open space right of the enemy's hole
    enemy()->setPosition(180.f, 100.f);
    ASSERT_TRUE(heldInHole());
    // 10 units right of the enemy's centre, so the player still rests on it and has 30 units to
    // walk to x = 220.
    place(190.f, 100.f);
    pad(-90.f);
    ASSERT_GE(until([&] { return pos().y < 100.f; }, 60), 0);
    // It walks towards x = 220 (40 right of the enemy's centre) and drops as soon as its
    // feet no longer touch the enemy, within the last step.
    EXPECT_GT(pos().x, 219.f);
    EXPECT_LE(pos().x, 220.f);
}

}  // namespace
