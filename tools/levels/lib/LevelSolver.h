// Finds a route through a level for a player with no enemies about: every gold
// piece taken, then the open door reached.
//
// The route is made of moves from one cell centre to another, each a move the
// game's movement rules are sure to allow:
//   walk / hang   one cell left or right (on the floor, a ladder, or along a chain)
//   climb         one cell up or down a ladder
//   fall          down until something holds the player (no input)
//   drop          let go of a chain (press down once)
//   dig-left/right  dig the brick diagonally below, then walk over the hole
//   drill         bore through the stone straight below (costs a drill)
//   warp          carried by an entry black hole to its exit (no input)
//
// Dug holes refill 6 s after the dig. Every move is timed twice: at the game's
// own speeds (the soonest it can happen) and at a slow pace (a steering bot a
// quarter slower, plus a little per move). The route only counts on a hole while
// it is surely still open at the slow pace, and never steps on or beside a hole
// that might be refilling.
#pragma once

#include "LevelModel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lvl {

enum class Move { Walk, Hang, Climb, Fall, Drop, DigLeft, DigRight, Drill, Warp };
const char* moveName(Move m);

struct RouteStep {
    Move move = Move::Walk;
    Cell from;
    Cell to;          // the cell the player's centre is at when the step ends
    Cell target;      // dug or drilled cell (digs, drills), else equal to `to`
    std::string pad;  // direction to hold: "right", "left", "up", "down" or "none"
    double t = 0;     // start time in seconds at the game's own speeds
    double tSlow = 0; // start time at the slow pace the proof allows for
    int goldTaken = 0;        // gold pieces taken during the step
    bool takesDrill = false;  // a drill pickup taken during the step
    bool reachesDoor = false; // the step ends the level at the open door
};

struct Route {
    std::vector<RouteStep> steps;
    double seconds = 0;      // at the game's own speeds
    double secondsSlow = 0;  // at the slow pace
    int digs = 0;
    int drills = 0;
    int warps = 0;
};

struct SolverOptions {
    double slowFactor = 1.25;   // the slow pace: this much slower than the game's speeds...
    double slowPerStep = 0.1;   // ...plus this many seconds a step
    double holeOpenFor = 6.0;   // a dug brick refills this long after the dig
    double holeMargin = 0.25;   // count on a hole only up to this long before its refill
    double refillMargin = 0.05; // and as a brick again only this long after it
    int maxOpenHoles = 3;
    long stateBudget = 3000000; // search states over the whole solve
};

struct SolveResult {
    bool solved = false;
    Route route;
    std::string reason;  // why no route was found
    long states = 0;     // search states explored
};

SolveResult solve(const Level& level, const SolverOptions& options = {});

// The route as JSON for a bot: {"steps": [{"move": "walk", "to": [c, r], ...}]}.
std::string routeToJson(const Route& route);
// One line a step, for a person.
std::string routeToText(const Route& route);

}  // namespace lvl
