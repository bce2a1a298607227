// levelcheck: validates level files, and with --solve also proves a route.
//   levelcheck [--solve] FILE.json|DIR...
// Prints one line a problem ("FILE: cell (c,r): rule: message"); exits 1 on any.
#include "LevelSolver.h"
#include "LevelValidator.h"
#include "common.h"

#include <cstdio>
#include <cstring>

// Problems go to stdout along with the summary, while usage errors go to stderr and exit with 2.
// Every file is checked even after an earlier one fails.
int main(int argc, char** argv) {
    bool solve = false;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--solve")) solve = true;
        else if (argv[i][0] == '-') {
            std::fprintf(stderr, "usage: levelcheck [--solve] FILE.json|DIR...\n");
            return 2;
        } else args.push_back(argv[i]);
    }
    std::vector<std::string> files = lvltool::expandArgs(args, ".json");
    if (files.empty()) {
        std::fprintf(stderr, "levelcheck: no level files given\n");
        return 2;
    }
    int bad = 0;
    for (const auto& path : files) {
        std::string text;
        if (!lvl::readFile(path, text)) {
            std::printf("%s: cannot read\n", path.c_str());
            ++bad;
            continue;
        }
        auto problems = lvl::validateJson(text);
        for (const auto& p : problems) std::printf("%s: %s\n", path.c_str(), p.text().c_str());
        // Skipping here keeps the solver off levels that break the rules, and means a file is
        // counted once: three problems in one file add 1 to bad.
        if (!problems.empty()) {
            ++bad;
            continue;
        }
        if (solve) {
            // The text has passed validateJson by now, so the level is taken from fromJson without
            // another check.
            lvl::SolveResult r = lvl::solve(lvl::fromJson(text).level);
            if (!r.solved) {
                std::printf("%s: route: %s\n", path.c_str(), r.reason.c_str());
                ++bad;
            }
        }
    }
    // The total includes files that could not be read, which also count as having problems.
    std::printf("%zu level files, %d with problems\n", files.size(), bad);
    return bad ? 1 : 0;
}
