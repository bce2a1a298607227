// Where enemies want to go: the walkability test, the chase cases toward the player and
// the random pick when blocked, on small fixture levels.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/EnemyTestSupport.h"

using enemytest::centre;
using enemytest::EnemyLevel;

namespace {

using A = characterAction;

// Cell indexes, as canMoveAtCoord takes them; centre() gives the world position instead. Cell (2,
// 1) is Vec2(2, 1) here but (100, 60) from centre().
eng::Vec2 cell(int c, int r) { return eng::Vec2(float(c), float(r)); }

// ---- canMoveAtCoord ---------------------------------------------------------------------------

TEST(ChaseWalkable, StepsByDirectionAndKind) {
    // From the centre cell (1, 1) of a 3 x 3 board into the cell of each case.
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        eng::Vec2 to;
        // When set, the loop tags the hole below with this enemy's own number.
        bool ownHole;  // the dug hole below is the one this enemy climbed out of
        bool open;
    };
    // Rows are listed top first, so the middle string is row 1 and the last is row 0. Read
    // together, the cases say that a step sideways or down depends on the cell entered, while a
    // step up also needs a ladder in the cell being left: a chain or open space there is not
    // enough.
    const Case cases[] = {
        {"sideways into open space", {"0 0 0", "0 0 0", "0 0 0"}, cell(2, 1), false, true},
        {"sideways into a ladder", {"0 0 0", "0 0 12", "0 0 0"}, cell(2, 1), false, true},
        {"sideways into a chain", {"0 0 0", "13 0 0", "0 0 0"}, cell(0, 1), false, true},
        {"sideways into a dug hole", {"0 0 0", "0 0 1", "0 0 0"}, cell(2, 1), false, true},
        {"sideways into a brick", {"0 0 0", "0 0 2", "0 0 0"}, cell(2, 1), false, false},
        {"sideways into a stone", {"0 0 0", "9 0 0", "0 0 0"}, cell(0, 1), false, false},
        {"down into open space", {"0 0 0", "0 0 0", "0 0 0"}, cell(1, 0), false, true},
        {"down into a ladder", {"0 0 0", "0 0 0", "0 12 0"}, cell(1, 0), false, true},
        {"down into a chain", {"0 0 0", "0 0 0", "0 13 0"}, cell(1, 0), false, true},
        {"down into another's hole", {"0 0 0", "0 0 0", "0 1 0"}, cell(1, 0), false, true},
        {"down into its own former hole", {"0 0 0", "0 0 0", "0 1 0"}, cell(1, 0), true, false},
        {"down into a brick", {"0 0 0", "0 0 0", "0 3 0"}, cell(1, 0), false, false},
        {"up from open space", {"0 0 0", "0 0 0", "0 0 0"}, cell(1, 2), false, false},
        {"up from a ladder into open space", {"0 0 0", "0 12 0", "0 0 0"}, cell(1, 2), false, true},
        {"up from a ladder into a ladder", {"0 12 0", "0 12 0", "0 0 0"}, cell(1, 2), false, true},
        {"up from a ladder into a brick", {"0 2 0", "0 12 0", "0 0 0"}, cell(1, 2), false, false},
        {"up from a chain", {"0 0 0", "0 13 0", "0 0 0"}, cell(1, 2), false, false},
    };
    // Each case has its own board and so its own game. The player starts in (0, 2), which is open
    // on all of these boards.
    for (const Case& c : cases) {
        EnemyLevel l;
        ASSERT_TRUE(l.start(c.rows, 0, 2, 1)) << c.name;
        Enemy* e = l.enemy(0);
        // The hole remembers the enemy by its order number. With that tag the same hole that is
        // open to others refuses this enemy, which keeps it from dropping straight back in.
        if (c.ownHole) l.tile(1, 0)->setDisableFallTag(e->getOrderInArr());
        EXPECT_EQ(l.canMove(e, cell(1, 1), c.to), c.open) << c.name;
    }
}

