#pragma once
// The game's random numbers: the C library generator. Each level start seeds it from
// the clock, unless a fixed seed was given (command line or test), so a run can be
// repeated exactly.
#include <optional>

namespace eng {

class Random {
public:
    static void setFixedSeed(std::optional<unsigned> seed);
    static std::optional<unsigned> fixedSeed();
    // Seeds std::srand with the fixed seed if one is set, else with time(nullptr).
    // Returns the seed used.
    static unsigned seedForLevel();
    // std::rand(): a non-negative pseudo-random integer.
    static int next();
};

}  // namespace eng
