#include "engine/render/RenderQueue.h"

#include <algorithm>

namespace eng {

void RenderQueue::clear() {
    quads_.clear();  // keeps the capacity: a steady scene adds without allocating
    next_ = 0;
}

void RenderQueue::add(const Quad& q) {
    quads_.push_back(q);
    quads_.back().order = next_++;
}

namespace {
bool drawsBefore(const Quad& a, const Quad& b) {
    if (a.globalZ != b.globalZ) return a.globalZ < b.globalZ;
    return a.order < b.order;
}
}  // namespace

void RenderQueue::sort() {
    // The submission order is part of the key, so an in-place sort is stable and
    // needs no buffer. Most frames are already in order (one global z everywhere).
    if (std::is_sorted(quads_.begin(), quads_.end(), drawsBefore)) return;
    std::sort(quads_.begin(), quads_.end(), drawsBefore);
}

}  // namespace eng
