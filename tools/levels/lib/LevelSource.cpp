/*
 * Converts a level between its text drawing, header lines followed by a character map, and the
 * Level model. parseSource gathers the header and the raw rows first, decodes the cells once every
 * row is known to have the same width, and links entry holes to their exits last, when every exit
 * label has been seen. writeSource goes the other way, and both translate plain tiles through the
 * same legend table. Problems are collected with their line numbers, so the parsed level is
 * complete only if the error list is empty.
 */
#include "LevelSource.h"

#include <cctype>
#include <map>
#include <sstream>

namespace lvl {

namespace {

// Lookups scan the table in either direction and take the first match, so a character or code
// listed twice would be reachable through its first entry only. The text in `what` serves the
// printed legend alone.
struct LegendEntry {
    char ch;
    int code;
    const char* what;
};

// Every cell code of the level file that a source can name directly.
const LegendEntry kLegend[] = {
    {'.', code::Empty, "open space"},
    {'#', 2, "brick (kind 1)"},
    {'=', 3, "brick (kind 2)"},
    {'+', 4, "brick (kind 3)"},
    {'*', 5, "brick (kind 4)"},
    {'%', 6, "brick (kind 5)"},
    {'X', 7, "stone (kind 1)"},
    {'@', 8, "stone (kind 2)"},
    {'0', 9, "stone (kind 3)"},
    {'8', 10, "stone (kind 4)"},
    {'&', 11, "stone (kind 5)"},
    {'H', code::Ladder, "ladder"},
    {'-', code::Chain, "chain"},
    {'D', code::Door, "exit door"},
    {'$', code::Gold, "gold"},
    {'c', code::Coin, "coin pickup"},
    {'k', code::Coffin, "coffin pickup"},
    {'d', code::Drill, "drill pickup"},
    {'o', code::ExitMarker, "exit-hole marker"},
};

// Not in the legend because it marks a position, not a tile: the cell under it stays open space.
// Code that hands out letters has to exclude it separately.
constexpr char kStart = 'P';

// Dropping '\r' lets files with Windows line endings parse. Trailing blanks go too, so open space
// at the end of a map row has to be drawn as '.'.
std::string trimRight(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

std::string trim(const std::string& s) {
    size_t b = 0;
    while (b < s.size() && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    return trimRight(s.substr(b));
}

// Accepts digits with an optional leading '-'; an empty string, a lone "-" and "+5" are refused.
// `out` is written only on success, so a caller's default survives bad input.
bool parseInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    size_t i = 0;
    if (s[0] == '-') i = 1;
    if (i == s.size()) return false;
    long v = 0;
    for (; i < s.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
        v = v * 10 + (s[i] - '0');
        // Checked after each digit, so v never exceeds 10000009 and cannot overflow. 1000000
        // passes, 1000001 does not.
        if (v > 1000000) return false;
    }
    out = static_cast<int>(s[0] == '-' ? -v : v);
    return true;
}

// Splits at the first comma and allows blanks around either number: "3, 4" gives 3 and 4, while
// "3,4,5" fails because "4,5" is not a number. When only the second number is bad, `c` has already
// been changed.
bool parseCellPair(const std::string& s, int& c, int& r) {
    auto comma = s.find(',');
    if (comma == std::string::npos) return false;
    return parseInt(trim(s.substr(0, comma)), c) && parseInt(trim(s.substr(comma + 1)), r);
}

}  // namespace

int codeOfChar(char ch) {
    for (const auto& e : kLegend)
        if (e.ch == ch) return e.code;
    return -1;
}

char charOfCode(int c) {
    for (const auto& e : kLegend)
        if (e.code == c) return e.ch;
    // Zero means no single character stands for the code, as with entry holes, whose code varies
    // with their exit.
    return 0;
}

// A capital is free for naming holes only if the legend does not use it, which leaves 22 letters.
// Giving a tile a new capital takes that letter away from existing level files.
bool isEntryLetter(char ch) {
    return ch >= 'A' && ch <= 'Z' && codeOfChar(ch) < 0 && ch != kStart;
}

bool isExitLabel(char ch) { return ch >= 'a' && ch <= 'z' && codeOfChar(ch) < 0; }

std::string legendText() {
    std::ostringstream out;
    for (const auto& e : kLegend) out << "  " << e.ch << "  " << e.what << " (code " << e.code << ")\n";
    // These closing lines are written by hand, unlike the table above, so they must be updated
    // when the legend gains or loses a letter.
    out << "  " << kStart << "  the player's start (open space)\n";
    out << "  A-Z (not D, H, P, X)  entry black hole; its exit is given by a header line \"hole A: ...\"\n";
    out << "  a-z (not c, d, k, o)  an exit-hole marker (code 19) that a \"hole A: a\" line names as an exit\n";
    return out.str();
}

SourceParseResult parseSource(const std::string& text) {
    SourceParseResult res;
    Level& level = res.source.level;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    bool inMap = false;
    bool haveStart = false;
    bool haveEnemies = false;
    int startLine = 0;
    std::vector<std::string> rows;
    std::vector<int> rowLines;
    // The target stays as text because an exit label has no position until the map is read. The
    // line number lets later errors point back at the header.
    struct HoleLine {
        int line;
        std::string target;
    };
    std::map<char, HoleLine> holes;
    auto error = [&](int line, const std::string& msg) {
        res.errors.push_back("line " + std::to_string(line) + ": " + msg);
    };

    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = trimRight(raw);
        // Only a ';' in the first column starts a comment, in the header and in the map alike.
        if (!line.empty() && line[0] == ';') continue;
        if (inMap) {
            if (line.empty()) continue;
            rows.push_back(line);
            // Blank and comment lines are skipped inside the map, so a row's index does not give
            // its line number; this list keeps the link for error messages.
            rowLines.push_back(lineNo);
            continue;
        }
        std::string t = trim(line);
        if (t.empty()) continue;
        if (t == "map:") {
            inMap = true;
            continue;
        }
        // Only the first colon separates, so "name: Part 2: Down" keeps "Part 2: Down" as its
        // value.
        auto colon = t.find(':');
        if (colon == std::string::npos) {
            error(lineNo, "expected \"key: value\" or \"map:\"");
            continue;
        }
        std::string key = trim(t.substr(0, colon));
        std::string value = trim(t.substr(colon + 1));
        if (key == "name") {
            level.name = value;
        } else if (key == "teaches") {
            res.source.teaches = value;
        } else if (key == "enemies") {
            if (!parseInt(value, level.enemies) || level.enemies < 0)
                error(lineNo, "enemies must be a whole number of 0 or more");
            // Set even when the value was bad, so one mistake does not also raise the missing-line
            // error. `haveStart` below works the same way.
            haveEnemies = true;
        } else if (key == "start") {
            if (!parseCellPair(value, level.startCol, level.startRow))
                error(lineNo, "start must be \"column,row\"");
            haveStart = true;
            startLine = lineNo;
        } else if (key.rfind("hole ", 0) == 0 && key.size() == 6) {
            // "hole " takes five characters, so in a six-character key such as "hole A" the letter
            // is at index 5.
            char letter = key[5];
            if (!isEntryLetter(letter)) {
                error(lineNo, std::string("'") + letter + "' cannot name an entry hole");
            } else if (holes.count(letter)) {
                error(lineNo, std::string("entry hole ") + letter + " is given twice");
            } else {
                holes[letter] = HoleLine{lineNo, value};
            }
        } else {
            error(lineNo, "unknown key \"" + key + "\"");
        }
    }

