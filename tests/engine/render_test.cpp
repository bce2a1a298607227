// Sprites, the render queue's order, batching into draw calls, the stretch onto the
// output and screenshots.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <string>
#include <vector>

#include "MediaFixture.h"
#include "engine/core/Node.h"
#include "engine/director/Director.h"
#include "engine/director/null/NullView.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/render/sdl/QuadBatch.h"
#include "engine/render/sdl/SdlRenderer.h"

namespace {

using mtest::MediaTest;
using mtest::Rgba;

constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255};

// Draws into queues, in-memory surfaces and a screenshot file, so no window is needed.
class RenderTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        // Makes the frames "red.png" and "green.png" of one shared sheet known to the tests by
        // name.
        ASSERT_TRUE(eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("two_frames.plist"));
    }
    // The queue a node draws on its own (at the world origin).
    eng::RenderQueue drawn(eng::Node* node) {
        eng::RenderQueue q;
        node->visit(q, eng::AffineTransform::IDENTITY, 255, false);
        // visit() adds quads in tree order; global z takes effect only through this sort.
        q.sort();
        return q;
    }
    static eng::Quad solid(float x, float y, float w, float h, Rgba c, float z = 0) {
        eng::Quad q{};
        // Without a texture the quad is filled with its vertex colour, and batching treats it as a
        // kind of its own.
        q.texture = nullptr;
        q.globalZ = z;
        // The corners run bottom-left, bottom-right, top-right, top-left. solid(700, 400, 100, 80,
        // ...) gives (700, 400), (800, 400), (800, 480) and (700, 480).
        const float xs[4] = {x, x + w, x + w, x}, ys[4] = {y, y, y + h, y + h};
        for (int i = 0; i < 4; ++i) q.v[i] = eng::QuadVertex{xs[i], ys[i], 0, 0, c.r, c.g, c.b, c.a};
        return q;
    }
    static eng::Quad textured(eng::Texture* t, float z = 0) {
        // The texture coordinates stay 0 at all corners, which is enough for counting draw calls
        // but would not show the picture.
        eng::Quad q = solid(0, 0, 1, 1, Rgba{255, 255, 255, 255}, z);
        q.texture = t;
        return q;
    }
};

TEST_F(RenderTest, TrimmedFrameIsDrawnAtItsOffsetInsideTheUntrimmedBox) {
    eng::Sprite* s = eng::Sprite::createWithSpriteFrameName("green.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), eng::Size(32, 32));  // untrimmed
    EXPECT_EQ(s->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    s->setPosition(100, 100);

    const eng::RenderQueue q = drawn(s);
    ASSERT_EQ(q.size(), 1u);
    // Corner 0 is bottom-left and corner 2 top-right, so these two describe the whole rectangle.
    const eng::Quad& quad = q.quads()[0];
    // Box (84..116, 84..116); the 16 x 16 picture is centred, then moved by (4, -4).
    EXPECT_FLOAT_EQ(quad.v[0].x, 96);
    // A 16-high picture leaves 8 above and below in the box of 32, so y is 84 + 8 - 4 = 88, and
    // likewise x is 84 + 8 + 4 = 96.
    EXPECT_FLOAT_EQ(quad.v[0].y, 88);
    EXPECT_FLOAT_EQ(quad.v[2].x, 112);
    EXPECT_FLOAT_EQ(quad.v[2].y, 104);
    // Texture area (32, 8, 16, 16) of 64 x 32, v downwards: bottom-left is (0.5, 0.75).
    EXPECT_FLOAT_EQ(quad.v[0].u, 0.5f);
    EXPECT_FLOAT_EQ(quad.v[0].v, 0.75f);
    // The top-right corner of the picture is pixel (48, 8) of the sheet: 48 / 64 = 0.75 and 8 / 32
    // = 0.25.
    EXPECT_FLOAT_EQ(quad.v[2].u, 0.75f);
    EXPECT_FLOAT_EQ(quad.v[2].v, 0.25f);
}

// The gap of 12 between the box and the picture moves from the left side to the right one. The
// content box itself stays where it was.
TEST_F(RenderTest, FlippedXMirrorsThePictureAndItsOffset) {
    eng::Sprite* s = eng::Sprite::createWithSpriteFrameName("green.png");
    ASSERT_NE(s, nullptr);
    s->setPosition(100, 100);
    s->setFlippedX(true);
    const eng::RenderQueue q = drawn(s);
    ASSERT_EQ(q.size(), 1u);
    const eng::Quad& quad = q.quads()[0];
    EXPECT_FLOAT_EQ(quad.v[0].x, 88);   // 116 - 12 - 16
    EXPECT_FLOAT_EQ(quad.v[1].x, 104);
    EXPECT_FLOAT_EQ(quad.v[0].y, 88);   // y unchanged
    // The corners keep their order from left to right, and the picture turns round because the
    // left corner now reads the right edge of the frame.
    EXPECT_FLOAT_EQ(quad.v[0].u, 0.75f);
    EXPECT_FLOAT_EQ(quad.v[1].u, 0.5f);
}

TEST_F(RenderTest, SpriteWithoutAPictureDrawsNothing) {
    // A sprite without a picture is still a valid node; it has no size and adds no quad.
    eng::Sprite* s = eng::Sprite::create();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), eng::Size(0, 0));
    EXPECT_EQ(drawn(s).size(), 0u);
    // An unknown frame name keeps what the sprite had.
    s->setSpriteFrame(std::string("missing.png"));
    EXPECT_EQ(s->getSpriteFrame(), nullptr);
    EXPECT_EQ(drawn(s).size(), 0u);
}

