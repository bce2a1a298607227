/*
 * Runs a coffin from its empty picture through a countdown to an explosion. activateCoffin()
 * closes it and starts a one-second tick, and checkExplode() updates the red number and finally
 * raises readyToExplode. That flag starts nothing here: explodeCoffin() has to be called
 * separately, and its sequence ends in finishExplode(), which clears the state and hides the
 * sprite.
 */
#include "objects/CoffinTrunk.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/actions/Action.h"
#include "engine/text/Label.h"
#include "objects/ObjectFrames.h"

namespace {

const std::string kFrameEmpty = "pu_coffin_empty.png";
const std::string kFrameClosed = "pu_coffin.png";

std::string countText(int value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%i", value);
    return buf;
}

}  // namespace

CoffinTrunk* CoffinTrunk::create() {
    auto* coffin = new CoffinTrunk();
    if (!coffin->initEntity()) {
        delete coffin;
        return nullptr;
    }
    coffin->autorelease();
    return coffin;
}

CoffinTrunk::~CoffinTrunk() {
    if (explodeSequence) explodeSequence->release();
    if (explodeAnimation) explodeAnimation->release();
}

bool CoffinTrunk::initEntity() {
    objects::initFromFrame(this, kFrameEmpty);
    setScale(objects::fitScale(40.f, getContentSize().height));
    setGlobalZOrder(1.f);
    coffinSize = eng::Size(24.f, 32.f);
    initAimation();
    initTimerLabel();
    return true;
}

void CoffinTrunk::initAimation() {
    auto* animation = eng::Animation::createWithFrameNames(objects::numberedFrames("coffinExplode_", 1, 7), 0.08f);
    explodeAnimation = eng::Animate::create(animation);
    explodeAnimation->retain();
    // The callback comes second in the sequence, so the coffin is reset and hidden only after the
    // last explosion frame has been shown.
    explodeSequence = eng::Sequence::create({static_cast<eng::FiniteTimeAction*>(explodeAnimation),
                                             eng::CallFunc::create([this] { finishExplode(); })});
    // The sequence is built once and kept, so explodeCoffin() can run it without creating it
    // again; the destructor releases it.
    explodeSequence->retain();
}

void CoffinTrunk::initTimerLabel() {
    timerLabel = eng::Label::createWithTTF(countText(20), "fonts/HoboStd.ttf", 30.f, eng::Size::ZERO,
                                           eng::TextHAlignment::Left);
    // Anchored at its bottom centre, the number sits just above the picture's top edge and stays
    // centred whether it has one digit or two.
    timerLabel->setAnchorPoint(eng::Vec2(0.5f, 0.f));
    const eng::Size size = getContentSize();
    timerLabel->setPosition(size.width / 2.f, size.height + 1.f);
    timerLabel->setTextColor(eng::Color4B(255, 0, 0, 255));
    timerLabel->setGlobalZOrder(2.f);
    timerLabel->setVisible(false);
    addChild(timerLabel);
}

eng::Rect CoffinTrunk::getCoffinRect() const {
    const float w = coffinSize.width;
    const eng::Vec2& p = getPosition();
    const eng::Vec2& a = getAnchorPoint();
    return eng::Rect(p.x - a.x * w, p.y - a.y * w, w, w);
}

void CoffinTrunk::activateCoffin(int32_t order) {
    eneOrderInArr = order;
    setSpriteFrame(kFrameClosed);
    timerLabel->setString(countText(20));
    timerLabel->setVisible(true);
    // The key lets checkExplode() stop this same timer when the countdown is over.
    schedule([this](float dt) { checkExplode(dt); }, 1.0f, kKeyCheckExplode);
}

void CoffinTrunk::checkExplode(float dt) {
    elapsedTime += dt;
    // Whole seconds are cut off, not rounded: 3.02 s elapsed shows 17. A late tick at 21 s would
    // give -1, which max() turns into 0.
    const int left = std::max(0, 20 - static_cast<int>(std::trunc(elapsedTime)));
    timerLabel->setString(countText(left));
    if (elapsedTime >= kCountdownSeconds) {
        // Back to zero so that the next activation counts from the start; unscheduling ends the
        // ticks, so the flag is raised once per countdown.
        elapsedTime = 0.f;
        readyToExplode = true;
        unschedule(kKeyCheckExplode);
    }
}

void CoffinTrunk::explodeCoffin() {
    timerLabel->setVisible(false);
    runAction(explodeSequence);
}

void CoffinTrunk::finishExplode() {
    eneOrderInArr = -1;
    readyToExplode = false;
    setVisible(false);
    setSpriteFrame(kFrameEmpty);
}
