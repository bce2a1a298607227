// leveltable: writes the level table (one row a level) as Markdown.
//   leveltable --sources DIR --levels DIR --out FILE.md [--frames BOT.md]
// The bot's frames come from the bot's own table (levelbot --table), whose
// first two columns are the level and its frames; without one they are kept
// from the table as it stands.
#include "LevelSolver.h"
#include "LevelSource.h"
#include "common.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>

namespace {

// Expects a line that starts with a bar, which the loop skips. A cell is stored when its closing
// bar is met, so "| 3 | Cave |" gives "3" and "Cave", and text after the last bar is dropped. A
// cell of spaces alone comes back empty but still counts, which keeps the column positions right.
std::vector<std::string> splitRow(const std::string& line) {
    std::vector<std::string> cells;
    std::string cur;
    for (size_t i = 1; i < line.size(); ++i) {
        if (line[i] == '|') {
            size_t b = cur.find_first_not_of(' '), e = cur.find_last_not_of(' ');
            cells.push_back(b == std::string::npos ? "" : cur.substr(b, e - b + 1));
            cur.clear();
        } else {
            cur += line[i];
        }
    }
    return cells;
}

// Ladders, chains, coins and the like are listed when the board holds them, but digging only when
// the solved route digs, with its count. A drill level reads "drills (2 used)" if the route uses
// two, and plain "drills" if it uses none or there is no route.
std::string mechanicsOf(const lvl::Level& level, const lvl::SolveResult& r) {
    bool ladder = false, chain = false, stone = false, drill = false, coffin = false, coin = false, hole = false;
    for (int k : level.codes) {
        ladder |= k == lvl::code::Ladder;
        chain |= k == lvl::code::Chain;
        drill |= k == lvl::code::Drill;
        coffin |= k == lvl::code::Coffin;
        coin |= k == lvl::code::Coin;
        hole |= lvl::isEntryCode(k);
    }
    // The outermost ring is left out, so a stone frame around the board does not count as a stone
    // level.
    for (int rr = 1; rr < level.rows - 1; ++rr)
        for (int c = 1; c < level.cols - 1; ++c) stone |= level.tile(c, rr) == lvl::Tile::Stone;
    std::vector<std::string> m;
    if (ladder) m.push_back("ladders");
    if (chain) m.push_back("chains");
    if (r.solved && r.route.digs) m.push_back("digging (" + std::to_string(r.route.digs) + ")");
    if (stone) m.push_back("stone");
    if (drill) m.push_back("drills" + (r.solved && r.route.drills ? " (" + std::to_string(r.route.drills) + " used)" : std::string()));
    if (coffin) m.push_back("coffins");
    if (hole) m.push_back("black holes");
    if (coin) m.push_back("coins");
    std::string out;
    for (size_t i = 0; i < m.size(); ++i) out += (i ? ", " : "") + m[i];
    return out.empty() ? "walking" : out;
}

}  // namespace

