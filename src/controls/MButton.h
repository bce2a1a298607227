#pragma once
// A tap button: its callback runs when a finger that went down on it is lifted inside it.
#include <functional>
#include <string>

#include "controls/TouchButton.h"

class MButton : public TouchButton {
public:
    using Callback = std::function<void(MButton*)>;

    // Idle frame, pressed frame (may be empty: only the scale changes), callback, idle
    // scale, pressed scale, touch priority. An unknown frame gives an empty image (and
    // an empty touch area), never a crash.
    static MButton* createButtonWithFrameName(const std::string& normalFrame, const std::string& touchFrame,
                                              const Callback& callback, float normalScale, float touchScale,
                                              int priority);
    static MButton* createButtonWithFrameName(const std::string& normalFrame, const std::string& touchFrame,
                                              const Callback& callback, float normalScaleX, float normalScaleY,
                                              float touchScaleX, float touchScaleY, int priority);

    virtual bool initWithCallback(const Callback& callback);
    virtual void setCallback(const Callback& callback) { this->callback = callback; }
    void activate() override;

protected:
    MButton() = default;

private:
    Callback callback;
};
