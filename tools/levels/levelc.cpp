// levelc: compiles level sources into level files.
//   levelc [--out DIR] SOURCE|DIR...
// Each source level_N.lvl becomes DIR/tile_layout_N.json, but only when it
// parses and validates; otherwise the problems are printed and nothing is written.
#include "LevelSource.h"
#include "LevelValidator.h"
#include "common.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

// Arguments are read in full before any source is opened, so --out applies to every source
// wherever it stands. Each source then goes through read, number, parse, validate and write; the
// first stage that fails counts it once in bad and moves on to the next source, so one broken
// level does not stop the others.
int main(int argc, char** argv) {
    std::string outDir = ".";
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        // A trailing --out without a value fails this test and ends in the usage branch below.
        if (!std::strcmp(argv[i], "--out") && i + 1 < argc) outDir = argv[++i];
        else if (!std::strcmp(argv[i], "--legend")) {
            std::printf("%s", lvl::legendText().c_str());
            return 0;
        } else if (argv[i][0] == '-') {
            std::fprintf(stderr, "usage: levelc [--out DIR] [--legend] SOURCE|DIR...\n");
            return 2;
        } else args.push_back(argv[i]);
    }
    std::vector<std::string> files = lvltool::expandArgs(args, ".lvl");
    if (files.empty()) {
        std::fprintf(stderr, "levelc: no sources given\n");
        return 2;
    }
    int bad = 0;
    for (const auto& path : files) {
        std::string text;
        if (!lvl::readFile(path, text)) {
            std::fprintf(stderr, "%s: cannot read\n", path.c_str());
            ++bad;
            continue;
        }
        int number = lvltool::levelNumberOf(path);
        // Rejects -1, for a name that does not match, and also 0, as from level_000.lvl.
        if (number < 1) {
            std::fprintf(stderr, "%s: the file name carries no level number (level_N.lvl)\n", path.c_str());
            ++bad;
            continue;
        }
        lvl::SourceParseResult parsed = lvl::parseSource(text);
        for (const auto& e : parsed.errors) std::fprintf(stderr, "%s: %s\n", path.c_str(), e.c_str());
        if (!parsed.ok()) {
            ++bad;
            continue;
        }
        // Only a source that parsed gets here, so the rules never run on a half-read level.
        auto problems = lvl::validate(parsed.source.level);
        for (const auto& p : problems) std::fprintf(stderr, "%s: %s\n", path.c_str(), p.text().c_str());
        if (!problems.empty()) {
            ++bad;
            continue;
        }
        // The number is written without padding: level_007.lvl becomes tile_layout_7.json.
        std::string out = (std::filesystem::path(outDir) / ("tile_layout_" + std::to_string(number) + ".json")).string();
        if (!lvl::writeFile(out, lvl::toJson(parsed.source.level))) {
            std::fprintf(stderr, "%s: cannot write\n", out.c_str());
            ++bad;
        }
    }
    if (bad) std::fprintf(stderr, "levelc: %d of %zu sources failed\n", bad, files.size());
    // 1 means some source failed; 2 is kept for bad usage or no sources.
    return bad ? 1 : 0;
}
