#pragma once
// Per-frame, fixed-interval and delayed callbacks, keyed per target.
// Unscheduling (or scheduling) from inside a callback is safe.
#include <cstdint>
#include <functional>
#include <string>

namespace eng {

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned REPEAT_FOREVER = 0xfffffffeu;

    Scheduler();
    ~Scheduler();

    // Fires cb(elapsed) once `interval` seconds have accumulated (every frame when 0),
    // then starts accumulating again from 0. `repeat` extra calls after the first
    // (REPEAT_FOREVER: no limit). With a delay > 0 the first call comes `delay` seconds
    // after scheduling (instead of `interval`), the later ones every `interval`.
    // Scheduling an existing (target, key) again keeps its callback and accumulated time
    // and takes the new interval, repeat count and delay (also from inside its own call).
    void schedule(const Callback& cb, void* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, void* target) const;
    // Per-frame update: calls update(dt) through the given callback, before interval callbacks.
    void scheduleUpdate(const Callback& cb, void* target, bool paused);
    void unscheduleUpdate(void* target);
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Steps every callback that is not paused.
    void update(float dt);
    // Number of callbacks scheduled (tests).
    std::size_t count() const;

private:
    struct Impl;
    Impl* impl_;
};

}  // namespace eng