    if (!inMap) {
        error(lineNo, "no \"map:\" line");
        return res;
    }
    if (rows.empty()) {
        error(lineNo, "the map has no rows");
        return res;
    }
    if (!haveEnemies) error(lineNo, "no \"enemies:\" line");

    level.rows = static_cast<int>(rows.size());
    level.cols = static_cast<int>(rows[0].size());
    for (size_t i = 1; i < rows.size(); ++i) {
        if (static_cast<int>(rows[i].size()) != level.cols)
            error(rowLines[i], "this row has " + std::to_string(rows[i].size()) + " cells, the first has " +
                                   std::to_string(level.cols));
    }
    // Cell indexes depend on a single width, so decoding cannot go on with uneven rows. Header
    // errors stop here too, which means bad map characters are reported only once those are
    // mended.
    if (!res.errors.empty()) return res;

    level.codes.assign(static_cast<size_t>(level.cols) * level.rows, code::Empty);
    std::map<char, Cell> entries;     // letter -> cell of the entry
    std::map<char, Cell> exitLabels;  // label -> cell
    for (int drawn = 0; drawn < level.rows; ++drawn) {
        // Row 0 is the bottom of the level: with 10 rows, the first drawn row becomes row 9 and
        // the last becomes row 0.
        int r = level.rows - 1 - drawn;  // the first drawn row is the top row
        const std::string& row = rows[drawn];
        for (int c = 0; c < level.cols; ++c) {
            char ch = row[c];
            int idx = level.index(c, r);
            int k = codeOfChar(ch);
            if (k >= 0) {
                level.codes[idx] = k;
            } else if (ch == kStart) {
                if (haveStart)
                    error(rowLines[drawn], "a second start: 'P' here and another start" +
                                               (startLine ? " at line " + std::to_string(startLine) : std::string()));
                haveStart = true;
                startLine = rowLines[drawn];
                level.startCol = c;
                level.startRow = r;
            } else if (isEntryLetter(ch)) {
                if (entries.count(ch))
                    error(rowLines[drawn], std::string("entry hole ") + ch + " is drawn twice");
                // The cell stays open space for now, since its code depends on an exit that may be
                // drawn further down.
                entries[ch] = Cell{c, r};
            } else if (isExitLabel(ch)) {
                if (exitLabels.count(ch)) error(rowLines[drawn], std::string("exit label ") + ch + " is drawn twice");
                exitLabels[ch] = Cell{c, r};
                // A label is an ordinary exit marker with a name, so one that no hole line
                // mentions is still valid.
                level.codes[idx] = code::ExitMarker;
            } else {
                error(rowLines[drawn], std::string("unknown map character '") + ch + "' in column " + std::to_string(c));
            }
        }
    }
    if (!haveStart) error(lineNo, "no start: draw 'P' or add \"start: column,row\"");

