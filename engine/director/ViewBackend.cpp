/*
 * Holds one process-wide backend record and makes the view it calls for: one over the host's
 * window if a window is set, else a headless one. The record is read at creation, so later changes
 * leave existing views alone.
 */
#include "engine/director/ViewBackend.h"

#include "engine/director/View.h"
#include "engine/director/null/NullView.h"
#include "engine/director/sdl/SdlView.h"

namespace eng {

namespace {
ViewBackend currentBackend;
}

void setViewBackend(const ViewBackend& b) { currentBackend = b; }
const ViewBackend& viewBackend() { return currentBackend; }

View* View::createWithRect(const std::string& name, const Rect& frame, float zoom) {
    if (currentBackend.window) {
        // The window already has the size the host asked for.
        return new SdlView(static_cast<SDL_Window*>(currentBackend.window), name);
    }
    if (zoom <= 0) zoom = 1.0f;
    return new NullView(name, Size(frame.size.width * zoom, frame.size.height * zoom));
}

}  // namespace eng
