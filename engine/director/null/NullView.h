#pragma once
// The view of a headless run: no window, a fixed frame size.
#include <string>

#include "engine/director/View.h"

namespace eng {

class NullView : public View {
public:
    NullView(const std::string& name, const Size& frameSize) : name_(name), frame_(frameSize) {}
    const std::string& getName() const override { return name_; }
    Size getFrameSize() const override { return frame_; }
    void setFrameSize(const Size& s) override { frame_ = s; }
    bool isHeadless() const override { return true; }
    void setFullscreen(bool on) override { fullscreen_ = on; }
    bool isFullscreen() const override { return fullscreen_; }

private:
    std::string name_;
    Size frame_;
    bool fullscreen_ = false;
};

}  // namespace eng
