/*
 * Turns raw touches on one image into press and release events for the button classes built on it.
 * buildButton stores the frames and scales, registers the listener and creates the image;
 * initButtonState must follow, since it measures the touch area from that image. A touch that
 * begins inside rect() shows the pressed look and calls onPressed, and its end restores the idle
 * look and calls activate if the finger is still inside. The listener is held by its own reference
 * and exists in step with the button: dropped on exit, registered again on enter.
 */
#include "controls/TouchButton.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/text/Label.h"

namespace {

// A sprite of the named frame, or an empty one when the sheets lack it.
eng::Sprite* spriteOrEmpty(const std::string& frame) {
    eng::Sprite* s = eng::Sprite::createWithSpriteFrameName(frame);
    // The fallback sprite lets buildButton use the result without a null check.
    return s ? s : eng::Sprite::create();
}

}  // namespace

TouchButton::TouchButton() = default;

TouchButton::~TouchButton() { removeListener(); }

void TouchButton::removeListener() {
    if (!touchListener) return;
    // The director may already be gone (the program is closing); the listener is ours
    // until released here either way.
    if (auto* director = eng::Director::peekInstance())
        director->getEventDispatcher()->removeEventListener(touchListener);
    touchListener->release();
    touchListener = nullptr;
}

void TouchButton::setPriority(int priority) {
    touchPriority = priority;
    // The old listener goes first; otherwise its pointer would be overwritten and it would stay
    // registered beside the new one.
    removeListener();
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The lambdas hold a plain pointer to the button, so the listener must leave the dispatcher
    // before the button is destroyed; the destructor sees to that.
    listener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, touchPriority);
    // Balanced by the release in removeListener.
    listener->retain();
    touchListener = listener;
}

bool TouchButton::buildButton(const std::string& normalFrame, const std::string& touchFrame, float normalX,
                              float normalY, float touchX, float touchY, int priority) {
    if (!eng::Node::init()) return false;
    touchPriority = priority;
    fileImageNormal = normalFrame;
    fileImageTouch = touchFrame;
    scaleNormalX = normalX;
    scaleNormalY = normalY;
    scaleTouchX = touchX;
    scaleTouchY = touchY;
    setPriority(touchPriority);
    btnSprite = spriteOrEmpty(fileImageNormal);
    btnSprite->setScaleX(scaleNormalX);
    btnSprite->setScaleY(scaleNormalY);
    addChild(btnSprite);
    return true;
}

void TouchButton::initButtonState() {
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    const eng::Size frame = btnSprite ? btnSprite->getContentSize() : eng::Size::ZERO;
    // A 100 by 60 frame at idle scale 0.5 gives a touch area of 50 by 30. The pressed scale is
    // left out, so the area does not change under a held finger.
    btnSize = eng::Size(frame.width * scaleNormalX, frame.height * scaleNormalY);
    enabled = true;
    selectedFlag = false;
}

void TouchButton::onEnter() {
    eng::Node::onEnter();
    // onExit dropped the listener, so a button that enters again needs a new one. On the first
    // entry this replaces the one made by buildButton.
    setPriority(touchPriority);
}

void TouchButton::onExit() {
    // A fixed-priority listener is not tied to the node's place in the scene; left registered, it
    // would go on claiming touches while the button is off screen.
    removeListener();
    unscheduleAllCallbacks();
    stopAllActions();
    eng::Node::onExit();
}

void TouchButton::setFileImageTouch(const std::string& normalFrame, const std::string& touchFrame) {
    fileImageNormal = normalFrame;
    fileImageTouch = touchFrame;
    if (btnSprite) btnSprite->setSpriteFrame(fileImageNormal);
}

void TouchButton::setLabel(eng::Label* label, float scaleX, float scaleY) {
    if (!label || !btnSprite) return;
    const eng::Size frame = btnSprite->getContentSize();
    // Child positions use the image's unscaled coordinates, so a 100 by 60 frame puts the label at
    // (50, 30) whatever the button's scale.
    label->setPosition(frame.width / 2.f, frame.height / 2.f);
    label->setScaleX(scaleX);
    label->setScaleY(scaleY);
    btnSprite->addChild(label);
}

void TouchButton::setOpacity(int opacity) {
    // Clamped before the cast, as a plain conversion to eight bits would turn 300 into 44.
    if (btnSprite) btnSprite->setOpacity(static_cast<uint8_t>(std::clamp(opacity, 0, 255)));
}

void TouchButton::setButtonGlobalZOder(int z) {
    if (btnSprite) btnSprite->setGlobalZOrder(static_cast<float>(z));
}

eng::Rect TouchButton::rect() const {
    const eng::Vec2& a = getAnchorPoint();
    // With a size of 80 by 40 and anchor 0.5 this spans -40..40 across and -20..20 up.
    return eng::Rect(-btnSize.width * a.x, -btnSize.height * a.y, btnSize.width, btnSize.height);
}

bool TouchButton::onTouchBegan(eng::Touch* touch, eng::Event*) {
    const eng::Vec2 p = convertTouchToNodeSpace(touch);
    // Refusing the touch leaves it to other listeners, and no end event for it comes here.
    if (!rect().containsPoint(p)) return false;
    selectedFlag = true;
    if (btnSprite) {
        if (!fileImageTouch.empty()) btnSprite->setSpriteFrame(fileImageTouch);
        btnSprite->setScaleX(scaleTouchX);
        btnSprite->setScaleY(scaleTouchY);
    }
    onPressed();
    return true;
}

void TouchButton::onTouchEnded(eng::Touch* touch, eng::Event*) {
    const eng::Vec2 p = convertTouchToNodeSpace(touch);
    const bool inside = rect().containsPoint(p);
    // The idle look comes back wherever the finger lifts, so this runs before the inside test.
    if (btnSprite) {
        btnSprite->setSpriteFrame(fileImageNormal);
        btnSprite->setScaleX(scaleNormalX);
        btnSprite->setScaleY(scaleNormalY);
    }
    // Sliding off the button before lifting cancels the tap.
    if (!inside) return;
    selectedFlag = false;
    // The callback may remove this button (a popup closing itself); keep it alive.
    retain();
    activate();
    release();
}
