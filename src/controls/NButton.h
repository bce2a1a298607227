#pragma once
// A tap button with a second callback that runs at once when a finger goes down on it.
#include <functional>
#include <string>

#include "controls/TouchButton.h"

namespace eng {
class Sprite;
}

class NButton : public TouchButton {
public:
    using Callback = std::function<void(NButton*)>;

    // Idle frame, pressed frame (may be empty), release callback, press callback, idle
    // scale, pressed scale, touch priority. An unknown frame gives an empty image (and
    // an empty touch area), never a crash.
    static NButton* createButtonWithFrameName(const std::string& normalFrame, const std::string& touchFrame,
                                              const Callback& callback, const Callback& touchCallback,
                                              float normalScale, float touchScale, int priority);
    static NButton* createButtonWithFrameName(const std::string& normalFrame, const std::string& touchFrame,
                                              const Callback& callback, const Callback& touchCallback,
                                              float normalScaleX, float normalScaleY, float touchScaleX,
                                              float touchScaleY, int priority);

    virtual bool initWithCallback(const Callback& callback, const Callback& touchCallback);
    virtual void setCallback(const Callback& callback, const Callback& touchCallback);
    // Also centres the label on its own anchor (0.5, 0.5).
    void setLabel(eng::Label* label, float scaleX, float scaleY) override;
    // Adds a sprite as a child of the image at `position` (image coordinates).
    virtual void setMoreImage(eng::Sprite* sprite, const eng::Vec2& position, float scaleX, float scaleY);
    // The image frame's own size, unscaled.
    virtual eng::Size getOriginalSize() const;

    void activate() override;
    // Runs the press callback with this button (when enabled and set).
    virtual void actionOntouch();

protected:
    NButton() = default;
    void onPressed() override;

private:
    Callback callback;
    Callback touchCallback;
};
