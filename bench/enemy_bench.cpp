// The level's frame step with enemies: a 28 x 16 level with 6 enemies and a 60 x 40
// stress board with 100 enemies, each beside the same board without enemies, so the
// enemies' own cost is the difference. The enemies chase, fall into bricks dug out along
// the floors, are held, climb out, die when a hole refills on them and come back.
//
// Heap use per steady frame: the malloc family is already interposed by another benchmark
// file of this program, so this file counts calls to free instead. Over a long steady
// window every allocation is either freed again (and counted here) or kept (and shows as
// heap growth), so 0 frees and no growth mean 0 allocations per frame.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "board/Environment.h"
#include "characters/Enemy.h"
#include "level/GameScene.h"

extern "C" void __libc_free(void*);

namespace {
std::atomic<unsigned long long> gFrees{0};
}

extern "C" void free(void* p) {
    if (p) gFrees.fetch_add(1, std::memory_order_relaxed);
    __libc_free(p);
}

namespace {

// A cols x rows board in the file's order (bottom row first): a stone frame, brick floors
// every third row with ladders between them, a chain run under each floor, and a stone
// pocket in the bottom-left corner where the player walks out of the enemies' reach.
std::string boardJson(int cols, int rows, int enemies) {
    std::vector<int> code(std::size_t(cols) * rows, 0);
    auto at = [&](int c, int r) -> int& { return code[std::size_t(c) + std::size_t(cols) * r]; };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (r == 0 || r == rows - 1 || c == 0 || c == cols - 1) {
                at(c, r) = 7;
                continue;
            }
            if (r % 3 == 0 && r < rows - 2) {
                const bool ladder = (c + 4 * (r / 3)) % 8 == 4;
                at(c, r) = ladder ? 12 : 2;
            } else if (r % 3 == 2 && c % 11 >= 3 && c % 11 <= 6) {
                at(c, r) = 13;
            }
        }
    }
    // Ladders climb from each floor to the next.
    for (int r = 3; r < rows - 2; r += 3)
        for (int c = 1; c < cols - 1; ++c)
            if (at(c, r) == 12)
                for (int k = 1; k <= 2 && r - k > 0; ++k) at(c, r - k) = 12;
    // The player's pocket: columns 1..7 of rows 1 and 2, closed by stone.
    for (int c = 1; c <= 8; ++c) at(c, 3) = 7;
    for (int r = 1; r <= 2; ++r) {
        at(8, r) = 7;
        for (int c = 1; c <= 7; ++c) at(c, r) = 0;
    }
    std::string tiles;
    for (int v : code) {
        if (!tiles.empty()) tiles += ",";
        tiles += std::to_string(v);
    }
    return "{\"colno\":" + std::to_string(cols) + ",\"rowno\":" + std::to_string(rows) +
           ",\"pposx\":2,\"pposy\":1,\"eneqty\":" + std::to_string(enemies) + ",\"tilarr\":[" + tiles + "]}";
}

class EnemyGame {
public:
    EnemyGame(int cols, int rows, int enemies)
        : cols_(cols), rows_(rows), level_("/tmp/delver-enemy-bench-XXXXXX", boardJson(cols, rows, enemies)) {
        ok_ = level_.started() && int(GameScene::instance->getEnemies().size()) == enemies;
        if (ok_) GameScene::instance->receiveJoystickCommand(0.f, true);
    }
    bool ok() const { return ok_; }
    bool playing() const { return GameScene::instance && GameScene::isGamePlaying(); }

    // Input between frames: the player turns at the pocket's walls, and every 10 frames
    // a floor brick with open space above is dug out (it refills 6 s later).
    void drive() {
        GameScene* level = GameScene::instance;
        level_.turnAtWall();
        if (frame_ % 10 == 0) {
            const int floors = (rows_ - 3) / 3;
            const int r = 3 * (1 + int(frame_ / 10) % std::max(floors - 1, 1)) + 3;
            const int c = 9 + int((frame_ / 10) * 7) % std::max(cols_ - 11, 1);
            Environment* brick = level->getTileAt(c, r);
            Environment* above = level->getTileAt(c, r + 1);
            if (brick && above && brick->getDigAbility() && above->getEnvironmentType() == EnvironmentType::Empty)
                level->setTileEmptyTemporary(brick);
        }
        ++frame_;
    }
    void step() { level_.step(); }

    struct Census {
        int free = 0, held = 0, climbing = 0, dead = 0;
    };
    static Census census() {
        Census n;
        for (const Enemy* e : GameScene::instance->getEnemies()) {
            if (e->getDeadStatus()) ++n.dead;
            else if (e->getTemporaryDisableMove()) ++n.held;
            else if (e->getInStrap()) ++n.climbing;
            else ++n.free;
        }
        return n;
    }

private:
    int cols_, rows_;
    benchsupport::HeadlessLevel level_;
    bool ok_ = false;
    unsigned long frame_ = 0;
};

std::size_t heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

void BM_EnemyFrame(benchmark::State& state) {
    EnemyGame game(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    if (!game.ok()) {
        state.SkipWithError("the level did not start");
        return;
    }
    // Past the first refills, deaths and returns, so every pool and list has its steady size.
    benchsupport::warmUp(game, 1800);
    if (!game.playing()) {
        state.SkipWithError("the player was caught during the warm-up");
        return;
    }
    benchsupport::FrameMeter meter(gFrees);
    const std::size_t heapBefore = heapInUse();
    for (auto _ : state) {
        state.PauseTiming();
        game.drive();
        state.ResumeTiming();
        meter.measure([&] { game.step(); });
    }
    const double heapGrowth = double(heapInUse()) - double(heapBefore);
    meter.report(state, "frees_per_frame");
    state.counters["heap_growth_bytes"] = heapGrowth;
    const EnemyGame::Census n = EnemyGame::census();
    state.counters["enemies_free"] = n.free;
    state.counters["enemies_in_holes"] = n.held + n.climbing;
    state.counters["enemies_dead"] = n.dead;
    if (!game.playing()) state.SkipWithError("the player was caught");
}
// Columns, rows, enemies.
BENCHMARK(BM_EnemyFrame)
    ->Args({28, 16, 0})
    ->Args({28, 16, 6})
    ->Args({60, 40, 0})
    ->Args({60, 40, 100})
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

// Only the enemies' part of the frame step: GameScene::enemyMove over every enemy (chase,
// move, and its coffin, player and black-hole checks), with the actions and the rest of
// the frame stepped outside the timing.
void BM_EnemyRules(benchmark::State& state) {
    EnemyGame game(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    if (!game.ok()) {
        state.SkipWithError("the level did not start");
        return;
    }
    benchsupport::warmUp(game, 1800);
    benchsupport::FrameMeter meter(gFrees);
    for (auto _ : state) {
        state.PauseTiming();
        game.drive();
        game.step();
        state.ResumeTiming();
        // A second enemy step in the frame: the same work the frame step does for them.
        meter.measure([] { GameScene::instance->enemyMove(1.f / 60.f); });
    }
    meter.report(state, "frees_per_frame");
}
BENCHMARK(BM_EnemyRules)->Args({28, 16, 6})->Args({60, 40, 100})->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