TEST(ChaseWalkable, ACellOutsideTheBoardIsNeverWalkable) {
    // Without walls: each step off the board would, by its raw index, land on an open
    // cell of another row (or outside the tile list).
    const std::vector<std::string> rows = {
        "0 12 0",  // row 2
        "12 0 12",  // row 1
        "0 12 0",  // row 0
    };
    struct Case {
        const char* name;
        eng::Vec2 from, to;
    };
    // The raw index is column + 3 * row: (-1, 1) gives 2, (3, 1) gives 6, (1, 3) gives 10 with
    // only 9 tiles, and (1, -1) gives -2. Every starting cell is a ladder, so the step up is not
    // refused merely for want of one; the board's bounds have to refuse it.
    const Case cases[] = {
        {"left off column 0", cell(0, 1), cell(-1, 1)},   // raw index: (2, 0)
        {"right off the last column", cell(2, 1), cell(3, 1)},  // raw index: (0, 2)
        {"up off the top row", cell(1, 2), cell(1, 3)},   // past the end of the list
        {"down off the bottom row", cell(1, 0), cell(1, -1)},  // a negative index
    };
    EnemyLevel l;
    ASSERT_TRUE(l.start(rows, 1, 1, 1));
    Enemy* e = l.enemy(0);
    for (const Case& c : cases) EXPECT_FALSE(l.canMove(e, c.from, c.to)) << c.name;
}

TEST(ChaseWalkable, AnEnemyAtTheBoardsEdgeIsBlockedByItRatherThanWrapping) {
    // Open to the right: the cell past column 3 of row 1 would be (0, 2), open space.
    const std::vector<std::string> rows = {
        "0 0 0 0",  // row 2
        "0 0 0 0",  // row 1
        "2 2 2 2",  // row 0
    };
    EnemyLevel l;
    ASSERT_TRUE(l.start(rows, 0, 1, 1));
    Enemy* e = l.enemy(0);
    e->setPosition(centre(3, 1));
    EnemyProbe::setMoveCommand(e, A::MoveRight);
    // Only the move step runs, so no chase can change the command first. It finds the way right
    // closed, stops the enemy and draws a new command; from here only left is open, as below is
    // brick and there is no ladder to climb.
    l.move(e);
    EXPECT_EQ(e->getPosition(), centre(3, 1));
    EXPECT_EQ(e->getCurrentMove(), A::Idle) << "blocked by the edge";
    EXPECT_NE(e->getMoveCommand(), A::MoveRight) << "the random pick never offers the way off the board";
}

// ---- the chase cases ----------------------------------------------------------------------------

// A tall room: brick floor on row 1, a ladder in column 3 from row 2 to row 4.
const std::vector<std::string> kLadderRoom = {
    "7 7 7 7 7 7 7 7",    //
    "7 0 0 0 0 0 0 7",    // row 5
    "7 0 0 12 0 0 0 7",   // row 4
    "7 0 0 12 0 0 0 7",   // row 3
    "7 0 0 12 0 0 0 7",   // row 2
    "7 2 2 2 2 2 2 7",    // row 1
    "7 7 7 7 7 7 7 7",
};

