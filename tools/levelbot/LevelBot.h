#pragma once
// The level bot: proves a level by playing it. It takes a copy of the level file with
// the enemies removed, asks the solver for a route, and plays that route through the
// real game in this process (headless, fixed seed, fresh settings) as touches on the
// pad and the dig and drill buttons, until the level completes or it gives up.
#include <iosfwd>
#include <string>
#include <vector>

namespace levelbot {

struct BotOptions {
    std::string assetRoot;         // the game's asset tree (sheets, sounds, GameConfig/)
    unsigned seed = 1;
    // The bot gives up after budgetFactor x the route's time at the solver's slow pace,
    // plus budgetExtraSeconds.
    double budgetFactor = 3.0;
    double budgetExtraSeconds = 30.0;
    std::ostream* trace = nullptr;  // a line for each route step as it starts
    // Draw the level each frame. Drawing changes nothing the rules see (the frame's
    // moves, actions and callbacks all run before it), and leaving it out makes a run
    // several times faster, so the bot hides the level layer unless this is set.
    bool draw = false;
};

struct BotResult {
    int level = 0;
    bool completed = false;
    long frames = 0;       // frames played: to the completion, or until the bot gave up
    long budget = 0;       // the frame budget
    size_t steps = 0;      // route steps
    size_t step = 0;       // 1-based step being played when the bot stopped (0: none)
    std::string stepText;  // that step, e.g. "dig-left at (5,7) opening (4,6)"
    bool playerSeen = false;
    int playerCol = 0, playerRow = 0;
    float playerX = 0.f, playerY = 0.f;
    int goldLeft = 0;
    double routeSeconds = 0, routeSecondsSlow = 0;
    std::string failure;   // empty when completed: why the bot gave up

    // One line: "level 7: completed in 1234 frames ..." or where it got stuck.
    std::string report() const;
};

// The level text with "eneqty" set to 0 and everything else as it was; empty, with
// `error` set, when the text is not a JSON object.
std::string withoutEnemies(const std::string& json, std::string& error);

// Plays the level text as level `level` (1..100).
BotResult playLevel(const std::string& json, int level, const BotOptions& options);
// Reads and plays a level file; `level` 0 takes the number from a "tile_layout_N.json" name.
BotResult playLevelFile(const std::string& path, const BotOptions& options, int level = 0);

// N of a path ending in "tile_layout_N.json", else 0.
int levelNumberOf(const std::string& path);
// The "tile_layout_N.json" files of a folder, by N.
std::vector<std::string> levelFilesIn(const std::string& folder);

}  // namespace levelbot
