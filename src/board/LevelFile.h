#pragma once
// Reading a level file: integers by member name and the checks that tell whether the
// game can play a parsed file.
//
// The root object holds "colno", "rowno", "pposx", "pposy", "eneqty" (integers; a missing
// one reads 0) and "tilarr", colno x rowno cell codes, bottom row first, each row from
// the left. Codes 0..13 are tile kinds, 14 the exit door, 15 gold, 16..18 pickups, 19 an
// exit black hole, 100 and above an entry black hole whose exit is the cell
// (code / 100, code % 100).
#include <cstdint>
#include <string>

#include <rapidjson/document.h>

namespace levelfile {

constexpr int32_t kCodeExitDoor = 14;
constexpr int32_t kCodeGold = 15;
constexpr int32_t kCodeCoin = 16;
constexpr int32_t kCodeCoffin = 17;
constexpr int32_t kCodeDrill = 18;
constexpr int32_t kCodeBlackHoleOut = 19;
constexpr int32_t kCodeBlackHoleIn = 100;

// The integer member `key` of an object; 0 when absent or not a 32-bit integer.
int32_t readInt(const rapidjson::Value& object, const char* key);

// Cell code i of "tilarr" (the document must have passed validate()).
int32_t cellCode(const rapidjson::Value& root, int32_t index);

// Parses with the library's default flags (strict JSON). Empty on success, else the reason.
std::string parse(const std::string& text, rapidjson::Document& doc);

// Empty when the game can play the level, else why not: not an object, no "tilarr",
// a code that is not an integer, fewer codes than colno x rowno, a board too small for
// the spawn row (fewer than 3 columns or 2 rows), a start cell or a black-hole exit
// outside the board.
std::string validate(const rapidjson::Value& root);

}  // namespace levelfile
