// The readable level source: a few "key: value" header lines, then "map:" and
// the board drawn one character a cell, top row first (as a person draws it).
//
//   ; a comment
//   name: Ladders
//   teaches: ladders
//   enemies: 0
//   hole A: a          entry hole A comes out at the map cell marked a
//   hole B: 12,3       ... or at column 12, row 3 (row 0 is the bottom row)
//   map:
//   XXXXXXXX
//   X.$..D.X
//   X.H.P..X
//   XXXXXXXX
//
// The legend is in legendText(); the compiler turns the rows into the level
// file's bottom-row-first order.
#pragma once

#include "LevelModel.h"

#include <string>
#include <vector>

namespace lvl {

struct SourceLevel {
    Level level;
    std::string teaches;  // what the level is about, for the level table
};

struct SourceParseResult {
    SourceLevel source;
    std::vector<std::string> errors;  // "line N: ..."
    bool ok() const { return errors.empty(); }
};

SourceParseResult parseSource(const std::string& text);

// Source text for a level (used by the generator); entry holes get letters
// from A, exits on a drawn exit marker get the matching lower-case label.
std::string writeSource(const SourceLevel& source);

// The cell code a map character stands for, or -1 for a character with no
// fixed code (entry-hole letters, exit labels, the start mark, unknown ones).
int codeOfChar(char ch);
// The map character for a plain cell code (not an entry hole), or 0.
char charOfCode(int code);
bool isEntryLetter(char ch);
bool isExitLabel(char ch);

std::string legendText();

}  // namespace lvl
