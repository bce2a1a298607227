#pragma once
// Command-line flags of the desktop program.
#include <optional>
#include <string>

namespace desktop {

struct Options {
    bool headless = false;
    std::string assets;      // asset root; empty = beside the program
    std::string store;       // settings folder; empty = the per-user data folder
    std::optional<unsigned> seed;
    int level = 0;           // start this level directly
    std::string levelFile;   // play this file as the level
    std::string script;      // script file, or "-" for standard input
    std::string record;      // write the run's input as a script
    std::string endpoint;    // remote update/promotion endpoint
    std::string ratingUrl;   // the page "rate this game" opens
    long frames = -1;        // stop after this many frames
    int windowWidth = 800, windowHeight = 480;
    bool fullscreen = false;
    bool help = false;
};

struct ParsedOptions {
    Options options;
    std::string error;       // why the command line is bad
    bool ok() const { return error.empty(); }
};

ParsedOptions parseOptions(int argc, const char* const* argv);
const char* usage();

}  // namespace desktop
