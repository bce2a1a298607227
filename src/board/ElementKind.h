#pragma once
// What stands in a cell of the level's element grid.
#include <cstdint>
#include <utility>

enum class ElementKind : int32_t {
    None = 0,
    ExitDoor = 1,
    Gold = 2,
    CoinPickup = 3,     // 3 + PowerUpType::Coin
    CoffinPickup = 4,   // 3 + PowerUpType::Coffin
    DrillPickup = 5,    // 3 + PowerUpType::Drill
    BlackHoleEntry = 6,
};

// One cell of the element grid: the kind and the element's index in its list
// (goldList, powerUps or blackHoles; 0 for the door and for none).
using ElementCell = std::pair<ElementKind, int32_t>;
