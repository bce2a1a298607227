#pragma once
// The shared body of the game's tap buttons (MButton, NButton): one image that takes a
// pressed frame and scale while a finger holds it, a fixed-priority touch listener that
// swallows what it claims, and an enabled flag that gates the callbacks (a disabled
// button still claims touches on its area and still shows its pressed look).
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Node.h"

namespace eng {
class Sprite;
class Label;
class Touch;
class Event;
class EventListenerTouchOneByOne;
}  // namespace eng

class TouchButton : public eng::Node {
public:
    ~TouchButton() override;
    void onEnter() override;
    void onExit() override;

    // Stores the priority and registers a fresh listener (replacing any earlier one).
    virtual void setPriority(int priority);
    // Replaces both frame names and shows the new idle frame at once.
    virtual void setFileImageTouch(const std::string& normalFrame, const std::string& touchFrame);
    // Adds the label as a child of the image, at the centre of the image's frame.
    virtual void setLabel(eng::Label* label, float scaleX, float scaleY);
    // Opacity of the image (0..255).
    virtual void setOpacity(int opacity);
    using eng::Node::setOpacity;
    // Global drawing order of the image.
    virtual void setButtonGlobalZOder(int z);

    virtual void setEnabled(bool enabled) { this->enabled = enabled; }
    virtual bool isEnabled() const { return enabled; }
    virtual void selected() { selectedFlag = true; }
    virtual void unselected() { selectedFlag = false; }
    virtual bool isSelected() const { return selectedFlag; }
    // The touch area in the button's own coordinates: the idle image's area centred on
    // the origin.
    virtual eng::Rect rect() const;

    // Runs the release callback with this button (when enabled and set).
    virtual void activate() = 0;

    int getTouchPriority() const { return touchPriority; }
    const eng::Size& getBtnSize() const { return btnSize; }
    eng::Sprite* getBtnSprite() const { return btnSprite; }
    const std::string& getFileImageNormal() const { return fileImageNormal; }
    const std::string& getFileImageTouch() const { return fileImageTouch; }
    float getScaleNormalX() const { return scaleNormalX; }
    float getScaleNormalY() const { return scaleNormalY; }
    float getScaleTouchX() const { return scaleTouchX; }
    float getScaleTouchY() const { return scaleTouchY; }

    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);

protected:
    TouchButton();
    // Factory steps shared by both kinds: priority, frame names, scales, listener, image.
    bool buildButton(const std::string& normalFrame, const std::string& touchFrame, float normalX, float normalY,
                     float touchX, float touchY, int priority);
    // Anchor (0.5, 0.5), touch area from the idle image, enabled, not selected.
    void initButtonState();
    // Hook after the pressed look is shown (NButton runs its press callback here).
    virtual void onPressed() {}
    void removeListener();

    bool selectedFlag = false;
    bool enabled = false;
    int touchPriority = -1000;
    float scaleNormalX = 1.f, scaleNormalY = 1.f;
    float scaleTouchX = 1.f, scaleTouchY = 1.f;
    eng::EventListenerTouchOneByOne* touchListener = nullptr;
    std::string fileImageNormal;
    std::string fileImageTouch;
    eng::Sprite* btnSprite = nullptr;
    eng::Size btnSize;
};
