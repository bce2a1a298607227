#pragma once
// What one frame draws: textured quads in world (design) coordinates, ordered by global
// z-order then submission (tree) order. Reused from frame to frame without allocating.
#include <cstdint>
#include <vector>

#include "engine/core/Geometry.h"

namespace eng {

class Texture;

struct QuadVertex {
    float x, y;        // design units, y up
    float u, v;        // texture coordinates 0..1, v down
    uint8_t r, g, b, a;
};

struct Quad {
    Texture* texture;  // nullptr: a solid colour quad
    float globalZ;
    uint32_t order;    // submission order
    QuadVertex v[4];   // bottom-left, bottom-right, top-right, top-left
};

class RenderQueue {
public:
    void clear();
    void add(const Quad& q);   // assigns q.order
    // Stable sort by global z-order (submission order kept among equals).
    void sort();
    const std::vector<Quad>& quads() const { return quads_; }
    std::size_t size() const { return quads_.size(); }

private:
    std::vector<Quad> quads_;
    std::vector<Quad> scratch_;
    uint32_t next_ = 0;
};

}  // namespace eng
