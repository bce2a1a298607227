/*
 * Collects drawn frames, arranges them in one texture and writes that texture with an XML list of
 * where each frame lies. Each call to add renders a frame at once onto its own Cairo surface,
 * which the sheet owns until it is destroyed. write then runs pack, which fixes the frame
 * positions and the texture size, and only afterwards copies pixels and prints coordinates; until
 * then those numbers stay 0. The free functions at the end handle folders, image files and XML
 * escaping.
 */
#include "Sheet.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Draw.h"

namespace art {

namespace {
constexpr int kMaxTexture = 2048;
constexpr int kPad = 2;  // pixels of extruded edge around every frame
}  // namespace

Sheet::~Sheet() {
    for (Frame& f : frames_)
        if (f.surface) cairo_surface_destroy(f.surface);
}

// Frame holds a plain pointer and has no destructor, so a surface listed in two sheets would be
// destroyed twice; emptying the source leaves its destructor nothing to release.
Sheet::Sheet(Sheet&& o) noexcept : name_(std::move(o.name_)), frames_(std::move(o.frames_)), texW_(o.texW_), texH_(o.texH_) {
    o.frames_.clear();
}

void Sheet::add(const std::string& frameName, int w, int h, const std::function<void(cairo_t*)>& draw) {
    // draw runs before add returns, so whatever it captures need not outlive this call. The save
    // and restore pair undoes any transform or clip it sets.
    Canvas c(w, h);
    cairo_save(c.cr);
    draw(c.cr);
    cairo_restore(c.cr);
    Frame f;
    f.name = frameName;
    f.w = w;
    f.h = h;
    f.surface = c.take();
    frames_.push_back(f);
}

// Shelf packing, tallest frames first, trying several widths and keeping the one
// that gives the smallest texture.
bool Sheet::pack() {
    std::vector<size_t> order(frames_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorts indices, not frames, so frames_ keeps the order of the add calls. The stable sort
    // gives frames of equal size a repeatable place.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (frames_[a].h != frames_[b].h) return frames_[a].h > frames_[b].h;
        return frames_[a].w > frames_[b].w;
    });
    int widest = 0;
    for (const Frame& f : frames_) widest = std::max(widest, f.w + 2 * kPad);
    long bestArea = -1;
    int bestW = 0, bestH = 0;
    std::vector<std::pair<int, int>> bestPos;
    // Starting no narrower than the widest padded frame means a frame at x 0 fits its shelf. With
    // a frame wider than 2044 pixels the loop never runs and pack fails. At W 2048, 80 pixel
    // frames take 84 each, so 24 share a shelf.
    for (int W = std::max(64, widest); W <= kMaxTexture; W += 16) {
        std::vector<std::pair<int, int>> pos(frames_.size());
        int x = 0, y = 0, shelf = 0;
        for (size_t i : order) {
            int fw = frames_[i].w + 2 * kPad, fh = frames_[i].h + 2 * kPad;
            if (x + fw > W) {
                x = 0;
                y += shelf;
                shelf = 0;
            }
            // The stored position is that of the frame's own pixels, past the padding: the first
            // frame placed gets (2, 2).
            pos[i] = {x + kPad, y + kPad};
            x += fw;
            shelf = std::max(shelf, fh);
        }
        int H = y + shelf;
        // Rounds the height up to a multiple of 4: 85 becomes 88, 84 stays.
        H = (H + 3) / 4 * 4;
        if (H > kMaxTexture) continue;
        // prefer squarish textures: smallest longer side first, then smallest area
        long area = long(std::max(W, H)) * 4096L * 4096L + long(W) * H;
        // Strictly less, so when two widths tie, the narrower one, tried first, is kept.
        if (bestArea < 0 || area < bestArea) {
            bestArea = area;
            bestW = W;
            bestH = H;
            bestPos = pos;
        }
    }
    if (bestArea < 0) return false;
    texW_ = bestW;
    texH_ = bestH;
    for (size_t i = 0; i < frames_.size(); ++i) {
        frames_[i].x = bestPos[i].first;
        frames_[i].y = bestPos[i].second;
    }
    return true;
}

