// The level source compiler: row order, the legend, black-hole exits, and the
// errors an author sees.
#include "LevelModel.h"
#include "LevelSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Rows are passed top row first and each gets its own newline. A header that isn't empty must end
// in a newline too, or "map:" would be glued to its last line.
std::string withMap(const std::string& header, const std::vector<std::string>& rows) {
    std::string s = header + "map:\n";
    for (const auto& r : rows) s += r + "\n";
    return s;
}

TEST(LevelSource, DrawnTopRowFirstIsWrittenBottomRowFirst) {
    // The file lists the bottom row first: a 4 x 2 board with a brick floor and
    // gold above its second cell is [2, 2, 2, 2, 0, 15, 0, 0].
    auto res = lvl::parseSource(withMap("enemies: 0\nstart: 0,1\n", {".$..", "####"}));
    // The text after << is evaluated only when the assertion fails, so a good parse does not reach
    // errors.front().
    ASSERT_TRUE(res.ok()) << res.errors.front();
    const lvl::Level& l = res.source.level;
    EXPECT_EQ(l.cols, 4);
    EXPECT_EQ(l.rows, 2);
    EXPECT_EQ(l.codes, (std::vector<int>{2, 2, 2, 2, 0, 15, 0, 0}));
    // at() takes the column first: column 1 of row 1 is index 1 * 4 + 1 = 5, which holds 15.
    EXPECT_EQ(l.at(1, 1), lvl::code::Gold);
}

// P is in the third of four drawn rows, index 2 from the top, so its row from the bottom is 4 - 1
// - 2 = 1.
TEST(LevelSource, StartMarkGivesColumnAndRowFromTheBottom) {
    auto res = lvl::parseSource(withMap("enemies: 3\n", {"XXXXX", "X...X", "X.P.X", "XXXXX"}));
    ASSERT_TRUE(res.ok()) << res.errors.front();
    EXPECT_EQ(res.source.level.startCol, 2);
    EXPECT_EQ(res.source.level.startRow, 1);
    // The mark leaves an empty cell behind, so the start is known only from startCol and startRow.
    EXPECT_EQ(res.source.level.at(2, 1), lvl::code::Empty);
    EXPECT_EQ(res.source.level.enemies, 3);
}

// Each board is one row of two cells: P in column 0 supplies the start a parse needs, and the
// character under test is in column 1. charOfCode must then lead back from the code to the same
// character.
TEST(LevelSource, EveryLegendCharacterCompilesToItsCode) {
    struct Case {
        char ch;
        int code;
    };
    // The digits here are drawing characters, not codes: '0' compiles to 9 and '8' to 10.
    const Case cases[] = {{'.', 0},  {'#', 2},  {'=', 3},  {'+', 4},  {'*', 5},  {'%', 6},  {'X', 7},
                          {'@', 8},  {'0', 9},  {'8', 10}, {'&', 11}, {'H', 12}, {'-', 13}, {'D', 14},
                          {'$', 15}, {'c', 16}, {'k', 17}, {'d', 18}, {'o', 19}};
    for (const auto& c : cases) {
        auto res = lvl::parseSource(withMap("enemies: 0\n", {std::string("P") + c.ch}));
        ASSERT_TRUE(res.ok()) << "'" << c.ch << "': " << res.errors.front();
        EXPECT_EQ(res.source.level.at(1, 0), c.code) << "'" << c.ch << "'";
        EXPECT_EQ(lvl::charOfCode(c.code), c.ch);
    }
}

TEST(LevelSource, EntryHoleCodeCarriesItsExit) {
    // A leads to the cell marked a (column 5, row 4 counted from the bottom);
    // B to a cell given by its numbers.
    auto res = lvl::parseSource(withMap("enemies: 0\nhole A: a\nhole B: 2,1\n",
                                        {"XXXXXXX", "X....aX", "X.....X", "X.....X", "XPA..BX", "XXXXXXX"}));
    ASSERT_TRUE(res.ok()) << res.errors.front();
    const lvl::Level& l = res.source.level;
    // An exit is packed as column * 100 + row, so column 5, row 4 gives 504 and B's 2,1 gives 201.
    EXPECT_EQ(l.at(2, 1), 504);
    // This exit is the cell of entry A itself. The parser accepts that, and the validator reports
    // it as exit-on-entry.
    EXPECT_EQ(l.at(5, 1), 201);
    EXPECT_EQ(l.at(5, 4), lvl::code::ExitMarker);
}

