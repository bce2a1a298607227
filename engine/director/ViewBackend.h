#pragma once
// Which view View::createWithRect makes: the host sets it before the application
// launches (a window it has opened, or none when headless). Engine-internal.
namespace eng {

struct ViewBackend {
    void* window = nullptr;   // SDL_Window* when windowed; nullptr: a headless view
};

void setViewBackend(const ViewBackend& b);
const ViewBackend& viewBackend();

}  // namespace eng
