// The validator: each rule shown by a small level that breaks it and only it.
#include "LevelSource.h"
#include "LevelValidator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a level through the parser, so a test board must first be a legal source. EXPECT is used
// because ASSERT returns without a value and can't be used in a function that returns one. After a
// failed parse the caller therefore still receives a level and goes on.
lvl::Level levelOf(const std::vector<std::string>& rows, const std::string& header = "") {
    std::string s = "enemies: 1\n" + header + "map:\n";
    for (const auto& r : rows) s += r + "\n";
    auto res = lvl::parseSource(s);
    EXPECT_TRUE(res.ok()) << (res.errors.empty() ? "" : res.errors.front());
    return res.source.level;
}

// A small level that passes every rule; the cases below change one thing in it.
const std::vector<std::string> kGood = {
    "XXXXXXX",
    "X.....X",
    "X.$.H.X",
    "XP..HDX",
    "XXXXXXX",
};

// Takes the rows by value, so kGood stays intact and calls can be nested to change several cells.
// drawnRow counts from the top, while the validator counts from the bottom: on the five rows of
// kGood, drawn row 1 is level row 4 - 1 = 3. The indexes are not checked.
std::vector<std::string> with(std::vector<std::string> rows, int drawnRow, int col, char ch) {
    rows[drawnRow][col] = ch;
    return rows;
}

// The new row must be as long as the others, seven cells for kGood, or the parser rejects the map
// as ragged.
std::vector<std::string> withRow(std::vector<std::string> rows, int drawnRow, const std::string& row) {
    rows[drawnRow] = row;
    return rows;
}

std::string allText(const std::vector<lvl::Problem>& problems) {
    std::string out;
    for (const auto& p : problems) out += "\n  " + p.text();
    return problems.empty() ? " none" : out;
}

// The baseline for the cases below: a problem found here would turn up in them too and break their
// count of exactly one.
TEST(LevelValidator, GoodLevelHasNoProblems) {
    EXPECT_TRUE(lvl::validate(levelOf(kGood)).empty());
}

TEST(LevelValidator, EachBrokenRuleNamesItsCell) {
    struct Case {
        const char* what;
        lvl::Level level;
        std::string rule;
        // The cell the problem must name, with the row counted from the bottom; -1, -1 when the
        // problem belongs to no single cell.
        int col, row;
    };
    // Problems with an exit name the entry hole, not the exit: A at 3,1 leading to 8,1 is reported
    // at 3,1. Problems with the start name the start itself, even when it is off the board, as 9,1
    // is. Cases that move the start first clear the P and then give the new cell in a "start:"
    // line.
    std::vector<Case> cases = {
        {"no door", levelOf(with(kGood, 3, 5, '.')), "no-door", -1, -1},
        {"no gold", levelOf(with(kGood, 2, 2, '.')), "no-gold", -1, -1},
        {"second door", levelOf(with(kGood, 1, 3, 'D')), "several-doors", 3, 3},
        {"open side", levelOf(with(kGood, 2, 0, '.')), "side-open", 0, 2},
        {"ladder in the side", levelOf(with(kGood, 1, 6, 'H')), "side-open", 6, 3},
        {"open top", levelOf(with(kGood, 0, 3, '.')), "top-open", 3, 4},
        {"ladder in the top row", levelOf(with(kGood, 0, 4, 'H')), "ladder-top", 4, 4},
        {"open floor", levelOf(with(kGood, 4, 2, '.')), "floor-open", 2, 0},
        {"diggable floor brick", levelOf(with(kGood, 4, 3, '#')), "floor-diggable", 3, 0},
        {"spawn row closed", levelOf(withRow(kGood, 1, "X#X#=#X")), "spawn-row-full", 1, 3},
        {"start in a brick", levelOf(with(with(kGood, 3, 1, '.'), 3, 2, '#'), "start: 2,1\n"), "start-blocked", 2, 1},
        {"start outside", levelOf(with(kGood, 3, 1, '.'), "start: 9,1\n"), "start-outside", 9, 1},
        {"exit outside", levelOf(with(kGood, 3, 3, 'A'), "hole A: 8,1\n"), "exit-outside", 3, 1},
        {"exit row outside", levelOf(with(kGood, 3, 3, 'A'), "hole A: 1,7\n"), "exit-outside", 3, 1},
        {"exit in stone", levelOf(with(kGood, 3, 3, 'A'), "hole A: 3,0\n"), "exit-blocked", 3, 1},
        {"exit on an entry", levelOf(with(with(kGood, 3, 3, 'A'), 1, 1, 'B'), "hole A: 1,3\nhole B: 2,1\n"),
         "exit-on-entry", 3, 1},
    };
    // Codes no source can write.
    lvl::Level dug = levelOf(kGood);
    // The code is put straight into the board, bypassing the parser. Both cells used for this, 3,2
    // and 1,2, are open in kGood, so no door, gold or wall is lost.
    dug.codes[dug.index(3, 2)] = lvl::code::DugHole;
    cases.push_back({"dug hole code", dug, "unknown-code", 3, 2});
    lvl::Level odd = levelOf(kGood);
    odd.codes[odd.index(1, 2)] = 42;
    cases.push_back({"code 42", odd, "unknown-code", 1, 2});
    lvl::Level negative = levelOf(kGood);
    negative.codes[negative.index(1, 2)] = -3;
    cases.push_back({"negative code", negative, "unknown-code", 1, 2});

    for (const auto& c : cases) {
        auto problems = lvl::validate(c.level);
        // Exactly one problem shows that the change breaks no other rule, and it must hold before
        // problems[0] is read.
        ASSERT_EQ(problems.size(), 1u) << c.what << ":" << allText(problems);
        EXPECT_EQ(problems[0].rule, c.rule) << c.what;
        EXPECT_EQ(problems[0].col, c.col) << c.what;
        EXPECT_EQ(problems[0].row, c.row) << c.what;
        if (c.col >= 0) {
            std::string cell = "cell (" + std::to_string(c.col) + "," + std::to_string(c.row) + ")";
            EXPECT_NE(problems[0].text().find(cell), std::string::npos) << problems[0].text();
        }
    }
}

