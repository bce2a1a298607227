/*
 * Gives a tap button two reports: one as a finger lands on it and one when that finger lifts
 * inside it. The factory must run buildButton before initWithCallback, because the touch area is
 * measured from the image and scales that buildButton sets. Touches are handled in TouchButton,
 * which calls onPressed and activate; these hand the button to the stored callbacks.
 */
#include "controls/NButton.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/text/Label.h"

NButton* NButton::createButtonWithFrameName(const std::string& normalFrame, const std::string& touchFrame,
                                            const Callback& callback, const Callback& touchCallback,
                                            float normalScale, float touchScale, int priority) {
    return createButtonWithFrameName(normalFrame, touchFrame, callback, touchCallback, normalScale, normalScale,
                                     touchScale, touchScale, priority);
}

NButton* NButton::createButtonWithFrameName(const std::string& normalFrame, const std::string& touchFrame,
                                            const Callback& callback, const Callback& touchCallback,
                                            float normalScaleX, float normalScaleY, float touchScaleX,
                                            float touchScaleY, int priority) {
    auto* button = new NButton();
    if (!button->buildButton(normalFrame, touchFrame, normalScaleX, normalScaleY, touchScaleX, touchScaleY,
                             priority) ||
        !button->initWithCallback(callback, touchCallback)) {
        // Deleted directly because the button has not been given to the autorelease pool yet.
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

bool NButton::initWithCallback(const Callback& cb, const Callback& touchCb) {
    initButtonState();
    callback = cb;
    touchCallback = touchCb;
    return true;
}

void NButton::setCallback(const Callback& cb, const Callback& touchCb) {
    callback = cb;
    touchCallback = touchCb;
}

void NButton::setLabel(eng::Label* label, float scaleX, float scaleY) {
    if (!label) return;
    // The base class places the label by its anchor, so a centred anchor puts the middle of the
    // text on the middle of the image.
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    TouchButton::setLabel(label, scaleX, scaleY);
}

void NButton::setMoreImage(eng::Sprite* sprite, const eng::Vec2& position, float scaleX, float scaleY) {
    if (!sprite || !btnSprite) return;
    sprite->setPosition(position);
    sprite->setScaleX(scaleX);
    sprite->setScaleY(scaleY);
    // As a child of the image the sprite also takes its scale: 0.5 here on an image at 0.8 shows
    // at 0.4.
    btnSprite->addChild(sprite);
}

eng::Size NButton::getOriginalSize() const {
    return btnSprite ? btnSprite->getContentSize() : eng::Size::ZERO;
}

void NButton::activate() {
    if (enabled && callback) callback(this);
}

void NButton::actionOntouch() {
    if (enabled && touchCallback) touchCallback(this);
}

void NButton::onPressed() {
    // A press callback may remove this button; the extra reference keeps it, and the callback
    // being run, alive until the call returns.
    retain();
    actionOntouch();
    release();
}
