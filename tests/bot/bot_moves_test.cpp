// The level bot on small boards, one for each kind of move a route can hold: it must
// complete each through the real game, by the move the board is built around, and no
// slower than the pace the solver counts on for its dug holes. Then what the bot says
// when it cannot complete a level, and the level copy it plays.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <ostream>
#include <string>
#include <vector>

#include "LevelBot.h"
#include "LevelModel.h"
#include "LevelSolver.h"
#include "LevelSource.h"

namespace {

// Level file text from a drawn board (see tools/levels/README.md for the legend).
std::string levelText(const std::vector<std::string>& rows, const std::string& header = "enemies: 0\n") {
    std::string source = header + "map:\n";
    for (const auto& r : rows) source += r + "\n";
    const lvl::SourceParseResult parsed = lvl::parseSource(source);
    EXPECT_TRUE(parsed.ok()) << (parsed.errors.empty() ? "" : parsed.errors.front());
    return lvl::toJson(parsed.source.level);
}

levelbot::BotOptions options() {
    levelbot::BotOptions o;
    o.assetRoot = DELVER_BUILD_ASSETS;
    return o;
}

int movesOf(const lvl::Route& route, lvl::Move move) {
    int n = 0;
    for (const auto& s : route.steps) n += s.move == move;
    return n;
}

struct MoveCase {
    const char* name;
    lvl::Move move;  // the move the board is built around
    std::vector<std::string> rows;
    std::string header;
};

std::vector<MoveCase> moveCases() {
    return {
        {"walk", lvl::Move::Walk, {"XXXXXXX", "X.....X", "XP.$.DX", "XXXXXXX"}, ""},
        {"walk_back", lvl::Move::Walk, {"XXXXXXXX", "X......X", "XD.P.$.X", "XXXXXXXX"}, ""},
        {"climb", lvl::Move::Climb, {"XXXXXXX", "X.....X", "X.$H..X", "X##H#XX", "XP.H.DX", "XXXXXXX"}, ""},
        {"climb_down", lvl::Move::Climb, {"XXXXXXX", "X.....X", "XP.H.DX", "X##H#XX", "X.$H..X", "XXXXXXX"}, ""},
        {"fall", lvl::Move::Fall, {"XXXXXXXX", "X......X", "XP.....X", "X###...X", "X...$.DX", "XXXXXXXX"}, ""},
        {"hang",
         lvl::Move::Hang,
         {"XXXXXXXX", "X......X", "XP.---$X", "X##...XX", "X##...XX", "X#D..XXX", "XXXXXXXX"},
         ""},
        {"drop", lvl::Move::Drop, {"XXXXXXX", "X.....X", "XP---.X", "X##..#X", "X##.$DX", "XXXXXXX"}, ""},
        {"dig_right", lvl::Move::DigRight, {"XXXXXXX", "X.....X", "XP....X", "X#####X", "X.$.D.X", "XXXXXXX"}, ""},
        {"dig_left", lvl::Move::DigLeft, {"XXXXXXX", "X.....X", "X....PX", "X#####X", "X.D.$.X", "XXXXXXX"}, ""},
        {"dig_twice",
         lvl::Move::DigRight,
         {"XXXXXXXX", "X......X", "XP.....X", "X######X", "X......X", "X######X", "X$...D.X", "XXXXXXXX"},
         ""},
        {"drill", lvl::Move::Drill, {"XXXXXXX", "X.....X", "XPd...X", "XXXXXXX", "X$..D.X", "XXXXXXX"}, ""},
        {"warp", lvl::Move::Warp, {"XXXXXXX", "X.....X", "XP.A..X", "XXXXXXX", "Xa.$.DX", "XXXXXXX"}, "hole A: a\n"},
    };
}

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class BotMove : public ::testing::TestWithParam<MoveCase> {};

TEST_P(BotMove, CompletesTheBoardAtTheSolversPace) {
    const MoveCase& c = GetParam();
    const std::string json = levelText(c.rows, "enemies: 0\n" + c.header);
    const lvl::SolveResult solved = lvl::solve(lvl::fromJson(json).level);
    ASSERT_TRUE(solved.solved) << solved.reason;
    ASSERT_GT(movesOf(solved.route, c.move), 0) << "the board does not need " << lvl::moveName(c.move) << ":\n"
                                                << lvl::routeToText(solved.route);

    const levelbot::BotResult result = levelbot::playLevel(json, 3, options());
    EXPECT_TRUE(result.completed) << result.report() << "\n" << lvl::routeToText(solved.route);
    // Dug holes are only counted on while they are open at the slow pace: a bot slower
    // than that could find them refilled.
    EXPECT_LE(result.frames, long(60.0 * solved.route.secondsSlow) + 1) << result.report();
    EXPECT_EQ(result.steps, solved.route.steps.size());
}

INSTANTIATE_TEST_SUITE_P(Boards, BotMove, ::testing::ValuesIn(moveCases()),
                         [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

TEST(BotDrawing, LeavingItOutChangesNoFrameOfThePlay) {
    // Digs, a fall, a black hole and the door: every timed rule a route relies on.
    const std::string json = levelText({"XXXXXXXXX", "X.......X", "XPA.....X", "XXXXXXXXX", "X..a..$.X", "X#######X",
                                        "X$....D.X", "XXXXXXXXX"},
                                       "enemies: 0\nhole A: a\n");
    const lvl::Route route = lvl::solve(lvl::fromJson(json).level).route;
    ASSERT_GT(route.digs, 0);
    ASSERT_GT(route.warps, 0);
    ASSERT_GT(movesOf(route, lvl::Move::Fall), 0);
    levelbot::BotOptions drawn = options();
    drawn.draw = true;
    const levelbot::BotResult withDrawing = levelbot::playLevel(json, 5, drawn);
    const levelbot::BotResult without = levelbot::playLevel(json, 5, options());
    ASSERT_TRUE(withDrawing.completed) << withDrawing.report();
    ASSERT_TRUE(without.completed) << without.report();
    EXPECT_EQ(without.frames, withDrawing.frames);
}

TEST(BotLevelCopy, PlaysWithoutTheEnemiesTheFileAsksFor) {
    // Four enemies on a seven-cell board would catch the player on the way.
    const std::string json =
        levelText({"XXXXXXXXX", "X.......X", "X.......X", "XP..$..DX", "XXXXXXXXX"}, "enemies: 4\n");
    const levelbot::BotResult result = levelbot::playLevel(json, 1, options());
    EXPECT_TRUE(result.completed) << result.report();
}

TEST(BotLevelCopy, SetsTheEnemyCountToZeroAndKeepsTheRest) {
    struct Case {
        const char* what;
        std::string in;
    };
    const std::vector<Case> cases = {
        {"enemies given", R"({"colno": 3, "rowno": 3, "pposx": 1, "pposy": 1, "eneqty": 5, "tilarr": [7, 7, 7]})"},
        {"no enemy member", R"({"colno": 3, "rowno": 3, "pposx": 1, "pposy": 1, "tilarr": [7, 7, 7]})"},
        {"already none", R"({"eneqty": 0, "name": "x", "colno": 3, "rowno": 3, "pposx": 1, "pposy": 1, "tilarr": []})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        const std::string out = levelbot::withoutEnemies(c.in, error);
        ASSERT_FALSE(out.empty()) << error;
        rapidjson::Document before, after;
        before.Parse(c.in.c_str());
        after.Parse(out.c_str());
        ASSERT_TRUE(after.IsObject());
        ASSERT_TRUE(after.HasMember("eneqty"));
        EXPECT_EQ(after["eneqty"].GetInt(), 0);
        for (auto m = before.MemberBegin(); m != before.MemberEnd(); ++m) {
            if (std::string(m->name.GetString()) == "eneqty") continue;
            ASSERT_TRUE(after.HasMember(m->name)) << m->name.GetString();
            EXPECT_TRUE(after[m->name] == m->value) << m->name.GetString();
        }
    }
}

TEST(BotLevelCopy, RefusesTextThatIsNotALevelObject) {
    for (const std::string bad : {"", "[1, 2]", "{\"colno\": ", "not json"}) {
        std::string error;
        EXPECT_TRUE(levelbot::withoutEnemies(bad, error).empty()) << bad;
        EXPECT_FALSE(error.empty()) << bad;
        const levelbot::BotResult result = levelbot::playLevel(bad, 1, options());
        EXPECT_FALSE(result.completed) << bad;
        EXPECT_FALSE(result.failure.empty()) << bad;
        EXPECT_EQ(result.frames, 0) << bad;
    }
}

TEST(BotReport, ALevelWithNoRouteIsNotPlayed) {
    // Gold on a ledge with no way up.
    const std::string json = levelText({"XXXXXXX", "X.....X", "X.$...X", "X####XX", "XP...DX", "XXXXXXX"});
    const levelbot::BotResult result = levelbot::playLevel(json, 2, options());
    EXPECT_FALSE(result.completed);
    EXPECT_NE(result.failure.find("no route"), std::string::npos) << result.report();
    EXPECT_EQ(result.frames, 0);
    EXPECT_EQ(result.step, 0u);
}

TEST(BotReport, GivingUpNamesTheStepAndThePlayersCell) {
    // A long walk right along row 1; half a second is not enough for it.
    const std::string json = levelText({"XXXXXXXXXXXXXX", "X............X", "XP.........$DX", "XXXXXXXXXXXXXX"});
    levelbot::BotOptions o = options();
    o.budgetFactor = 0.0;
    o.budgetExtraSeconds = 0.5;
    const levelbot::BotResult result = levelbot::playLevel(json, 1, o);
    EXPECT_FALSE(result.completed);
    EXPECT_EQ(result.budget, 30);
    EXPECT_EQ(result.frames, 30);
    EXPECT_NE(result.failure.find("budget"), std::string::npos) << result.report();
    // The pad goes down before the first frame; 30 frames at 2.25 units a frame from
    // x = 60 end at x = 127.5: column 3 of row 1, in the route's third step.
    EXPECT_TRUE(result.playerSeen);
    EXPECT_FLOAT_EQ(result.playerX, 127.5f);
    EXPECT_EQ(result.playerCol, 3);
    EXPECT_EQ(result.playerRow, 1);
    EXPECT_EQ(result.step, 3u);
    EXPECT_EQ(result.stepText, "walk (3,1) -> (4,1)");
    EXPECT_EQ(result.goldLeft, 1);
    const std::string report = result.report();
    EXPECT_NE(report.find("step 3 of 11"), std::string::npos) << report;
    EXPECT_NE(report.find("cell (3,1)"), std::string::npos) << report;
}

TEST(BotLevelFiles, LevelNumbersComeFromTheFileName) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"tile_layout_7.json", 7},           {"/a/b/GameConfig/tile_layout_100.json", 100},
        {"tile_layout_7.json.bak", 0},       {"tile_layout_.json", 0},
        {"level_7.json", 0},                 {"tile_layout_12a.json", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(levelbot::levelNumberOf(c.first), c.second) << c.first;
}

TEST(BotLevelFiles, AFileWithoutANumberIsReportedNotPlayed) {
    const levelbot::BotResult result = levelbot::playLevelFile("/nonexistent/level.json", options());
    EXPECT_FALSE(result.completed);
    EXPECT_NE(result.failure.find("no level number"), std::string::npos) << result.failure;
    const levelbot::BotResult missing = levelbot::playLevelFile("/nonexistent/tile_layout_4.json", options());
    EXPECT_FALSE(missing.completed);
    EXPECT_EQ(missing.level, 4);
    EXPECT_NE(missing.failure.find("cannot be read"), std::string::npos) << missing.failure;
}

}  // namespace
