/*
 * Decodes images into RGBA surfaces and tracks what each renderer has uploaded from them. The
 * file, byte and pixel factories all end in createFromSurface(), which takes over the surface and
 * fixes the pixel format. Each texture enters a shared list on construction and leaves it on
 * destruction, so a renderer shutting down can find its uploads. The cache keeps one reference per
 * path. Nothing here locks, so the list, the id counter and the cache need a single thread.
 */
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

uint32_t nextTextureId = 1;

// Every live texture, so that a renderer that goes away can drop its uploads.
std::vector<Texture*>& liveTextures() {
    // Created on first use, so it exists before the first texture registers itself, whatever the
    // static initialisation order.
    static std::vector<Texture*> list;
    return list;
}

}  // namespace

Texture::Texture() : id_(nextTextureId++) { liveTextures().push_back(this); }

// Frees the uploads through the callbacks stored with them, then the pixels, and finally leaves
// the live list so releaseBackendHandles() cannot meet a dead pointer.
Texture::~Texture() {
    for (auto& u : uploads_) {
        if (u.destroy && u.handle) u.destroy(u.handle);
    }
    uploads_.clear();
    if (surface_) SDL_FreeSurface(static_cast<SDL_Surface*>(surface_));
    auto& live = liveTextures();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

Texture* Texture::createFromSurface(void* sdlSurface) {
    auto* src = static_cast<SDL_Surface*>(sdlSurface);
    if (!src) return nullptr;
    SDL_Surface* rgba = src;
    // Conversion makes a new surface, so the source is freed whether or not it worked. A surface
    // already in RGBA32 is adopted as it is.
    if (src->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(src);
        if (!rgba) return nullptr;
    }
    if (rgba->w <= 0 || rgba->h <= 0) {
        SDL_FreeSurface(rgba);
        return nullptr;
    }
    auto* t = new Texture();
    t->surface_ = rgba;
    t->width_ = rgba->w;
    t->height_ = rgba->h;
    t->autorelease();
    return t;
}

Texture* Texture::createFromBytes(const uint8_t* data, std::size_t size) {
    // SDL takes the size as an int, so anything larger is refused before the cast.
    if (!data || size == 0 || size > std::size_t(INT32_MAX)) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    if (!rw) return nullptr;
    // The 1 tells SDL_image to close the stream even on failure. Decoding finishes within this
    // call, so data need not outlive it.
    SDL_Surface* s = IMG_Load_RW(rw, 1);
    if (!s) return nullptr;
    return createFromSurface(s);
}

Texture* Texture::createFromFile(const std::string& path) {
    auto bytes = FileUtils::getInstance()->getDataFromFile(path);
    if (!bytes) {
        logOnce("texture-missing:" + path, "image file not found: %s", path.c_str());
        return nullptr;
    }
    Texture* t = createFromBytes(bytes->data(), bytes->size());
    if (!t) logOnce("texture-bad:" + path, "image file cannot be decoded: %s", path.c_str());
    return t;
}

Texture* Texture::createFromPixels(int width, int height, const uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    // Copied row by row because the surface's pitch may exceed width * 4, while the input rows are
    // tightly packed.
    for (int y = 0; y < height; ++y) {
        std::memcpy(static_cast<uint8_t*>(s->pixels) + std::size_t(y) * std::size_t(s->pitch),
                    rgba + std::size_t(y) * std::size_t(width) * 4, std::size_t(width) * 4);
    }
    return createFromSurface(s);
}

void* Texture::backendHandle(const void* renderer) const {
    for (const auto& u : uploads_) {
        if (u.renderer == renderer) return u.handle;
    }
    return nullptr;
}

void Texture::setBackendHandle(const void* renderer, void* handle, void (*destroy)(void*)) {
    for (auto& u : uploads_) {
        if (u.renderer == renderer) {
            // Setting the same handle again must not destroy it; only a different one replaces and
            // frees the old upload.
            if (u.handle && u.handle != handle && u.destroy) u.destroy(u.handle);
            u.handle = handle;
            u.destroy = destroy;
            return;
        }
    }
    uploads_.push_back({renderer, handle, destroy});
}

void Texture::releaseBackendHandles(const void* renderer) {
    // The destroy callbacks must not create or delete textures, as that would change the list
    // during this loop.
    for (Texture* t : liveTextures()) {
        auto& ups = t->uploads_;
        for (auto it = ups.begin(); it != ups.end();) {
            if (it->renderer == renderer) {
                if (it->destroy && it->handle) it->destroy(it->handle);
                it = ups.erase(it);
            } else {
                ++it;
            }
        }
    }
}

// ---- cache ----------------------------------------------------------------------

struct TextureCache::Impl {
    // Holds one reference per entry. Keys are the paths exactly as given, so two spellings of one
    // file load twice.
    std::unordered_map<std::string, Texture*> byPath;
};

namespace {
TextureCache* textureCacheInstance = nullptr;
}

TextureCache::TextureCache() : impl_(new Impl) {}

TextureCache::~TextureCache() {
    removeAll();
    delete impl_;
}

TextureCache* TextureCache::getInstance() {
    if (!textureCacheInstance) textureCacheInstance = new TextureCache();
    return textureCacheInstance;
}

void TextureCache::destroyInstance() {
    delete textureCacheInstance;
    textureCacheInstance = nullptr;
}

Texture* TextureCache::addImage(const std::string& path) {
    auto it = impl_->byPath.find(path);
    if (it != impl_->byPath.end()) return it->second;
    Texture* t = Texture::createFromFile(path);
    // Failures are not remembered, so a later call for the same path tries the file again.
    if (!t) return nullptr;
    t->retain();
    impl_->byPath.emplace(path, t);
    return t;
}

// Drops only the cache's references: textures still retained by sprite frames live on, and a later
// addImage() loads a second copy.
void TextureCache::removeAll() {
    for (auto& kv : impl_->byPath) kv.second->release();
    impl_->byPath.clear();
}

}  // namespace eng
