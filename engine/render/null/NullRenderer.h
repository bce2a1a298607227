#pragma once
// Headless rendering: draws nothing each frame (it only counts the draw calls a real
// renderer would make); a screenshot draws the queue with SDL's software renderer onto
// an 800 x 480 surface and writes it as PNG.
#include <memory>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/render/Renderer.h"

namespace eng {

class SoftwareCanvas;

class NullRenderer : public Renderer {
public:
    NullRenderer();
    ~NullRenderer() override;
    void render(const RenderQueue& queue) override;
    void present() override {}
    bool screenshot(const std::string& pngPath, const RenderQueue& queue) override;
    int lastDrawCalls() const override { return drawCalls_; }
    int framesRendered() const { return frames_; }

private:
    std::unique_ptr<SoftwareCanvas> canvas_;
    Size design_{800, 480};
    int drawCalls_ = 0;
    int frames_ = 0;
};

}  // namespace eng
