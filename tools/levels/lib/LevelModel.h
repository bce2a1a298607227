// A level as the game reads it: board size, the cell codes in file order
// (bottom row first), the player's start and the enemy count.
#pragma once

#include <string>
#include <vector>

namespace lvl {

// Cell codes of the level file.
namespace code {
constexpr int Empty = 0;
constexpr int DugHole = 1;
constexpr int Brick1 = 2;
constexpr int Brick5 = 6;
constexpr int Stone1 = 7;
constexpr int Stone5 = 11;
constexpr int Ladder = 12;
constexpr int Chain = 13;
constexpr int Door = 14;
constexpr int Gold = 15;
constexpr int Coin = 16;
constexpr int Coffin = 17;
constexpr int Drill = 18;
constexpr int ExitMarker = 19;
constexpr int EntryBase = 100;  // 100 and above: entry hole, exit at (code / 100, code % 100)
}  // namespace code

// Tile kinds as the game keeps them per cell (codes 14 and above build open space).
enum class Tile { Empty, DugHole, Brick, Stone, Ladder, Chain };

Tile tileOfCode(int code);
inline bool isEntryCode(int code) { return code >= code::EntryBase; }
inline bool isSolid(Tile t) { return t == Tile::Brick || t == Tile::Stone; }
inline bool isPassable(Tile t) { return !isSolid(t); }

struct Cell {
    int col = 0;
    int row = 0;
    bool operator==(const Cell& o) const { return col == o.col && row == o.row; }
    bool operator!=(const Cell& o) const { return !(*this == o); }
    bool operator<(const Cell& o) const { return row != o.row ? row < o.row : col < o.col; }
};

struct Level {
    std::string name;
    int cols = 0;
    int rows = 0;
    std::vector<int> codes;  // cols * rows, index col + cols * row, row 0 at the bottom
    int startCol = 0;
    int startRow = 0;
    int enemies = 0;

    bool inside(int c, int r) const { return c >= 0 && r >= 0 && c < cols && r < rows; }
    int index(int c, int r) const { return c + cols * r; }
    Cell cellOf(int index) const { return Cell{index % cols, index / cols}; }
    // Code of a cell; cells outside the board read as stone so that no rule walks off it.
    int at(int c, int r) const { return inside(c, r) ? codes[index(c, r)] : code::Stone1; }
    Tile tile(int c, int r) const { return tileOfCode(at(c, r)); }
    static Cell entryExit(int code) { return Cell{code / 100, code % 100}; }
};

// Level file text (JSON) for a level: one board row a line, bottom row first.
std::string toJson(const Level& level);

// What reading a level file found: the level plus anything that kept it from
// being read as it stands (missing members, wrong types, a short code list).
struct JsonReadResult {
    Level level;
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};
JsonReadResult fromJson(const std::string& text);

bool readFile(const std::string& path, std::string& out);
bool writeFile(const std::string& path, const std::string& text);

}  // namespace lvl
