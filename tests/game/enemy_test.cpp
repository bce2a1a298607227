// Enemies on small fixture levels: held in a dug hole and climbing out, death and return,
// the fall test (slides, chains, ladders, holes, standing on another enemy), lining up
// before a move, and contact between enemies.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/EnemyTestSupport.h"

using enemytest::centre;
using enemytest::EnemyLevel;
using enemytest::kStep;

namespace {

// A closed room: stone walls, roof and bottom, a brick floor on row 1, open rows 2 and 3.
const std::vector<std::string> kBrickRoom = {
    "7 7 7 7 7 7 7",  //
    "7 0 0 0 0 0 7",  // row 3: the spawn row
    "7 0 0 0 0 0 7",  // row 2
    "7 2 2 2 2 2 7",  // row 1: bricks
    "7 7 7 7 7 7 7",
};

// ---- held in a dug hole, climbing out ---------------------------------------------------------

TEST(EnemyHole, HeldThreeSecondsThenRisesAt85UnitsPerSecondToTheCellAbove) {
    // The hold is watched through two flags: the strap flag covers the whole stay in the hole,
    // while the disabled movement covers just the first 3 s of it. The climb is the time when the
    // first is still set and the second is not.
    EnemyLevel l;
    ASSERT_TRUE(l.start(kBrickRoom, 1, 2, 1));
    Enemy* e = l.enemy(0);
    l.dig(3, 1);
    // Two rows above the hole, so the enemy drops 80 units through the open cell (3, 2) before it
    // is caught.
    e->setPosition(centre(3, 3));

    const int fallFrames = l.until([&] { return e->getInStrap(); });
    ASSERT_GT(fallFrames, 0) << "falls into the hole";
    EXPECT_EQ(e->getPosition(), centre(3, 1)) << "captured at the centre of the hole";
    EXPECT_TRUE(e->getTemporaryDisableMove());
    // The hole remembers who fell into it by the enemy's number. That mark later lets the same
    // enemy cross the hole without dropping in again.
    EXPECT_EQ(l.tile(3, 1)->getDisableFallTag(), e->getOrderInArr());
    // Cells are numbered column + width * row, which is 10 here on a board 7 wide.
    EXPECT_EQ(e->getStrapTileIndex(), 3 + 7 * 1);

    // Held still for 3 s: 180 frames.
    int held = 0;
    // The limit of 400 ends the loop if the hold is never lifted; the count below then fails
    // instead of the test hanging.
    while (e->getTemporaryDisableMove() && held < 400) {
        EXPECT_EQ(e->getPosition(), centre(3, 1)) << "held still, frame " << held;
        l.h.step();
        ++held;
    }
    EXPECT_EQ(held, 180);
    // The frame that ends the hold already takes the first step up.
    EXPECT_NEAR(e->getPositionY(), centre(3, 1).y + kStep, 1e-3f);

    // Then climbs at 85 u/s, x unchanged, and stops exactly at the centre of the cell above.
    float y = e->getPositionY();
    // Starts at 1 because the step that ended the hold has already raised the enemy once.
    int rising = 1;
    while (e->getInStrap() && rising < 100) {
        l.h.step();
        ++rising;
        // A step is 85 / 60 = 1.417 units. After 28 steps the enemy is 39.67 up, so the 29th must
        // be cut to the remaining 0.33 to end exactly on the centre.
        const float expected = std::min(y + kStep, centre(3, 2).y);
        EXPECT_NEAR(e->getPositionY(), expected, 1e-3f) << "frame " << rising;
        EXPECT_EQ(e->getPositionX(), centre(3, 1).x);
        y = e->getPositionY();
    }
    EXPECT_EQ(rising, 29) << "40 units at 85 u/s";
    EXPECT_FALSE(e->getInStrap());
    EXPECT_EQ(e->getPositionY(), centre(3, 2).y);
}

TEST(EnemyHole, ClimbWaitsWhileAnotherEnemyStandsInTheCellAbove) {
    EnemyLevel l;
    ASSERT_TRUE(l.start(kBrickRoom, 1, 2, 2));
    Enemy* trapped = l.enemy(0);
    Enemy* blocker = l.enemy(1);
    l.dig(3, 1);
    trapped->setPosition(centre(3, 3));
    // Parked to the side at first, so that the other enemy can fall through (3, 2) into the hole
    // unhindered.
    blocker->setPosition(centre(5, 3));
    EnemyProbe::setHeld(blocker, true);  // keeps still wherever it is put
    ASSERT_GT(l.until([&] { return trapped->getInStrap(); }), 0);

    blocker->setPosition(centre(3, 2));
    // 180 frames of hold plus one, to be past the release whichever side of the limit the count
    // falls on.
    l.h.step(181);
    ASSERT_FALSE(trapped->getTemporaryDisableMove()) << "the hold is over";
    // Twice the length of an unblocked climb. Keep the total in mind when changing these waits:
    // about 57 frames of falling + 181 + 60 + 29 = 327, and the hole refills 360 frames after the
    // dig.
    l.h.step(60);
    EXPECT_TRUE(trapped->getInStrap()) << "still waiting";
    EXPECT_EQ(trapped->getPosition(), centre(3, 1));

    blocker->setPosition(centre(5, 3));
    // Again the full 29 frames, so the enemy gained no height while it waited and starts as soon
    // as the cell is free.
    EXPECT_EQ(l.until([&] { return !trapped->getInStrap(); }, 60), 29);
    EXPECT_EQ(trapped->getPosition(), centre(3, 2));
}

TEST(EnemyHole, WalksOverItsOwnHoleWhileAnotherEnemyFallsIntoIt) {
    EnemyLevel l;
    ASSERT_TRUE(l.start(kBrickRoom, 1, 2, 2));
    Enemy* a = l.enemy(0);
    Enemy* b = l.enemy(1);
    l.dig(3, 1);
    // Marks the hole by hand with the number of `a`, which spares the test the fall, the hold and
    // the climb.
    l.tile(3, 1)->setDisableFallTag(a->getOrderInArr());  // a has climbed out of it
    a->setPosition(centre(2, 2));
    // Far off the board, so it can neither block the walk nor fall into the hole too early.
    b->setPosition(-1000.f, -1000.f);

    // a walks right across the hole and never drops.
    EnemyProbe::setMoveCommand(a, characterAction::MoveRight);
    // 60 moves cover 85 units, from x = 100 to 185, enough to get past the hole's column and reach
    // the centre of column 4 at 180.
    for (int i = 0; i < 60; ++i) {
        l.move(a);
        ASSERT_FALSE(a->isFalling()) << "frame " << i << " x " << a->getPositionX();
        ASSERT_EQ(a->getPositionY(), centre(2, 2).y);
    }
    EXPECT_GT(a->getPositionX(), centre(4, 2).x - 1.f) << "crossed the hole";

    // b, coming from above, falls into the same hole and is caught there.
    b->setPosition(centre(3, 3));
    EnemyProbe::setMoveCommand(b, characterAction::MoveLeft);
    for (int i = 0; i < 120 && !b->getInStrap(); ++i) l.move(b);
    EXPECT_TRUE(b->getInStrap());
    EXPECT_EQ(b->getPosition(), centre(3, 1));
    // The tile holds one number at a time: catching `b` overwrites the mark of `a`, so the right
    // to walk across passes to the latest enemy caught.
    EXPECT_EQ(l.tile(3, 1)->getDisableFallTag(), b->getOrderInArr());
}

TEST(EnemyHole, FromAboveIsCaughtButFromTheSideOverOpenSpaceFallsThrough) {
    // A dug brick at (3, 2) with open space under it; the floor of row 2 is stone.
    const std::vector<std::string> rows = {
        "7 7 7 7 7 7 7",  //
        "7 0 0 0 0 0 7",  // row 4
        "7 0 0 0 0 0 7",  // row 3
        "7 0 0 2 0 0 7",  // row 2
        "7 7 7 0 7 7 7",  // row 1
        "7 7 7 7 7 7 7",
    };
    // `startAt` and `command` choose the way in, `caught` says whether the hole holds the enemy,
    // and `endsAt` is the centre of the hole itself or of the open cell beneath it.
    struct Case {
        const char* name;
        eng::Vec2 startAt;
        characterAction command;
        bool caught;
        eng::Vec2 endsAt;
    };
    const Case cases[] = {
        {"dropped from above", centre(3, 4), characterAction::MoveRight, true, centre(3, 2)},
        {"walking in from the left", centre(1, 2), characterAction::MoveRight, false, centre(3, 1)},
        {"walking in from the right", centre(5, 2), characterAction::MoveLeft, false, centre(3, 1)},
    };
    for (const Case& c : cases) {
        // A new level for each case, since the hole, its mark and the state of the enemy would
        // otherwise carry over to the next one.
        EnemyLevel l;
        ASSERT_TRUE(l.start(rows, 1, 4, 1));
        Enemy* e = l.enemy(0);
        l.dig(3, 2);
        e->setPosition(c.startAt);
        EnemyProbe::setMoveCommand(e, c.command);
        bool fellThrough = false;
        for (int i = 0; i < 200 && !e->getInStrap(); ++i) {
            l.move(e);
            // A caught enemy stops at the centre of the hole, so being more than 1 unit below it
            // can only mean that the hole let the enemy through.
            if (e->getPositionY() < centre(3, 2).y - 1.f) {
                fellThrough = true;
                EXPECT_EQ(e->getPositionX(), centre(3, 2).x) << c.name << ": centred over the hole column";
            }
            // An enemy that falls through is not expected to be caught, so the strap flag would
            // not end the loop; reaching the final height does.
            if (e->getPositionY() == c.endsAt.y && fellThrough) break;
        }
        EXPECT_EQ(e->getInStrap(), c.caught) << c.name;
        EXPECT_EQ(e->getPosition(), c.endsAt) << c.name;
    }
}

// ---- death and return -------------------------------------------------------------------------

TEST(EnemyDeath, HiddenTwoSecondsThenBackInTheSpawnRowAndHarmlessFor1_6Seconds) {
    // The spawn row (row 3) has one open cell, (3, 3), boxed in by stone.
    const std::vector<std::string> rows = {
        "7 7 7 7 7 7 7",  //
        "7 7 7 0 7 7 7",  // row 3
        "7 0 0 7 0 0 7",  // row 2
        "7 7 7 7 7 7 7",  // row 1
        "7 7 7 7 7 7 7",
    };
    EnemyLevel l;
    // The player is at (1, 2), walled off by the stone at (3, 2) from the right half where the
    // enemy dies, so the two cannot meet before the test brings them together.
    ASSERT_TRUE(l.start(rows, 1, 2, 1));
    Enemy* e = l.enemy(0);
    e->setPosition(centre(5, 2));
    l.h.step();
    e->eneDie();
    EXPECT_TRUE(e->getDeadStatus());
    EXPECT_FALSE(e->isVisible());

    // Being visible again is not the end of being dead: the dead flag stays set through the coming
    // back, and it is the flag to test before treating the enemy as dangerous.
    const int hidden = l.until([&] { return e->isVisible(); }, 400);
    EXPECT_EQ(hidden, 120) << "2 s hidden";
    // One open cell in the spawn row makes the place of return certain. The stone under it keeps
    // both the enemy and the player from falling during the wait.
    EXPECT_EQ(e->getPosition(), centre(3, 3)) << "back in the spawn row";
    EXPECT_TRUE(e->getDeadStatus()) << "coming back";
    EXPECT_FALSE(e->getRecoverStatus());

    // The player stands right in it while it comes back: nothing happens for 1.6 s (96
    // frames); the frame that ends the coming back is the first in which it can kill.
    l.player->setPosition(e->getPosition());
    // One frame short of the 96 that make 1.6 s (1.6 * 60), so that the single step below
    // separates harmless from deadly.
    l.h.step(95);
    EXPECT_TRUE(e->getDeadStatus());
    EXPECT_FALSE(l.player->getDeadStatus());
    EXPECT_TRUE(GameScene::isGamePlaying());
    l.h.step();
    EXPECT_FALSE(e->getDeadStatus());
    EXPECT_TRUE(l.player->getDeadStatus()) << "dangerous again";
}

// Left alone, the enemy would be caught after about 57 frames, released at 237 and out by 266,
// long before the refill at 360. The blocker in the cell above is what keeps it inside.
TEST(EnemyDeath, RefillKillsAnEnemyStillInsideItsHole) {
    EnemyLevel l;
    ASSERT_TRUE(l.start(kBrickRoom, 1, 2, 2));
    Enemy* trapped = l.enemy(0);
    Enemy* blocker = l.enemy(1);
    l.dig(3, 1);
    trapped->setPosition(centre(3, 3));
    blocker->setPosition(centre(5, 3));
    EnemyProbe::setHeld(blocker, true);
    ASSERT_GT(l.until([&] { return trapped->getInStrap(); }), 0);
    blocker->setPosition(centre(3, 2));  // the climb out stays blocked

    ASSERT_GT(l.until([&] { return trapped->getDeadStatus(); }, 400), 0) << "the hole refills after 6 s";
    // Dying has to undo the capture completely, or the enemy would return still held. An index of
    // -1 stands for no hole.
    EXPECT_FALSE(trapped->getInStrap());
    EXPECT_FALSE(trapped->getTemporaryDisableMove());
    EXPECT_EQ(trapped->getStrapTileIndex(), -1);
    EXPECT_EQ(l.tile(3, 1)->getEnvironmentType(), EnvironmentType::Brick1);
    EXPECT_FALSE(blocker->getDeadStatus()) << "the one in the cell above is not touched";
}

// ---- the fall test ------------------------------------------------------------------------------

// A single brick at (3, 1) in an open room with a stone bottom.
const std::vector<std::string> kOneBrick = {
    "7 7 7 7 7 7 7",  //
    "7 0 0 0 0 0 7",  // row 3
    "7 0 0 0 0 0 7",  // row 2
    "7 0 0 2 0 0 7",  // row 1
    "7 7 7 7 7 7 7",
};

// The answer depends on how far the enemy is off the brick's centre and on its command. From 18
// units out it slides off to the nearer side, unless the command points back over the brick; a
// command to go up does not oppose the slide.
TEST(EnemyFall, SlidesOffASingleBrickOnlyFrom18UnitsOutAndNotAgainstItsWish) {
    struct Case {
        // `dx` is the offset from the brick's centre. `lead` and `limit` describe the slide: its
        // direction, and the x at which the enemy's centre must stop.
        float dx;
        characterAction command;
        bool falls;
        characterAction lead;
        float limit;
    };
    // The left edge of the brick, from which the limits follow. Sliding right ends at 120 + 40 +
    // 20 = 180, where the enemy's left side meets the brick's right edge; sliding left ends at 120
    // - 20 = 100.
    const float brickX = 3 * 40.f;
    const Case cases[] = {
        {18.f, characterAction::MoveRight, true, characterAction::MoveRight, brickX + 40.f + 20.f},
        {18.f, characterAction::MoveUp, true, characterAction::MoveRight, brickX + 40.f + 20.f},
        {18.f, characterAction::MoveLeft, false, characterAction::Idle, 0.f},
        {17.5f, characterAction::MoveRight, false, characterAction::Idle, 0.f},
        {0.f, characterAction::MoveRight, false, characterAction::Idle, 0.f},
        {-17.5f, characterAction::MoveLeft, false, characterAction::Idle, 0.f},
        {-18.f, characterAction::MoveLeft, true, characterAction::MoveLeft, brickX - 20.f},
        {-18.f, characterAction::MoveRight, false, characterAction::Idle, 0.f},
    };
    EnemyLevel l;
    ASSERT_TRUE(l.start(kOneBrick, 1, 3, 1));
    Enemy* e = l.enemy(0);
    for (const Case& c : cases) {
        e->setPosition(centre(3, 2) + eng::Vec2(c.dx, 0.f));
        EnemyProbe::setMoveCommand(e, c.command);
        // The check itself writes the current move when it starts a slide, so the result of the
        // case before has to be cleared.
        EnemyProbe::setCurrentMove(e, characterAction::Idle);
        const bool falls = e->checkFallDownCondition(l.tiles(), 7, 5, l.scene->getEnemies());
        EXPECT_EQ(falls, c.falls) << "dx " << c.dx << " command " << int(c.command);
        // Without a fall there is no slide, and the direction and limit in the table are mere
        // fillers.
        if (!c.falls) continue;
        EXPECT_EQ(e->getCurrentMove(), c.lead) << "dx " << c.dx;
        EXPECT_TRUE(EnemyProbe::clampActive(e));
        EXPECT_EQ(EnemyProbe::clampLimit(e), c.limit) << "dx " << c.dx;
    }
}

TEST(EnemyFall, SlideStopsAtTheBrickEdgeThenFallsStraightAndLandsOnTheFloor) {
    EnemyLevel l;
    ASSERT_TRUE(l.start(kOneBrick, 1, 3, 1));
    Enemy* e = l.enemy(0);
    // x = 158, and the narrowed body is clear of the brick beyond 179. Steps of 1.417 get there on
    // the 15th, at 158 + 21.25 = 179.25.
    e->setPosition(centre(3, 2) + eng::Vec2(18.f, 0.f));
    EnemyProbe::setMoveCommand(e, characterAction::MoveRight);

    // Sideways first, y unchanged, until the body (1 unit narrower each side) is clear of
    // the brick: never past the brick's right edge + 20.
    float x = e->getPositionX();
    int sliding = 0;
    while (sliding < 40) {
        l.move(e);
        ++sliding;
        ASSERT_TRUE(e->isFalling());
        // The first drop ends the slide. `x` is left at the last sideways position, and the fall
        // below must keep to it.
        if (e->getPositionY() < centre(3, 2).y) break;
        EXPECT_EQ(e->getCurrentMove(), characterAction::MoveRight);
        x = e->getPositionX();
    }
    EXPECT_GT(x, 179.f);
    EXPECT_LE(x, 180.f);
    // Then straight down at 85 u/s, and it lands on the floor of its cell.
    float y = e->getPositionY();
    int falling = 0;
    while (e->isFalling() && falling < 100) {
        EXPECT_EQ(e->getPositionX(), x);
        l.move(e);
        ++falling;
        // The last step is cut short by the floor, so the full step length is checked just while
        // the fall goes on.
        if (e->isFalling()) {
            EXPECT_NEAR(y - e->getPositionY(), kStep, 1e-3f);
        }
        y = e->getPositionY();
    }
    EXPECT_FALSE(e->isFalling());
    // The column is now 4, not 3: the slide carried the centre past the brick's right edge at 160.
    EXPECT_EQ(e->getPositionY(), centre(4, 1).y);
}

TEST(EnemyFall, WalksOffTheEndOfAFloorToTheMiddleOfTheOpenColumnThenFalls) {
    const std::vector<std::string> rows = {
        "7 7 7 7 7 7 7",  //
        "7 0 0 0 0 0 7",  // row 3
        "7 0 0 0 0 0 7",  // row 2
        "7 2 2 0 0 0 7",  // row 1: the floor ends after column 2
        "7 7 7 7 7 7 7",
    };
    EnemyLevel l;
    ASSERT_TRUE(l.start(rows, 1, 3, 1));
    Enemy* e = l.enemy(0);
    e->setPosition(centre(2, 2));
    EnemyProbe::setMoveCommand(e, characterAction::MoveRight);
    // -1 stands for no drop so far. The first drop stores the x that all later drops must repeat.
    float fellAtX = -1.f;
    bool landed = false;
    for (int i = 0; i < 200 && !landed; ++i) {
        const float before = e->getPositionY();
        l.move(e);
        if (e->getPositionY() < before) {
            if (fellAtX < 0.f) fellAtX = e->getPositionX();
            EXPECT_EQ(e->getPositionX(), fellAtX) << "straight down";
        }
        // The enemy is not falling while it still walks on the bricks either, so landing counts
        // only after a drop has been seen.
        landed = fellAtX >= 0.f && !e->isFalling();
    }
    // Over the middle of the open column (within the 1 unit by which the body is narrowed).
    EXPECT_GT(fellAtX, centre(3, 2).x - 1.f);
    EXPECT_LE(fellAtX, centre(3, 2).x);
    EXPECT_EQ(e->getPositionY(), centre(3, 1).y) << "landed on the floor of its cell";
}

// `under` is given no moves of its own, so it serves as a fixed piece of ground throughout,
// although nothing marks it as held.
TEST(EnemyFall, StandsOnAnotherEnemyAndCanWalkOffIt) {
    EnemyLevel l;
    ASSERT_TRUE(l.start(kBrickRoom, 1, 2, 2));
    Enemy* top = l.enemy(0);
    Enemy* under = l.enemy(1);
    under->setPosition(centre(3, 2));
    // 20 units above the resting height, so the enemy really has to come down and stop on the
    // other one. Merely placing it there would not show that the fall is stopped.
    top->setPosition(centre(3, 3) + eng::Vec2(0.f, 20.f));
    EnemyProbe::setMoveCommand(top, characterAction::MoveUp);
    // The height alone is not enough to end the loop: the enemy can be at the right height while
    // its falling flag is still set.
    for (int i = 0; i < 40 && (top->getPositionY() != centre(3, 3).y || top->isFalling()); ++i) l.move(top);
    EXPECT_EQ(top->getPosition(), centre(3, 3)) << "stands on the other's head";
    EXPECT_FALSE(top->isFalling());

    EnemyProbe::setMoveCommand(top, characterAction::MoveRight);
    // Five steps are about 7 units, too few to leave the other enemy's 40 unit width, so the
    // height must not change yet.
    l.move(top, 5);
    EXPECT_NEAR(top->getPositionX(), centre(3, 3).x + 5 * kStep, 1e-3f) << "walks off sideways";
    EXPECT_EQ(top->getPositionY(), centre(3, 3).y);
    bool fell = false;
    // `top` starts out standing, so the loop waits for a fall first and only then for its end.
    for (int i = 0; i < 120 && !(fell && !top->isFalling()); ++i) {
        l.move(top);
        fell = fell || top->isFalling();
    }
    EXPECT_TRUE(fell);
    EXPECT_EQ(top->getPositionY(), centre(4, 2).y) << "and drops to the floor once clear";
}

// ---- chains and ladders -----------------------------------------------------------------------

// A chain along row 3 with a ladder under it in column 3.
const std::vector<std::string> kChainRoom = {
    "7 7 7 7 7 7 7",          //
    "7 0 0 0 0 0 7",          // row 4
    "7 13 13 13 13 13 7",     // row 3: chain
    "7 0 0 12 0 0 7",         // row 2
    "7 0 0 12 0 0 7",         // row 1
    "7 7 7 7 7 7 7",
};

TEST(EnemyChain, DroppingIntoAChainCatchesItAtTheCellFloorAndHangs) {
    EnemyLevel l;
    ASSERT_TRUE(l.start(kChainRoom, 5, 1, 1));
    Enemy* e = l.enemy(0);
    // One row above the chain, so it drops 40 units and has to be stopped by the chain, with open
    // space beneath it in (1, 2).
    e->setPosition(centre(1, 4));
    EnemyProbe::setMoveCommand(e, characterAction::MoveRight);
    bool fell = false;
    for (int i = 0; i < 60 && !(fell && !e->isFalling()); ++i) {
        l.move(e);
        // Falling is remembered because the flag is already clear again on the landing frame,
        // which is the one that ends the loop.
        fell = fell || e->isFalling();
    }
    EXPECT_EQ(e->getPositionY(), centre(1, 3).y) << "feet on the chain cell's floor";
    EXPECT_FALSE(e->isFalling());
    // It then moves hand over hand along the chain (from the landing frame on), without
    // dropping.
    const float x = e->getPositionX();
    EXPECT_NEAR(x, centre(1, 3).x + kStep, 1e-3f);
    l.move(e, 10);
    // The command is still a plain move to the right; on a chain it is carried out as the hanging
    // action.
    EXPECT_EQ(e->getCurrentMove(), characterAction::HangRight);
    EXPECT_EQ(e->getPositionY(), centre(1, 3).y);
    EXPECT_NEAR(e->getPositionX(), x + 10 * kStep, 1e-3f);
}

// Both columns go down at the same speed, so position cannot tell letting go from climbing. The
// falling flag is the difference: set over open space in column 1, clear on the ladder in column
// 3.
TEST(EnemyChain, WishingDownLetsGoUnlessALadderUnderTheChainIsTouched) {
    struct Case {
        int column;
        bool drops;
    };
    const Case cases[] = {{1, true}, {3, false}};
    for (const Case& c : cases) {
        EnemyLevel l;
        ASSERT_TRUE(l.start(kChainRoom, 5, 1, 1));
        Enemy* e = l.enemy(0);
        e->setPosition(centre(c.column, 3));
        EnemyProbe::setMoveCommand(e, characterAction::MoveDown);
        bool everFell = false;
        float y = e->getPositionY();
        // 40 moves make 56.7 units, enough to leave the chain row but less than the 80 units to
        // the centre of row 1, so the landing cannot cut a step short.
        for (int i = 0; i < 40; ++i) {
            l.move(e);
            everFell = everFell || e->isFalling();
            EXPECT_NEAR(y - e->getPositionY(), kStep, 1e-3f) << "column " << c.column << " frame " << i;
            y = e->getPositionY();
        }
        EXPECT_EQ(everFell, c.drops) << "column " << c.column;
        EXPECT_LT(e->getPositionY(), centre(c.column, 2).y + 1.f) << "left the chain row";
    }
}

TEST(EnemyLadder, ClimbingOffTheTopStopsWithTheFeetOnTheFloorAboveThenDrawsAnotherWay) {
    const std::vector<std::string> rows = {
        "7 7 7 7 7 7 7",   //
        "7 0 0 0 0 0 7",   // row 3
        "7 2 2 12 2 2 7",  // row 2
        "7 0 0 12 0 0 7",  // row 1
        "7 7 7 7 7 7 7",
    };
    EnemyLevel l;
    ASSERT_TRUE(l.start(rows, 1, 3, 1));
    Enemy* e = l.enemy(0);
    e->setPosition(centre(3, 1));
    EnemyProbe::setMoveCommand(e, characterAction::MoveUp);
    int frames = 0;
    float top = 0.f;
    while (frames < 200) {
        l.move(e);
        ++frames;
        // Keeps the highest point reached, so that an overshoot followed by a correction would
        // also be noticed.
        top = std::max(top, e->getPositionY());
        // Idle appears on the move where the way up ends and a new direction is drawn. From (3, 1)
        // to (3, 3) are 80 units, about 57 moves, well under the limit of 200.
        if (e->getCurrentMove() == characterAction::Idle) break;
    }
    EXPECT_EQ(top, centre(3, 3).y) << "never beyond the floor of the cell above the ladder";
    EXPECT_EQ(e->getPositionY(), centre(3, 3).y);
    EXPECT_NE(e->getMoveCommand(), characterAction::MoveUp) << "a new direction among the open ones";
}

// ---- lining up before a move ---------------------------------------------------------------------

TEST(EnemyMove, LinesUpExactlyWithTheTargetRowBeforeWalking) {
    // Below the row's centre, with the feet in the brick floor: up first, then walk.
    for (float dy : {-1.f, -3.5f}) {
        EnemyLevel l;
        ASSERT_TRUE(l.start(kBrickRoom, 5, 2, 1));
        Enemy* e = l.enemy(0);
        e->setPosition(centre(2, 2) + eng::Vec2(0.f, dy));
        EnemyProbe::setMoveCommand(e, characterAction::MoveRight);
        int up = 0;
        while (up < 10) {
            l.move(e);
            // Leaves on the first move that is not upward, which is already the first step to the
            // right. That is why x is expected one step further on below.
            if (e->getCurrentMove() != characterAction::MoveUp) break;
            ++up;
            EXPECT_EQ(e->getPositionX(), centre(2, 2).x) << "no sideways step yet, dy " << dy;
        }
        // A last partial step counts as a whole move: 1 / 1.417 rounds up to 1 and 3.5 / 1.417 =
        // 2.47 to 3.
        EXPECT_EQ(up, int(std::ceil(-dy / kStep))) << "dy " << dy;
        EXPECT_EQ(e->getCurrentMove(), characterAction::MoveRight) << "dy " << dy;
        EXPECT_EQ(e->getPositionY(), centre(2, 2).y) << "exactly on the row's centre, dy " << dy;
        EXPECT_NEAR(e->getPositionX(), centre(2, 2).x + kStep, 1e-3f) << "dy " << dy;
    }
}

TEST(EnemyMove, AWallAheadBlocksAndSnapsToTheColumnCentre) {
    EnemyLevel l;
    ASSERT_TRUE(l.start(kBrickRoom, 1, 2, 1));
    Enemy* e = l.enemy(0);
    // The right side is at 220.5 + 20 = 240.5, half a unit inside the wall that begins at 240. The
    // blocked move must take that overlap back and not just stop.
    e->setPosition(centre(5, 2) + eng::Vec2(0.5f, 0.f));  // touching the right wall
    EnemyProbe::setMoveCommand(e, characterAction::MoveRight);
    l.move(e);
    EXPECT_EQ(e->getPosition(), centre(5, 2));
    EXPECT_EQ(e->getCurrentMove(), characterAction::Idle);
    // A blocked enemy must not keep its walking animation running on the spot.
    EXPECT_EQ(e->getNumberOfRunningActions(), 0u);
}

// ---- coffin and black hole ----------------------------------------------------------------------

TEST(EnemyTravel, BlackHoleWalksInShrinksHidesCrossesAt200AndComesOutAsItWas) {
    EnemyLevel l;
    ASSERT_TRUE(l.start(kBrickRoom, 1, 2, 1));
    Enemy* e = l.enemy(0);
    e->setPosition(centre(2, 2));
    EnemyProbe::setMoveCommand(e, characterAction::MoveRight);
    // Shrinking changes the scale, so the original values are kept for comparison after the enemy
    // has come out.
    const float scaleX = e->getScaleX(), scaleY = e->getScaleY();
    const eng::Vec2 entry = centre(3, 2), exit = centre(5, 3);  // 40 to the entry, then 200 * 0.4
    e->setInBlackHole(entry, exit);
    EXPECT_TRUE(e->getInBlackHole());

    // Compares positions exactly, so the walk has to end on the entry itself and not merely near
    // it.
    const int toEntry = l.until([&] { return e->getPosition() == entry; }, 200);
    EXPECT_NEAR(toEntry, 40.f / 85.f * 60.f, 1.f) << "walks in at 85 u/s";
    const int shrink = l.until([&] { return !e->isVisible(); }, 200);
    EXPECT_NEAR(shrink, 30, 1) << "0.5 s to shrink";
    // The straight line from (140, 100) to (220, 140) is 89.4 units, which at 200 units per second
    // is about 27 frames.
    const float across = std::hypot(exit.x - entry.x, exit.y - entry.y) / 200.f * 60.f;
    const int travel = l.until([&] { return !e->getInBlackHole(); }, 200);
    EXPECT_NEAR(travel, across, 1.f) << "crosses at 200 u/s, hidden";
    // Out at the exit (and free again in that same frame: it starts to fall from there).
    EXPECT_EQ(e->getPositionX(), exit.x);
    EXPECT_NEAR(e->getPositionY(), exit.y, enemytest::kStep + 1e-3f);
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->getScaleX(), scaleX);
    EXPECT_EQ(e->getScaleY(), scaleY);
}