// The counterpart of the "diggable floor brick" case: the same brick at 3,0 is a problem with open
// space above it, but not when the cell at 3,1 is one of these three.
TEST(LevelValidator, FloorBrickUnderStoneLadderOrChainIsAllowed) {
    for (char above : {'X', 'H', '-'}) {
        auto rows = with(with(kGood, 4, 3, '#'), 3, 3, above);
        EXPECT_TRUE(lvl::validate(levelOf(rows)).empty()) << "brick under '" << above << "'";
    }
}

TEST(LevelValidator, SizeAndCodeCountAreCheckedFirst) {
    struct Case {
        const char* what;
        int cols, rows;
        size_t codes;
        std::string rule;
    };
    // The size cases have a matching code count, such as 2 * 5 = 10, so only the size is wrong.
    // With 101 rows the top row is 100, which no longer fits the two row digits of an exit code: 5
    // * 100 + 100 = 600 would read as column 6, row 0.
    const Case cases[] = {
        {"too narrow", 2, 5, 10, "size"},
        {"too low", 5, 2, 10, "size"},
        {"too many rows for an exit code", 5, 101, 505, "size"},
        {"short code list", 5, 5, 24, "code-count"},
        {"long code list", 5, 5, 26, "code-count"},
    };
    for (const auto& c : cases) {
        lvl::Level l;
        l.cols = c.cols;
        l.rows = c.rows;
        // A board of nothing but stone has no door and no gold. A single problem therefore proves
        // that validation stops at a bad size or count before the other rules run.
        l.codes.assign(c.codes, lvl::code::Stone1);
        auto problems = lvl::validate(l);
        ASSERT_EQ(problems.size(), 1u) << c.what << ":" << allText(problems);
        EXPECT_EQ(problems[0].rule, c.rule) << c.what;
    }
}

TEST(LevelValidator, UnreadableFileMembersAreReported) {
    struct Case {
        const char* what;
        std::string json;
        std::string expect;
    };
    // A 3 x 3 board with an open centre, where the start 1,1 lies. Most cases share it, so that
    // the fault under test is the one in the members around it.
    const std::string board = "\"tilarr\": [7,7,7, 7,0,7, 7,7,7]";
    // Entries of tilarr count from 0, so the 0.5 in fifth place is entry 4.
    const Case cases[] = {
        {"not JSON", "{\"colno\": 3,", "not valid JSON"},
        {"trailing comma", "{\"colno\": 3, \"rowno\": 3, \"pposx\": 1, \"pposy\": 1, \"eneqty\": 0, " + board + ",}",
         "not valid JSON"},
        {"root array", "[1, 2]", "the root is not an object"},
        {"missing rowno", "{\"colno\": 3, \"pposx\": 1, \"pposy\": 1, \"eneqty\": 0, " + board + "}",
         "\"rowno\" is missing"},
        {"string colno", "{\"colno\": \"3\", \"rowno\": 3, \"pposx\": 1, \"pposy\": 1, \"eneqty\": 0, " + board + "}",
         "\"colno\" is not an integer"},
        {"float in tilarr",
         "{\"colno\": 3, \"rowno\": 3, \"pposx\": 1, \"pposy\": 1, \"eneqty\": 0, \"tilarr\": [7,7,7,7,0.5,7,7,7,7]}",
         "entry 4 is not an integer"},
        {"no tilarr", "{\"colno\": 3, \"rowno\": 3, \"pposx\": 1, \"pposy\": 1, \"eneqty\": 0}",
         "\"tilarr\" is missing"},
    };
    for (const auto& c : cases) {
        auto problems = lvl::validateJson(c.json);
        ASSERT_FALSE(problems.empty()) << c.what;
        // Only the first problem is checked; others may follow it.
        EXPECT_EQ(problems[0].rule, "file") << c.what;
        EXPECT_NE(problems[0].message.find(c.expect), std::string::npos) << c.what << ": " << problems[0].message;
    }
}

}  // namespace
