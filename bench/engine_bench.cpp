// Engine benchmarks:
//  - a frame of 400 sprites from two sheets drawn through the scene graph, against the
//    same quads handed straight to SDL_RenderGeometry (one call per texture), both into
//    an offscreen software renderer;
//  - start-up to the first presented frame, against bare SDL start + window + present;
//  - heap allocations per frame in a steady scene (global operator new is counted).
// Run with SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy (set here when absent).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/app/Host.h"
#include "engine/render/sdl/QuadBatch.h"
#include "engine/render/sdl/SdlRenderer.h"

// ---- allocation counting -------------------------------------------------------------

namespace {
std::atomic<uint64_t> g_allocations{0};
}

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// These replace the global operators, so free() here does match the malloc() above.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr int kSprites = 400;
constexpr int kFrameEdge = 32;

// A 256 x 256 sheet of 64 frames of 32 x 32, each a filled square with a transparent
// border, named "<prefix><n>.png".
eng::Texture* makeSheet(const std::string& prefix, uint8_t r, uint8_t g, uint8_t b) {
    const int edge = 256;
    std::vector<uint8_t> px(std::size_t(edge) * edge * 4, 0);
    for (int y = 0; y < edge; ++y) {
        for (int x = 0; x < edge; ++x) {
            const int lx = x % kFrameEdge, ly = y % kFrameEdge;
            if (lx < 2 || ly < 2 || lx > 29 || ly > 29) continue;
            uint8_t* p = &px[(std::size_t(y) * edge + x) * 4];
            p[0] = r; p[1] = g; p[2] = uint8_t(b + (x / kFrameEdge) * 8); p[3] = 255;
        }
    }
    eng::Texture* t = eng::Texture::createFromPixels(edge, edge, px.data());
    std::string plist = "<plist><dict><key>frames</key><dict>";
    for (int i = 0; i < 64; ++i) {
        const int x = (i % 8) * kFrameEdge, y = (i / 8) * kFrameEdge;
        plist += "<key>" + prefix + std::to_string(i) + ".png</key><dict><key>frame</key><string>{{" +
                 std::to_string(x) + "," + std::to_string(y) + "},{32,32}}</string><key>offset</key>"
                 "<string>{0,0}</string><key>rotated</key><false/><key>sourceSize</key>"
                 "<string>{32,32}</string></dict>";
    }
    plist += "</dict></dict></plist>";
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithData(plist, t);
    return t;
}

// 400 sprites spread over the screen: the first half from sheet "a", then sheet "b"
// (tiles then characters, as a level lays them out).
eng::Scene* makeSpriteScene(bool animated) {
    makeSheet("a", 200, 60, 40);
    makeSheet("b", 40, 180, 60);
    eng::Scene* scene = eng::Scene::create();
    for (int i = 0; i < kSprites; ++i) {
        const std::string sheet = i < kSprites / 2 ? "a" : "b";
        eng::Sprite* s = eng::Sprite::createWithSpriteFrameName(sheet + std::to_string(i % 64) + ".png");
        s->setPosition(float(20 + (i % 20) * 40), float(20 + (i / 20) * 23));
        if (animated && i % 10 == 0) {
            eng::Animation* anim = eng::Animation::createWithFrameNames(
                {sheet + "1.png", sheet + "2.png", sheet + "3.png"}, 0.1f);
            s->runAction(eng::RepeatForever::create(eng::Animate::create(anim)));
            s->runAction(eng::RepeatForever::create(eng::Sequence::create(
                {eng::MoveBy::create(0.5f, eng::Vec2(10, 0)), eng::MoveBy::create(0.5f, eng::Vec2(-10, 0))})));
        }
        scene->addChild(s);
    }
    return scene;
}

void teardownEngine() {
    eng::Director::destroyInstance();
    eng::SpriteFrameCache::destroyInstance();
    eng::TextureCache::destroyInstance();
    eng::Label::purgeCaches();
    eng::AutoreleasePool::current().drain();
}

