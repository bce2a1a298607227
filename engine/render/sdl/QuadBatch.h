#pragma once
// Draws a sorted RenderQueue into an SDL_Renderer: consecutive quads of one texture go
// out as one SDL_RenderGeometry call. Design units (y up) are stretched over the
// output in both directions. Shared by the window renderer and the software
// screenshots. Buffers are kept between frames, so a steady scene draws without
// allocating.
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/core/Geometry.h"

namespace eng {

class RenderQueue;
class Texture;

class QuadBatch {
public:
    // Returns the number of draw calls issued.
    int draw(SDL_Renderer* renderer, const RenderQueue& queue, const Size& design, int outW, int outH);
    // The same picture drawn with one scaled copy per axis-aligned quad (geometry only for
    // the rest). SDL's software geometry path crashes on some strong minifications, so
    // screenshots, which must never crash a run, draw this way.
    int drawBlits(SDL_Renderer* renderer, const RenderQueue& queue, const Size& design, int outW, int outH);
    // The draw calls draw() would issue for this queue (no drawing).
    static int countBatches(const RenderQueue& queue);
    // The renderer's upload of the texture, made on first use (nullptr on failure).
    static SDL_Texture* upload(SDL_Renderer* renderer, Texture* texture);

private:
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

// An offscreen RGBA32 surface with SDL's software renderer on it.
class SoftwareCanvas {
public:
    SoftwareCanvas(int width, int height);
    ~SoftwareCanvas();
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;
    bool ok() const { return renderer_ != nullptr; }
    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Surface* surface() const { return surface_; }
    // Clears to opaque black and draws the queue; returns the draw calls.
    int render(const RenderQueue& queue, const Size& design);
    // The same with QuadBatch::drawBlits (screenshots).
    int renderWithBlits(const RenderQueue& queue, const Size& design);
    bool savePng(const std::string& path) const;

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    QuadBatch batch_;
};

}  // namespace eng
