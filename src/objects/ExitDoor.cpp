/*
 * Draws the closed door at set-up, then changes flag and picture together when it opens.
 */
#include "objects/ExitDoor.h"

#include <string>

#include "objects/ObjectFrames.h"

ExitDoor* ExitDoor::create() {
    auto* door = new ExitDoor();
    if (!door->initEntity()) {
        delete door;
        return nullptr;
    }
    door->autorelease();
    return door;
}

bool ExitDoor::initEntity() {
    objects::initFromFrame(this, "door_closed.png");
    // The height alone sets the factor: 80 high gives 0.5, on both axes.
    setScale(objects::fitScale(40.f, getContentSize().height));
    setGlobalZOrder(1.f);
    openStatus = false;
    return true;
}

void ExitDoor::openDoor() {
    openStatus = true;
    setSpriteFrame(std::string("door_open.png"));
}
