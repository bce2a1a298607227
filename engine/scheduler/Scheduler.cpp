/*
 * Runs callbacks from two lists, per-frame updates first and keyed timers second, each in the
 * order they were added. While update() runs, the lists are locked: removal only marks a timer,
 * and the outermost update() deletes the marked ones at its end. Outside update(), removal deletes
 * at once. Pausing is kept both on the timers and in a set of targets, so callbacks scheduled
 * later for a paused target start paused too.
 */
#include "engine/scheduler/Scheduler.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace eng {

namespace {
// Frame times are floats; a tiny slack lets 60 steps of 1/60 s complete a 1 s interval.
constexpr double kEpsilon = 1e-6;
}  // namespace

struct Scheduler::Impl {
    struct Timer {
        void* target = nullptr;
        std::string key;
        Callback cb;
        double interval = 0.0;
        double delay = 0.0;
        double elapsed = 0.0;
        unsigned repeat = REPEAT_FOREVER;
        // Calls made since scheduling; the timer ends once this exceeds `repeat`.
        unsigned fired = 0;
        bool useDelay = false;
        bool paused = false;
        bool removed = false;
    };

    std::vector<Timer*> updates;   // per-frame update(dt), stepped first
    std::vector<Timer*> timers;    // keyed callbacks
    std::unordered_set<void*> pausedTargets;
    bool locked = false;           // inside update(): removals are deferred
    // Set when marked timers await a sweep.
    bool dirty = false;

    // A null key matches any timer of the target. Marked timers are skipped, so a key unscheduled
    // inside a callback can be scheduled again at once as a new timer.
    Timer* find(const std::vector<Timer*>& list, void* target, const std::string* key) const {
        for (Timer* t : list)
            if (!t->removed && t->target == target && (!key || t->key == *key)) return t;
        return nullptr;
    }

    // Removes the marked timers from a list, then deletes them. Deleting happens after
    // the list is consistent: a callback's captures may release nodes whose destructors
    // call back into the scheduler.
    static void sweep(std::vector<Timer*>& list) {
        // Keeps the calling order of the survivors and, unlike std::remove_if, leaves the dead
        // pointers intact behind `mid` for deletion.
        auto mid = std::stable_partition(list.begin(), list.end(), [](const Timer* t) { return !t->removed; });
        if (mid == list.end()) return;
        std::vector<Timer*> dead(mid, list.end());
        list.erase(mid, list.end());
        for (Timer* t : dead) delete t;
    }

    void remove(Timer* t) {
        t->removed = true;
        dirty = true;
        if (!locked) {
            dirty = false;
            sweep(updates);
            sweep(timers);
        }
    }

    // Runs only under update()'s lock, so `t` outlives its callback even if that unschedules it.
    // Time beyond the interval is not carried over: with interval 0.5 and steps of 0.3, it fires
    // at 0.6 and restarts from 0.
    void fire(Timer* t) {
        const double e = t->elapsed;
        t->elapsed = 0.0;
        ++t->fired;  // counted before the call: the callback may schedule its key afresh
        t->cb(float(e));
        // With repeat 2, the third call makes fired 3 and ends the timer. If the callback
        // reschedules its own key, fired is back at 0 and the timer lives on.
        if (!t->removed && t->repeat != REPEAT_FOREVER && t->fired > t->repeat) remove(t);
    }
};

Scheduler::Scheduler() : impl_(new Impl) {}

Scheduler::~Scheduler() {
    // Deletes the timers while impl_ still exists, since destroying a callback's captures may call
    // back into the scheduler.
    unscheduleAll();
    delete impl_;
}

void Scheduler::schedule(const Callback& cb, void* target, float interval, unsigned repeat, float delay, bool paused,
                         const std::string& key) {
    if (!cb) return;
    // The paused state also stays as it was. Since elapsed time is kept, a timer at 0.8 of 1 s
    // that gets interval 0.5 and no delay fires on the next unpaused step.
    if (Impl::Timer* t = impl_->find(impl_->timers, target, &key)) {
        // Scheduling a key again keeps its callback and takes the new timing.
        t->interval = std::max(0.0, double(interval));
        t->repeat = repeat;
        t->delay = std::max(0.0, double(delay));
        t->useDelay = t->delay > 0.0;
        t->fired = 0;
        return;
    }
    auto* t = new Impl::Timer;
    t->target = target;
    t->key = key;
    t->cb = cb;
    t->interval = std::max(0.0, double(interval));
    t->repeat = repeat;
    t->delay = std::max(0.0, double(delay));
    t->useDelay = t->delay > 0.0;
    t->paused = paused || impl_->pausedTargets.count(target) > 0;
    impl_->timers.push_back(t);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (Impl::Timer* t = impl_->find(impl_->timers, target, &key)) impl_->remove(t);
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    return impl_->find(impl_->timers, target, &key) != nullptr;
}

