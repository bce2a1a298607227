/*
 * Parses level text and checks it before a board is built from it. Errors travel as strings, and
 * an empty one means success. The order is parse, validate, then cellCode, which makes no checks
 * of its own. readInt turns a missing or mistyped member into 0, and validate builds on that: a
 * missing colno or rowno fails the size test, while a missing pposx or pposy means column or row
 * 0.
 */
#include "board/LevelFile.h"

#include <rapidjson/error/en.h>

#include <cstdint>
#include <string>

namespace levelfile {

int32_t readInt(const rapidjson::Value& object, const char* key) {
    if (!object.IsObject()) return 0;
    auto it = object.FindMember(key);
    if (it == object.MemberEnd() || !it->value.IsInt()) return 0;
    return it->value.GetInt();
}

int32_t cellCode(const rapidjson::Value& root, int32_t index) {
    return root["tilarr"][static_cast<rapidjson::SizeType>(index)].GetInt();
}

std::string parse(const std::string& text, rapidjson::Document& doc) {
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError()) {
        return std::string("not valid JSON (") + rapidjson::GetParseError_En(doc.GetParseError()) + " at offset " +
               std::to_string(doc.GetErrorOffset()) + ")";
    }
    return std::string();
}

std::string validate(const rapidjson::Value& root) {
    if (!root.IsObject()) return "the level file is not a JSON object";
    auto tiles = root.FindMember("tilarr");
    if (tiles == root.MemberEnd() || !tiles->value.IsArray()) return "the level file has no \"tilarr\" array";
    const int32_t cols = readInt(root, "colno");
    const int32_t rows = readInt(root, "rowno");
    if (cols < 3 || rows < 2) {
        return "the board of " + std::to_string(cols) + " x " + std::to_string(rows) +
               " cells is too small (at least 3 columns and 2 rows are needed)";
    }
    // Multiplied in 64 bits because the sizes come from the file: 65536 x 65536 does not fit in 32
    // bits and could slip past the length test below.
    const int64_t cells = int64_t(cols) * int64_t(rows);
    const auto& codes = tiles->value;
    if (int64_t(codes.Size()) < cells) {
        return "\"tilarr\" holds " + std::to_string(codes.Size()) + " codes, fewer than " + std::to_string(cols) +
               " x " + std::to_string(rows);
    }
    // Only the first cols x rows codes are checked; a longer array is accepted and its tail
    // ignored.
    for (int64_t i = 0; i < cells; ++i) {
        const auto& code = codes[static_cast<rapidjson::SizeType>(i)];
        if (!code.IsInt()) return "cell code " + std::to_string(i) + " of \"tilarr\" is not an integer";
        const int32_t k = code.GetInt();
        if (k >= kCodeBlackHoleIn) {
            // Code 305 leads to column 3, row 5, both counted from 0. The row is the last two
            // digits, so an exit cannot lie above row 99.
            const int32_t exitCol = k / 100, exitRow = k % 100;
            if (exitCol >= cols || exitRow >= rows) {
                return "the black hole in cell " + std::to_string(i) + " leads to cell (" + std::to_string(exitCol) +
                       ", " + std::to_string(exitRow) + ") outside the board";
            }
        }
    }
    const int32_t px = readInt(root, "pposx");
    const int32_t py = readInt(root, "pposy");
    if (px < 0 || px >= cols || py < 0 || py >= rows) {
        return "the start cell (" + std::to_string(px) + ", " + std::to_string(py) + ") is outside the board";
    }
    return std::string();
}

}  // namespace levelfile
