/*
 * Turns the argument vector into an Options value, reading left to right and stopping at the first
 * bad flag. Flags that take a value share one lambda, which moves the loop index past that value.
 * A flag given twice keeps the last value. Callers must test ok() first, since fields set before
 * an error keep their values.
 */
#include "desktop/Options.h"

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>

namespace desktop {
namespace {

// Accepts only a string that is a decimal number to its end: "12x" stops at the x and is refused.
// errno is cleared first because strtol leaves it alone on success. On failure out is untouched.
bool toLong(const char* s, long& out) {
    if (!s || !*s) return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(s, &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

}  // namespace

const char* usage() {
    return "usage: delver [--headless] [--assets DIR] [--store DIR] [--seed N] [--level N]\n"
           "              [--level-file PATH] [--script FILE|-] [--record FILE] [--endpoint URL]\n"
           "              [--frames N] [--window WxH] [--fullscreen] [--rating-url URL]\n";
}

ParsedOptions parseOptions(int argc, const char* const* argv) {
    ParsedOptions r;
    Options& o = r.options;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        // Takes the next argument as it stands, even one that looks like a flag: "--store
        // --headless" sets the store to "--headless".
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                r.error = flag + " needs " + what;
                return nullptr;
            }
            return argv[++i];
        };
        long n = 0;
        if (flag == "--headless") {
            o.headless = true;
        } else if (flag == "--fullscreen") {
            o.fullscreen = true;
        } else if (flag == "--help" || flag == "-h") {
            o.help = true;
        } else if (flag == "--assets") {
            if (const char* v = value("a folder")) o.assets = v;
        } else if (flag == "--store") {
            if (const char* v = value("a folder")) o.store = v;
        } else if (flag == "--level-file") {
            if (const char* v = value("a path")) o.levelFile = v;
        } else if (flag == "--script") {
            if (const char* v = value("a file or -")) o.script = v;
        } else if (flag == "--record") {
            if (const char* v = value("a file")) o.record = v;
        } else if (flag == "--endpoint") {
            if (const char* v = value("a URL")) o.endpoint = v;
        } else if (flag == "--rating-url") {
            if (const char* v = value("a URL")) o.ratingUrl = v;
        } else if (flag == "--seed") {
            if (const char* v = value("a number")) {
                if (!toLong(v, n) || n < 0 || n > 0xffffffffL) r.error = "--seed needs a number 0..4294967295";
                else o.seed = unsigned(n);
            }
        } else if (flag == "--level") {
            if (const char* v = value("a number")) {
                if (!toLong(v, n) || n < 1 || n > 100) r.error = "--level needs a level number 1..100";
                else o.level = int(n);
            }
        } else if (flag == "--frames") {
            if (const char* v = value("a number")) {
                // Zero is accepted and differs from the default -1, which means no limit.
                if (!toLong(v, n) || n < 0) r.error = "--frames needs a non-negative number";
                else o.frames = n;
            }
        } else if (flag == "--window") {
            if (const char* v = value("WIDTHxHEIGHT")) {
                int w = 0, h = 0;
                char extra = 0;
                // The trailing %c catches leftovers: "1280x768" converts two items and passes,
                // "1280x768p" converts three and "1280" one, so both are refused.
                if (std::sscanf(v, "%dx%d%c", &w, &h, &extra) != 2 || w < 80 || h < 48 || w > 16384 || h > 16384)
                    r.error = "--window needs WIDTHxHEIGHT, e.g. 1280x768";
                else {
                    o.windowWidth = w;
                    o.windowHeight = h;
                }
            }
        } else {
            r.error = "unknown flag '" + flag + "'";
        }
        // Also ends the parse after a missing value, where the branch above was skipped because
        // value() returned null.
        if (!r.error.empty()) return r;
    }
    return r;
}

}  // namespace desktop
