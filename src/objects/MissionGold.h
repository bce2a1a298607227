#pragma once
// A gold piece on the board, one cell high. Taking every piece opens the exit door.
#include "engine/render/Sprite.h"

class MissionGold : public eng::Sprite {
public:
    static MissionGold* create();
    ~MissionGold() override = default;

    virtual bool initEntity();
    // Takes the gold off the board: hidden, actions stopped, moved far away.
    virtual void deActivate();

protected:
    MissionGold() = default;
};
