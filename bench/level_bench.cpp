// The level's frame step on a 28 x 16 and a 60 x 40 board (the player walking back and
// forth, dug bricks refilling, actions and the scheduler included), heap allocations per
// steady frame, and the time to build a level.
//
// Allocations are counted by interposing malloc/calloc/realloc for the whole program
// (operator new allocates through malloc), so the count does not clash with any other
// benchmark file that replaces operator new.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <string>

#include "BenchSupport.h"
#include "board/Environment.h"
#include "level/GameScene.h"

// ---- allocation counter ---------------------------------------------------------------------

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
}

namespace {
std::atomic<unsigned long long> gAllocations{0};
}

extern "C" void* malloc(size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}
extern "C" void* calloc(size_t n, size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, size);
}
extern "C" void* realloc(void* p, size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, n);
}

namespace {

// ---- a headless game playing one generated level ---------------------------------------------

// A cols x rows board: stone frame and floor, open inside, and a brick shelf in the
// middle row whose bricks the benchmark digs out one after another.
std::string levelJson(int cols, int rows, int shelfRow) {
    std::string tiles;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            int code = 0;
            if (r == 0 || r == rows - 1 || c == 0 || c == cols - 1) code = 7;
            else if (r == shelfRow && c >= 2 && c <= cols - 3) code = 2;
            if (!tiles.empty()) tiles += ",";
            tiles += std::to_string(code);
        }
    }
    return "{\"colno\":" + std::to_string(cols) + ",\"rowno\":" + std::to_string(rows) +
           ",\"pposx\":1,\"pposy\":1,\"eneqty\":0,\"tilarr\":[" + tiles + "]}";
}

class BenchGame {
public:
    BenchGame(int cols, int rows)
        : cols_(cols), shelfRow_(rows / 2), level_("/tmp/delver-bench-XXXXXX", levelJson(cols, rows, shelfRow_)) {
        ok_ = level_.started();
        if (ok_) GameScene::instance->receiveJoystickCommand(0.f, true);
    }
    bool ok() const { return ok_; }

    // Input between frames, as the pad and the board would give it: the player turns at
    // a wall, and every half second the next shelf brick is dug out (it refills 6 s later).
    void drive() {
        GameScene* level = GameScene::instance;
        level_.turnAtWall();
        if (frame_ % 30 == 0) {
            const int span = cols_ - 4;
            Environment* brick = level->getTileAt(2 + int(frame_ / 30) % span, shelfRow_);
            if (brick && brick->getDigAbility()) level->setTileEmptyTemporary(brick);
        }
        ++frame_;
    }
    void step() { level_.step(); }
    eng::Host& host() { return level_.host(); }

private:
    int cols_, shelfRow_;
    benchsupport::HeadlessLevel level_;
    bool ok_ = false;
    unsigned long frame_ = 0;
};

void BM_LevelFrame(benchmark::State& state) {
    BenchGame game(int(state.range(0)), int(state.range(1)));
    if (!game.ok()) {
        state.SkipWithError("the level did not start");
        return;
    }
    // Warm up past the first refills, so pools and caches have their steady size.
    benchsupport::warmUp(game, 900);
    benchsupport::FrameMeter meter(gAllocations);
    for (auto _ : state) {
        state.PauseTiming();
        game.drive();
        state.ResumeTiming();
        meter.measure([&] { game.step(); });
    }
    meter.report(state, "allocs_per_frame");
    state.counters["holes_open"] = double(GameScene::instance->getDugHoles().size());
}
BENCHMARK(BM_LevelFrame)->Args({28, 16})->Args({60, 40})->Unit(benchmark::kMicrosecond);

// The same frames without input and drawing: only the actions and the scheduled
// callbacks (the level's frame step, the refill timers) run.
void BM_LevelLogic(benchmark::State& state) {
    BenchGame game(int(state.range(0)), int(state.range(1)));
    if (!game.ok()) {
        state.SkipWithError("the level did not start");
        return;
    }
    benchsupport::warmUp(game, 900);
    auto* director = eng::Director::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        game.drive();
        state.ResumeTiming();
        director->getActionManager()->update(1.f / 60.f);
        director->getScheduler()->update(1.f / 60.f);
    }
    state.counters["holes_open"] = double(GameScene::instance->getDugHoles().size());
}
BENCHMARK(BM_LevelLogic)->Args({28, 16})->Args({60, 40})->Unit(benchmark::kMicrosecond);

void BM_LevelBuild(benchmark::State& state) {
    const int cols = int(state.range(0)), rows = int(state.range(1));
    BenchGame game(cols, rows);
    if (!game.ok()) {
        state.SkipWithError("the level did not start");
        return;
    }
    auto* director = eng::Director::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        // The running level goes first, so the new one builds its own pools.
        director->replaceScene(eng::Scene::create());
        game.step();
        game.step();
        state.ResumeTiming();
        eng::Scene* scene = GameScene::createScene();
        state.PauseTiming();
        if (!scene) {
            state.SkipWithError("the level could not be built");
            break;
        }
        director->replaceScene(scene);
        game.step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LevelBuild)->Args({28, 16})->Args({60, 40})->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

// The benchmark program's entry, unless another benchmark file brings its own.
__attribute__((weak)) int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
