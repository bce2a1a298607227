#pragma once
// Runs scenes and the frame loop.
//
// One frame (mainLoop), in this order:
//   1. platform events and input dispatch (done by the host before calling mainLoop)
//   2. network responses (HttpClient::poll) and bridge replies queued the frame
//      before, each started as an action on its target node
//   3. actions step
//   4. scheduled callbacks step (per-frame updates first, then interval callbacks)
//   5. scene transition steps (a pending replaceScene takes over here)
//   6. draw (if the loop is animating)
//   7. the autorelease pool drains
#include <cstdint>

#include "engine/core/Geometry.h"
#include "engine/render/RenderQueue.h"

namespace eng {

class Scene;
class Scheduler;
class ActionManager;
class EventDispatcher;
class View;
class Renderer;

class Director {
public:
    static Director* getInstance();
    // Tears down the running scene, the scheduler, actions and listeners (tests).
    static void destroyInstance();
    // The director if one exists, without creating it (destructors use this).
    static Director* peekInstance();

    void setView(View* view);   // takes ownership
    View* getView() const { return view_; }
    void setRenderer(Renderer* r) { renderer_ = r; }  // not owned
    Renderer* getRenderer() const { return renderer_; }

    Size getWinSize() const;        // the design size, 800 x 480
    Size getVisibleSize() const { return getWinSize(); }
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }

    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }

    void runWithScene(Scene* scene);
    // Takes effect in step 5 of the next mainLoop; the outgoing scene gets its exit
    // notifications and is released then.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_; }
    Scene* getNextScene() const { return next_; }
    bool isSendCleanupToScene() const { return sendCleanup_; }

    // Background / foreground: while stopped, mainLoop does nothing (no callbacks, no draw).
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }

    void mainLoop(float dt);
    uint64_t getTotalFrames() const { return frames_; }
    // dt of the frame being run
    float getDeltaTime() const { return dt_; }

    Scheduler* getScheduler() const { return scheduler_; }
    ActionManager* getActionManager() const { return actionManager_; }
    EventDispatcher* getEventDispatcher() const { return dispatcher_; }
    // The queue built by the last draw (screenshots, tests).
    const RenderQueue& getRenderQueue() const { return queue_; }
    // Builds the render queue for the running scene without presenting (screenshots).
    void buildRenderQueue();

private:
    Director();
    ~Director();
    void setNextScene();

    View* view_ = nullptr;
    Renderer* renderer_ = nullptr;
    Scheduler* scheduler_ = nullptr;
    ActionManager* actionManager_ = nullptr;
    EventDispatcher* dispatcher_ = nullptr;
    Scene* running_ = nullptr;
    Scene* next_ = nullptr;
    bool sendCleanup_ = true;
    bool animating_ = true;
    double interval_ = 1.0 / 60.0;
    uint64_t frames_ = 0;
    float dt_ = 0.f;
    RenderQueue queue_;
};

}  // namespace eng