TEST(EnemyTravel, CoffinDrawsItInAndHidesItUntilItDies) {
    EnemyLevel l;
    ASSERT_TRUE(l.start(kBrickRoom, 1, 2, 1));
    Enemy* e = l.enemy(0);
    e->setPosition(centre(2, 2));
    // 8.5 units is a tenth of a second at 85 units per second, so the enemy should be drawn in
    // after 6 frames.
    const eng::Vec2 coffin = centre(2, 2) + eng::Vec2(8.5f, 0.f);
    e->setInCoffin(coffin);
    EXPECT_TRUE(e->getInCoffin());
    const int in = l.until([&] { return !e->isVisible(); }, 100);
    EXPECT_NEAR(in, 8.5f / 85.f * 60.f, 1.f) << "at 85 u/s, then hidden";
    EXPECT_EQ(e->getPosition(), coffin);
    // Held there: its step does nothing, whatever the player does.
    l.chaseAndMove(e, centre(5, 2), 30);
    EXPECT_EQ(e->getPosition(), coffin);
    // Death is the way out of the coffin: it has to clear the coffin flag, or the enemy would come
    // back still unable to move.
    e->eneDie();
    EXPECT_FALSE(e->getInCoffin());
    EXPECT_TRUE(e->getDeadStatus());
}