// Each factory reports failure by nullptr instead of an empty object, so callers have to test the
// result before use.
TEST_F(RenderTest, FactoriesAnswerNullptrForMissingPictures) {
    EXPECT_EQ(eng::Sprite::createWithSpriteFrameName("missing.png"), nullptr);
    EXPECT_EQ(eng::Sprite::create("missing.png"), nullptr);
    EXPECT_EQ(eng::Sprite::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(eng::Sprite::createWithSpriteFrame(nullptr), nullptr);
    const uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(eng::Texture::createFromBytes(junk, sizeof junk), nullptr);
    EXPECT_EQ(eng::Texture::createFromBytes(nullptr, 0), nullptr);
}

TEST_F(RenderTest, SpritesFromFilesAndFromBytesTakeTheImageSize) {
    eng::Sprite* fromFile = eng::Sprite::create("two_frames.png");
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getContentSize(), eng::Size(64, 32));
    // The file goes through the texture cache: the sheet already loaded it.
    EXPECT_EQ(fromFile->getTexture(), eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("red.png")->getTexture());

    // Three columns by five rows with four channels each, 60 bytes in all.
    std::vector<uint8_t> px(3 * 5 * 4, 200);
    const auto png = mtest::encodePng(3, 5, px);
    eng::Texture* t = eng::Texture::createFromBytes(png.data(), png.size());
    ASSERT_NE(t, nullptr);
    eng::Sprite* fromBytes = eng::Sprite::createWithTexture(t);
    ASSERT_NE(fromBytes, nullptr);
    EXPECT_EQ(fromBytes->getContentSize(), eng::Size(3, 5));
    const eng::RenderQueue q = drawn(fromBytes);
    ASSERT_EQ(q.size(), 1u);
    // The whole image is used, so the top-right corner reads (1, 0); v counts downwards from the
    // top row.
    EXPECT_FLOAT_EQ(q.quads()[0].v[2].u, 1.f);
    EXPECT_FLOAT_EQ(q.quads()[0].v[2].v, 0.f);
}

TEST_F(RenderTest, QueueSortsByGlobalZAndKeepsSubmissionOrderAmongEquals) {
    struct Case {
        std::vector<float> z;
        // Lists the number each quad got when it was added, starting at 0, in the order expected
        // after sorting.
        std::vector<uint32_t> expectedOrder;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 1, 2}},
        {{1, 0, -1}, {2, 1, 0}},
        {{5, 1, 5, 1, 5}, {1, 3, 0, 2, 4}},
        {{0, -2, 0, -2}, {1, 3, 0, 2}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        eng::RenderQueue q;
        // For {5, 1, 5, 1, 5} the quads added second and fourth come first, as 1 and 3, then 0, 2
        // and 4. Equal values keep the order in which they were added.
        for (float z : c.z) q.add(solid(0, 0, 1, 1, kRed, z));
        q.sort();
        std::vector<uint32_t> order;
        for (const auto& quad : q.quads()) order.push_back(quad.order);
        EXPECT_EQ(order, c.expectedOrder);
    }
}

