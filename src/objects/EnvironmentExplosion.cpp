/*
 * Plays a five-picture break effect once and hides it again, using one retained sequence, built at
 * set-up, that ends in finishExplosion and is run anew by each activateExplosion.
 */
#include "objects/EnvironmentExplosion.h"

#include "engine/actions/Action.h"
#include "objects/ObjectFrames.h"

EnvironmentExplosion* EnvironmentExplosion::create() {
    auto* fx = new EnvironmentExplosion();
    if (!fx->initEntity()) {
        delete fx;
        return nullptr;
    }
    fx->autorelease();
    return fx;
}

EnvironmentExplosion::~EnvironmentExplosion() {
    if (playOnce) playOnce->release();
    if (breakAnimation) breakAnimation->release();
}

bool EnvironmentExplosion::initEntity() {
    objects::initFromFrame(this, "env_expolsion_1.png");
    const eng::Size size = getContentSize();
    // Each axis is fitted to 48 units by itself: a 96 x 64 frame gets 0.5 and 0.75.
    setScaleX(objects::fitScale(48.f, size.width));
    setScaleY(objects::fitScale(48.f, size.height));
    setGlobalZOrder(1.f);
    initAnimation();
    return true;
}

void EnvironmentExplosion::initAnimation() {
    auto* animation = eng::Animation::createWithFrameNames(objects::numberedFrames("env_expolsion_", 1, 5), 0.1f);
    breakAnimation = eng::Animate::create(animation);
    breakAnimation->retain();
    // The callback holds a bare this. The sprite owns the sequence, so a counted reference here
    // would make a cycle.
    playOnce = eng::Sequence::create({static_cast<eng::FiniteTimeAction*>(breakAnimation),
                                      eng::CallFunc::create([this] { finishExplosion(); })});
    playOnce->retain();
}

void EnvironmentExplosion::activateExplosion() {
    setVisible(true);
    runAction(playOnce);
}

void EnvironmentExplosion::finishExplosion() { setVisible(false); }