// An offscreen 800 x 480 software target.
struct Offscreen {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 800, 480, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ~Offscreen() { SDL_FreeSurface(surface); }  // the renderer goes with its SdlRenderer
};

// ---- (1) scene graph against raw batched geometry -------------------------------------------

void BM_SceneGraphFrame400Sprites(benchmark::State& state) {
    Offscreen off;
    {
        eng::SdlRenderer renderer(off.renderer, true);
        auto* director = eng::Director::getInstance();
        director->setRenderer(&renderer);
        director->runWithScene(makeSpriteScene(false));
        director->mainLoop(1.0f / 60.0f);  // uploads and warms the buffers
        for (auto _ : state) director->mainLoop(1.0f / 60.0f);
        state.counters["draw_calls"] = renderer.lastDrawCalls();
        director->setRenderer(nullptr);
        teardownEngine();
    }
}
BENCHMARK(BM_SceneGraphFrame400Sprites)->Unit(benchmark::kMicrosecond);

void BM_RawGeometryFrame400Quads(benchmark::State& state) {
    Offscreen off;
    {
        eng::SdlRenderer keeper(off.renderer, true);  // owns the SDL renderer, drops uploads
        auto* director = eng::Director::getInstance();
        director->runWithScene(makeSpriteScene(false));
        director->buildRenderQueue();
        const eng::RenderQueue& q = director->getRenderQueue();
        // The same quads, already in output pixels, grouped per texture.
        std::vector<eng::Texture*> textures;
        std::vector<std::vector<SDL_Vertex>> verts;
        std::vector<std::vector<int>> indices;
        for (const eng::Quad& quad : q.quads()) {
            if (textures.empty() || textures.back() != quad.texture) {
                textures.push_back(quad.texture);
                verts.emplace_back();
                indices.emplace_back();
            }
            const int base = int(verts.back().size());
            for (const eng::QuadVertex& v : quad.v) {
                verts.back().push_back(SDL_Vertex{{v.x, 480.f - v.y}, {v.r, v.g, v.b, v.a}, {v.u, v.v}});
            }
            for (int k : {0, 1, 2, 0, 2, 3}) indices.back().push_back(base + k);
        }
        std::vector<SDL_Texture*> sdlTextures;
        for (eng::Texture* t : textures) sdlTextures.push_back(eng::QuadBatch::upload(off.renderer, t));
        SDL_SetRenderDrawBlendMode(off.renderer, SDL_BLENDMODE_BLEND);
        for (auto _ : state) {
            SDL_SetRenderDrawColor(off.renderer, 0, 0, 0, 255);
            SDL_RenderClear(off.renderer);
            for (std::size_t i = 0; i < verts.size(); ++i) {
                SDL_RenderGeometry(off.renderer, sdlTextures[i], verts[i].data(), int(verts[i].size()),
                                   indices[i].data(), int(indices[i].size()));
            }
            SDL_RenderPresent(off.renderer);
        }
        state.counters["draw_calls"] = double(verts.size());
        teardownEngine();
    }
}
BENCHMARK(BM_RawGeometryFrame400Quads)->Unit(benchmark::kMicrosecond);

// ---- (2) start-up to the first presented frame ------------------------------------------------

