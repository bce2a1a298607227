#pragma once
// The kind of a pickup (and of a store item): what taking it gives the player.
#include <cstdint>

enum class PowerUpType : int32_t {
    Coin = 0,    // level cell code 16
    Coffin = 1,  // level cell code 17
    Drill = 2,   // level cell code 18
};
