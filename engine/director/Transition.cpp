/*
 * Fades through a colour by running a clock that both the control logic and the drawing read. The
 * scheduled step adds up frame times: at half the duration the old scene exits and the new one
 * enters, and at the full duration the Director is asked to put the new scene in this one's place.
 * Drawing picks the scene for the current half and lays a quad over it whose opacity comes from
 * the same elapsed time. Both scenes are retained at init, and the outgoing pointer is nulled once
 * its exit starts, so the step and the exit handler cannot both end it.
 */
#include "engine/director/Transition.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/render/RenderQueue.h"

namespace eng {

namespace {
constexpr double kEpsilon = 1e-6;
constexpr float kOverEverything = 1e30f;
const char* const kStepKey = "transition.fade.step";

// The exit calls need a running scene, but cleanup depends only on the Director's flag, so a scene
// that is no longer running can still be cleaned up.
void leave(Scene* s) {
    if (s->isRunning()) {
        s->onExitTransitionDidStart();
        s->onExit();
    }
    if (Director::getInstance()->isSendCleanupToScene()) s->cleanup();
}
}  // namespace

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    auto* t = new TransitionFade();
    if (!t->initWithDuration(duration, scene, color)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
    if (!scene || !Scene::init()) return false;
    duration_ = std::max(0.f, duration);
    color_ = color;
    in_ = scene;
    in_->retain();
    Scene* running = Director::getInstance()->getRunningScene();
    // With no other scene running, out_ stays null and the first half draws only the colour quad.
    if (running && running != scene) {
        out_ = running;
        out_->retain();
    }
    return true;
}

TransitionFade::~TransitionFade() {
    if (out_) out_->release();
    if (in_) in_->release();
}

void TransitionFade::onEnter() {
    Scene::onEnter();
    if (!finished_) schedule([this](float dt) { advance(dt); }, kStepKey);
}

void TransitionFade::advance(float dt) {
    Director* director = Director::getInstance();
    if (director->getRunningScene() != this || finished_) return;
    elapsed_ += double(dt);
    const double half = double(duration_) * 0.5;
    // The slack lets a sum of frame times that rounds to just under the mark still count. With a
    // zero duration this test and the one for the end both pass in the first step.
    if (!inEntered_ && elapsed_ + kEpsilon >= half) {
        // First half over: the old scene leaves and the new one enters.
        inEntered_ = true;
        if (out_) {
            Scene* out = out_;
            out_ = nullptr;
            leave(out);
            out->release();
        }
        if (!in_->isRunning()) in_->onEnter();
    }
    if (elapsed_ + kEpsilon >= double(duration_)) {
        // Set before the replacement so that onExit leaves in_ running: it is about to become the
        // running scene and must not be exited.
        finished_ = true;
        unschedule(kStepKey);
        director->replaceScene(in_);  // takes over in this frame's scene-change step
    }
}

void TransitionFade::onExit() {
    Scene::onExit();
    if (out_) {
        Scene* out = out_;
        out_ = nullptr;
        leave(out);
        out->release();
    }
    // Replaced or torn down before the end: the new scene leaves with it.
    if (!finished_ && in_ && in_->isRunning()) leave(in_);
}

void TransitionFade::visit(RenderQueue& queue, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                           bool parentCascades) {
    const double half = double(duration_) * 0.5;
    double cover;  // 0: scene fully shown, 1: only the colour
    if (!inEntered_) {
        if (out_) out_->visit(queue, parentToWorld, parentOpacity, parentCascades);
        // For a duration of 1, half is 0.5: at 0.25 s cover is 0.5 and alpha is 128, and at 0.75 s
        // the other branch gives 0.5 again.
        cover = half > 0.0 ? elapsed_ / half : 1.0;
    } else {
        if (in_) in_->visit(queue, parentToWorld, parentOpacity, parentCascades);
        cover = half > 0.0 ? 1.0 - (elapsed_ - half) / half : 0.0;
    }
    // A frame may overshoot a half, and a value outside 0 to 1 would not fit the byte below.
    cover = std::clamp(cover, 0.0, 1.0);
    const uint8_t alpha = uint8_t(cover * 255.0 + 0.5);
    if (alpha == 0) return;
    const Size s = Director::getInstance()->getWinSize();
    Quad q{};
    q.texture = nullptr;
    q.globalZ = kOverEverything;
    const Vec2 corners[4] = {Vec2(0, 0), Vec2(s.width, 0), Vec2(s.width, s.height), Vec2(0, s.height)};
    const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int k = 0; k < 4; ++k) {
        const Vec2 p = parentToWorld.apply(corners[k]);
        q.v[k] = QuadVertex{p.x, p.y, uv[k][0], uv[k][1], color_.r, color_.g, color_.b, alpha};
    }
    queue.add(q);
}

}  // namespace eng