// ---- contact between enemies -----------------------------------------------------------------------

TEST(EnemyContact, OnlyTheEnemyAheadInTheDirectionOfTravelBlocks) {
    // The states in which another enemy may be met. Dead ones and those in a coffin do not block;
    // a trapped one is walked over sideways but still stops an enemy that falls on it.
    enum class Other { Free, Dead, InCoffin, Trapped };
    struct Case {
        characterAction move;
        float dx, dy;
        Other other;
        bool blocks;
    };
    const Case cases[] = {
        {characterAction::MoveRight, 30.f, 0.f, Other::Free, true},
        {characterAction::MoveRight, -30.f, 0.f, Other::Free, false},  // overlapping, but behind
        {characterAction::MoveRight, 40.f, 0.f, Other::Free, true},    // touching counts
        {characterAction::MoveRight, 40.5f, 0.f, Other::Free, false},
        {characterAction::HangRight, 30.f, 0.f, Other::Free, true},
        {characterAction::MoveLeft, -30.f, 0.f, Other::Free, true},
        {characterAction::MoveLeft, 30.f, 0.f, Other::Free, false},
        {characterAction::HangLeft, -30.f, 0.f, Other::Free, true},
        {characterAction::MoveUp, 0.f, 35.f, Other::Free, true},
        {characterAction::MoveUp, 0.f, -35.f, Other::Free, false},
        {characterAction::MoveDown, 0.f, -35.f, Other::Free, true},
        {characterAction::Fall, 0.f, -35.f, Other::Free, true},
        {characterAction::Idle, 30.f, 0.f, Other::Free, false},
        {characterAction::MoveRight, 30.f, 0.f, Other::Dead, false},
        {characterAction::MoveRight, 30.f, 0.f, Other::InCoffin, false},
        {characterAction::MoveRight, 30.f, 0.f, Other::Trapped, false},  // walked over
        {characterAction::Fall, 0.f, -35.f, Other::Trapped, true},
    };
    EnemyLevel l;
    ASSERT_TRUE(l.start(kBrickRoom, 1, 2, 2));
    Enemy* me = l.enemy(0);
    Enemy* other = l.enemy(1);
    // The check is called directly, with no frames in between, so nothing moves. Every property
    // that the table varies is written again in each round, and no state is left over from the
    // case before.
    for (const Case& c : cases) {
        me->setPosition(centre(3, 2));
        other->setPosition(centre(3, 2) + eng::Vec2(c.dx, c.dy));
        other->setDeadStatus(c.other == Other::Dead);
        EnemyProbe::setInCoffin(other, c.other == Other::InCoffin);
        EnemyProbe::setInStrap(other, c.other == Other::Trapped);
        // The direction comes from the current move, not from the command. Hanging moves count
        // like walking ones, a fall counts as downward, and an idle enemy has no side that can be
        // blocked.
        EnemyProbe::setCurrentMove(me, c.move);
        EXPECT_EQ(me->collideWithOtherEnemy(l.scene->getEnemies()), c.blocks)
            << "move " << int(c.move) << " other at (" << c.dx << ", " << c.dy << ") kind " << int(c.other);
    }
}

