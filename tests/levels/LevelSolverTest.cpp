// The solver on small boards: which levels have a route, and what the route does.
#include "LevelSolver.h"
#include "LevelSource.h"

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

lvl::Level levelOf(const std::vector<std::string>& rows, const std::string& header = "") {
    std::string s = "enemies: 0\n" + header + "map:\n";
    for (const auto& r : rows) s += r + "\n";
    auto res = lvl::parseSource(s);
    EXPECT_TRUE(res.ok()) << (res.errors.empty() ? "" : res.errors.front());
    return res.source.level;
}

// How many steps of the route make the named move ("dig" counts both sides).
int countMoves(const lvl::Route& r, const std::string& name) {
    int n = 0;
    for (const auto& s : r.steps) {
        std::string m = lvl::moveName(s.move);
        n += m == name || (name == "dig" && (s.move == lvl::Move::DigLeft || s.move == lvl::Move::DigRight));
    }
    return n;
}

struct Case {
    const char* what;
    std::vector<std::string> rows;
    std::string header;
    bool solvable;
    std::string needs;  // a move the route must make (when solvable)
};

TEST(LevelSolver, RoutesExistExactlyWhenTheMovesAllowThem) {
    const std::string W = "walk";
    const std::vector<Case> cases = {
        {"walk to the gold, then the door", {"XXXXXXX", "X.....X", "XP.$.DX", "XXXXXXX"}, "", true, W},
        {"ladder up to the gold",
         {"XXXXXXX", "X.....X", "X.$H..X", "X##H#XX", "XP.H.DX", "XXXXXXX"}, "", true, "climb"},
        {"gold on a ledge with no way up",
         {"XXXXXXX", "X.....X", "X.$...X", "X####XX", "XP...DX", "XXXXXXX"}, "", false, W},
        {"chain over a pit",
         {"XXXXXXXX", "X......X", "XP.---$X", "X##...XX", "X##...XX", "X#D..XXX", "XXXXXXXX"}, "", true,
         "hang"},
        {"the same pit with no chain",
         {"XXXXXXXX", "X......X", "XP....$X", "X##...XX", "X##...XX", "X#D..XXX", "XXXXXXXX"}, "", false, W},
        {"let go of a chain above the gold",
         {"XXXXXXX", "X.....X", "XP---.X", "X##..#X", "X##.$DX", "XXXXXXX"}, "", true, "drop"},
        {"dig through a brick floor",
         {"XXXXXXX", "X.....X", "XP....X", "X#####X", "X$..D.X", "XXXXXXX"}, "", true, "dig"},
        {"a stone floor cannot be dug",
         {"XXXXXXX", "X.....X", "XP....X", "XXXXXXX", "X$..D.X", "XXXXXXX"}, "", false, W},
        {"no dig from a slot: the cells above the bricks are not open",
         {"XXXXX", "X#P#X", "X###X", "X$.DX", "XXXXX"}, "", false, W},
        {"a dig from the slot once one side is open",
         {"XXXXX", "X#P.X", "X###X", "X$.DX", "XXXXX"}, "", true, "dig"},
        {"a stone floor with a drill to take",
         {"XXXXXXX", "X.....X", "XP.d..X", "XXXXXXX", "X$..D.X", "XXXXXXX"}, "", true, "drill"},
        {"two stone floors and one drill",
         {"XXXXXXX", "X.....X", "XP.d..X", "XXXXXXX", "X.....X", "XXXXXXX", "X$..D.X", "XXXXXXX"}, "", false, W},
        {"black hole to the island",
         {"XXXXXXXX", "X......X", "X...a$.X", "X...XXXX", "X......X", "XPA..D.X", "XXXXXXXX"}, "hole A: a\n", true,
         "warp"},
        {"black hole that leads elsewhere",
         {"XXXXXXXX", "X......X", "X....$.X", "X...XXXX", "X......X", "XPA.aD.X", "XXXXXXXX"}, "hole A: a\n",
         false, W},
        {"start in the air: the player falls first",
         {"XXXXXXX", "X.P...X", "X.....X", "X$..D.X", "XXXXXXX"}, "", true, "fall"},
    };
    for (const auto& c : cases) {
        lvl::Level level = levelOf(c.rows, c.header);
        if (level.codes.empty()) continue;
        lvl::SolveResult r = lvl::solve(level);
        EXPECT_EQ(r.solved, c.solvable) << c.what << ": " << r.reason;
        if (r.solved && c.solvable) {
            EXPECT_GT(countMoves(r.route, c.needs), 0) << c.what << "\n" << lvl::routeToText(r.route);
        }
    }
}

TEST(LevelSolver, DoorOnTheWayOnlyCountsOnceAllGoldIsTaken) {
    lvl::Level level = levelOf({"XXXXXXXX", "X......X", "XP.D.$.X", "XXXXXXXX"});
    lvl::SolveResult r = lvl::solve(level);
    ASSERT_TRUE(r.solved) << r.reason;
    const auto& steps = r.route.steps;
    ASSERT_FALSE(steps.empty());
    int gold = 0, doorVisits = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        gold += steps[i].goldTaken;
        if (steps[i].to == lvl::Cell{3, 1}) ++doorVisits;
        EXPECT_EQ(steps[i].reachesDoor, i + 1 == steps.size()) << "step " << i;
    }
    EXPECT_EQ(gold, 1);
    EXPECT_EQ(doorVisits, 2);  // passed on the way out, entered on the way back
    EXPECT_EQ(steps.back().to, (lvl::Cell{3, 1}));
}