TEST(Chase, CasesByThePlayersPlace) {
    struct Case {
        const char* name;
        eng::Vec2 enemyAt;
        eng::Vec2 playerAt;
        A before;
        A after;
    };
    // World positions (140, 100) and (220, 100). Both stand on the brick floor, but only the first
    // is in the ladder's column, so only there can the enemy climb.
    const eng::Vec2 onLadder = centre(3, 2);
    const eng::Vec2 onFloor = centre(5, 2);
    // One cell is 40 units, so an offset of 41 falls in case A or B and exactly 40 still in case
    // C. A kept command is not checked for being open: the enemy going down on the ladder has
    // brick under it and keeps MoveDown, which is left for the move step to settle.
    const Case cases[] = {
        // A: more than one cell above or below.
        {"two above on a ladder: climbs", onLadder, centre(3, 4), A::Idle, A::MoveUp},
        {"two above on a ladder, walking left: climbs", onLadder, centre(3, 4), A::MoveLeft, A::MoveUp},
        {"two above on a ladder, going down: keeps", onLadder, centre(3, 4), A::MoveDown, A::MoveDown},
        {"two above, on a plain floor, walking away: keeps", onFloor, centre(6, 4), A::MoveLeft, A::MoveLeft},
        {"two above, walking toward: keeps", onFloor, centre(6, 4), A::MoveRight, A::MoveRight},
        {"two above, idle on a plain floor: keeps", onFloor, centre(6, 4), A::Idle, A::Idle},
        {"41 units above on a ladder: climbs", onLadder, onLadder + eng::Vec2(0.f, 41.f), A::Idle, A::MoveUp},
        // B: within one cell vertically, more than one cell sideways.
        {"same row, three to the right", centre(1, 2), centre(4, 2), A::Idle, A::MoveRight},
        {"same row, three to the left", centre(5, 2), centre(2, 2), A::MoveRight, A::MoveLeft},
        {"same row, left, with a wall between", centre(1, 2), centre(-2, 2), A::MoveUp, A::MoveUp},
        {"one above and far right, climbing: keeps", onLadder, centre(6, 3), A::MoveUp, A::MoveUp},
        {"41 to the right on the same row", centre(1, 2), centre(1, 2) + eng::Vec2(41.f, 0.f), A::Idle,
         A::MoveRight},
        // C: within one cell both ways.
        {"one straight above, not on a ladder: keeps", onFloor, centre(5, 3), A::MoveLeft, A::MoveLeft},
        {"one straight above, not on a ladder, idle: keeps", onFloor, centre(5, 3), A::Idle, A::Idle},
        {"one above on a ladder: climbs", onLadder, centre(3, 3), A::MoveRight, A::MoveUp},
        {"40 to the right: steps right", centre(1, 2), centre(2, 2), A::Idle, A::MoveRight},
        {"same cell: keeps", centre(2, 2), centre(2, 2), A::MoveLeft, A::MoveLeft},
    };
    EnemyLevel l;
    ASSERT_TRUE(l.start(kLadderRoom, 1, 2, 1));
    Enemy* e = l.enemy(0);
    // One enemy serves all cases, so both its position and its command are set each time: the
    // chase starts from the previous command and often leaves it alone, and a leftover from the
    // case before would change the result.
    for (const Case& c : cases) {
        e->setPosition(c.enemyAt);
        EnemyProbe::setMoveCommand(e, c.before);
        l.chase(e, c.playerAt);
        EXPECT_EQ(e->getMoveCommand(), c.after) << c.name;
    }
}

TEST(Chase, SameRowThreeCellsRightWalksRightAllTheWay) {
    EnemyLevel l;
    ASSERT_TRUE(l.start(kLadderRoom, 6, 5, 1));
    Enemy* e = l.enemy(0);
    e->setPosition(centre(1, 2));
    const eng::Vec2 player = centre(4, 2);
    int frames = 0;
    // The target is only a position passed in; the level's real player stays at (6, 5). The gap
    // shrinks from 120 to 40 units at 85 / 60 a frame, which takes 57 frames, so the loop ends
    // well before its limit of 200.
    while (player.x - e->getPositionX() > 40.f && frames < 200) {
        l.chaseAndMove(e, player);
        ++frames;
        ASSERT_EQ(e->getMoveCommand(), A::MoveRight) << "frame " << frames;
        ASSERT_EQ(e->getCurrentMove(), A::MoveRight) << "frame " << frames;
    }
    EXPECT_GT(frames, 50);
}

TEST(Chase, TwoAboveOnAFloorKeepsWalkingAwayUntilBlockedThenDrawsAgain) {
    EnemyLevel l;
    ASSERT_TRUE(l.start(kLadderRoom, 6, 5, 1));
    Enemy* e = l.enemy(0);
    e->setPosition(centre(2, 2));
    EnemyProbe::setMoveCommand(e, A::MoveLeft);
    const eng::Vec2 player = centre(6, 4);
    int frames = 0;
    // The body runs once before the test because the current move is only meaningful after a step.
    // The cell to the wall is 40 units, about 29 frames at 85 / 60 each, and the following blocked
    // step ends the loop.
    do {
        l.chaseAndMove(e, player);
        ++frames;
        // The command is compared only while the enemy moves, since the step that finds it blocked
        // also draws a new command.
        if (e->getCurrentMove() != A::Idle) {
            ASSERT_EQ(e->getMoveCommand(), A::MoveLeft);
        }
    } while (e->getCurrentMove() != A::Idle && frames < 200);
    EXPECT_GT(frames, 20);
    EXPECT_EQ(e->getPosition(), centre(1, 2)) << "walked left to the wall";
    EXPECT_NE(e->getMoveCommand(), A::MoveLeft) << "blocked: the only open way is right";
    // At (1, 2) the left is stone, the floor is brick and there is no ladder to go up, so the
    // random pick has a single candidate and the result is certain.
    EXPECT_EQ(e->getMoveCommand(), A::MoveRight);
}