// The two start 160 units apart and approach by 2.83 per round. After 42 rounds the gap is 41; the
// next step of `a` makes it 39.6 and they touch.
TEST(EnemyContact, TwoEnemiesWalkingTowardsEachOtherBothStopAndDrawANewWay) {
    EnemyLevel l;
    ASSERT_TRUE(l.start(kBrickRoom, 1, 3, 2));
    Enemy* a = l.enemy(0);
    Enemy* b = l.enemy(1);
    a->setPosition(centre(1, 2));
    b->setPosition(centre(5, 2));
    EnemyProbe::setMoveCommand(a, characterAction::MoveRight);
    EnemyProbe::setMoveCommand(b, characterAction::MoveLeft);
    int frames = 0;
    while (frames < 200) {
        l.move(a);
        l.move(b);
        ++frames;
        // Either one stopping ends the loop, because the two are moved one after the other and
        // need not notice the contact in the same round.
        if (a->getCurrentMove() == characterAction::Idle || b->getCurrentMove() == characterAction::Idle) break;
    }
    // The one that moved first in the frame they met meets the other on its next step.
    if (a->getCurrentMove() != characterAction::Idle) l.move(a);
    if (b->getCurrentMove() != characterAction::Idle) l.move(b);
    EXPECT_EQ(a->getCurrentMove(), characterAction::Idle);
    EXPECT_EQ(b->getCurrentMove(), characterAction::Idle);
    const float gap = b->getPositionX() - a->getPositionX();
    EXPECT_LE(gap, 40.f) << "they touch";
    // Each may go at most one step too far, so the gap stays above 40 - 2.83 = 37.17.
    EXPECT_GT(gap, 40.f - 2 * kStep) << "and stop at once";
    EXPECT_EQ(a->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
}

// The full body is 40 by 40 around the centre. Moving sideways takes 1 unit off the top and
// bottom, moving up or down takes 1 off each side, so an enemy does not catch on the floor it
// walks along or the walls it falls between.
TEST(EnemyRect, ShapesByAction) {
    EnemyLevel l;
    ASSERT_TRUE(l.start(kBrickRoom, 1, 2, 1));
    Enemy* e = l.enemy(0);
    e->setPosition(100.f, 100.f);
    struct Case {
        characterAction action;
        eng::Rect rect;
    };
    const Case cases[] = {
        {characterAction::MoveRight, eng::Rect(80.f, 81.f, 40.f, 38.f)},
        {characterAction::HangLeft, eng::Rect(80.f, 81.f, 40.f, 38.f)},
        {characterAction::MoveUp, eng::Rect(81.f, 80.f, 38.f, 40.f)},
        {characterAction::Fall, eng::Rect(81.f, 80.f, 38.f, 40.f)},
        {characterAction::Idle, eng::Rect(80.f, 80.f, 40.f, 40.f)},
    };
    for (const Case& c : cases) {
        const eng::Rect r = e->getEnemyRect(c.action);
        EXPECT_EQ(r.origin, c.rect.origin) << int(c.action);
        EXPECT_EQ(r.size.width, c.rect.size.width) << int(c.action);
        EXPECT_EQ(r.size.height, c.rect.size.height) << int(c.action);
    }
    // The small rectangle is 20 wide around the same centre, 100 - 10 = 90, and does not depend on
    // an action.
    const eng::Rect small = e->getSmallEnemyRect();
    EXPECT_EQ(small.origin, eng::Vec2(90.f, 90.f));
    EXPECT_EQ(small.size.width, 20.f);
}

}  // namespace
