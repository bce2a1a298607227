// Camera follow: moves a container so the followed node stays at the screen centre,
// clamped so the view never leaves the boundary.
#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/core/Node.h"
#include "engine/director/Director.h"

namespace eng {

Follow* Follow::create(Node* followed, const Rect& boundary) {
    auto* f = new Follow();
    f->followed_ = followed;
    if (followed) followed->retain();
    f->boundary_ = boundary;
    f->autorelease();
    return f;
}

Follow::~Follow() {
    if (followed_) followed_->release();
}

namespace {
// Position of the container along one axis: the followed point at the centre, then
// clamped into [screen - boundaryMax, -boundaryMin] (both scaled). When the boundary is
// narrower than the screen the range is empty and the boundary is centred instead.
float clampAxis(float wanted, float bMin, float bMax, float screen) {
    const float lo = screen - bMax;  // boundary's far edge at the screen's far edge
    const float hi = -bMin;          // boundary's near edge at the screen's near edge
    if (lo > hi) return (lo + hi) * 0.5f;
    return std::clamp(wanted, lo, hi);
}
}  // namespace

void Follow::step(float) {
    if (!target_ || !followed_) return;
    const Size screen = Director::getInstance()->getWinSize();
    // The followed node's position in the target's own space.
    Vec2 p = followed_->getPosition();
    if (Node* parent = followed_->getParent(); parent && parent != target_)
        p = target_->convertToNodeSpace(parent->convertToWorldSpace(p));
    const float sx = target_->getScaleX(), sy = target_->getScaleY();
    const Vec2 ap = target_->getAnchorPointInPoints();
    // On screen a target point q lands at position + (q - anchor) * scale.
    float x = screen.width * 0.5f - (p.x - ap.x) * sx;
    float y = screen.height * 0.5f - (p.y - ap.y) * sy;
    const bool bounded = !(boundary_.size.width == 0.f && boundary_.size.height == 0.f &&
                           boundary_.origin == Vec2::ZERO);
    if (bounded) {
        x = clampAxis(x, (boundary_.getMinX() - ap.x) * sx, (boundary_.getMaxX() - ap.x) * sx, screen.width);
        y = clampAxis(y, (boundary_.getMinY() - ap.y) * sy, (boundary_.getMaxY() - ap.y) * sy, screen.height);
    }
    target_->setPosition(Vec2(x, y));
}

bool Follow::isDone() const { return followed_ == nullptr; }

void Follow::stop() { Action::stop(); }

}  // namespace eng
