// Base actions, timed actions and the composites (sequence, spawn, repeat).
#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/core/Node.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"

namespace eng {

namespace {
// Slack for float frame times: 60 steps of 1/60 s finish a 1 s action.
constexpr double kEpsilon = 1e-6;

// Keeps the concrete type, so each create() can return its own class. Whoever stores the result
// must retain it, as the composites below do with their children.
template <class T>
T* autoreleased(T* a) {
    a->autorelease();
    return a;
}
}  // namespace

// ---- Action ----------------------------------------------------------------------
void Action::startWithTarget(Node* target) {
    // Both pointers are set, but stop() clears only target_. A null target_ therefore means "not
    // running", while originalTarget_ still tells the action manager which entry to search.
    originalTarget_ = target_ = target;
    ++runId_;
}

void Action::stop() {
    target_ = nullptr;
    ++runId_;
}

// An action that does not override this counts as finished after its first step.
bool Action::isDone() const { return true; }

// ---- ActionInterval ------------------------------------------------------------------
bool ActionInterval::initWithDuration(float d) {
    // Negative lengths become 0, which step() treats as already at the end.
    duration_ = std::max(0.f, d);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    time_ = 0.0;
    elapsed_ = 0.f;
    firstTick_ = true;
}

void ActionInterval::step(float dt) {
    firstTick_ = false;
    time_ += double(dt);
    elapsed_ = float(time_);
    float t = 1.f;
    // Within kEpsilon of the end, or with no duration, t stays exactly 1, so the final value is
    // reached without rounding error. A 2 s action at time_ 0.5 gets t = 0.25; the lower clamp
    // keeps a negative clock from giving a negative t.
    if (duration_ > 0.f && time_ + kEpsilon < double(duration_)) t = float(std::max(0.0, time_ / double(duration_)));
    update(t);
}

bool ActionInterval::isDone() const { return time_ + kEpsilon >= double(duration_); }

// ---- ActionInstant -----------------------------------------------------------------------
void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    // Set before update(), because a callback may start this action again. startWithTarget() then
    // clears done_, and setting it afterwards would mark the new run as finished.
    done_ = true;
    update(1.f);
}

// ---- MoveTo / MoveBy / ScaleTo / FadeTo / DelayTime --------------------------------------
MoveTo* MoveTo::create(float duration, const Vec2& to) {
    auto* a = new MoveTo();
    a->initWithDuration(duration);
    a->to_ = to;
    return autoreleased(a);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The start point is read at each start, not at creation, so a rerun or a later place in a
    // sequence begins from where the node is by then.
    from_ = target ? target->getPosition() : Vec2::ZERO;
}

void MoveTo::update(float t) {
    if (target_) target_->setPosition(from_ + (to_ - from_) * t);
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* a = new MoveBy();
    a->initWithDuration(duration);
    a->delta_ = delta;
    return autoreleased(a);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target ? target->getPosition() : Vec2::ZERO;
}

void MoveBy::update(float t) {
    // Computed from the stored start rather than added to the current position, so frame rounding
    // does not build up. It also means that other position changes made during the run are
    // overwritten.
    if (target_) target_->setPosition(from_ + delta_ * t);
}

ScaleTo* ScaleTo::create(float duration, float s) { return create(duration, s, s); }

ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    auto* a = new ScaleTo();
    a->initWithDuration(duration);
    a->toX_ = sx;
    a->toY_ = sy;
    return autoreleased(a);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) {
        fromX_ = target->getScaleX();
        fromY_ = target->getScaleY();
    }
}

void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(fromX_ + (toX_ - fromX_) * t);
    target_->setScaleY(fromY_ + (toY_ - fromY_) * t);
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = new FadeTo();
    a->initWithDuration(duration);
    a->to_ = opacity;
    return autoreleased(a);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    const float o = float(from_) + (float(to_) - float(from_)) * t;
    // Adding 0.5 rounds to nearest: 255 to 0 at t = 0.5 gives 127.5, stored as 128. The clamp must
    // come before the cast, since an eased t above 1 can push the value out of the 0 to 255 range.
    target_->setOpacity(uint8_t(std::clamp(o + 0.5f, 0.f, 255.f)));
}

DelayTime* DelayTime::create(float duration) {
    auto* a = new DelayTime();
    a->initWithDuration(duration);
    return autoreleased(a);
}