TEST(Chase, PlayerBelowSendsItDownIntoAnotherHoleButNotItsOwn) {
    EnemyLevel l;
    ASSERT_TRUE(l.start(kLadderRoom, 6, 5, 1));
    Enemy* e = l.enemy(0);
    l.dig(5, 1);
    e->setPosition(centre(5, 2));
    // The player is 80 units below, which is case A. Cell (5, 0) itself is stone, but that does
    // not matter because the chase uses only the position.
    const eng::Vec2 player = centre(5, 0);  // two cells below

    EnemyProbe::setMoveCommand(e, A::Idle);
    l.chase(e, player);
    EXPECT_EQ(e->getMoveCommand(), A::MoveDown);

    l.tile(5, 1)->setDisableFallTag(e->getOrderInArr());
    // Back to Idle, because the first chase left MoveDown and a command that is merely kept would
    // look the same as one newly chosen.
    EnemyProbe::setMoveCommand(e, A::Idle);
    l.chase(e, player);
    EXPECT_EQ(e->getMoveCommand(), A::Idle) << "its own former hole is not a way down";
}

TEST(Chase, AnEnemyUnderneathKeepsItFromGoingDownUnlessThePlayerIsWithinOneCell) {
    enum class Under { Free, Dead, InCoffin, InBlackHole };
    struct Case {
        Under under;
        // The player's height relative to the upper enemy: -80 is two cells down and falls in case
        // A, -40 is exactly one cell and falls in case C.
        float playerDy;
        A after;
    };
    const Case cases[] = {
        {Under::Free, -80.f, A::Idle},     // case A: belowBlocked
        {Under::InCoffin, -80.f, A::Idle},  // still counts
        {Under::InBlackHole, -80.f, A::Idle},
        {Under::Dead, -80.f, A::MoveDown},  // a dead one does not
        {Under::Free, -40.f, A::MoveDown},  // case C does not ask
    };
    // Open space in column 2 from row 2 to row 4.
    const std::vector<std::string> rows = {
        "7 7 7 7 7 7 7",  //
        "7 0 0 0 0 0 7",  // row 4
        "7 0 0 0 0 0 7",  // row 3
        "7 0 0 0 0 0 7",  // row 2
        "7 2 2 2 2 2 7",  // row 1
        "7 7 7 7 7 7 7",
    };
    for (const Case& c : cases) {
        EnemyLevel l;
        ASSERT_TRUE(l.start(rows, 5, 4, 2));
        Enemy* top = l.enemy(0);
        Enemy* under = l.enemy(1);
        top->setPosition(centre(2, 3));
        under->setPosition(centre(2, 2));
        // Sets the flag for every case, true only for Dead. The coffin and black hole flags below
        // are handled the same way, so exactly one condition differs between cases.
        under->setDeadStatus(c.under == Under::Dead);
        EnemyProbe::setInCoffin(under, c.under == Under::InCoffin);
        EnemyProbe::setInBlackHole(under, c.under == Under::InBlackHole);
        EnemyProbe::setMoveCommand(top, A::Idle);
        l.chase(top, centre(2, 3) + eng::Vec2(0.f, c.playerDy));
        EXPECT_EQ(top->getMoveCommand(), c.after) << "under " << int(c.under) << " dy " << c.playerDy;

        // In case C the chase chooses down without looking for other enemies, so it is the move
        // step that must keep the two from overlapping.
        if (c.under == Under::Free && c.after == A::MoveDown) {
            // The move step then finds the other enemy in the way and draws again.
            l.move(top);
            EXPECT_EQ(top->getCurrentMove(), A::Idle);
            EXPECT_EQ(top->getPosition(), centre(2, 3));
        }
    }
}

