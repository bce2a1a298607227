#pragma once
// Actions: timed changes of a node. An action object can be retained and run again
// and again; each run starts it afresh (startWithTarget resets its clock).
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace eng {

class Node;
class Animation;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;
    virtual void startWithTarget(Node* target);
    virtual void stop();                 // called when removed or finished
    virtual void step(float dt) = 0;     // advance by dt seconds
    virtual void update(float /*t*/) {}  // t in 0..1 for timed actions
    virtual bool isDone() const;
    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = INVALID_TAG;
    // Changes on every start and stop, so a composite can tell that a child's callback
    // stopped or restarted it in the middle of its step.
    unsigned runId_ = 0;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    // Seconds this run still needs (0 for instants); composites use it to hand the
    // rest of a frame's time to the next action.
    virtual double timeLeft() const { return 0.0; }

protected:
    float duration_ = 0.f;
};

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float getElapsed() const { return elapsed_; }
    double timeLeft() const override { return double(duration_) - time_; }

protected:
    bool initWithDuration(float d);
    float elapsed_ = 0.f;
    bool firstTick_ = true;
    double time_ = 0.0;  // elapsed, accumulated in double so 60 steps of 1/60 reach 1
};

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

protected:
    bool done_ = false;
};

// ---- intervals -----------------------------------------------------------------
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& to);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 from_, to_;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 from_, delta_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float s);
    static ScaleTo* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float fromX_ = 1, fromY_ = 1, toX_ = 1, toY_ = 1;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t from_ = 255, to_ = 255;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float) override {}
};

// Shows the frames of an animation in turn (the animation's delay per frame, its loops).
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    ~Animate() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Animation* getAnimation() const { return animation_; }

protected:
    Animation* animation_ = nullptr;
    int lastFrame_ = -1;
};

class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    // Driven by an ease: moves on to t of the whole duration.
    void update(float t) override;
    void stop() override;
    bool isDone() const override;

protected:
    std::vector<FiniteTimeAction*> actions_;
    std::size_t current_ = 0;
    bool started_ = false;
};

class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    ~Spawn() override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override;
    void stop() override;

protected:
    std::vector<FiniteTimeAction*> actions_;
};

class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override;
    void stop() override;
    bool isDone() const override;

protected:
    FiniteTimeAction* inner_ = nullptr;
    unsigned times_ = 1, done_ = 0;
};

class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;
    bool isDone() const override { return false; }
    ActionInterval* getInnerAction() const { return inner_; }

protected:
    ActionInterval* inner_ = nullptr;
};

// ---- easing (wrap an interval; the wrapped action's duration) --------------------
class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    virtual float ease(float t) const = 0;

protected:
    bool initWithAction(ActionInterval* inner);
    ActionInterval* inner_ = nullptr;
};

class EaseElasticOut : public ActionEase {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
    float ease(float t) const override;

protected:
    float period_ = 0.3f;
};

class EaseBounceIn : public ActionEase {
public:
    static EaseBounceIn* create(ActionInterval* action);
    float ease(float t) const override;
};

class EaseBounceOut : public ActionEase {
public:
    static EaseBounceOut* create(ActionInterval* action);
    float ease(float t) const override;
};

class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* action);
    float ease(float t) const override;
};

class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);
    float ease(float t) const override;
};

// ---- instants --------------------------------------------------------------------
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& fn);
    void update(float) override;

protected:
    std::function<void()> fn_;
};

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float) override;
};

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    void update(float) override;
};

// ---- follow ------------------------------------------------------------------------
// Each frame moves its target (a container node) so that `followed` is shown at the
// screen centre, clamped so the view never shows anything outside `boundary` (in the
// target's coordinates, at the target's current scale). Along an axis where the
// boundary is smaller than the screen the view stays centred on the boundary.
// With Rect::ZERO there is no boundary.
class Follow : public Action {
public:
    static Follow* create(Node* followed, const Rect& boundary = Rect::ZERO);
    ~Follow() override;
    void step(float dt) override;
    bool isDone() const override;
    void stop() override;

protected:
    Node* followed_ = nullptr;
    Rect boundary_;
};

}  // namespace eng
