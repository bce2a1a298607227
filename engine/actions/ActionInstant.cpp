// Actions that happen at once: call, show, hide, remove.
#include "engine/actions/Action.h"
#include "engine/core/Node.h"

namespace eng {

CallFunc* CallFunc::create(const std::function<void()>& fn) {
    auto* a = new CallFunc();
    a->fn_ = fn;
    a->autorelease();
    return a;
}

void CallFunc::update(float) {
    if (fn_) fn_();
}

Show* Show::create() {
    auto* a = new Show();
    a->autorelease();
    return a;
}

void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() {
    auto* a = new Hide();
    a->autorelease();
    return a;
}

void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

RemoveSelf* RemoveSelf::create() {
    auto* a = new RemoveSelf();
    a->autorelease();
    return a;
}

void RemoveSelf::update(float) {
    // The action manager keeps the target alive until its step is over.
    if (target_) target_->removeFromParentAndCleanup(true);
}

}  // namespace eng