TEST_F(RenderTest, ConsecutiveQuadsOfOneTextureShareOneDrawCall) {
    // Same pixels, but two texture objects: batches are split by the object and not by its
    // content.
    eng::Texture* a = eng::Texture::createFromPixels(64, 32, mtest::sheetPixels().data());
    eng::Texture* b = eng::Texture::createFromPixels(64, 32, mtest::sheetPixels().data());
    ASSERT_TRUE(a && b);
    struct Case {
        const char* seq;  // 'a', 'b', '-' (solid)
        int calls;
    };
    // A new call starts wherever the texture differs from the one before. "a--a" makes three runs,
    // a, solid, a, while "ab-ba" never repeats a neighbour and needs five.
    const Case cases[] = {
        {"", 0}, {"a", 1}, {"aaaa", 1}, {"aabb", 2}, {"abab", 4}, {"a--a", 3}, {"--", 1}, {"ab-ba", 5},
    };
    eng::SoftwareCanvas canvas(80, 48);
    ASSERT_TRUE(canvas.ok());
    for (const Case& c : cases) {
        eng::RenderQueue q;
        for (const char* p = c.seq; *p; ++p) {
            q.add(*p == '-' ? solid(0, 0, 10, 10, kRed) : textured(*p == 'a' ? a : b));
        }
        // The counting function, the software canvas and the null renderer must agree, so counts
        // taken without drawing hold for real drawing as well.
        EXPECT_EQ(eng::QuadBatch::countBatches(q), c.calls) << c.seq;
        EXPECT_EQ(canvas.render(q, eng::Size(800, 480)), c.calls) << c.seq;
        eng::NullRenderer null;
        null.render(q);
        EXPECT_EQ(null.lastDrawCalls(), c.calls) << c.seq;
    }
}

TEST_F(RenderTest, SceneGraphDrawsInterleavedSheetsInTreeOrder) {
    // red, green, red from one sheet batch into one call; a solid layer between them
    // splits the batch.
    eng::Scene* scene = eng::Scene::create();
    for (const char* name : {"red.png", "green.png", "red.png"}) scene->addChild(eng::Sprite::createWithSpriteFrameName(name));
    eng::RenderQueue q = drawn(scene);
    EXPECT_EQ(eng::QuadBatch::countBatches(q), 1);
    scene->addChild(eng::LayerColor::create(eng::Color4B(0, 0, 255, 255), 10, 10));
    scene->addChild(eng::Sprite::createWithSpriteFrameName("green.png"));
    // Visits the scene into a fresh queue. The three sprites form one run, the layer a second and
    // the last sprite a third, though it uses the same sheet as the first three.
    q = drawn(scene);
    EXPECT_EQ(q.size(), 5u);
    EXPECT_EQ(eng::QuadBatch::countBatches(q), 3);
}

TEST_F(RenderTest, DesignAreaIsStretchedOverAWideOutput) {
    // A 1600 x 480 output: x doubles, y stays.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1600, 480, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    {
        // This scope ends the renderer before the surface it draws into is freed.
        eng::SdlRenderer r(SDL_CreateSoftwareRenderer(surface), true);
        ASSERT_TRUE(r.ok());
        eng::RenderQueue q;
        q.add(solid(0, 0, 400, 240, kRed));     // bottom-left quarter of the design area
        q.add(solid(700, 400, 100, 80, kBlue)); // top-right corner
        r.render(q);
        // SDL may hold drawing commands back until the frame is presented, so the pixels are read
        // after this.
        r.present();
        struct Probe { int x, y; Rgba c; };
        // Rows count from the top. The red quad becomes x 0..800 in rows 240..480, and the blue
        // one x 1400..1600 in rows 0..80. The points lie just inside and just outside these edges.
        const Probe probes[] = {
            {0, 479, kRed},   {798, 479, kRed},  {798, 241, kRed}, {802, 479, kBlack},
            {10, 238, kBlack}, {1405, 2, kBlue}, {1599, 78, kBlue}, {1395, 2, kBlack}, {1500, 82, kBlack},
        };
        for (const Probe& p : probes) EXPECT_EQ(mtest::pixelAt(surface, p.x, p.y), p.c) << p.x << "," << p.y;
    }
    SDL_FreeSurface(surface);

    // Window points go back to design units through the same stretch.
    eng::NullView view("Delver", eng::Size(1600, 480));
    view.setDesignResolutionSize(800, 480, eng::ResolutionPolicy::ExactFit);
    struct Map { eng::Vec2 window, design; };
    // Window y counts down and design y up: (400, 120) becomes (400 * 800 / 1600, 480 - 120) =
    // (200, 360).
    const Map maps[] = {{{0, 0}, {0, 480}}, {{1600, 480}, {800, 0}}, {{800, 240}, {400, 240}}, {{400, 120}, {200, 360}}};
    for (const Map& m : maps) EXPECT_EQ(view.windowToDesign(m.window), m.design);
}