    for (const auto& [letter, cell] : entries) {
        auto it = holes.find(letter);
        if (it == holes.end()) {
            error(lineNo, std::string("entry hole ") + letter + " has no \"hole " + letter + ": ...\" line");
            continue;
        }
        const std::string& target = it->second.target;
        Cell exit{};
        // A legend letter such as "c" is not a label; it falls through to the coordinate test and
        // fails there for want of a comma.
        if (target.size() == 1 && isExitLabel(target[0])) {
            auto e = exitLabels.find(target[0]);
            if (e == exitLabels.end()) {
                error(it->second.line, std::string("exit label ") + target + " is not on the map");
                continue;
            }
            exit = e->second;
        } else if (!parseCellPair(target, exit.col, exit.row)) {
            error(it->second.line, "a hole's exit is a map label (a-z) or \"column,row\"");
            continue;
        }
        // The code is 100 x column + row: column 0 would not read as an entry hole.
        if (exit.col < 1 || exit.row < 0 || exit.row >= 100) {
            error(it->second.line, "hole exit " + target + " cannot be written as a cell code");
            continue;
        }
        // An exit at column 12, row 5 is stored as 1205. Rows must stay below 100 because row 105
        // would give 1305, the same code as column 13, row 5.
        level.codes[level.index(cell.col, cell.row)] = code::EntryBase * exit.col + exit.row;
    }
    for (const auto& [letter, hl] : holes)
        if (!entries.count(letter)) error(hl.line, std::string("entry hole ") + letter + " is not on the map");
    return res;
}

// Letters and labels are handed out afresh, scanning from the bottom row up and left to right, so
// a level whose only hole was 'Q' comes back with 'A'. Comments in the source text are not kept.
std::string writeSource(const SourceLevel& source) {
    const Level& level = source.level;
    std::ostringstream out;
    if (!level.name.empty()) out << "name: " << level.name << "\n";
    if (!source.teaches.empty()) out << "teaches: " << source.teaches << "\n";
    out << "enemies: " << level.enemies << "\n";

    // Letters for entry holes, labels for exits that sit on a drawn marker.
    std::vector<char> letters;
    for (char ch = 'A'; ch <= 'Z'; ++ch)
        if (isEntryLetter(ch)) letters.push_back(ch);
    std::vector<char> labels;
    for (char ch = 'a'; ch <= 'z'; ++ch)
        if (isExitLabel(ch)) labels.push_back(ch);
    std::map<int, char> entryChar;  // cell index -> letter
    std::map<int, char> labelChar;  // exit marker cell index -> label
    size_t nextLetter = 0, nextLabel = 0;
    std::ostringstream holeLines;
    for (int r = 0; r < level.rows; ++r) {
        for (int c = 0; c < level.cols; ++c) {
            int k = level.at(c, r);
            if (!isEntryCode(k) || nextLetter >= letters.size()) continue;
            char letter = letters[nextLetter++];
            entryChar[level.index(c, r)] = letter;
            Cell e = Level::entryExit(k);
            holeLines << "hole " << letter << ": ";
            // A label is used only where the exit already is a marker: parseSource turns every
            // label into one, so a label on any other tile would replace that tile. Other exits
            // are written as coordinates.
            if (level.inside(e.col, e.row) && level.at(e.col, e.row) == code::ExitMarker) {
                int ei = level.index(e.col, e.row);
                // Entries that share an exit reuse the label given to it first.
                if (!labelChar.count(ei) && nextLabel < labels.size()) labelChar[ei] = labels[nextLabel++];
                holeLines << labelChar[ei] << "\n";
            } else {
                holeLines << e.col << "," << e.row << "\n";
            }
        }
    }
    out << holeLines.str();
    // 'P' reads back as open space, so a start on a ladder, for example, goes into a "start:" line
    // and the ladder stays on the map.
    bool startDrawn = level.inside(level.startCol, level.startRow) &&
                      level.at(level.startCol, level.startRow) == code::Empty;
    if (!startDrawn) out << "start: " << level.startCol << "," << level.startRow << "\n";
    // Has to follow every header line, because parseSource takes whatever comes after it as map
    // rows.
    out << "map:\n";
    for (int r = level.rows - 1; r >= 0; --r) {
        for (int c = 0; c < level.cols; ++c) {
            int idx = level.index(c, r);
            int k = level.at(c, r);
            // The order of the tests matters: a labelled exit also has the plain marker's code, so
            // its label must be looked up before the legend.
            char ch;
            if (startDrawn && c == level.startCol && r == level.startRow) ch = kStart;
            else if (entryChar.count(idx)) ch = entryChar[idx];
            else if (labelChar.count(idx)) ch = labelChar[idx];
            else ch = charOfCode(k) ? charOfCode(k) : '?';
            out << ch;
        }
        out << "\n";
    }
    return out.str();
}

}  // namespace lvl
