// Headless screenshots draw big pictures shrunk to half their size or less (a title
// backdrop, a zoomed-out board). That must work and keep the picture's colours.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/RenderQueue.h"
#include "engine/render/Texture.h"
#include "engine/render/null/NullRenderer.h"

namespace {

// The texture's v runs against y: v is 1 at y = 0 and 0 at y = h. Flipping swaps only the u
// values, and white vertices leave the texture's colours as they are.
eng::Quad fullScreenQuad(eng::Texture* t, float w, float h, bool flipX) {
    eng::Quad q{};
    q.texture = t;
    const float u0 = flipX ? 1.f : 0.f, u1 = flipX ? 0.f : 1.f;
    q.v[0] = {0, 0, u0, 1, 255, 255, 255, 255};
    q.v[1] = {w, 0, u1, 1, 255, 255, 255, 255};
    q.v[2] = {w, h, u1, 0, 255, 255, 255, 255};
    q.v[3] = {0, h, u0, 0, 255, 255, 255, 255};
    return q;
}

TEST(ScreenshotMinify, BigPicturesShrunkToHalfOrLessDrawWithTheirColours) {
    // Against the 800x480 quad these are exactly half both ways, half in width only, narrower but
    // stretched in height, odd sizes close to half, and a quarter both ways.
    const struct {
        int w, h;
    } sizes[] = {{1600, 960}, {1600, 480}, {2048, 100}, {1599, 961}, {3200, 1920}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        // Left half red, right half blue.
        std::vector<uint8_t> px(std::size_t(s.w) * s.h * 4);
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x) {
                uint8_t* p = &px[(std::size_t(y) * s.w + x) * 4];
                const bool left = x < s.w / 2;
                p[0] = left ? 255 : 0;
                p[1] = 0;
                p[2] = left ? 0 : 255;
                p[3] = 255;
            }
        eng::Texture* tex = eng::Texture::createFromPixels(s.w, s.h, px.data());
        ASSERT_NE(tex, nullptr);
        // Keeps the texture alive through both flips; the release after the inner loop balances
        // it.
        tex->retain();
        for (bool flip : {false, true}) {
            eng::RenderQueue queue;
            queue.add(fullScreenQuad(tex, 800, 480, flip));
            eng::NullRenderer renderer;
            const std::string path = "/tmp/delver-minify-" + std::to_string(s.w) + ".png";
            ASSERT_TRUE(renderer.screenshot(path, queue));
            SDL_Surface* shot = IMG_Load(path.c_str());
            ASSERT_NE(shot, nullptr);
            // Fixes the byte order to red, green, blue, alpha whatever format the PNG loaded as,
            // so index 0 is red and 2 is blue below.
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(shot);
            ASSERT_NE(rgba, nullptr);
            // Rows are stepped by pitch, in bytes, since a surface row may be padded beyond its
            // pixels.
            auto at = [&](int x, int y) { return static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4; };
            // Both samples lie 300 pixels from the red and blue seam at x = 400, so blending there
            // cannot affect them.
            const uint8_t* left = at(100, 240);
            const uint8_t* right = at(700, 240);
            EXPECT_EQ(left[0], flip ? 0 : 255) << "flip " << flip;
            EXPECT_EQ(left[2], flip ? 255 : 0) << "flip " << flip;
            EXPECT_EQ(right[0], flip ? 255 : 0) << "flip " << flip;
            EXPECT_EQ(right[2], flip ? 0 : 255) << "flip " << flip;
            SDL_FreeSurface(rgba);
            std::remove(path.c_str());
        }
        tex->release();
    }
}

}  // namespace
