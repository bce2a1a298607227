// Rejects level files the game cannot play, naming the cell and the rule.
#pragma once

#include "LevelModel.h"

#include <string>
#include <vector>

namespace lvl {

struct Problem {
    std::string rule;  // short rule name, e.g. "side-open"
    int col = -1;      // the cell concerned, or -1 when the problem is not about one cell
    int row = -1;
    std::string message;

    // "cell (3,0): floor-diggable: ..." or "size: ..."
    std::string text() const;
};

// Board size limits: the ring plus one row and column inside it at the least;
// rows stay below 100 so that every row can be named by an entry hole's code.
constexpr int kMinCols = 3;
constexpr int kMinRows = 3;
constexpr int kMaxCols = 200;
constexpr int kMaxRows = 100;

std::vector<Problem> validate(const Level& level);

// Reads a level file's text and validates it; unreadable members are problems too.
std::vector<Problem> validateJson(const std::string& text);

}  // namespace lvl
