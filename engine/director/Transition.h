#pragma once
// Fade through a colour from the running scene to a new one. While a transition runs
// the event dispatcher hands out no touches.
#include "engine/core/Node.h"

namespace eng {

class TransitionFade : public Scene {
public:
    // First half fades the outgoing scene to `color`, second half fades the new one in;
    // when it ends the new scene becomes the running scene.
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::BLACK);
    ~TransitionFade() override;
    bool isTransition() const override { return true; }
    Scene* getInScene() const { return in_; }
    float getDuration() const { return duration_; }
    void onEnter() override;
    void onExit() override;
    void visit(RenderQueue& queue, const AffineTransform& parentToWorld, uint8_t parentOpacity,
               bool parentCascades) override;

protected:
    bool initWithDuration(float duration, Scene* scene, const Color3B& color);
    void advance(float dt);
    Scene* in_ = nullptr;
    Scene* out_ = nullptr;
    float duration_ = 0.f;
    Color3B color_;
    double elapsed_ = 0.0;
    bool inEntered_ = false;   // second half: the new scene is on show
    bool finished_ = false;
};

}  // namespace eng
