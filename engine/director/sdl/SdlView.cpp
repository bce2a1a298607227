/*
 * Forwards size, title and fullscreen requests to the host's SDL window, and does nothing when the
 * window pointer is null.
 */
#include "engine/director/sdl/SdlView.h"

namespace eng {

SdlView::SdlView(SDL_Window* window, const std::string& name) : window_(window), name_(name) {
    if (window_) SDL_SetWindowTitle(window_, name_.c_str());
}

Size SdlView::getFrameSize() const {
    // Without a window the size stays 0x0, for which windowToDesign falls back to a scale of 1.
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return Size(float(w), float(h));
}

void SdlView::setFrameSize(const Size& s) {
    if (window_ && s.width >= 1 && s.height >= 1) SDL_SetWindowSize(window_, int(s.width), int(s.height));
}

void SdlView::setFullscreen(bool on) {
    if (window_) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool SdlView::isFullscreen() const {
    // The desktop fullscreen flag spans several bits, so the test is for a nonzero overlap.
    return window_ && (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

}  // namespace eng
