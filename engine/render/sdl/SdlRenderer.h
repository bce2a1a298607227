#pragma once
// Draws the render queue with an SDL_Renderer: the window's, or any renderer handed in
// (an offscreen software renderer in benchmarks and tests). Screenshots are drawn
// again in software onto an 800 x 480 surface, so they do not depend on the GPU.
#include <memory>
#include <string>

#include <SDL.h>

#include "engine/core/Geometry.h"
#include "engine/render/Renderer.h"
#include "engine/render/sdl/QuadBatch.h"

namespace eng {

class SdlRenderer : public Renderer {
public:
    // Makes a renderer for the window (accelerated with vsync, else software).
    // ok() is false when neither can be made.
    explicit SdlRenderer(SDL_Window* window);
    // Draws into an existing renderer; owned = destroy it with this object.
    SdlRenderer(SDL_Renderer* renderer, bool owned);
    ~SdlRenderer() override;

    bool ok() const { return renderer_ != nullptr; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    void setDesignSize(const Size& s) { design_ = s; }

    void render(const RenderQueue& queue) override;
    void present() override;
    bool screenshot(const std::string& pngPath, const RenderQueue& queue) override;
    int lastDrawCalls() const override { return drawCalls_; }

private:
    SDL_Renderer* renderer_ = nullptr;
    bool owned_ = false;
    Size design_{800, 480};
    QuadBatch batch_;
    std::unique_ptr<SoftwareCanvas> shots_;
    int drawCalls_ = 0;
};

}  // namespace eng
