// Every level the game ships: it validates, matches its source, and has a
// route whose steps join up, take every gold piece and end at the door.
#include "LevelModel.h"
#include "LevelSolver.h"
#include "LevelSource.h"
#include "LevelValidator.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kLevelCount = 100;

// The number is not padded here, but it is in sourcePath: level 7 pairs tile_layout_7.json with
// level_007.lvl.
std::string levelPath(int n) {
    return std::string(DELVER_SOURCE_DIR) + "/assets/GameConfig/tile_layout_" + std::to_string(n) + ".json";
}

std::string sourcePath(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "level_%03d.lvl", n);
    return std::string(DELVER_SOURCE_DIR) + "/tools/levels/sources/" + name;
}

// Checks the shape of a route against the board: each step starts where the
// last one ended and moves the way its name says; gold is all taken before
// the last step reaches the door.
void checkRouteShape(const lvl::Level& level, const lvl::Route& route, int n) {
    int gold = 0;
    for (int k : level.codes) gold += k == lvl::code::Gold;
    // The cell the player should be in, moved on to s.to after each step. With an empty route it
    // stays at the start, so the final checks pass only if the board has no gold and the start is
    // on the door.
    lvl::Cell at{level.startCol, level.startRow};
    int taken = 0;
    for (size_t i = 0; i < route.steps.size(); ++i) {
        const lvl::RouteStep& s = route.steps[i];
        SCOPED_TRACE("level " + std::to_string(n) + " step " + std::to_string(i + 1));
        // A failed ASSERT leaves this helper, not the test that called it. Later steps are skipped
        // because they would be measured from a wrong cell.
        ASSERT_EQ(s.from, at);
        int dc = s.to.col - s.from.col, dr = s.to.row - s.from.row;
        switch (s.move) {
            case lvl::Move::Walk:
            case lvl::Move::Hang:
                EXPECT_EQ(std::abs(dc), 1);
                EXPECT_EQ(dr, 0);
                EXPECT_EQ(s.pad, dc > 0 ? "right" : "left");
                break;
            case lvl::Move::Climb:
                EXPECT_EQ(dc, 0);
                EXPECT_EQ(std::abs(dr), 1);
                break;
            case lvl::Move::Fall:
                EXPECT_EQ(dc, 0);
                // A fall of no rows is accepted, unlike Drop and Drill, which must go down exactly
                // one.
                EXPECT_LE(dr, 0);
                break;
            case lvl::Move::Drop:
            case lvl::Move::Drill:
                EXPECT_EQ(dc, 0);
                EXPECT_EQ(dr, -1);
                break;
            case lvl::Move::DigLeft:
            case lvl::Move::DigRight:
                // Digging leaves the player in place and opens the cell diagonally below: from 4,2
                // DigRight targets 5,1. The brick is looked up in the original board, which
                // earlier digs do not change.
                EXPECT_EQ(s.to, s.from);
                EXPECT_EQ(s.target.row, s.from.row - 1);
                EXPECT_EQ(s.target.col, s.from.col + (s.move == lvl::Move::DigRight ? 1 : -1));
                EXPECT_EQ(level.tile(s.target.col, s.target.row), lvl::Tile::Brick);
                break;
            case lvl::Move::Warp: {
                // Checked first because only an entry code holds an exit to unpack, as 504 holds
                // 5,4.
                ASSERT_TRUE(lvl::isEntryCode(level.at(s.from.col, s.from.row)));
                EXPECT_EQ(lvl::Level::entryExit(level.at(s.from.col, s.from.row)), s.to);
                break;
            }
        }
        EXPECT_LE(s.t, s.tSlow);
        if (i > 0) {
            // Equal times are allowed; a step just can't come before the one ahead of it.
            EXPECT_GE(s.t, route.steps[i - 1].t);
        }
        taken += s.goldTaken;
        // Holds in both directions: the last step must reach the door and no earlier step may.
        EXPECT_EQ(s.reachesDoor, i + 1 == route.steps.size());
        at = s.to;
    }
    EXPECT_EQ(taken, gold) << "level " << n;
    EXPECT_EQ(level.at(at.col, at.row), lvl::code::Door) << "level " << n;
}

class ShippedLevel : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevel, ValidatesMatchesItsSourceAndHasARoute) {
    const int n = GetParam();
    std::string json, source;
    ASSERT_TRUE(lvl::readFile(levelPath(n), json)) << levelPath(n);
    auto problems = lvl::validateJson(json);
    // Reports every problem before the next line stops the test, so one run shows them all.
    for (const auto& p : problems) ADD_FAILURE() << p.text();
    ASSERT_TRUE(problems.empty());
    lvl::Level level = lvl::fromJson(json).level;

    // The committed file is what its source compiles to.
    ASSERT_TRUE(lvl::readFile(sourcePath(n), source)) << sourcePath(n);
    auto parsed = lvl::parseSource(source);
    ASSERT_TRUE(parsed.ok()) << parsed.errors.front();
    // The whole text is compared, so a difference in spacing or member order fails as well as a
    // changed value.
    EXPECT_EQ(lvl::toJson(parsed.source.level), json) << "recompile " << sourcePath(n);

    lvl::SolveResult r = lvl::solve(level);
    ASSERT_TRUE(r.solved) << r.reason;
    checkRouteShape(level, r.route, n);
}

// Range leaves out its end, hence the + 1: levels 1 to 100 each become a test of their own, named
// like "level7".
INSTANTIATE_TEST_SUITE_P(AllLevels, ShippedLevel, ::testing::Range(1, kLevelCount + 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "level" + std::to_string(info.param); });

}  // namespace
