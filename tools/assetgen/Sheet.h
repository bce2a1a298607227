#pragma once
// Sprite sheets: frames drawn one by one, packed into one texture of at most
// 2048 x 2048, written as PNG plus the XML frame list the engine reads.
#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace art {

struct Frame {
    std::string name;
    cairo_surface_t* surface = nullptr;  // owned
    int w = 0, h = 0;
    int x = 0, y = 0;  // where it landed in the texture
};

class Sheet {
public:
    explicit Sheet(std::string name) : name_(std::move(name)) {}
    ~Sheet();
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;
    Sheet(Sheet&&) noexcept;

    // Draws a w x h frame with `draw` (given a context on a transparent surface).
    void add(const std::string& frameName, int w, int h, const std::function<void(cairo_t*)>& draw);
    // Packs, writes <dir>/<name>.png and <dir>/<name>.plist. False (with a message on
    // standard error) when the frames do not fit in 2048 x 2048 or a write fails.
    bool write(const std::string& dir);

    const std::string& name() const { return name_; }
    const std::vector<Frame>& frames() const { return frames_; }
    int textureWidth() const { return texW_; }
    int textureHeight() const { return texH_; }

private:
    bool pack();
    std::string name_;
    std::vector<Frame> frames_;
    int texW_ = 0, texH_ = 0;
};

// Writes a surface as PNG; creates parent folders.
bool writePng(cairo_surface_t* surface, const std::string& path);
// Writes an opaque surface as a baseline JPEG.
bool writeJpeg(cairo_surface_t* surface, const std::string& path, int quality);
void makeParentDirs(const std::string& path);
std::string xmlEscape(const std::string& s);

}  // namespace art