bool Sheet::write(const std::string& dir) {
    if (!pack()) {
        std::fprintf(stderr, "assetgen: sheet %s does not fit in %dx%d\n", name_.c_str(), kMaxTexture, kMaxTexture);
        return false;
    }
    cairo_surface_t* tex = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, texW_, texH_);
    cairo_surface_flush(tex);
    uint32_t* dst = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(tex));
    int dstStride = cairo_image_surface_get_stride(tex) / 4;
    std::memset(dst, 0, size_t(dstStride) * texH_ * 4);
    for (const Frame& f : frames_) {
        cairo_surface_flush(f.surface);
        const uint32_t* src = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(f.surface));
        int srcStride = cairo_image_surface_get_stride(f.surface) / 4;
        // Copy with the edge pixels repeated into the padding, so filtering at the
        // frame's border never picks up a neighbour.
        for (int yy = -kPad; yy < f.h + kPad; ++yy) {
            // Rows -2 and -1 read row 0, and the two past the end read row h - 1. std::clamp needs
            // a low bound not above the high one, so a frame must be at least 1 x 1.
            int sy = std::clamp(yy, 0, f.h - 1);
            for (int xx = -kPad; xx < f.w + kPad; ++xx) {
                int sx = std::clamp(xx, 0, f.w - 1);
                dst[(f.y + yy) * dstStride + (f.x + xx)] = src[sy * srcStride + sx];
            }
        }
    }
    // The pixels were written behind Cairo's back, so it has to be told before it reads them for
    // the PNG.
    cairo_surface_mark_dirty(tex);
    std::string png = dir + "/" + name_ + ".png";
    bool ok = writePng(tex, png);
    cairo_surface_destroy(tex);
    if (!ok) return false;

    std::ostringstream p;
    p << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    std::vector<const Frame*> byName;
    for (const Frame& f : frames_) byName.push_back(&f);
    for (const Frame* f : byName) {
        p << "        <key>" << xmlEscape(f->name) << "</key>\n        <dict>\n";
        p << "            <key>frame</key>\n            <string>{{" << f->x << "," << f->y << "},{" << f->w << ","
          << f->h << "}}</string>\n";
        p << "            <key>offset</key>\n            <string>{0,0}</string>\n";
        p << "            <key>rotated</key>\n            <false/>\n";
        p << "            <key>sourceSize</key>\n            <string>{" << f->w << "," << f->h << "}</string>\n";
        p << "        </dict>\n";
    }
    p << "    </dict>\n    <key>metadata</key>\n    <dict>\n";
    p << "        <key>size</key>\n        <string>{" << texW_ << "," << texH_ << "}</string>\n";
    p << "        <key>textureFileName</key>\n        <string>" << xmlEscape(name_ + ".png") << "</string>\n";
    p << "    </dict>\n</dict>\n</plist>\n";
    // writePng has already created dir, which is why the plist needs no makeParentDirs of its own.
    std::string plist = dir + "/" + name_ + ".plist";
    std::ofstream out(plist, std::ios::binary);
    out << p.str();
    if (!out) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", plist.c_str());
        return false;
    }
    return true;
}

void makeParentDirs(const std::string& path) {
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
}

bool writePng(cairo_surface_t* surface, const std::string& path) {
    makeParentDirs(path);
    if (cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

bool writeJpeg(cairo_surface_t* surface, const std::string& path, int quality) {
    makeParentDirs(path);
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    // Borrows the Cairo pixels without copying: both layouts are a 32-bit word with alpha in the
    // top byte. The Cairo surface must therefore stay alive until s is freed, and freeing s leaves
    // its memory alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(cairo_image_surface_get_data(surface), w, h, 32,
                                                        cairo_image_surface_get_stride(surface),
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    int rc = IMG_SaveJPG(s, path.c_str(), quality);
    SDL_FreeSurface(s);
    if (rc != 0) {
        std::fprintf(stderr, "assetgen: cannot write %s: %s\n", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

// Handles each input character once, so the ampersands it inserts are not escaped a second time.
std::string xmlEscape(const std::string& s) {
    std::string o;
    for (char c : s) {
        switch (c) {
            case '&': o += "&amp;"; break;
            case '<': o += "&lt;"; break;
            case '>': o += "&gt;"; break;
            case '"': o += "&quot;"; break;
            default: o += c;
        }
    }
    return o;
}

}  // namespace art
