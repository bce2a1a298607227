// Shared fixture code of the benchmark files: a headless game playing one generated level
// file, and the per-frame timing and counting of a measured step.
#pragma once

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/app/Host.h"

namespace benchsupport {

struct SilentChannel : eng::PlatformChannel {
    void onMessage(const std::string&, const std::string&, const std::string&) override {}
};

// Writes the level JSON into a fresh temporary folder (made from dirPattern, a mkdtemp
// pattern), starts a headless host with the game on it, and removes the folder again.
class HeadlessLevel {
public:
    HeadlessLevel(const char* dirPattern, const std::string& levelJson);
    ~HeadlessLevel();
    HeadlessLevel(const HeadlessLevel&) = delete;
    HeadlessLevel& operator=(const HeadlessLevel&) = delete;

    // The host started and the level has a player.
    bool started() const { return started_; }
    void step() { host_->step(); }
    eng::Host& host() { return *host_; }

    // The player turns round when it has stopped running (at a wall).
    void turnAtWall();

private:
    std::string dir_;
    SilentChannel channel_;
    std::unique_ptr<eng::Host> host_;
    bool started_ = false;
    float heading_ = 0.f;
};

// Steps the game (drive, then step) the given number of frames.
template <class Game>
void warmUp(Game& game, int frames) {
    for (int i = 0; i < frames; ++i) {
        game.drive();
        game.step();
    }
}

// Times a measured piece of each frame and counts what a counter gains over it.
class FrameMeter {
public:
    explicit FrameMeter(const std::atomic<unsigned long long>& counter) : counter_(counter) {}

    template <class F>
    void measure(F&& work) {
        const unsigned long long before = counter_.load(std::memory_order_relaxed);
        const auto t0 = std::chrono::steady_clock::now();
        work();
        const auto t1 = std::chrono::steady_clock::now();
        counted_ += counter_.load(std::memory_order_relaxed) - before;
        seconds_ += std::chrono::duration<double>(t1 - t0).count();
        ++frames_;
    }

    // us_per_frame, its share of a 60 Hz frame, and the counter per frame under countName.
    void report(benchmark::State& state, const char* countName) const;

private:
    const std::atomic<unsigned long long>& counter_;
    unsigned long long counted_ = 0, frames_ = 0;
    double seconds_ = 0;
};

}  // namespace benchsupport
