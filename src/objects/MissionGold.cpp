/*
 * Shows a gold piece at a cell's height and can take it off the board without destroying it.
 */
#include "objects/MissionGold.h"

#include "objects/ObjectFrames.h"

MissionGold* MissionGold::create() {
    auto* gold = new MissionGold();
    if (!gold->initEntity()) {
        delete gold;
        return nullptr;
    }
    gold->autorelease();
    return gold;
}

bool MissionGold::initEntity() {
    objects::initFromFrame(this, "main_game_gold.png");
    // A picture 50 high gets 0.8; a missing one has height 0 and gets 1.
    setScale(objects::fitScale(40.f, getContentSize().height));
    setGlobalZOrder(1.f);
    return true;
}

void MissionGold::deActivate() {
    setVisible(false);
    stopAllActions();
    setPosition(-2000.f, -2000.f);
}