class BenchApp : public eng::Application {
public:
    bool applicationDidFinishLaunching() override {
        auto* director = eng::Director::getInstance();
        if (!director->getView()) director->setView(eng::View::createWithRect("Delver", eng::Rect(0, 0, 800, 480)));
        director->getView()->setDesignResolutionSize(800, 480, eng::ResolutionPolicy::ExactFit);
        director->setAnimationInterval(1.0 / 60.0);
        // An empty scene: the first frame is a clear and a present, as in the bare run
        // (what a frame of content costs is measured above).
        director->runWithScene(eng::Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

std::string benchStoreDir() {
    static const std::string dir = [] {
        char tmpl[] = "/tmp/delver-bench-XXXXXX";
        const char* d = mkdtemp(tmpl);
        return std::string(d ? d : "/tmp");
    }();
    return dir;
}

void BM_StartupToFirstFrame_Engine(benchmark::State& state) {
    for (auto _ : state) {
        BenchApp app;
        eng::HostOptions o;
        o.headless = false;
        o.storeDir = benchStoreDir();
        o.assetRoot = DELVER_BUILD_ASSETS;
        auto* host = new eng::Host(o);
        if (!host->start(&app)) {
            state.SkipWithError("windowed host did not start");
            delete host;
            break;
        }
        host->step();  // first frame drawn and presented
        state.PauseTiming();
        delete host;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToFirstFrame_Engine)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_StartupToFirstFrame_BareSdl(benchmark::State& state) {
    for (auto _ : state) {
        SDL_Init(SDL_INIT_VIDEO);
        SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 480,
                                         SDL_WINDOW_RESIZABLE);
        SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
        state.PauseTiming();
        SDL_DestroyRenderer(r);
        SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToFirstFrame_BareSdl)->Unit(benchmark::kMillisecond)->Iterations(30);

// The bare run plus the sound device the engine also opens before its first frame.
void BM_StartupToFirstFrame_BareSdlWithAudio(benchmark::State& state) {
    for (auto _ : state) {
        SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO);
        SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 480,
                                         SDL_WINDOW_RESIZABLE);
        SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
        Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
        state.PauseTiming();
        Mix_CloseAudio();
        SDL_DestroyRenderer(r);
        SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_VIDEO);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToFirstFrame_BareSdlWithAudio)->Unit(benchmark::kMillisecond)->Iterations(30);

// ---- (3) heap allocations per frame in a steady scene ---------------------------------------------

// Through the window renderer's code path (software output), with animations and moves running.
void BM_SteadyFrameAllocations_Rendered(benchmark::State& state) {
    Offscreen off;
    {
        eng::SdlRenderer renderer(off.renderer, true);
        auto* director = eng::Director::getInstance();
        director->setRenderer(&renderer);
        director->runWithScene(makeSpriteScene(true));
        for (int i = 0; i < 120; ++i) director->mainLoop(1.0f / 60.0f);  // past every first-time growth
        const uint64_t before = g_allocations.load();
        for (auto _ : state) director->mainLoop(1.0f / 60.0f);
        state.counters["allocs_per_frame"] =
            double(g_allocations.load() - before) / double(std::max<benchmark::IterationCount>(1, state.iterations()));
        director->setRenderer(nullptr);
        teardownEngine();
    }
}
BENCHMARK(BM_SteadyFrameAllocations_Rendered)->Unit(benchmark::kMicrosecond);

// The headless host's whole step (input phase, frame, null renderer).
void BM_SteadyFrameAllocations_HeadlessHost(benchmark::State& state) {
    class App : public BenchApp {
    public:
        bool applicationDidFinishLaunching() override {
            BenchApp::applicationDidFinishLaunching();
            eng::Director::getInstance()->replaceScene(makeSpriteScene(true));
            return true;
        }
    } app;
    eng::HostOptions o;
    o.headless = true;
    o.storeDir = benchStoreDir();
    o.assetRoot = DELVER_BUILD_ASSETS;
    {
        eng::Host host(o);
        if (!host.start(&app)) {
            state.SkipWithError("headless host did not start");
            return;
        }
        for (int i = 0; i < 120; ++i) host.step();
        const uint64_t before = g_allocations.load();
        for (auto _ : state) host.step();
        state.counters["allocs_per_frame"] =
            double(g_allocations.load() - before) / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    }
}
BENCHMARK(BM_SteadyFrameAllocations_HeadlessHost)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(benchStoreDir(), ec);
    return 0;
}
