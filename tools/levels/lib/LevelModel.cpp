/*
 * Turns level files into Level values and back, and reads and writes whole files for the tools.
 * fromJson gathers its complaints in the result instead of throwing, so a caller has to look at
 * ok() before relying on the level. toJson writes the same members that fromJson looks up, so the
 * key names in the two must change together. tileOfCode reduces file codes to the few tile kinds
 * that decide movement.
 */
#include "LevelModel.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace lvl {

// Gold, coins, doors, pickups and entry holes all come out as Empty, as does a code outside the
// known ranges such as -1. Code that cares about what lies in a cell must look at the code itself.
Tile tileOfCode(int c) {
    if (c == code::DugHole) return Tile::DugHole;
    if (c >= code::Brick1 && c <= code::Brick5) return Tile::Brick;
    if (c >= code::Stone1 && c <= code::Stone5) return Tile::Stone;
    if (c == code::Ladder) return Tile::Ladder;
    if (c == code::Chain) return Tile::Chain;
    return Tile::Empty;
}

namespace {
std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char ch : s) {
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (static_cast<unsigned char>(ch) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", ch);
            out += buf;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}
}  // namespace

std::string toJson(const Level& level) {
    std::ostringstream out;
    out << "{\n";
    if (!level.name.empty()) out << "  \"name\": " << quoted(level.name) << ",\n";
    out << "  \"colno\": " << level.cols << ",\n";
    out << "  \"rowno\": " << level.rows << ",\n";
    out << "  \"pposx\": " << level.startCol << ",\n";
    out << "  \"pposy\": " << level.startRow << ",\n";
    out << "  \"eneqty\": " << level.enemies << ",\n";
    out << "  \"tilarr\": [";
    for (size_t i = 0; i < level.codes.size(); ++i) {
        if (level.cols > 0 && i % level.cols == 0) out << "\n    ";
        out << level.codes[i];
        // With 3 columns, entry 2 is followed by a bare comma because entry 3 starts a new line,
        // which leaves no trailing space. The cols test guards the modulo against zero.
        if (i + 1 < level.codes.size()) out << (level.cols > 0 && (i + 1) % level.cols == 0 ? "," : ", ");
    }
    out << "\n  ]\n}\n";
    return out.str();
}

JsonReadResult fromJson(const std::string& text) {
    JsonReadResult res;
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError()) {
        res.errors.push_back(std::string("not valid JSON at offset ") + std::to_string(doc.GetErrorOffset()) +
                             ": " + rapidjson::GetParseError_En(doc.GetParseError()));
        return res;
    }
    // FindMember may only be called on an object, so this has to return before the lookups below.
    if (!doc.IsObject()) {
        res.errors.push_back("the root is not an object");
        return res;
    }
    // Adds an error and leaves out at its default on failure, so one pass reports all the bad
    // members together.
    auto readInt = [&](const char* key, int& out) {
        auto it = doc.FindMember(key);
        if (it == doc.MemberEnd()) {
            res.errors.push_back(std::string("member \"") + key + "\" is missing");
        } else if (!it->value.IsInt()) {
            res.errors.push_back(std::string("member \"") + key + "\" is not an integer");
        } else {
            out = it->value.GetInt();
        }
    };
    readInt("colno", res.level.cols);
    readInt("rowno", res.level.rows);
    readInt("pposx", res.level.startCol);
    readInt("pposy", res.level.startRow);
    readInt("eneqty", res.level.enemies);
    auto name = doc.FindMember("name");
    if (name != doc.MemberEnd() && name->value.IsString()) res.level.name = name->value.GetString();
    auto arr = doc.FindMember("tilarr");
    if (arr == doc.MemberEnd()) {
        res.errors.push_back("member \"tilarr\" is missing");
    } else if (!arr->value.IsArray()) {
        res.errors.push_back("member \"tilarr\" is not an array");
    } else {
        for (rapidjson::SizeType i = 0; i < arr->value.Size(); ++i) {
            const auto& v = arr->value[i];
            if (!v.IsInt()) {
                res.errors.push_back("\"tilarr\" entry " + std::to_string(i) + " is not an integer");
                // The placeholder keeps later codes at their own index, and so in their own cell.
                res.level.codes.push_back(-1);
            } else {
                res.level.codes.push_back(v.GetInt());
            }
        }
    }
    return res;
}

// On failure out keeps its old content. Binary mode hands the bytes over without line end
// translation.
bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    return static_cast<bool>(out);
}

}  // namespace lvl
