#pragma once
// Entry holes carry characters to their exit point; exit holes are only a picture.
#include <cstdint>

enum class BlackHoleType : int32_t {
    In = 0,
    Out = 1,
};
