#pragma once
// Draws a sorted RenderQueue. Backends: sdl/ (the window's renderer) and null/ (draws
// nothing; renders in software only when a screenshot is asked for). Both batch
// consecutive quads of one texture into one draw call.
#include <string>

namespace eng {

class RenderQueue;

class Renderer {
public:
    virtual ~Renderer() = default;
    // Design size is 800 x 480, stretched to the output in both directions.
    virtual void render(const RenderQueue& queue) = 0;
    virtual void present() = 0;
    // Writes the last rendered frame as an 800 x 480 PNG. False on failure.
    virtual bool screenshot(const std::string& pngPath, const RenderQueue& queue) = 0;
    // Draw calls issued by the last render (benchmarks and tests).
    virtual int lastDrawCalls() const = 0;
};

}  // namespace eng
