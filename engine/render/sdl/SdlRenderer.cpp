/*
 * Draws each frame through a QuadBatch scaled to the renderer's current output size, while
 * present() shows it in a separate step. Screenshots use their own software canvas and leave the
 * window's picture alone.
 */
#include "engine/render/sdl/SdlRenderer.h"

#include "engine/render/Texture.h"

namespace eng {

// A null window leaves renderer_ null, and drawing then does nothing.
SdlRenderer::SdlRenderer(SDL_Window* window) : owned_(true) {
    if (!window) return;
    renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, bool owned) : renderer_(renderer), owned_(owned) {}

SdlRenderer::~SdlRenderer() {
    shots_.reset();
    if (renderer_) {
        // The renderer's textures die with it: forget them first.
        Texture::releaseBackendHandles(renderer_);
        // A borrowed renderer stays alive, but the textures uploaded to it are still released.
        if (owned_) SDL_DestroyRenderer(renderer_);
    }
}

void SdlRenderer::render(const RenderQueue& queue) {
    // Reset first, so a skipped frame reports 0 calls.
    drawCalls_ = 0;
    if (!renderer_) return;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    drawCalls_ = batch_.draw(renderer_, queue, design_, w, h);
}

void SdlRenderer::present() {
    if (renderer_) SDL_RenderPresent(renderer_);
}

bool SdlRenderer::screenshot(const std::string& pngPath, const RenderQueue& queue) {
    if (!shots_) shots_ = std::make_unique<SoftwareCanvas>(int(design_.width), int(design_.height));
    if (!shots_->ok()) return false;
    shots_->render(queue, design_);
    return shots_->savePng(pngPath);
}

}  // namespace eng