// ---- Animate ------------------------------------------------------------------------------
Animate* Animate::create(Animation* animation) {
    auto* a = new Animate();
    a->initWithDuration(animation ? animation->getDuration() : 0.f);
    a->animation_ = animation;
    if (animation) animation->retain();
    return autoreleased(a);
}

Animate::~Animate() {
    if (animation_) animation_->release();
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No frame index equals -1, so the first update of each run sets its frame even if the last
    // run ended on the same one.
    lastFrame_ = -1;
}

void Animate::update(float t) {
    if (!target_ || !animation_) return;
    const auto& frames = animation_->getFrames();
    if (frames.empty()) return;
    const std::size_t n = frames.size();
    // A loop count of 0 is played as one loop.
    const std::size_t total = n * std::max(1u, animation_->getLoops());
    // Counts frames across all loops, with a little slack so that a product just under a whole
    // number does not show the previous frame. With 4 frames and 2 loops, t = 0.625 gives k = 5,
    // which is frame 1 of the second loop.
    std::size_t k = std::size_t(double(t) * double(total) + 1e-6);
    // At t = 1 the product equals total, one past the end; this holds the last frame.
    if (k >= total) k = total - 1;
    const int index = int(k % n);
    // The sprite is touched only when the frame changes, not on each step.
    if (index == lastFrame_) return;
    lastFrame_ = index;
    if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setSpriteFrame(frames[std::size_t(index)]);
}

// ---- Sequence -----------------------------------------------------------------------------
Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Sequence();
    float total = 0.f;
    for (FiniteTimeAction* a : actions) {
        // Null entries are dropped here, so the other methods can use actions_ without checking.
        if (!a) continue;
        a->retain();
        s->actions_.push_back(a);
        total += a->getDuration();
    }
    s->initWithDuration(total);
    return autoreleased(s);
}

Sequence::~Sequence() {
    for (FiniteTimeAction* a : actions_) a->release();
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    started_ = false;
}

// With children of 0.5 s and 1 s, a first step of 0.7 gives the first child 0.5, stops it, starts
// the second and gives it the remaining 0.2. Instants need no time, so they run in the same frame
// in which the child before them ends.
void Sequence::step(float dt) {
    // Each child gets the time it still needs; what is left of the frame goes on to the
    // next child, so a child ends on the right frame and the next one starts at once.
    const unsigned run = runId_;
    double remaining = std::max(0.0, double(dt));
    while (current_ < actions_.size()) {
        FiniteTimeAction* a = actions_[current_];
        if (!started_) {
            // Set before the child starts, so that a stop() arriving from inside that start still
            // reaches the child.
            started_ = true;
            a->startWithTarget(target_);
            if (runId_ != run) return;
        }
        const double left = std::max(0.0, a->timeLeft());
        if (left > remaining + kEpsilon) {
            a->step(float(remaining));
            if (runId_ != run) return;  // stopped or restarted from inside the child
            time_ += remaining;
            break;
        }
        a->step(float(left));
        // Once runId_ has changed, current_, started_ and time_ belong to another run or to a
        // stopped one, so nothing more may be written.
        if (runId_ != run) return;
        a->stop();
        remaining = std::max(0.0, remaining - left);
        time_ += left;
        ++current_;
        started_ = false;
    }
    elapsed_ = float(time_);
}

void Sequence::stop() {
    // Only the running child needs this: step() has already stopped the earlier ones, and the
    // later ones have not started.
    if (started_ && current_ < actions_.size()) actions_[current_]->stop();
    started_ = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    // Turns eased progress into a forward step from the clock: with a 2 s length and time_ at 0.5,
    // t = 0.4 steps 0.3. When an elastic or bounce curve falls back, the sequence holds its place,
    // as its children cannot be run backwards.
    const double ahead = double(t) * double(duration_) - time_;
    if (ahead > 0.0) step(float(ahead));
}

// Goes by the child index rather than the clock, so instants at the tail run before the sequence
// counts as done. An empty sequence is done at once.
bool Sequence::isDone() const { return current_ >= actions_.size(); }

// ---- Spawn ------------------------------------------------------------------------------------
Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    auto* s = new Spawn();
    float longest = 0.f;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        a->retain();
        s->actions_.push_back(a);
        // Children run side by side, so the longest one sets the length.
        longest = std::max(longest, a->getDuration());
    }
    s->initWithDuration(longest);
    return autoreleased(s);
}

Spawn::~Spawn() {
    for (FiniteTimeAction* a : actions_) a->release();
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (FiniteTimeAction* a : actions_) a->startWithTarget(target);
}

