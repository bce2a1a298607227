#pragma once
// A character's action: what the pad asks for, what a character carries out and
// which animation it shows.
#include <cstdint>

enum class characterAction : int32_t {
    MoveRight = 0,
    MoveUp = 1,
    MoveLeft = 2,
    MoveDown = 3,
    Fall = 4,
    HangRight = 5,
    HangLeft = 6,
    Idle = 7,
};

inline bool isHorizontalAction(characterAction a) {
    return a == characterAction::MoveRight || a == characterAction::MoveLeft || a == characterAction::HangRight ||
           a == characterAction::HangLeft;
}