void Scheduler::scheduleUpdate(const Callback& cb, void* target, bool paused) {
    // One update per target: a second request is ignored and the first callback stays.
    if (!cb || impl_->find(impl_->updates, target, nullptr)) return;
    auto* t = new Impl::Timer;
    t->target = target;
    t->cb = cb;
    t->paused = paused || impl_->pausedTargets.count(target) > 0;
    impl_->updates.push_back(t);
}

void Scheduler::unscheduleUpdate(void* target) {
    if (Impl::Timer* t = impl_->find(impl_->updates, target, nullptr)) impl_->remove(t);
}

void Scheduler::unscheduleAllForTarget(void* target) {
    // Also forgets the pause, so later callbacks for this target start running unless asked
    // otherwise.
    impl_->pausedTargets.erase(target);
    bool any = false;
    for (auto* list : {&impl_->updates, &impl_->timers})
        for (Impl::Timer* t : *list)
            if (!t->removed && t->target == target) {
                t->removed = true;
                any = true;
            }
    if (!any) return;
    impl_->dirty = true;
    if (!impl_->locked) {
        impl_->dirty = false;
        Impl::sweep(impl_->updates);
        Impl::sweep(impl_->timers);
    }
}

void Scheduler::unscheduleAll() {
    impl_->pausedTargets.clear();
    for (auto* list : {&impl_->updates, &impl_->timers})
        for (Impl::Timer* t : *list) t->removed = true;
    impl_->dirty = true;
    if (!impl_->locked) {
        impl_->dirty = false;
        Impl::sweep(impl_->updates);
        Impl::sweep(impl_->timers);
    }
}

void Scheduler::pauseTarget(void* target) {
    // Remembered even when the target has no timers yet.
    impl_->pausedTargets.insert(target);
    for (auto* list : {&impl_->updates, &impl_->timers})
        for (Impl::Timer* t : *list)
            if (t->target == target) t->paused = true;
}

// Also starts timers that were individually scheduled as paused.
void Scheduler::resumeTarget(void* target) {
    impl_->pausedTargets.erase(target);
    for (auto* list : {&impl_->updates, &impl_->timers})
        for (Impl::Timer* t : *list)
            if (t->target == target) t->paused = false;
}

bool Scheduler::isTargetPaused(void* target) const { return impl_->pausedTargets.count(target) > 0; }

void Scheduler::update(float dt) {
    Impl& m = *impl_;
    // A callback may call update() itself; the inner call restores the lock and leaves the sweep
    // to the outer one.
    const bool wasLocked = m.locked;
    m.locked = true;
    // Callbacks scheduled during this step wait for the next frame.
    const std::size_t nUpdates = m.updates.size();
    for (std::size_t i = 0; i < nUpdates; ++i) {
        // Fetched by index because a callback may append to the list and move its storage. Nothing
        // is erased while locked, so the index stays valid.
        Impl::Timer* t = m.updates[i];
        if (!t->removed && !t->paused) t->cb(dt);
    }
    const std::size_t nTimers = m.timers.size();
    for (std::size_t i = 0; i < nTimers; ++i) {
        Impl::Timer* t = m.timers[i];
        // A paused timer gathers no time, so it resumes where it stopped.
        if (t->removed || t->paused) continue;
        t->elapsed += double(dt);
        if (t->useDelay) {
            // The delay replaces the first interval only: with delay 2 and interval 0.5, calls
            // come at about 2, 2.5 and 3 s.
            if (t->elapsed + kEpsilon >= t->delay) {
                t->useDelay = false;
                m.fire(t);
            }
        } else if (t->elapsed + kEpsilon >= t->interval) {
            m.fire(t);
        }
    }
    m.locked = wasLocked;
    if (!m.locked && m.dirty) {
        m.dirty = false;
        Impl::sweep(m.updates);
        Impl::sweep(m.timers);
    }
}

std::size_t Scheduler::count() const {
    std::size_t n = 0;
    for (auto* list : {&impl_->updates, &impl_->timers})
        for (const Impl::Timer* t : *list)
            if (!t->removed) ++n;
    return n;
}

}  // namespace eng
