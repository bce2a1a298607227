#include "engine/core/Geometry.h"

#include <limits>

namespace eng {

const Vec2 Vec2::ZERO{0.f, 0.f};
const Size Size::ZERO{0.f, 0.f};
const Rect Rect::ZERO{0.f, 0.f, 0.f, 0.f};
const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const Color3B Color3B::RED{255, 0, 0};
const Color3B Color3B::YELLOW{255, 255, 0};
const Color4B Color4B::WHITE{255, 255, 255, 255};
const Color4B Color4B::BLACK{0, 0, 0, 255};
const AffineTransform AffineTransform::IDENTITY{};

AffineTransform AffineTransform::concat(const AffineTransform& i) const {
    AffineTransform r;
    r.a = a * i.a + c * i.b;
    r.b = b * i.a + d * i.b;
    r.c = a * i.c + c * i.d;
    r.d = b * i.c + d * i.d;
    r.tx = a * i.tx + c * i.ty + tx;
    r.ty = b * i.tx + d * i.ty + ty;
    return r;
}

AffineTransform AffineTransform::inverse() const {
    const double det = double(a) * d - double(b) * c;
    if (det == 0.0 || !std::isfinite(det)) {
        // A collapsed node (scale 0, e.g. a popup growing in) has no inverse: every point
        // maps to NaN so that no hit test inside it can succeed.
        const float nan = std::numeric_limits<float>::quiet_NaN();
        AffineTransform r;
        r.a = r.b = r.c = r.d = r.tx = r.ty = nan;
        return r;
    }
    AffineTransform r;
    r.a = float(d / det);
    r.b = float(-b / det);
    r.c = float(-c / det);
    r.d = float(a / det);
    r.tx = float((double(c) * ty - double(d) * tx) / det);
    r.ty = float((double(b) * tx - double(a) * ty) / det);
    return r;
}

}  // namespace eng
