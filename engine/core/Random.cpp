/*
 * Keeps one optional process-wide seed and applies it, or the clock, to the C generator behind
 * next().
 */
#include "engine/core/Random.h"

#include <cstdlib>
#include <ctime>

namespace eng {

namespace {
std::optional<unsigned>& seedSlot() {
    static std::optional<unsigned> seed;
    return seed;
}
}  // namespace

void Random::setFixedSeed(std::optional<unsigned> seed) { seedSlot() = seed; }
std::optional<unsigned> Random::fixedSeed() { return seedSlot(); }

unsigned Random::seedForLevel() {
    // Tests presence, not value, so a fixed seed of 0 still overrides the clock.
    const unsigned seed = seedSlot() ? *seedSlot() : unsigned(std::time(nullptr));
    std::srand(seed);
    return seed;
}

int Random::next() { return std::rand(); }

}  // namespace eng