TEST(Chase, BoxedInKeepsItsCommandAndStopsItsAnimation) {
    const std::vector<std::string> rows = {
        "7 7 7 7 7",  //
        "7 0 7 0 7",  // row 2: two pockets, (1, 2) and (3, 2)
        "7 7 7 7 7",
        "7 7 7 7 7",
    };
    EnemyLevel l;
    ASSERT_TRUE(l.start(rows, 3, 2, 1));
    Enemy* e = l.enemy(0);
    e->setPosition(centre(1, 2));
    EnemyProbe::setMoveCommand(e, A::MoveLeft);
    // No neighbour is open, so there is nothing to pick from and the old command survives even
    // though it points at stone. An animation is started anew in each round, so each of the three
    // frames has to stop one by itself.
    for (int i = 0; i < 3; ++i) {
        e->runEnemy(A::MoveRight);  // something running
        ASSERT_GT(e->getNumberOfRunningActions(), 0u);
        l.chaseAndMove(e, centre(3, 2));
        EXPECT_EQ(e->getMoveCommand(), A::MoveLeft);
        EXPECT_EQ(e->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(e->getPosition(), centre(1, 2));
    }
}

// ---- the random pick -------------------------------------------------------------------------------

TEST(ChaseRandom, PicksTheGeneratorValueModuloTheOpenNeighboursInTheirOrder) {
    // On a ladder at (2, 2): right, up, left and down all open.
    const std::vector<std::string> rows = {
        "7 7 7 7 7",   //
        "7 0 0 0 7",   // row 3
        "7 0 12 0 7",  // row 2
        "7 0 12 0 7",  // row 1
        "7 7 7 7 7",
    };
    struct Case {
        int n;
        A pick;
    };
    // Four ways are open, so the pick is n % 4 in the order right, up, left, down: 6 % 4 = 2 is
    // left, 7 % 4 = 3 is down, and 8 wraps round to right.
    const Case cases[] = {{0, A::MoveRight}, {1, A::MoveUp}, {6, A::MoveLeft}, {7, A::MoveDown}, {8, A::MoveRight}};
    EnemyLevel l;
    ASSERT_TRUE(l.start(rows, 1, 3, 1));
    Enemy* e = l.enemy(0);
    e->setPosition(centre(2, 2));
    for (const Case& c : cases) {
        EnemyProbe::setMoveCommand(e, A::Idle);
        e->applyRandomCommand(c.n, l.tiles(), 5, 5);
        EXPECT_EQ(e->getMoveCommand(), c.pick) << "n " << c.n;
    }

    // At (1, 3) only right and down are open.
    e->setPosition(centre(1, 3));
    // The modulus follows the number of open ways, not a fixed four: with right and down open, 6 %
    // 2 = 0 picks right, where the same 6 picked left on the ladder.
    e->applyRandomCommand(6, l.tiles(), 5, 5);
    EXPECT_EQ(e->getMoveCommand(), A::MoveRight);
}

TEST(ChaseRandom, DrawsFromTheCLibraryGenerator) {
    const std::vector<std::string> rows = {
        "7 7 7 7 7",   //
        "7 0 0 0 7",   // row 3
        "7 0 12 0 7",  // row 2
        "7 0 12 0 7",  // row 1
        "7 7 7 7 7",
    };
    EnemyLevel l;
    ASSERT_TRUE(l.start(rows, 1, 3, 1));
    Enemy* e = l.enemy(0);
    e->setPosition(centre(2, 2));
    const A order[] = {A::MoveRight, A::MoveUp, A::MoveLeft, A::MoveDown};
    for (unsigned seed : {1u, 7u, 12345u}) {
        // Seeding twice with the same value replays the sequence, so n is the number the enemy
        // will draw. It is read at run time because rand() may give different values on another C
        // library. Any extra rand() call before the enemy's own draw would break the match.
        std::srand(seed);
        const int n = std::rand();
        std::srand(seed);
        e->setRandomCommand(0.f, l.tiles(), 5, 5);
        // All four ways are open at (2, 2), so the expected command is entry n % 4 of the same
        // right, up, left, down order.
        EXPECT_EQ(e->getMoveCommand(), order[n % 4]) << "seed " << seed;
    }
}

}  // namespace
