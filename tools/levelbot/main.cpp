// levelbot: plays levels through the real game, headless, and reports the frames each
// needed, or where the bot got stuck.
//   levelbot [--assets DIR] [--seed N] [--trace] [--draw] [--table FILE.md] [FILE.json|DIR]...
// With no files it plays every tile_layout_N.json of the asset tree's GameConfig/.
// --draw draws every frame (the bot leaves drawing out by default: it changes
// nothing the rules see). --table writes a Markdown table of the frames, one row a level. The exit status is
// 1 when any level does not complete.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "LevelBot.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: levelbot [--assets DIR] [--seed N] [--trace] [--draw] [--table FILE.md] [FILE.json|DIR]...\n");
    return 2;
}

bool writeTable(const std::string& path, const std::vector<levelbot::BotResult>& results) {
    std::ofstream out(path, std::ios::binary);
    out << "# Bot frames\n\n"
           "Frames (at 60 a second) the level bot needed to complete each level through the real game,\n"
           "with the enemies removed, playing the solver's route as pad and button touches. Written by\n"
           "`levelbot --table docs/bot_frames.md` (tools/levelbot/); seed 1, a fresh settings store.\n\n"
           "| Level | Bot frames | Seconds | Route steps | Route seconds (slow pace) |\n"
           "|---:|---:|---:|---:|---:|\n";
    char buf[160];
    for (const auto& r : results) {
        if (r.completed) {
            std::snprintf(buf, sizeof buf, "| %d | %ld | %.1f | %zu | %.1f (%.1f) |\n", r.level, r.frames,
                          double(r.frames) / 60.0, r.steps, r.routeSeconds, r.routeSecondsSlow);
        } else {
            std::snprintf(buf, sizeof buf, "| %d | not completed | - | %zu | %.1f (%.1f) |\n", r.level, r.steps,
                          r.routeSeconds, r.routeSecondsSlow);
        }
        out << buf;
    }
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    levelbot::BotOptions options;
#ifdef DELVER_BUILD_ASSETS
    options.assetRoot = DELVER_BUILD_ASSETS;
#endif
    std::string table;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--assets" && i + 1 < argc) {
            options.assetRoot = argv[++i];
        } else if (a == "--seed" && i + 1 < argc) {
            options.seed = unsigned(std::strtoul(argv[++i], nullptr, 10));
        } else if (a == "--table" && i + 1 < argc) {
            table = argv[++i];
        } else if (a == "--draw") {
            options.draw = true;
        } else if (a == "--trace") {
            options.trace = &std::cerr;
        } else if (a.rfind("--", 0) == 0) {
            return usage();
        } else {
            inputs.push_back(a);
        }
    }
    if (inputs.empty()) inputs.push_back((std::filesystem::path(options.assetRoot) / "GameConfig").string());

    std::vector<std::string> files;
    for (const auto& in : inputs) {
        if (std::filesystem::is_directory(in)) {
            for (auto& f : levelbot::levelFilesIn(in)) files.push_back(f);
        } else {
            files.push_back(in);
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "levelbot: no level files\n");
        return 2;
    }

    std::vector<levelbot::BotResult> results;
    int failed = 0;
    for (const auto& f : files) {
        levelbot::BotResult r = levelbot::playLevelFile(f, options);
        std::printf("%s\n", r.report().c_str());
        std::fflush(stdout);
        failed += r.completed ? 0 : 1;
        results.push_back(std::move(r));
    }
    std::printf("%zu levels, %d not completed\n", results.size(), failed);
    if (!table.empty() && !writeTable(table, results)) {
        std::fprintf(stderr, "levelbot: cannot write %s\n", table.c_str());
        return 1;
    }
    return failed ? 1 : 0;
}