// Options are read strictly in pairs, a name and its value, so the loop steps by two and stops
// before a name that has no value after it.
int main(int argc, char** argv) {
    std::string sources, levels, outPath, framesPath;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--sources")) sources = argv[i + 1];
        else if (!std::strcmp(argv[i], "--levels")) levels = argv[i + 1];
        else if (!std::strcmp(argv[i], "--out")) outPath = argv[i + 1];
        else if (!std::strcmp(argv[i], "--frames")) framesPath = argv[i + 1];
    }
    if (sources.empty() || levels.empty() || outPath.empty()) {
        std::fprintf(stderr, "usage: leveltable --sources DIR --levels DIR --out FILE.md [--frames BOT.md]\n");
        return 2;
    }
    // Frames stay text from reading to writing, keyed by level number; a level without an entry
    // gets "-" in the table.
    std::map<int, std::string> frames;
    std::string old;
    if (!framesPath.empty()) {
        if (!lvl::readFile(framesPath, old)) {
            std::fprintf(stderr, "%s: cannot read\n", framesPath.c_str());
            return 1;
        }
        std::istringstream in(old);
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] != '|') continue;
            auto cells = splitRow(line);
            if (cells.size() < 2) continue;
            int n = std::atoi(cells[0].c_str());
            // Heading and ruler rows fall out here, since atoi gives 0 for "Level" and "---:". The
            // digit test also drops rows whose second cell holds a word or a dash instead of a
            // frame count.
            if (n > 0 && !cells[1].empty() && std::isdigit(static_cast<unsigned char>(cells[1][0])))
                frames[n] = cells[1];
        }
    } else if (lvl::readFile(outPath, old)) {
        // Keep the bot's frames from the table as it stands.
        std::istringstream in(old);
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] != '|') continue;
            auto cells = splitRow(line);
            if (cells.size() < 2) continue;
            int n = std::atoi(cells[0].c_str());
            // In this tool's own table the frames are the last column, not the second as in the
            // bot's table. A "-" is the mark for no frames, so it is not carried over as a value.
            if (n > 0 && !cells.back().empty() && cells.back() != "-") frames[n] = cells.back();
        }
    }
    // The table is built in memory and written at the end, because the old file at outPath may be
    // the source of the frames.
    std::ostringstream out;
    out << "# Levels\n\n"
           "One row a level, in play order. Levels 1-50 are area 1, 51-100 area 2. Sources are in\n"
           "`tools/levels/sources/`; `cmake --build BUILD --target levels` compiles them into\n"
           "`assets/GameConfig/` and checks that each validates and has a route. This table is written by\n"
           "`leveltable`; the route column is the solver's route at the game's own speeds, and the last\n"
           "column holds the frames the level bot (`tools/levelbot`, seed 1, enemies removed) needed to\n"
           "complete the level through the real game (`leveltable ... --frames` reads them from the bot's\n"
           "own table).\n\n"
           "| Level | Name | Size | Gold | Enemies | Teaches | Mechanics | Route | Bot frames |\n"
           "|---:|---|---|---:|---:|---|---|---|---:|\n";
    int missing = 0;
    for (const auto& path : lvltool::expandArgs({sources}, ".lvl")) {
        int n = lvltool::levelNumberOf(path);
        std::string text, json;
        if (!lvl::readFile(path, text)) continue;
        auto parsed = lvl::parseSource(text);
        std::string jsonPath = (std::filesystem::path(levels) / ("tile_layout_" + std::to_string(n) + ".json")).string();
        // A row needs both files: the source supplies only the "Teaches" text, while name, size,
        // gold and route come from the compiled JSON.
        if (!parsed.ok() || !lvl::readFile(jsonPath, json)) {
            std::fprintf(stderr, "%s: not compiled or does not parse\n", path.c_str());
            ++missing;
            continue;
        }
        lvl::Level level = lvl::fromJson(json).level;
        int gold = 0;
        for (int k : level.codes) gold += k == lvl::code::Gold;
        lvl::SolveResult r = lvl::solve(level);
        char route[64];
        // The time shown is the route's fast clock, not its slow one.
        if (r.solved) std::snprintf(route, sizeof route, "%zu steps, %.0f s", r.route.steps.size(), r.route.seconds);
        else std::snprintf(route, sizeof route, "none");
        out << "| " << n << " | " << level.name << " | " << level.cols << " x " << level.rows << " | " << gold
            << " | " << level.enemies << " | " << parsed.source.teaches << " | " << mechanicsOf(level, r) << " | "
            << route << " | " << (frames.count(n) ? frames[n] : "-") << " |\n";
    }
    if (!lvl::writeFile(outPath, out.str())) {
        std::fprintf(stderr, "%s: cannot write\n", outPath.c_str());
        return 1;
    }
    // Levels left out do not stop the table from being written, but the exit status still tells a
    // build that it is incomplete.
    return missing ? 1 : 0;
}
