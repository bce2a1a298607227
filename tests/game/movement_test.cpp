// The player's movement rules on small fixture boards: standing, the push off a ledge,
// lining up with rows, ladders, chains, landing, the pad filter and the walk and fall
// sounds. One frame is 1/60 s: walking moves 2.25 units, falling 85/60 units.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/LevelProbe.h"

namespace {

using leveltest::LevelTest;

// The tests drive a level through the LevelTest helpers: start() builds a board from rows of cell
// codes and puts the player at a column and row, pad() and release() set the input, and frames()
// and until() let time pass. Rows are written top first but counted from the bottom, and a cell is
// 40 units, so column 2, row 2 has its centre at (100, 100).
class MovementTest : public LevelTest {};

// A brick ledge in row 2 (columns 1 and 2) over open space, stone floor and walls.
const std::vector<std::string> kLedge = {
    "7 7 7 7 7 7",
    "7 0 0 0 0 7",
    "7 2 2 0 0 7",
    "7 0 0 0 0 7",
    "7 7 7 7 7 7",
};

// The bricks fill row 1, so their top is at y = 80. A player centred at 100 has its feet 20 lower,
// exactly on that edge, and half a second without input must change nothing.
TEST_F(MovementTest, StandingAtACellCentreOnABrickDoesNotFall) {
    start({"7 7 7 7 7",
           "7 0 0 0 7",
           "7 2 2 2 7",
           "7 7 7 7 7"},
          2, 2);
    frames(30);
    EXPECT_EQ(pos(), eng::Vec2(100.f, 100.f));
    EXPECT_FALSE(GameSceneProbe::falling());
}

TEST_F(MovementTest, WalkingOffALedgeIsPushedClearOfTheBrickThenFallsStraightAndLandsOnTheCentre) {
    start(kLedge, 1, 3);
    pad(0.f);
    // until() gives a negative result when its condition did not come true, so the ASSERT ends the
    // test before the position checks lose their meaning.
    const int toEdge = until([] { return GameSceneProbe::falling(); });
    ASSERT_GE(toEdge, 0);
    // The push starts once the centre is 18 or more past the brick's centre (x = 100);
    // that frame already moves it one step further.
    EXPECT_GE(pos().x - 2.25f, 118.f);
    // Traced: from x = 60 in steps of 2.25 the centre is at 116.25 after 25 frames and at 118.5
    // after 26. The push then moves it to 120.75, and 120.75 - 2.25 = 118.5 lies between 118 and
    // 120.25.
    EXPECT_LT(pos().x - 2.25f, 118.f + 2.25f);
    EXPECT_EQ(GameSceneProbe::moveAction(), characterAction::MoveRight);
    EXPECT_TRUE(GameSceneProbe::clampActive());
    // The brick spans x = 80 to 120 and the player reaches 20 to either side, so 140 is the first
    // centre with nothing of it left over the brick.
    EXPECT_EQ(GameSceneProbe::clampLimit(), 140.f) << "left side on the brick's right edge";
    release();  // a fall goes on without the pad

    ASSERT_GE(until([&] { return pos().y < 140.f; }), 0);
    // Plain steps of 2.25 would give 138.75 and then 141, so an exact 140 shows that the limit
    // cuts the last step short.
    EXPECT_EQ(pos().x, 140.f) << "pushed exactly clear of the brick before dropping";
    float lastY = pos().y;
    frames(1);
    EXPECT_NEAR(lastY - pos().y, 85.f / 60.f, 1e-3f) << "falls at 85 units per second";
    EXPECT_EQ(pos().x, 140.f);

    // The drop from 140 to 60 is 80 units, about 56.5 steps of 85/60. That is no whole number of
    // steps, so landing has to set y itself.
    ASSERT_GE(until([] { return !GameSceneProbe::falling(); }), 0);
    frames(1);
    EXPECT_EQ(pos(), eng::Vec2(140.f, 60.f)) << "landing snaps to the cell centre";
    frames(30);
    EXPECT_EQ(pos(), eng::Vec2(140.f, 60.f)) << "a released pad leaves the player standing after landing";
    EXPECT_FALSE(player->getPlayerRunning());
}

TEST_F(MovementTest, APadHeldThroughAFallKeepsThePlayerGoingAfterLanding) {
    start(kLedge, 1, 3);
    pad(0.f);
    // falling() is still false at the start, so waiting for it to clear would end at once. Waiting
    // for y below 100 first makes sure the drop is under way.
    ASSERT_GE(until([&] { return pos().y < 100.f; }), 0);
    ASSERT_GE(until([] { return !GameSceneProbe::falling(); }), 0);
    // Ten frames of walking cover at most 22.5 units, so the player is still short of x = 180,
    // where the wall would stop it.
    frames(10);
    EXPECT_EQ(pos().y, 60.f);
    EXPECT_GT(pos().x, 140.f);
}

struct Overhang {
    const char* name;
    float padAngle;  // NaN: no finger on the pad
    bool falls;
};

class OverhangTest : public LevelTest, public ::testing::WithParamInterface<Overhang> {};

TEST_P(OverhangTest, PushOffTheRightEdgeUnlessThePadHoldsBack) {
    start(kLedge, 2, 3);
    // 19 is past the 18 where the push begins, so the pad decides from the first frame on whether
    // the player goes on to 140 or back onto the brick.
    place(119.f, 140.f);  // 19 past the centre of the brick (2, 2)
    // For NaN the pad is not touched at all, which is a different input from holding it at angle
    // 0.
    if (!std::isnan(GetParam().padAngle)) pad(GetParam().padAngle);
    // The 21 units from 119 to 140 take 10 frames at 2.25, so 12 frames are enough for the drop to
    // begin.
    frames(12);
    EXPECT_EQ(pos().y < 140.f || GameSceneProbe::falling(), GetParam().falls);
    if (!GetParam().falls) {
        EXPECT_EQ(pos().y, 140.f);
    }
}

INSTANTIATE_TEST_SUITE_P(Movement, OverhangTest,
                         ::testing::Values(Overhang{"NoPad", std::nanf(""), true},
                                           Overhang{"HoldingRight", 0.f, true},
                                           Overhang{"HoldingLeft", 180.f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Start heights on both sides of row 1's centre at y = 60, with the move expected first: from 75
// the player goes down 15 units, from 48 it goes up 12.
struct LineUp {
    const char* name;
    float startY;
    characterAction first;
};

class LineUpTest : public LevelTest, public ::testing::WithParamInterface<LineUp> {};

TEST_P(LineUpTest, BetweenRowsOnALadderTheRowCentreComesBeforeTheWalk) {
    start({"7 7 7 7 7 7",
           "7 0 12 0 0 7",
           "7 0 12 0 0 7",
           "7 7 7 7 7 7"},
          2, 1);
    place(100.f, GetParam().startY);
    pad(0.f);
    frames(1);
    EXPECT_EQ(GameSceneProbe::moveAction(), GetParam().first);
    // x stays at exactly 100 while the player lines up, so its first change marks the frame in
    // which the walk begins. By then y must already be 60.
    ASSERT_GE(until([&] { return pos().x != 100.f; }, 60), 0);
    EXPECT_EQ(pos().y, 60.f) << "walks only once on the row's centre line";
    frames(5);
    EXPECT_EQ(pos().y, 60.f);
    EXPECT_GT(pos().x, 100.f);
}

INSTANTIATE_TEST_SUITE_P(Movement, LineUpTest,
                         ::testing::Values(LineUp{"Above", 75.f, characterAction::MoveDown},
                                           LineUp{"Below", 48.f, characterAction::MoveUp}),
                         [](const auto& info) { return std::string(info.param.name); });

// The ladder fills rows 1 and 2 of column 2, with bricks beside its upper half. Its top edge is at
// y = 120, so a player standing on it has its centre at 140.
TEST_F(MovementTest, ClimbingStopsStandingOnTheLadderTopAndGoingDownStopsOnTheFloor) {
    start({"7 7 7 7 7",
           "7 0 0 0 7",
           "7 2 12 2 7",
           "7 0 12 0 7",
           "7 7 7 7 7"},
          2, 1);
    pad(90.f);
    ASSERT_GE(until([&] { return !player->getPlayerRunning(); }), 0);
    EXPECT_EQ(pos(), eng::Vec2(100.f, 140.f)) << "feet on the ladder's top";
    frames(20);
    EXPECT_EQ(pos(), eng::Vec2(100.f, 140.f)) << "the ladder's top holds the player";
    EXPECT_FALSE(GameSceneProbe::falling());

    pad(-90.f);
    // The player stands still at this point, so one frame is run to see the descent begin before
    // waiting for the next stop.
    frames(1);
    EXPECT_LT(pos().y, 140.f);
    ASSERT_GE(until([&] { return !player->getPlayerRunning(); }), 0);
    EXPECT_EQ(pos(), eng::Vec2(100.f, 60.f));
    EXPECT_FALSE(GameSceneProbe::falling()) << "climbing down never falls";
}

// The ladder is one column to the left or right of the player's column 3, whose centre is x = 140.
// The cases fix which side counts: at exactly 140 the ladder on the left is walked to and one on
// the right is ignored, and at 145 it is the other way round.
struct BesideLadder {
    const char* name;
    int ladderColumn;
    float startX;
    int direction;  // -1 left, 0 stays, +1 right
};

class BesideLadderTest : public LevelTest, public ::testing::WithParamInterface<BesideLadder> {};

TEST_P(BesideLadderTest, UpBesideALadder) {
    std::string row = "7 0 0 0 0 0 7";
    // Each code here is one character plus a space, so column c sits at index 2 * c: column 4 is
    // index 8. The one-letter marker keeps that true until the loop swaps it for the two-character
    // code 12.
    row[size_t(2 * GetParam().ladderColumn)] = 'L';
    std::string withLadder;
    for (char ch : row) withLadder += ch == 'L' ? std::string("12") : std::string(1, ch);
    start({"7 7 7 7 7 7 7", "7 0 0 0 0 0 7", withLadder, "7 7 7 7 7 7 7"}, 3, 1);
    place(GetParam().startX, 60.f);
    pad(90.f);
    // Four frames move the player at most 9 of the 40 units to the ladder's centre line, so it is
    // still on its way and y must not have changed.
    frames(4);
    const float moved = pos().x - GetParam().startX;
    if (GetParam().direction > 0) {
        EXPECT_GT(moved, 0.f);
    }
    if (GetParam().direction < 0) {
        EXPECT_LT(moved, 0.f);
    }
    if (GetParam().direction == 0) {
        EXPECT_EQ(moved, 0.f);
    }
    EXPECT_EQ(pos().y, 60.f);
}

INSTANTIATE_TEST_SUITE_P(Movement, BesideLadderTest,
                         ::testing::Values(BesideLadder{"CentredLadderRightDoesNothing", 4, 140.f, 0},
                                           BesideLadder{"CentredLadderLeftWalksLeft", 2, 140.f, -1},
                                           BesideLadder{"RightOfCentreLadderRightWalksRight", 4, 145.f, +1},
                                           BesideLadder{"RightOfCentreLadderLeftDoesNothing", 2, 145.f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ChainDrop {
    const char* name;
    const char* belowChain;  // cell under the chain
    bool lettingGoFalls;
};

class ChainTest : public LevelTest, public ::testing::WithParamInterface<ChainDrop> {};

TEST_P(ChainTest, FallingOntoAChainCatchesItAndDownLetsGoUnlessALadderIsBelow) {
    start({"7 7 7 7 7",
           "7 0 0 0 7",
           "7 0 13 13 7",
           std::string("7 0 ") + GetParam().belowChain + " 0 7",
           "7 7 7 7 7"},
          2, 3);
    // The player starts in the open cell above the chain, which does not carry it from above. The
    // limit of 5 checks that the drop begins at once; the 40 units down to the chain then take
    // about 29 frames.
    ASSERT_GE(until([] { return GameSceneProbe::falling(); }, 5), 0);
    ASSERT_GE(until([] { return !GameSceneProbe::falling(); }), 0);
    frames(1);
    EXPECT_EQ(pos(), eng::Vec2(100.f, 100.f)) << "caught with its bottom on the chain cell's bottom";
    frames(30);
    EXPECT_EQ(pos(), eng::Vec2(100.f, 100.f));

    pad(-90.f);
    bool fell = false;
    const int took = until(
        [&] {
            // falling() is false again once the player has landed, so fell keeps a sighting from
            // an earlier frame.
            fell = fell || GameSceneProbe::falling();
            return pos().y == 60.f && !player->getPlayerRunning();
        },
        240);
    ASSERT_GE(took, 0);
    EXPECT_EQ(fell, GetParam().lettingGoFalls);
}

INSTANTIATE_TEST_SUITE_P(Movement, ChainTest,
                         ::testing::Values(ChainDrop{"OpenBelow", "0", true},
                                           ChainDrop{"LadderBelow", "12", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MovementTest, MovingAlongAChainHangsHandOverHand) {
    start({"7 7 7 7 7",
           "7 0 0 0 7",
           "7 0 13 13 7",
           "7 0 0 0 7",
           "7 7 7 7 7"},
          2, 2);
    frames(2);
    pad(0.f);
    frames(4);
    // The same pad angle that gives MoveRight on the ground gives HangRight on a chain, and the
    // scene and the player must agree on it.
    EXPECT_EQ(GameSceneProbe::moveAction(), characterAction::HangRight);
    EXPECT_EQ(player->getCurrentAction(), characterAction::HangRight);
    EXPECT_GT(pos().x, 100.f);
    EXPECT_EQ(pos().y, 100.f);
}

struct PadNudge {
    const char* name;
    float angle;
    bool forced;
    bool restarts;
};

class PadFilterTest : public LevelTest, public ::testing::WithParamInterface<PadNudge> {};

// The player stands in the last open column, so pad(0) leaves it stopped with 0 as the last angle.
// The next angle is measured against that: 0.99 away is ignored, 1 is enough, and a forced command
// counts even at 0.5.
TEST_P(PadFilterTest, ATinyFingerMovementDoesNotRestartABlockedPlayer) {
    start({"7 7 7 7",
           "7 0 0 7",
           "7 7 7 7"},
          2, 1);
    pad(0.f);
    frames(2);
    ASSERT_FALSE(player->getPlayerRunning()) << "blocked by the wall";
    ASSERT_EQ(pos(), eng::Vec2(100.f, 60.f));
    scene->receiveJoystickCommand(GetParam().angle, GetParam().forced);
    // This is read before another frame runs, because the wall would stop the player again and
    // hide the restart.
    EXPECT_EQ(player->getPlayerRunning(), GetParam().restarts);
}

INSTANTIATE_TEST_SUITE_P(Movement, PadFilterTest,
                         ::testing::Values(PadNudge{"HalfDegree", 0.5f, false, false},
                                           PadNudge{"JustUnderOne", 0.99f, false, false},
                                           PadNudge{"OneDegree", 1.f, false, true},
                                           PadNudge{"FreshTouch", 0.5f, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Angle {
    float degrees;
    characterAction direction;
};

class PadAngleTest : public LevelTest, public ::testing::WithParamInterface<Angle> {};

TEST_P(PadAngleTest, AnglesMapToDirectionsWithDiagonalsGoingSideways) {
    start({"7 7 7 7",
           "7 0 0 7",
           "7 7 7 7"},
          1, 1);
    pad(GetParam().degrees);
    EXPECT_EQ(GameSceneProbe::requested(), GetParam().direction) << GetParam().degrees;
}

// The cases sit on both sides of the borders: 45 goes right and 45.5 up, 134 up and 135 left, -135
// left and -134 down, -46 down and -45 right. 180 and -180 are the same way and must both give
// left.
INSTANTIATE_TEST_SUITE_P(Movement, PadAngleTest,
                         ::testing::Values(Angle{0.f, characterAction::MoveRight}, Angle{45.f, characterAction::MoveRight},
                                           Angle{-45.f, characterAction::MoveRight},
                                           Angle{45.5f, characterAction::MoveUp}, Angle{134.f, characterAction::MoveUp},
                                           Angle{135.f, characterAction::MoveLeft},
                                           Angle{180.f, characterAction::MoveLeft},
                                           Angle{-180.f, characterAction::MoveLeft},
                                           Angle{-135.f, characterAction::MoveLeft},
                                           Angle{-134.f, characterAction::MoveDown},
                                           Angle{-46.f, characterAction::MoveDown}));

TEST_F(MovementTest, WalkAndFallSoundsLoopWhileTheyApply) {
    start(kLedge, 1, 3);
    pad(0.f);
    frames(2);
    EXPECT_EQ(h.audio().loopingEffects(), std::vector<std::string>{"Audio/move.wav"});
    ASSERT_GE(until([] { return GameSceneProbe::falling(); }), 0);
    frames(1);
    // The whole list is compared, so this also shows that the walk sound stopped when the fall
    // sound began.
    EXPECT_EQ(h.audio().loopingEffects(), std::vector<std::string>{"Audio/fall_down.wav"});
    // With the pad still held the player would walk on after landing and the walk sound would loop
    // again, so the list could not become empty.
    release();
    ASSERT_GE(until([] { return !GameSceneProbe::falling(); }), 0);
    frames(2);
    EXPECT_TRUE(h.audio().loopingEffects().empty());
}

TEST_F(MovementTest, TheBoardEdgeIsAWallAndAFloor) {
    // No walls: the player walks to the right edge and stops there, and the open
    // bottom row still holds it.
    start({"0 0 0",
           "0 0 0"},
          1, 0);
    pad(0.f);
    // The 40 units to the last column's centre take 18 frames, and the way back to x = 20 is 80
    // units or 36 frames. The rest of each 60 frames shows that the player stays at the edge.
    frames(60);
    EXPECT_EQ(pos(), eng::Vec2(100.f, 20.f));
    pad(180.f);
    frames(60);
    EXPECT_EQ(pos(), eng::Vec2(20.f, 20.f));
}

}  // namespace
