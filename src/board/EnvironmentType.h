#pragma once
// The kind of a board cell. The numbers are the cell codes of a level file.
#include <cstdint>

enum class EnvironmentType : int32_t {
    Empty = 0,
    DugHole = 1,   // a brick while it is dug out; refills as its created kind
    Brick1 = 2,
    Brick2 = 3,
    Brick3 = 4,
    Brick4 = 5,
    Brick5 = 6,
    Stone1 = 7,
    Stone2 = 8,
    Stone3 = 9,
    Stone4 = 10,
    Stone5 = 11,
    Ladder = 12,
    Chain = 13,
};

// Kinds a character can walk, climb or go down through (bricks and stones are solid).
inline bool isPassableEnvironment(EnvironmentType t) {
    return t == EnvironmentType::Empty || t == EnvironmentType::DugHole || t == EnvironmentType::Ladder ||
           t == EnvironmentType::Chain;
}

inline bool isBrickEnvironment(EnvironmentType t) {
    return t >= EnvironmentType::Brick1 && t <= EnvironmentType::Brick5;
}

inline bool isStoneEnvironment(EnvironmentType t) {
    return t >= EnvironmentType::Stone1 && t <= EnvironmentType::Stone5;
}