TEST_F(RenderTest, ScreenshotIsAn800x480PngOfTheQueue) {
    eng::Scene* scene = eng::Scene::create();
    eng::LayerColor* back = eng::LayerColor::create(eng::Color4B(0, 0, 255, 255), 800, 240);
    scene->addChild(back);                          // lower half blue
    eng::Sprite* red = eng::Sprite::createWithSpriteFrameName("red.png");
    red->setPosition(100, 400);                     // 84..116 x 384..416
    scene->addChild(red);
    eng::Sprite* green = eng::Sprite::createWithSpriteFrameName("green.png");
    green->setPosition(300, 100);                   // picture at 296..312 x 88..104
    green->setGlobalZOrder(-1);                     // drawn under the blue layer
    scene->addChild(green);
    eng::Sprite* green2 = eng::Sprite::createWithSpriteFrameName("green.png");
    green2->setPosition(500, 100);
    scene->addChild(green2);                        // above the layer: visible

    // Sorting puts the first green sprite, with global z -1, ahead of the layer, which then covers
    // it.
    const eng::RenderQueue q = drawn(scene);
    eng::NullRenderer r;
    const std::string png = path("shot.png");
    ASSERT_TRUE(r.screenshot(png, q));
    // Reads the file back from disk, so the encoding and the row order are checked along with the
    // drawing.
    SDL_Surface* img = IMG_Load(png.c_str());
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->w, 800);
    EXPECT_EQ(img->h, 480);
    // The second green picture fills x 496..512 inside its box 484..516. The point at 490 is thus
    // in the box but beside the picture, where the blue layer must show through.
    struct Probe { int x, y; Rgba c; const char* what; };
    // Pixel rows count from the top: design y maps to 480 - y.
    const Probe probes[] = {
        {100, 80, kRed, "red sprite"},
        {10, 10, kBlack, "empty top"},
        {10, 470, kBlue, "layer"},
        {304, 384, kBlue, "green below the layer"},
        {504, 384, kGreen, "green above the layer"},
        {490, 384, kBlue, "transparent part of the green frame"},
    };
    for (const Probe& p : probes) EXPECT_EQ(mtest::pixelAt(img, p.x, p.y), p.c) << p.what;
    SDL_FreeSurface(img);
}

TEST_F(RenderTest, ATextureOutlivesTheRendererThatUploadedIt) {
    // Holds the texture past the end of the first canvas.
    eng::RefPtr<eng::Texture> t(eng::Texture::createFromPixels(64, 32, mtest::sheetPixels().data()));
    {
        eng::SoftwareCanvas canvas(80, 48);
        eng::RenderQueue q;
        q.add(textured(t.get()));
        canvas.render(q, eng::Size(800, 480));
        // The upload belongs to this renderer and is asked for by it, as a texture may have to
        // serve another renderer later.
        EXPECT_NE(t->backendHandle(canvas.renderer()), nullptr);
    }
    // The canvas took its upload back; a second renderer uploads afresh.
    eng::SoftwareCanvas again(80, 48);
    eng::RenderQueue q;
    q.add(textured(t.get()));
    // One draw call shows that the texture can still be drawn after the canvas that first uploaded
    // it has gone.
    EXPECT_EQ(again.render(q, eng::Size(800, 480)), 1);
}

}  // namespace
