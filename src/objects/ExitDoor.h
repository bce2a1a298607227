#pragma once
// The level's exit door, one cell high: closed until the last gold is taken.
#include "engine/render/Sprite.h"

class ExitDoor : public eng::Sprite {
public:
    static ExitDoor* create();
    ~ExitDoor() override = default;

    virtual bool getOpenStatus() const { return openStatus; }

    virtual bool initEntity();
    // Opens the door for good (shows the open picture).
    virtual void openDoor();

protected:
    ExitDoor() = default;

private:
    bool openStatus = false;
};