void Spawn::step(float dt) {
    // Every child advances by the frame's time, capped at what it still needs, so each
    // one ends on its own duration.
    const unsigned run = runId_;
    time_ += double(dt);
    elapsed_ = float(time_);
    for (FiniteTimeAction* a : actions_) {
        // An instant reports done only after its own step, so it fires once and is skipped from
        // then on.
        if (a->isDone()) continue;
        a->step(float(std::min(double(dt), std::max(0.0, a->timeLeft()))));
        if (runId_ != run) return;
    }
}

void Spawn::update(float t) {
    // Driven by an ease: child i shows min(1, T / its duration) at eased time T.
    const double now = double(t) * double(duration_);
    for (FiniteTimeAction* a : actions_) {
        const double d = a->getDuration();
        a->update(d > 0.0 ? float(std::min(1.0, now / d)) : 1.f);
    }
}

void Spawn::stop() {
    for (FiniteTimeAction* a : actions_) a->stop();
    ActionInterval::stop();
}

// ---- Repeat -------------------------------------------------------------------------------------
Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* r = new Repeat();
    r->inner_ = action;
    if (action) action->retain();
    r->times_ = times;
    r->initWithDuration(action ? action->getDuration() * float(times) : 0.f);
    return autoreleased(r);
}

Repeat::~Repeat() {
    if (inner_) inner_->release();
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    done_ = 0;
    // With times 0 the inner action is never started, and isDone() is true from the beginning.
    if (inner_ && times_ > 0) inner_->startWithTarget(target);
}

void Repeat::step(float dt) {
    if (!inner_) {
        // Without an inner action the repeat counts as complete after one step.
        done_ = times_;
        return;
    }
    const unsigned run = runId_;
    double remaining = std::max(0.0, double(dt));
    // With a 1 s inner action and times 3, a first step of 1.25 finishes round one, starts round
    // two and gives it 0.25, leaving done_ at 1 and time_ at 1.25.
    while (done_ < times_) {
        const double left = std::max(0.0, inner_->timeLeft());
        if (left > remaining + kEpsilon) {
            inner_->step(float(remaining));
            if (runId_ != run) return;
            time_ += remaining;
            break;
        }
        inner_->step(float(left));
        if (runId_ != run) return;
        inner_->stop();
        remaining = std::max(0.0, remaining - left);
        time_ += left;
        ++done_;
        // Not restarted after the last round, so stop() can use done_ < times_ to tell whether the
        // inner action is still running.
        if (done_ < times_) inner_->startWithTarget(target_);
        // A zero-length inner action repeats once per step, never in a busy loop.
        if (left <= 0.0 && remaining <= kEpsilon) break;
    }
    elapsed_ = float(time_);
}

void Repeat::stop() {
    if (inner_ && done_ < times_) inner_->stop();
    ActionInterval::stop();
}

void Repeat::update(float t) {
    // Same forward-only conversion as in Sequence::update().
    const double ahead = double(t) * double(duration_) - time_;
    if (ahead > 0.0) step(float(ahead));
}

bool Repeat::isDone() const { return done_ >= times_; }

// ---- RepeatForever ------------------------------------------------------------------------------
RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* r = new RepeatForever();
    r->inner_ = action;
    if (action) action->retain();
    return autoreleased(r);
}

RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

// Carries spare time into the next round so the loop keeps its rhythm: with 0.25 s left in a 1 s
// inner action, a 0.5 step ends that round and puts 0.25 into the next. As isDone() stays false,
// only a stop from outside, or from a callback, ends it.
void RepeatForever::step(float dt) {
    if (!inner_) return;
    const unsigned run = runId_;
    double remaining = std::max(0.0, double(dt));
    // Bounded: a frame never wraps the inner action more than a few hundred times.
    for (int guard = 0; guard < 256; ++guard) {
        const double left = std::max(0.0, inner_->timeLeft());
        if (left > remaining + kEpsilon) {
            inner_->step(float(remaining));
            return;
        }
        inner_->step(float(left));
        if (runId_ != run) return;
        inner_->stop();
        remaining = std::max(0.0, remaining - left);
        inner_->startWithTarget(target_);
        if (left <= 0.0) return;  // zero-length inner action: once per step
        if (remaining <= kEpsilon) {
            inner_->step(0.f);  // show the start of the next round
            return;
        }
    }
}

void RepeatForever::stop() {
    if (inner_) inner_->stop();
    Action::stop();
}

}  // namespace eng
