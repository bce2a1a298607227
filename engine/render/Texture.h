#pragma once
// A decoded image (RGBA pixels) that renderers upload on first use.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace eng {

class Texture : public Ref {
public:
    // From an image file, looked up through FileUtils. nullptr (logged once) if missing
    // or not decodable.
    static Texture* createFromFile(const std::string& path);
    // From encoded image bytes (PNG, JPEG, ...). nullptr if they do not decode.
    static Texture* createFromBytes(const uint8_t* data, std::size_t size);
    // From raw RGBA8 pixels, rows bottom-up is NOT assumed: row 0 is the top row.
    static Texture* createFromPixels(int width, int height, const uint8_t* rgba);
    // Takes ownership of a decoded SDL_Surface (any format; converted to RGBA32).
    // nullptr (and the surface freed) if it cannot be converted.
    static Texture* createFromSurface(void* sdlSurface);
    // A renderer going away drops its uploads from every live texture first.
    static void releaseBackendHandles(const void* renderer);
    ~Texture() override;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    // Backend data: the decoded pixel surface and per-renderer uploads.
    void* surface() const { return surface_; }
    void* backendHandle(const void* renderer) const;
    void setBackendHandle(const void* renderer, void* handle, void (*destroy)(void*));
    // Unique, stable id for batching and sorting.
    uint32_t id() const { return id_; }

protected:
    Texture();
    void* surface_ = nullptr;  // SDL_Surface* in RGBA32
    int width_ = 0, height_ = 0;
    uint32_t id_ = 0;
    struct Upload { const void* renderer; void* handle; void (*destroy)(void*); };
    std::vector<Upload> uploads_;
};

// Textures by file path, loaded once.
class TextureCache {
public:
    static TextureCache* getInstance();
    static void destroyInstance();
    Texture* addImage(const std::string& path);   // nullptr when it cannot be loaded
    void removeAll();

private:
    struct Impl;
    Impl* impl_ = nullptr;
    TextureCache();
    ~TextureCache();
};

}  // namespace eng
