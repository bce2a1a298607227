/*
 * Sets up a looping hole sprite whose type picks both the first picture and the animation frames.
 * initEntity() stores the type before initAnimation() reads it, and runs the loop only once that
 * method has created it.
 */
#include "objects/BlackHole.h"

#include "engine/actions/Action.h"
#include "objects/ObjectFrames.h"

BlackHole* BlackHole::create(BlackHoleType type) {
    auto* hole = new BlackHole();
    if (!hole->initEntity(type)) {
        delete hole;
        return nullptr;
    }
    hole->autorelease();
    return hole;
}

BlackHole::~BlackHole() {
    if (holeAnimation) holeAnimation->release();
}

bool BlackHole::initEntity(BlackHoleType type) {
    blackHoleType = type;
    objects::initFromFrame(this, type == BlackHoleType::In ? "bh_in_1.png" : "bh_out_1.png");
    setScale(objects::fitScale(40.f, getContentSize().height));
    setGlobalZOrder(1.f);
    holeSize = eng::Size(24.f, 24.f);
    initAnimation();
    runAction(holeAnimation);
    return true;
}

void BlackHole::initAnimation() {
    const char* prefix = blackHoleType == BlackHoleType::In ? "bh_in_" : "bh_out_";
    auto* animation = eng::Animation::createWithFrameNames(objects::numberedFrames(prefix, 1, 4), 0.2f);
    holeAnimation = eng::RepeatForever::create(eng::Animate::create(animation));
    // Keeps the action alive until the destructor releases it.
    holeAnimation->retain();
}

eng::Rect BlackHole::getBlackHoleRect() const {
    // Uses a fixed 24 units, not the picture's size: at (100, 100) with anchor 0.5 the square runs
    // from 88 to 112.
    const eng::Vec2& p = getPosition();
    const eng::Vec2& a = getAnchorPoint();
    return eng::Rect(p.x - a.x * 24.f, p.y - a.y * 24.f, 24.f, 24.f);
}
