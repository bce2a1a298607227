// Small helpers shared by the level command-line tools.
#pragma once

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace lvltool {

// The level number in a file name: level_007.lvl -> 7, tile_layout_12.json -> 12; -1 if none.
inline int levelNumberOf(const std::string& path) {
    static const std::regex re(R"((?:level_|tile_layout_)0*(\d+)\.\w+$)");
    std::smatch m;
    std::string name = std::filesystem::path(path).filename().string();
    if (!std::regex_search(name, m, re)) return -1;
    return std::stoi(m[1].str());
}

// Files named on the command line; a directory stands for its files with the
// given extension, in level-number order.
inline std::vector<std::string> expandArgs(const std::vector<std::string>& args, const std::string& ext) {
    std::vector<std::string> out;
    for (const auto& a : args) {
        std::error_code ec;
        if (std::filesystem::is_directory(a, ec)) {
            std::vector<std::string> found;
            for (const auto& e : std::filesystem::directory_iterator(a))
                if (e.is_regular_file() && e.path().extension() == ext) found.push_back(e.path().string());
            std::sort(found.begin(), found.end(), [](const std::string& x, const std::string& y) {
                int a = levelNumberOf(x), b = levelNumberOf(y);
                return a != b ? a < b : x < y;
            });
            out.insert(out.end(), found.begin(), found.end());
        } else {
            out.push_back(a);
        }
    }
    return out;
}

}  // namespace lvltool
