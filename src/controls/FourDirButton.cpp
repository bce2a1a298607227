/*
 * Turns a finger's position into an angle for GameScene and lights the matching arrow. setPriority
 * registers the listener; onTouchBegan accepts a touch inside rect, updateMoveCommand then handles
 * it and its later moves, and onTouchEnded resets the arrows and pauses the player. The listener
 * follows the node's time on stage: onEnter registers it afresh and onExit removes it. The images
 * hang under btnContainer, so one scale covers them, and btnSize must change with that scale for
 * rect to match the picture.
 */
#include "controls/FourDirButton.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/director/Director.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "level/GameScene.h"

namespace {

constexpr double kPi = 3.14159265358979;

// Frame names, kept as strings so that relighting the arrows builds none.
const std::string kBackground = "FourButtonBg.png";
const std::string kRight = "button_right.png";
const std::string kUp = "button_up.png";
const std::string kLeft = "button_left.png";
const std::string kDown = "button_down.png";
const std::string kRightOn = "button_right_on.png";
const std::string kUpOn = "button_up_on.png";
const std::string kLeftOn = "button_left_on.png";
const std::string kDownOn = "button_down_on.png";

// Falls back to an empty sprite so that initButtonImage can lay out the result without null
// checks.
eng::Sprite* spriteOrEmpty(const std::string& frame) {
    eng::Sprite* s = eng::Sprite::createWithSpriteFrameName(frame);
    return s ? s : eng::Sprite::create();
}

uint8_t opacityByte(float v) {
    // Truncate toward zero, then keep within 0..255 (NaN counts as 0).
    if (!(v > 0.f)) return 0;
    // The cap must precede the cast, because converting a float beyond the byte's range is
    // undefined. 99.7 becomes 99 and 300 becomes 255.
    if (v >= 255.f) return 255;
    return static_cast<uint8_t>(v);
}

}  // namespace

FourDirButton::FourDirButton() = default;

FourDirButton::~FourDirButton() { removeListener(); }

FourDirButton* FourDirButton::create(float scale, int priority) {
    auto* pad = new FourDirButton();
    if (!pad->eng::Node::init()) {
        delete pad;
        return nullptr;
    }
    // Set before initButtonImage, which scales the container and works out btnSize from it.
    pad->btnScale = scale;
    pad->setPriority(priority);
    pad->initButtonImage();
    pad->autorelease();
    return pad;
}

bool FourDirButton::initEntity() { return initButtonImage(); }

void FourDirButton::removeListener() {
    if (!touchListener) return;
    // The director may already be gone (the program is closing); the listener is ours
    // until released here either way.
    if (auto* director = eng::Director::peekInstance())
        director->getEventDispatcher()->removeEventListener(touchListener);
    // Gives back the reference taken in setPriority. Clearing the pointer makes a repeated call
    // harmless, as when the destructor follows onExit.
    touchListener->release();
    touchListener = nullptr;
}

void FourDirButton::setPriority(int priority) {
    touchPriority = priority;
    // The old listener goes first; otherwise a second call would leave two of them reporting to
    // the same pad.
    removeListener();
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMove(t, e); };
    listener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, touchPriority);
    listener->retain();
    touchListener = listener;
}

bool FourDirButton::initButtonImage() {
    // Allows a rebuild: the old images leave with their container, and the pointers are then set
    // to the new ones.
    if (btnContainer) btnContainer->removeFromParent();
    btnContainer = eng::Node::create();
    addChild(btnContainer);

    btnBackground = spriteOrEmpty(kBackground);
    btnBackground->setPosition(0.f, 0.f);
    btnContainer->addChild(btnBackground);

    const float W = btnBackground->getContentSize().width;
    // With a background 200 wide, R is 96, just inside the edge at 100. A right arrow 64 wide then
    // gives k of about 1.33, and that one k serves all four arrows.
    const float R = 0.48f * W;

    btnRight = spriteOrEmpty(kRight);
    const float w = btnRight->getContentSize().width;
    // The scale at which a square arrow of width w covers the area of a circle of
    // diameter R.
    const float k = w > 0.f ? static_cast<float>(std::sqrt(kPi * R * R * 0.25 / (double(w) * w))) : 1.f;
    btnUp = spriteOrEmpty(kUp);
    btnLeft = spriteOrEmpty(kLeft);
    btnDown = spriteOrEmpty(kDown);

    struct Place {
        eng::Sprite* sprite;
        eng::Vec2 anchor;
        eng::Vec2 position;
    };
    // Anchors sit on the outer edge, so scaling grows an arrow towards the centre and never past
    // R. In the example above the right arrow spans about 11 to 96.
    const Place places[] = {
        {btnRight, {1.0f, 0.5f}, {R, 0.f}},
        {btnUp, {0.5f, 1.0f}, {0.f, R}},
        {btnLeft, {0.0f, 0.5f}, {-R, 0.f}},
        {btnDown, {0.5f, 0.0f}, {0.f, -R}},
    };
    for (const Place& p : places) {
        p.sprite->setScale(k);
        p.sprite->setAnchorPoint(p.anchor);
        p.sprite->setPosition(p.position);
        btnContainer->addChild(p.sprite);
    }

    btnContainer->setScale(btnScale);
    btnSize = btnBackground->getContentSize() * btnScale;
    return true;
}