TEST(LevelSolver, TakesTheGoldAboveBeforeFallingToTheGoldBelow) {
    // The nearer gold is a fall away, and there is no way back up after it:
    // the route must fetch the far gold on the ledge first.
    lvl::Level level = levelOf({"XXXXXXXXXX", "X........X", "X.P....$.X", "X.#######X", "X$D......X", "XXXXXXXXXX"});
    lvl::SolveResult r = lvl::solve(level);
    ASSERT_TRUE(r.solved) << r.reason;
    std::vector<lvl::Cell> goldAt;
    for (const auto& s : r.route.steps)
        if (s.goldTaken) goldAt.push_back(s.to);
    ASSERT_EQ(goldAt.size(), 2u);
    EXPECT_EQ(goldAt[0], (lvl::Cell{7, 3}));
    EXPECT_EQ(goldAt[1], (lvl::Cell{1, 1}));
}

TEST(LevelSolver, DigStepNamesTheBrickAndIsFollowedByTheWalkOverIt) {
    lvl::Level level = levelOf({"XXXXXXX", "X.....X", "XP..XXX", "X#XXXXX", "X$..D.X", "XXXXXXX"});
    lvl::SolveResult r = lvl::solve(level);
    ASSERT_TRUE(r.solved) << r.reason;
    // Only the brick at (1,2) can be dug: from (2,3), to the left, once the
    // player has left the start cell above it.
    const auto& steps = r.route.steps;
    size_t i = 0;
    while (i < steps.size() && steps[i].move != lvl::Move::DigLeft) ++i;
    ASSERT_LT(i + 2, steps.size()) << lvl::routeToText(r.route);
    EXPECT_EQ(steps[i].from, (lvl::Cell{2, 3}));
    EXPECT_EQ(steps[i].to, (lvl::Cell{2, 3}));
    EXPECT_EQ(steps[i].target, (lvl::Cell{1, 2}));
    EXPECT_EQ(steps[i].pad, "none");
    EXPECT_EQ(steps[i + 1].move, lvl::Move::Walk);
    EXPECT_EQ(steps[i + 1].to, (lvl::Cell{1, 3}));
    EXPECT_EQ(steps[i + 1].pad, "left");
    EXPECT_EQ(steps[i + 2].move, lvl::Move::Fall);
    EXPECT_EQ(steps[i + 2].to, (lvl::Cell{1, 1}));
    EXPECT_EQ(steps[i + 2].goldTaken, 1);
}

TEST(LevelSolver, HoleIsOnlyCountedOnWhileSurelyOpen) {
    // Dig, step over the hole and drop through it: about 1.7 s at the slow
    // pace. A hole that refills sooner than that cannot be used.
    lvl::Level level = levelOf({"XXXXXXX", "X.....X", "XP....X", "X#####X", "X$..D.X", "XXXXXXX"});
    struct Case {
        double openFor;
        bool solvable;
    };
    for (const Case& c : {Case{6.0, true}, Case{3.0, true}, Case{1.5, false}, Case{0.5, false}}) {
        lvl::SolverOptions opt;
        opt.holeOpenFor = c.openFor;
        EXPECT_EQ(lvl::solve(level, opt).solved, c.solvable) << "holes open for " << c.openFor << " s";
    }
}

TEST(LevelSolver, PlayerMustWalkOutOfADugPitBeforeItRefills) {
    // The only way down: dig (4,4) from (3,5), drop into the hole, which has
    // a brick under it, and walk out of it onto the ladder at (5,4). At the
    // slow pace the drop is done 1.7 s after the dig and the walk out 2.2 s
    // after it. A hole that stays open 2.2 s lets the player in but not out in
    // time, so there is no route; 6 s is plenty.
    lvl::Level level = levelOf({"XXXXXXXX", "X......X", "XP...XXX", "X####HXX", "X####HXX", "X####HXX",
                                "XD$..HXX", "XXXXXXXX"});
    struct Case {
        double openFor;
        bool solvable;
    };
    for (const Case& c : {Case{6.0, true}, Case{2.2, false}}) {
        lvl::SolverOptions opt;
        opt.slowFactor = 1.25;
        opt.slowPerStep = 0.1;
        opt.holeMargin = 0.25;
        opt.holeOpenFor = c.openFor;
        lvl::SolveResult r = lvl::solve(level, opt);
        EXPECT_EQ(r.solved, c.solvable) << "holes open for " << c.openFor << " s\n" << lvl::routeToText(r.route);
    }
}

TEST(LevelSolver, RouteJsonListsEveryStepWithItsCellsAndPad) {
    lvl::Level level = levelOf({"XXXXXXX", "X.....X", "XP....X", "X#####X", "X$..D.X", "XXXXXXX"});
    lvl::SolveResult r = lvl::solve(level);
    ASSERT_TRUE(r.solved) << r.reason;
    rapidjson::Document doc;
    std::string json = lvl::routeToJson(r.route);
    doc.Parse(json.c_str());
    ASSERT_FALSE(doc.HasParseError()) << json;
    const auto& steps = doc["steps"];
    ASSERT_EQ(steps.Size(), r.route.steps.size());
    for (rapidjson::SizeType i = 0; i < steps.Size(); ++i) {
        const auto& s = steps[i];
        const auto& want = r.route.steps[i];
        EXPECT_STREQ(s["move"].GetString(), lvl::moveName(want.move));
        EXPECT_EQ(s["to"][0].GetInt(), want.to.col);
        EXPECT_EQ(s["to"][1].GetInt(), want.to.row);
        EXPECT_EQ(s["pad"].GetString(), want.pad);
        bool dig = want.move == lvl::Move::DigLeft || want.move == lvl::Move::DigRight;
        EXPECT_EQ(s.HasMember("target"), dig || want.move == lvl::Move::Drill);
    }
    EXPECT_TRUE(steps[steps.Size() - 1]["door"].GetBool());
}

}  // namespace
