#include "engine/director/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/bridge/MessageBridge.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/director/View.h"
#include "engine/input/Input.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Renderer.h"
#include "engine/scheduler/Scheduler.h"

namespace eng {

namespace {
Director* g_director = nullptr;

void drainAll() {
    // Destructors may auto-release more objects; drain until nothing is left.
    for (int i = 0; i < 64 && AutoreleasePool::current().size() > 0; ++i) AutoreleasePool::current().drain();
}
}  // namespace

Director* Director::getInstance() {
    if (!g_director) g_director = new Director();
    return g_director;
}

Director* Director::peekInstance() { return g_director; }

void Director::destroyInstance() {
    Director* d = g_director;
    if (!d) return;
    if (Scene* s = d->running_) {
        if (s->isRunning()) {
            s->onExitTransitionDidStart();
            s->onExit();
        }
        s->cleanup();
        d->running_ = nullptr;
        s->release();
    }
    if (Scene* s = d->next_) {
        d->next_ = nullptr;
        s->release();
    }
    drainAll();
    d->actionManager_->removeAll();
    d->scheduler_->unscheduleAll();
    d->dispatcher_->removeAllEventListeners();
    drainAll();
    // Nodes freed from here on find no director and touch nothing.
    g_director = nullptr;
    delete d;
    drainAll();
}

Director::Director()
    : scheduler_(new Scheduler()), actionManager_(new ActionManager()), dispatcher_(new EventDispatcher()) {}

Director::~Director() {
    delete dispatcher_;
    delete actionManager_;
    delete scheduler_;
    delete view_;
}

void Director::setView(View* view) {
    if (view == view_) return;
    delete view_;
    view_ = view;
}

Size Director::getWinSize() const { return view_ ? view_->getDesignResolutionSize() : Size(800.f, 480.f); }

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (running_) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    running_ = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
    dispatcher_->setTouchEnabled(!scene->isTransition());
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (!running_ && !next_) {
        runWithScene(scene);
        return;
    }
    scene->retain();
    if (next_) next_->release();  // the last request of a frame wins
    next_ = scene;
}

void Director::setNextScene() {
    Scene* incoming = next_;
    next_ = nullptr;
    const bool fromTransition = running_ && running_->isTransition();
    const bool toTransition = incoming->isTransition();
    Scene* outgoing = running_;
    running_ = incoming;  // already retained by replaceScene
    // A transition takes the outgoing scene over and sends its exit itself.
    if (outgoing && !toTransition) {
        if (outgoing->isRunning()) {
            outgoing->onExitTransitionDidStart();
            outgoing->onExit();
        }
        if (sendCleanup_) outgoing->cleanup();
    }
    if (outgoing) outgoing->release();
    // The scene a transition brought in has already entered.
    if (!fromTransition || !incoming->isRunning()) {
        incoming->onEnter();
        incoming->onEnterTransitionDidFinish();
    } else {
        incoming->onEnterTransitionDidFinish();
    }
    dispatcher_->setTouchEnabled(!incoming->isTransition());
}

void Director::stopAnimation() { animating_ = false; }
void Director::startAnimation() { animating_ = true; }

void Director::mainLoop(float dt) {
    if (!animating_) return;
    dt_ = dt;
    // 1. input was dispatched by the host before this call.
    // 2. network responses, then the bridge replies queued last frame (as actions).
    HttpClient::getInstance()->poll();
    MessageBridge::getInstance()->dispatchQueuedReplies();
    // 3. actions
    actionManager_->update(dt);
    // 4. scheduled callbacks
    scheduler_->update(dt);
    // 5. scene change
    if (next_) setNextScene();
    // 6. draw
    if (renderer_) {
        buildRenderQueue();
        renderer_->render(queue_);
        renderer_->present();
    }
    ++frames_;
    // 7. release what this frame auto-released
    AutoreleasePool::current().drain();
}

void Director::buildRenderQueue() {
    queue_.clear();
    if (running_) running_->visit(queue_, AffineTransform::IDENTITY, 255, false);
    queue_.sort();
}

}  // namespace eng