eng::Size FourDirButton::getOriginalSize() const {
    return btnBackground ? btnBackground->getContentSize() : eng::Size::ZERO;
}

void FourDirButton::setBtnScale(float scale) {
    if (btnContainer) btnContainer->setScale(scale);
    btnSize = getOriginalSize() * scale;
}

void FourDirButton::setBtnOpacity(float opacity) {
    // The 50 comes off before clamping: 30 gives background 0 and arrows 30, while 300 gives 250
    // and 255.
    if (btnBackground) btnBackground->setOpacity(opacityByte(opacity - 50.f));
    const uint8_t arrows = opacityByte(opacity);
    for (eng::Sprite* s : {btnRight, btnUp, btnLeft, btnDown})
        if (s) s->setOpacity(arrows);
}

void FourDirButton::setButtonGlobalZOder(int z) {
    if (btnBackground) btnBackground->setGlobalZOrder(static_cast<float>(z - 1));
    for (eng::Sprite* s : {btnRight, btnUp, btnLeft, btnDown})
        if (s) s->setGlobalZOrder(static_cast<float>(z));
}

eng::Rect FourDirButton::rect() const {
    return eng::Rect(-btnSize.width / 2.f, -btnSize.height / 2.f, btnSize.width, btnSize.height);
}

void FourDirButton::onEnter() {
    eng::Node::onEnter();
    // Registers again because onExit removed the listener; the one made in create is simply
    // replaced.
    setPriority(touchPriority);
}

void FourDirButton::onExit() {
    removeListener();
    unscheduleAllCallbacks();
    stopAllActions();
    eng::Node::onExit();
}

void FourDirButton::updateMoveCommand(eng::Touch* touch, bool justBegan) {
    touchPoint = convertTouchToNodeSpace(touch);
    // Degrees run from -180 to 180, anticlockwise from the right: (0, 50) gives 90 and (30, -30)
    // gives -45. The exact centre gives 0, which counts as right.
    moveAngle = static_cast<float>(std::atan2(double(touchPoint.y), double(touchPoint.x)) * 180.0 / kPi);
    setImageOn(moveAngle);
    GameScene::getInstance()->receiveJoystickCommand(moveAngle, justBegan);
}

void FourDirButton::setImageOn(float a) {
    const std::string* right = &kRight;
    const std::string* up = &kUp;
    const std::string* left = &kLeft;
    const std::string* down = &kDown;
    // Exact diagonals go to the sides: 45 and -45 light the right arrow, 135 and -135 the left.
    // The left sector straddles the jump from 180 to -180, so it takes two tests.
    if (a >= -45.f && a <= 45.f) {
        right = &kRightOn;
    } else if (a > 45.f && a < 135.f) {
        up = &kUpOn;
    } else if (a >= 135.f && a <= 180.f) {
        left = &kLeftOn;
    } else if (a >= -180.f && a <= -135.f) {
        left = &kLeftOn;
    } else if (a > -135.f && a < -45.f) {
        down = &kDownOn;
    } else {
        return;  // not a number: keep the arrows as they are
    }
    if (btnRight) btnRight->setSpriteFrame(*right);
    if (btnUp) btnUp->setSpriteFrame(*up);
    if (btnLeft) btnLeft->setSpriteFrame(*left);
    if (btnDown) btnDown->setSpriteFrame(*down);
}

void FourDirButton::setImageEnd() {
    if (btnRight) btnRight->setSpriteFrame(kRight);
    if (btnUp) btnUp->setSpriteFrame(kUp);
    if (btnLeft) btnLeft->setSpriteFrame(kLeft);
    if (btnDown) btnDown->setSpriteFrame(kDown);
}

bool FourDirButton::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (!enabled) return false;
    // Returning false leaves the touch to other listeners. The area is checked just here, so a
    // finger that slides off the pad goes on steering.
    if (!rect().containsPoint(convertTouchToNodeSpace(touch))) return false;
    updateMoveCommand(touch, true);
    return true;
}

void FourDirButton::onTouchMove(eng::Touch* touch, eng::Event*) {
    if (!enabled) return;
    updateMoveCommand(touch, false);
}

void FourDirButton::onTouchEnded(eng::Touch*, eng::Event*) {
    if (!enabled) return;
    setImageEnd();
    GameScene::getInstance()->pausePlayerMove();
}
