/*
 * Creates buttons from a normal and a touched frame and runs a stored callback when one is
 * activated. Both factory overloads end in the longer one, which returns an autoreleased button or
 * nullptr.
 */
#include "controls/MButton.h"

MButton* MButton::createButtonWithFrameName(const std::string& normalFrame, const std::string& touchFrame,
                                            const Callback& callback, float normalScale, float touchScale,
                                            int priority) {
    return createButtonWithFrameName(normalFrame, touchFrame, callback, normalScale, normalScale, touchScale,
                                     touchScale, priority);
}

MButton* MButton::createButtonWithFrameName(const std::string& normalFrame, const std::string& touchFrame,
                                            const Callback& callback, float normalScaleX, float normalScaleY,
                                            float touchScaleX, float touchScaleY, int priority) {
    auto* button = new MButton();
    // The callback is stored only once the images are built; if either step fails, the half-made
    // button is deleted here.
    if (!button->buildButton(normalFrame, touchFrame, normalScaleX, normalScaleY, touchScaleX, touchScaleY,
                             priority) ||
        !button->initWithCallback(callback)) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

bool MButton::initWithCallback(const Callback& cb) {
    initButtonState();
    callback = cb;
    return true;
}

void MButton::activate() {
    // An empty callback is allowed: activating such a button does nothing.
    if (enabled && callback) callback(this);
}
