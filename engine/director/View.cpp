/*
 * Keeps the surface attributes and the design resolution, and converts window points to design
 * units from the frame size asked for at each call, so a resize needs no update here.
 */
#include "engine/director/View.h"

namespace eng {

namespace {
SurfaceAttributes& attributes() {
    static SurfaceAttributes a;
    return a;
}
}  // namespace

void View::setSurfaceAttributes(const SurfaceAttributes& a) { attributes() = a; }
const SurfaceAttributes& View::getSurfaceAttributes() { return attributes(); }

void View::setDesignResolutionSize(float w, float h, ResolutionPolicy policy) {
    if (w <= 0.f || h <= 0.f) return;
    design_ = Size(w, h);
    policy_ = policy;
}

Vec2 View::windowToDesign(const Vec2& p) const {
    // ExactFit: each axis stretched on its own; window y grows downwards.
    const Size frame = getFrameSize();
    const float sx = frame.width > 0.f ? design_.width / frame.width : 1.f;
    const float sy = frame.height > 0.f ? design_.height / frame.height : 1.f;
    // With an 800x480 design in a 1600x960 window, (400, 240) scales by 0.5 to (200, 120) and
    // flips to (200, 360).
    return Vec2(p.x * sx, design_.height - p.y * sy);
}

}  // namespace eng
