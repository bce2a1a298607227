/*
 * Records how many draw calls a frame would need, and builds its software canvas on the first
 * screenshot, keeping it for later ones.
 */
#include "engine/render/null/NullRenderer.h"

#include "engine/render/sdl/QuadBatch.h"

namespace eng {

NullRenderer::NullRenderer() = default;
// Defaulted here because the header only forward-declares SoftwareCanvas, which unique_ptr must
// see complete.
NullRenderer::~NullRenderer() = default;

void NullRenderer::render(const RenderQueue& queue) {
    drawCalls_ = QuadBatch::countBatches(queue);
    ++frames_;
}

bool NullRenderer::screenshot(const std::string& pngPath, const RenderQueue& queue) {
    if (!canvas_) canvas_ = std::make_unique<SoftwareCanvas>(int(design_.width), int(design_.height));
    if (!canvas_->ok()) return false;
    canvas_->renderWithBlits(queue, design_);
    return canvas_->savePng(pngPath);
}

}  // namespace eng
