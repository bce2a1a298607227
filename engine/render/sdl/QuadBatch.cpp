/*
 * Turns a queue of quads into SDL draw calls, either as batched geometry or as one copy per quad,
 * and provides the offscreen canvas for screenshots. Both paths keep the queue's order, scale
 * design units to the output and flip y, because SDL counts y downwards. Both get their SDL
 * textures from upload(), which stores them on the Texture under the renderer that made them.
 * Those handles must therefore be released before that renderer is destroyed.
 */
#include "engine/render/sdl/QuadBatch.h"

#include <SDL_image.h>

#include <string>
#include <utility>

#include "engine/render/RenderQueue.h"
#include "engine/render/Texture.h"

namespace eng {

namespace {
void destroySdlTexture(void* t) { SDL_DestroyTexture(static_cast<SDL_Texture*>(t)); }
}  // namespace

// The stored handle makes a second call for the same renderer return at once. A failed upload
// stores nothing, so the next draw tries again.
SDL_Texture* QuadBatch::upload(SDL_Renderer* renderer, Texture* texture) {
    if (void* h = texture->backendHandle(renderer)) return static_cast<SDL_Texture*>(h);
    auto* surface = static_cast<SDL_Surface*>(texture->surface());
    if (!surface) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    texture->setBackendHandle(renderer, t, destroySdlTexture);
    return t;
}

int QuadBatch::countBatches(const RenderQueue& queue) {
    int calls = 0;
    const Texture* current = nullptr;
    // Untextured quads have a null texture, which equals the initial `current`. Without this flag,
    // a leading run of them would not be counted.
    bool open = false;
    for (const Quad& q : queue.quads()) {
        // A call is counted at each texture change, so textures A, A, null, A make three calls.
        if (!open || q.texture != current) {
            ++calls;
            current = q.texture;
            open = true;
        }
    }
    return calls;
}

int QuadBatch::draw(SDL_Renderer* renderer, const RenderQueue& queue, const Size& design, int outW, int outH) {
    const auto& quads = queue.quads();
    if (quads.empty() || design.width <= 0 || design.height <= 0) return 0;
    const float sx = float(outW) / design.width;
    const float sy = float(outH) / design.height;

    // The indices depend only on a quad's position in the buffer, so old entries stay valid and
    // only the new tail is filled. Quad 2 gets 8, 9, 10 and 8, 10, 11.
    if (indices_.size() < quads.size() * 6) {
        const std::size_t first = indices_.size() / 6;
        indices_.resize(quads.size() * 6);
        for (std::size_t i = first; i < quads.size(); ++i) {
            const int b = int(i * 4);
            int* ix = &indices_[i * 6];
            ix[0] = b; ix[1] = b + 1; ix[2] = b + 2;
            ix[3] = b; ix[4] = b + 2; ix[5] = b + 3;
        }
    }
    if (vertices_.size() < quads.size() * 4) vertices_.resize(quads.size() * 4);

    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    int calls = 0;
    std::size_t start = 0;
    while (start < quads.size()) {
        Texture* tex = quads[start].texture;
        std::size_t end = start + 1;
        while (end < quads.size() && quads[end].texture == tex) ++end;

        SDL_Texture* sdlTex = tex ? upload(renderer, tex) : nullptr;
        // A run without a texture is drawn in its vertex colours; a run whose upload failed is
        // skipped and not counted.
        if (!tex || sdlTex) {
            // Each run is written from vertex 0, so the same indices serve every run. SDL copies
            // the vertices during the call, which lets the next run overwrite them.
            std::size_t n = 0;
            for (std::size_t i = start; i < end; ++i) {
                for (const QuadVertex& qv : quads[i].v) {
                    SDL_Vertex& sv = vertices_[n++];
                    sv.position.x = qv.x * sx;
                    // With a design height of 480 and an output height of 960, y = 480 lands on
                    // row 0 and y = 0 on row 960.
                    sv.position.y = (design.height - qv.y) * sy;
                    sv.color = SDL_Color{qv.r, qv.g, qv.b, qv.a};
                    sv.tex_coord.x = qv.u;
                    sv.tex_coord.y = qv.v;
                }
            }
            SDL_RenderGeometry(renderer, sdlTex, vertices_.data(), int(n), indices_.data(), int((end - start) * 6));
            ++calls;
        }
        start = end;
    }
    return calls;
}

int QuadBatch::drawBlits(SDL_Renderer* renderer, const RenderQueue& queue, const Size& design, int outW, int outH) {
    const auto& quads = queue.quads();
    if (quads.empty() || design.width <= 0 || design.height <= 0) return 0;
    const float sx = float(outW) / design.width;
    const float sy = float(outH) / design.height;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    int calls = 0;
    for (const Quad& q : quads) {
        const QuadVertex* v = q.v;  // bottom-left, bottom-right, top-right, top-left
        const bool axisAligned = v[0].y == v[1].y && v[2].y == v[3].y && v[0].x == v[3].x && v[1].x == v[2].x &&
                                 v[0].u == v[3].u && v[1].u == v[2].u && v[0].v == v[1].v && v[2].v == v[3].v;
        const bool oneColour = v[0].r == v[2].r && v[0].g == v[2].g && v[0].b == v[2].b && v[0].a == v[2].a;
        if (!axisAligned || !oneColour) {
            // A copy cannot express a skewed quad or a colour gradient, so such a quad goes
            // through draw() in a queue of its own, at its place in the order.
            RenderQueue single;
            single.add(q);
            calls += draw(renderer, single, design, outW, outH);
            continue;
        }
        float x0 = v[0].x * sx, x1 = v[1].x * sx;
        float yTop = (design.height - v[3].y) * sy, yBottom = (design.height - v[0].y) * sy;
        bool flipX = false, flipY = false;
        float uLeft = v[0].u, uRight = v[1].u, vTop = v[3].v, vBottom = v[0].v;
        // Positions are sorted first and take their texture coordinates along; coordinates still
        // reversed afterwards become a flip. For x from 100 to 40 with u from 0 to 1, the sort
        // gives 40 to 100 with u from 1 to 0, then u is swapped back and flipX is set.
        if (x1 < x0) { std::swap(x0, x1); std::swap(uLeft, uRight); }
        if (yBottom < yTop) { std::swap(yTop, yBottom); std::swap(vTop, vBottom); }
        if (uRight < uLeft) { std::swap(uLeft, uRight); flipX = true; }
        if (vBottom < vTop) { std::swap(vTop, vBottom); flipY = true; }
        const SDL_FRect dst{x0, yTop, x1 - x0, yBottom - yTop};
        if (dst.w <= 0 || dst.h <= 0) continue;
        if (!q.texture) {
            SDL_SetRenderDrawColor(renderer, v[0].r, v[0].g, v[0].b, v[0].a);
            SDL_RenderFillRectF(renderer, &dst);
            ++calls;
            continue;
        }
        SDL_Texture* t = upload(renderer, q.texture);
        if (!t) continue;
        const float tw = float(q.texture->getPixelsWide()), th = float(q.texture->getPixelsHigh());
        // Rounds to whole texels: u from 0.25 to 0.75 on a 64 pixel wide texture gives x = 16 and
        // width 32. A range under half a texel rounds to 0 and is skipped below.
        const SDL_Rect src{int(uLeft * tw + 0.5f), int(vTop * th + 0.5f), int((uRight - uLeft) * tw + 0.5f),
                           int((vBottom - vTop) * th + 0.5f)};
        if (src.w <= 0 || src.h <= 0) continue;
        SDL_SetTextureColorMod(t, v[0].r, v[0].g, v[0].b);
        SDL_SetTextureAlphaMod(t, v[0].a);
        const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
        SDL_RenderCopyExF(renderer, t, &src, &dst, 0.0, nullptr, SDL_RendererFlip(flip));
        // The tint is state of the shared SDL texture, so it is reset to neutral after each copy.
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
        ++calls;
    }
    return calls;
}

// ---- software canvas ------------------------------------------------------------------

SoftwareCanvas::SoftwareCanvas(int width, int height) {
    // If either step fails, renderer_ stays null, ok() answers false and the render methods return
    // 0.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
}

SoftwareCanvas::~SoftwareCanvas() {
    if (renderer_) {
        // Destroying the renderer also destroys its textures, so textures that outlive the canvas
        // must forget their handles first. The surface goes last because the renderer draws into
        // it.
        Texture::releaseBackendHandles(renderer_);
        SDL_DestroyRenderer(renderer_);
    }
    if (surface_) SDL_FreeSurface(surface_);
}

int SoftwareCanvas::render(const RenderQueue& queue, const Size& design) {
    if (!renderer_) return 0;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const int calls = batch_.draw(renderer_, queue, design, surface_->w, surface_->h);
    // SDL may queue draw commands; presenting executes them, so the pixels are in the surface
    // before savePng() reads it.
    SDL_RenderPresent(renderer_);
    return calls;
}

int SoftwareCanvas::renderWithBlits(const RenderQueue& queue, const Size& design) {
    if (!renderer_) return 0;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const int calls = batch_.drawBlits(renderer_, queue, design, surface_->w, surface_->h);
    SDL_RenderPresent(renderer_);
    return calls;
}

bool SoftwareCanvas::savePng(const std::string& path) const {
    return surface_ && IMG_SavePNG(surface_, path.c_str()) == 0;
}

}  // namespace eng
