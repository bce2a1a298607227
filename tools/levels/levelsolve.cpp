// levelsolve: prints a route through a level.
//   levelsolve [--json] FILE.json|SOURCE.lvl
// The text form is for people; --json is the form a bot follows.
#include "LevelSolver.h"
#include "LevelSource.h"
#include "LevelValidator.h"

#include <cstdio>
#include <cstring>
#include <string>

// Exit status is 2 for bad arguments or an unreadable file, 1 when the level has errors or no
// route, and 0 once a route is printed. Complaints go to stderr, so stdout carries nothing but the
// route.
int main(int argc, char** argv) {
    bool json = false;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--json")) json = true;
        else if (argv[i][0] == '-' || !path.empty()) {
            std::fprintf(stderr, "usage: levelsolve [--json] FILE.json|SOURCE.lvl\n");
            return 2;
        } else path = argv[i];
    }
    if (path.empty()) {
        std::fprintf(stderr, "usage: levelsolve [--json] FILE.json|SOURCE.lvl\n");
        return 2;
    }
    std::string text;
    if (!lvl::readFile(path, text)) {
        std::fprintf(stderr, "%s: cannot read\n", path.c_str());
        return 2;
    }
    lvl::Level level;
    // The ending alone picks the reader. The length test comes first because size() - 4 would wrap
    // on a shorter path and make compare throw.
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".lvl") == 0) {
        auto parsed = lvl::parseSource(text);
        for (const auto& e : parsed.errors) std::fprintf(stderr, "%s: %s\n", path.c_str(), e.c_str());
        if (!parsed.ok()) return 1;
        level = parsed.source.level;
    } else {
        auto read = lvl::fromJson(text);
        for (const auto& e : read.errors) std::fprintf(stderr, "%s: %s\n", path.c_str(), e.c_str());
        if (!read.ok()) return 1;
        level = read.level;
    }
    // Both branches meet here, so a source and a JSON level pass the same checks before the search
    // spends time on them.
    auto problems = lvl::validate(level);
    for (const auto& p : problems) std::fprintf(stderr, "%s: %s\n", path.c_str(), p.text().c_str());
    if (!problems.empty()) return 1;
    lvl::SolveResult r = lvl::solve(level);
    if (!r.solved) {
        std::fprintf(stderr, "%s: no route: %s (%ld states)\n", path.c_str(), r.reason.c_str(), r.states);
        return 1;
    }
    std::printf("%s", json ? lvl::routeToJson(r.route).c_str() : lvl::routeToText(r.route).c_str());
    // Kept out of the --json form, whose output has to stay a single JSON document.
    if (!json) std::printf("%ld search states\n", r.states);
    return 0;
}