// Parsed results are compared, not texts, so writeSource is free to lay the file out differently.
// Equal codes also prove both kinds of exit survive: the label a (504) and the numbers 1,1 (101).
TEST(LevelSource, WrittenSourceParsesBackToTheSameLevel) {
    auto first = lvl::parseSource(withMap("name: Round trip\nteaches: holes\nenemies: 2\nhole A: a\nhole B: 1,1\n",
                                          {"XXXXXXX", "X.d.kaX", "X$c-H.X", "X.=*%@X", "XPA.DBX", "XXXXXXX"}));
    ASSERT_TRUE(first.ok()) << first.errors.front();
    auto second = lvl::parseSource(lvl::writeSource(first.source));
    ASSERT_TRUE(second.ok()) << second.errors.front();
    EXPECT_EQ(second.source.level.codes, first.source.level.codes);
    EXPECT_EQ(second.source.level.startCol, first.source.level.startCol);
    EXPECT_EQ(second.source.level.startRow, first.source.level.startRow);
    EXPECT_EQ(second.source.level.enemies, 2);
    EXPECT_EQ(second.source.level.name, "Round trip");
    EXPECT_EQ(second.source.teaches, "holes");
}

TEST(LevelSource, JsonFileReadsBackAsWritten) {
    auto res = lvl::parseSource(withMap("name: A \"quoted\" name\nenemies: 4\nhole A: 1,1\n", {"XXXX", "XPAX", "XXXX"}));
    ASSERT_TRUE(res.ok()) << res.errors.front();
    // The quotes in the name must be escaped on writing and restored on reading for the last check
    // to hold.
    auto back = lvl::fromJson(lvl::toJson(res.source.level));
    ASSERT_TRUE(back.ok()) << back.errors.front();
    EXPECT_EQ(back.level.codes, res.source.level.codes);
    EXPECT_EQ(back.level.cols, 4);
    EXPECT_EQ(back.level.rows, 3);
    EXPECT_EQ(back.level.startCol, 1);
    EXPECT_EQ(back.level.startRow, 1);
    EXPECT_EQ(back.level.enemies, 4);
    EXPECT_EQ(back.level.name, "A \"quoted\" name");
}

TEST(LevelSource, AuthorErrorsNameTheLine) {
    struct Case {
        const char* what;
        std::string text;
        std::string expect;  // a piece of the first error
    };
    // Line numbers count from 1 and include the header and "map:" lines, while columns count from
    // 0: in "P.?." the '?' is in column 2.
    const Case cases[] = {
        {"ragged row", "enemies: 0\nmap:\nP...\n...\n", "line 4: this row has 3 cells"},
        {"unknown character", "enemies: 0\nmap:\nP.?.\n", "line 3: unknown map character '?' in column 2"},
        {"entry without a hole line", "enemies: 0\nmap:\nPA..\n", "entry hole A has no \"hole A: ...\" line"},
        {"hole line without an entry", "enemies: 0\nhole B: 1,1\nmap:\nP...\n", "line 2: entry hole B is not on the map"},
        {"exit label not drawn", "enemies: 0\nhole A: q\nmap:\nPA..\n", "line 2: exit label q is not on the map"},
        {"two starts", "enemies: 0\nmap:\nP..P\n", "line 3: a second start"},
        {"no start", "enemies: 0\nmap:\n....\n", "no start"},
        {"no enemy count", "map:\nP...\n", "no \"enemies:\" line"},
        {"bad enemy count", "enemies: many\nmap:\nP...\n", "line 1: enemies must be a whole number"},
        {"unknown key", "enemies: 0\ncolour: red\nmap:\nP...\n", "line 2: unknown key \"colour\""},
        {"no map", "enemies: 0\n", "no \"map:\" line"},
        {"exit in column 0", "enemies: 0\nhole A: 0,1\nmap:\nPA..\n", "line 2: hole exit 0,1 cannot be written"},
        {"letter that is a tile", "enemies: 0\nhole H: 1,1\nmap:\nP...\n", "line 2: 'H' cannot name an entry hole"},
    };
    for (const auto& c : cases) {
        auto res = lvl::parseSource(c.text);
        ASSERT_FALSE(res.ok()) << c.what;
        bool found = false;
        // The expected piece may be in any of the errors, since one mistake can lead to several.
        // The failure message prints just the first.
        for (const auto& e : res.errors) found |= e.find(c.expect) != std::string::npos;
        EXPECT_TRUE(found) << c.what << ": got \"" << res.errors.front() << "\"";
    }
}

}  // namespace
