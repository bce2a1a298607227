#pragma once
// Plays a solver route through the running level by closed loop, as a player would:
// after each frame it looks at where the player is and what the board holds, and
// decides the touches for the next frame (hold the pad toward the next cell, lift it
// at the cell, tap dig or drill when standing on the cell the step names, wait out
// falls and black-hole journeys).
#include <iosfwd>
#include <string>
#include <vector>

#include "LevelSolver.h"
#include "Touches.h"

namespace eng {
class Host;
}

namespace levelbot {

// What the bot reads of the game after a frame.
struct Seen {
    bool running = false;   // a built level with a player
    float x = 0.f, y = 0.f; // the player's centre, board units
    int col = 0, row = 0;
    int action = 7;         // the player's characterAction
    bool dead = false;
    bool travelling = false;  // inside a black hole
    bool visible = true;
    int drills = 0;
    int goldLeft = 0;
};

class RoutePlayer {
public:
    enum class Status { Playing, Completed, Failed };

    RoutePlayer(const lvl::Route& route, eng::Host& host, int level, std::ostream* trace = nullptr);

    // Call once before every frame: reads the game as the last frame left it and queues
    // the touches the next frame dispatches.
    Status beforeFrame(long frame);

    const std::string& failure() const { return failure_; }
    // The route step being played (0-based; equal to the step count once all are done).
    size_t stepIndex() const { return index_; }
    const Seen& seen() const { return seen_; }

    // One line describing a step, e.g. "dig-left at (5,7) opening (4,6)".
    static std::string describe(const lvl::RouteStep& step);

private:
    // How a step ends: at the cell centre, as soon as the centre enters the cell (the
    // next step goes on the same way, or the game carries the player from there).
    enum class End { Centre, Enter };

    Seen observe() const;
    int tileAt(int col, int row) const;
    bool playStep(const lvl::RouteStep& step, const Seen& s);
    bool landedIn(const lvl::Cell& cell, const Seen& s) const;
    bool settled(const Seen& s) const;
    void startStep(long frame, const Seen& s);
    Status fail(const std::string& why);
    End endOf(size_t i) const;
    const lvl::RouteStep* next() const;

    const lvl::Route& route_;
    Touches touches_;
    int level_;
    std::ostream* trace_;
    size_t index_ = 0;
    long stepFrames_ = 0;
    long stepBudget_ = 0;
    long waitFrames_ = 0;
    long sinceTap_ = 1000;
    int stalled_ = 0;
    int drillsAtStart_ = 0;
    bool started_ = false;
    Seen seen_, prev_;
    std::string failure_;
};

}  // namespace levelbot
