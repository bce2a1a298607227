#pragma once
// The view over the host's SDL window: titled with the view's name, resizable, with a
// fullscreen toggle. The window belongs to the host, not to the view.
#include <string>

#include <SDL.h>

#include "engine/director/View.h"

namespace eng {

class SdlView : public View {
public:
    SdlView(SDL_Window* window, const std::string& name);
    const std::string& getName() const override { return name_; }
    Size getFrameSize() const override;      // the window's size in window coordinates
    void setFrameSize(const Size& s) override;
    bool isHeadless() const override { return false; }
    void setFullscreen(bool on) override;
    bool isFullscreen() const override;
    SDL_Window* window() const { return window_; }

private:
    SDL_Window* window_;
    std::string name_;
};

}  // namespace eng
