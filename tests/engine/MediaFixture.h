#pragma once
// Media tests: a temporary asset folder holding a two-frame sheet (the committed frame
// list plus a texture drawn here), the asset root pointed at it, and a full engine
// teardown afterwards.
//
// The sheet's 64 x 32 texture: the left 32 x 32 square is red ("red.png", untrimmed);
// at (32, 8) a 16 x 16 green square ("green.png", trimmed from 32 x 32, offset (4, -4));
// the rest is transparent.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/assets/FileUtils.h"
#include "engine/core/Ref.h"
#include "engine/director/Director.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/text/Label.h"

namespace mtest {

struct Rgba {
    uint8_t r, g, b, a;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};
inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "rgba(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}

// A pixel of an RGBA32 (or any) surface.
inline Rgba pixelAt(SDL_Surface* s, int x, int y) {
    Uint32 px = 0;
    const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    std::memcpy(&px, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
    Rgba c{};
    SDL_GetRGBA(px, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The sheet's pixels, row 0 at the top.
inline std::vector<uint8_t> sheetPixels() {
    std::vector<uint8_t> px(64 * 32 * 4, 0);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = &px[(y * 64 + x) * 4];
            if (x < 32) {
                p[0] = 255; p[3] = 255;
            } else if (x < 48 && y >= 8 && y < 24) {
                p[1] = 255; p[3] = 255;
            }
        }
    }
    return px;
}

// Encodes RGBA pixels as PNG bytes.
inline std::vector<uint8_t> encodePng(int w, int h, const std::vector<uint8_t>& rgba) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), w, h, 32, w * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    std::vector<uint8_t> out(1 << 20);
    SDL_RWops* rw = SDL_RWFromMem(out.data(), int(out.size()));
    IMG_SavePNG_RW(s, rw, 0);
    out.resize(std::size_t(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

class MediaTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/delver-media-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        savedRoot = eng::FileUtils::getInstance()->getAssetRoot();
        eng::FileUtils::getInstance()->setAssetRoot(dir);
        writeFile(dir + "/two_frames.plist", readFile(std::string(DELVER_SOURCE_DIR) +
                                                         "/tests/fixtures/engine/two_frames.plist"));
        const auto png = encodePng(64, 32, sheetPixels());
        writeFile(dir + "/two_frames.png", std::string(png.begin(), png.end()));
    }
    void TearDown() override {
        eng::Director::destroyInstance();
        eng::SpriteFrameCache::destroyInstance();
        eng::TextureCache::destroyInstance();
        eng::Label::purgeCaches();
        eng::AutoreleasePool::current().drain();
        eng::FileUtils::getInstance()->setAssetRoot(savedRoot);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string path(const std::string& name) const { return dir + "/" + name; }

    std::string dir, savedRoot;
};

}  // namespace mtest
