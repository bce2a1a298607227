// Easing wrappers: the wrapped action runs on a reshaped clock.
#include <cmath>

#include "engine/actions/Action.h"

namespace eng {

namespace {
constexpr float kPi = 3.14159265358979f;

// Four parabolas that meet at height 1, since 7.5625 is 2.75 squared. The first climbs from 0 to 1
// at t = 1/2.75; the others dip to 0.75, 0.9375 and 0.984375 at their middles. At t = 1.5/2.75 the
// shifted t is 0, which gives 0.75.
float bounceOut(float t) {
    if (t < 1.f / 2.75f) return 7.5625f * t * t;
    if (t < 2.f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

}  // namespace

bool ActionEase::initWithAction(ActionInterval* inner) {
    inner_ = inner;
    if (inner_) inner_->retain();
    // The length is copied once, so a later setDuration() on the wrapped action does not reach the
    // ease.
    initWithDuration(inner ? inner->getDuration() : 0.f);
    return true;
}

ActionEase::~ActionEase() {
    if (inner_) inner_->release();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void ActionEase::stop() {
    if (inner_) inner_->stop();
    ActionInterval::stop();
}

// Linear t comes from the ease's own clock in ActionInterval::step(); the inner action is driven
// only through update(), with values that can pass 1 on the elastic curve.
void ActionEase::update(float t) {
    if (inner_) inner_->update(ease(t));
}

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    auto* e = new EaseElasticOut();
    e->initWithAction(action);
    e->period_ = period;
    e->autorelease();
    return e;
}

float EaseElasticOut::ease(float t) const {
    // The decay factor is still about 0.001 at t = 1, so both ends are returned exactly.
    if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
    const float p = period_ > 0.f ? period_ : 0.3f;
    // A quarter period of shift makes the sine -1 at t = 0, so the curve starts at 0. With p =
    // 0.3, t = 0.15 gives about 1.35, an overshoot.
    const float s = p / 4.f;
    return std::pow(2.f, -10.f * t) * std::sin((t - s) * 2.f * kPi / p) + 1.f;
}

EaseBounceIn* EaseBounceIn::create(ActionInterval* action) {
    auto* e = new EaseBounceIn();
    e->initWithAction(action);
    e->autorelease();
    return e;
}

float EaseBounceIn::ease(float t) const { return 1.f - bounceOut(1.f - t); }

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) {
    auto* e = new EaseBounceOut();
    e->initWithAction(action);
    e->autorelease();
    return e;
}

float EaseBounceOut::ease(float t) const { return bounceOut(t); }

EaseSineIn* EaseSineIn::create(ActionInterval* action) {
    auto* e = new EaseSineIn();
    e->initWithAction(action);
    e->autorelease();
    return e;
}

float EaseSineIn::ease(float t) const { return 1.f - std::cos(t * kPi / 2.f); }

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    auto* e = new EaseSineOut();
    e->initWithAction(action);
    e->autorelease();
    return e;
}

float EaseSineOut::ease(float t) const { return std::sin(t * kPi / 2.f); }

}  // namespace eng
