/*
 * Checks the director's main loop: the order of steps within a frame, scene replacement, fades,
 * stopping, and teardown. Probe scenes, a recording renderer and an object that logs its own
 * destruction write into one shared log, so the order of entries shows the order of events. Scene
 * changes are only requested by replaceScene and take effect when a frame is run. The tests
 * therefore advance a known number of frames and then compare the log, the destruction flags or
 * the render queue.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/actions/Action.h"
#include "engine/bridge/MessageBridge.h"
#include "engine/director/Transition.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"

namespace {

using etest::EngineTest;

// A scene that logs its lifecycle calls and sets a flag when destroyed. The log and the flag are
// borrowed and must outlive the scene, which may be as late as engine teardown.
class ProbeScene : public eng::Scene {
public:
    static ProbeScene* create(std::vector<std::string>* log, const std::string& name, bool* destroyed = nullptr) {
        auto* s = new ProbeScene();
        s->init();
        s->log_ = log;
        s->setName(name);
        s->destroyed_ = destroyed;
        // The caller gets a borrowed pointer. Unless the director or a transition retains the
        // scene, it is freed when the pool drains at the end of a frame.
        s->autorelease();
        return s;
    }
    ~ProbeScene() override {
        if (destroyed_) *destroyed_ = true;
    }
    void onEnter() override {
        // The entry is written before the base call, so it comes ahead of whatever the base class
        // does to the children.
        log_->push_back(getName() + ".enter");
        Scene::onEnter();
    }
    void onExit() override {
        log_->push_back(getName() + ".exit");
        Scene::onExit();
    }
    void cleanup() override {
        log_->push_back(getName() + ".cleanup");
        Scene::cleanup();
    }

private:
    std::vector<std::string>* log_ = nullptr;
    bool* destroyed_ = nullptr;
};

// Draws nothing; it logs the two drawing steps and keeps the size of the last queue it was given.
class RecordingRenderer : public eng::Renderer {
public:
    explicit RecordingRenderer(std::vector<std::string>* log) : log_(log) {}
    void render(const eng::RenderQueue& q) override {
        log_->push_back("render");
        lastQuads = q.size();
    }
    void present() override { log_->push_back("present"); }
    bool screenshot(const std::string&, const eng::RenderQueue&) override { return false; }
    int lastDrawCalls() const override { return 0; }
    std::size_t lastQuads = 0;

private:
    std::vector<std::string>* log_;
};

// Made to be autoreleased: its destructor runs when the pool drains, so "drain" marks that moment
// in the log.
struct LogOnFree : eng::Ref {
    explicit LogOnFree(std::vector<std::string>* log) : log_(log) {}
    ~LogOnFree() override { log_->push_back("drain"); }
    std::vector<std::string>* log_;
};

class DirectorTest : public EngineTest {
protected:
    void TearDown() override {
        // Renderers are locals of the tests and already gone here, so the director has to drop its
        // pointer before the engine is torn down.
        director()->setRenderer(nullptr);
        EngineTest::TearDown();
    }
    // Adds a listener that logs its touches. Returning true from began claims the touch, and that
    // is what brings the later ended or cancelled call to the same listener.
    eng::EventListenerTouchOneByOne* listen(int priority, std::vector<std::string>* log, const std::string& name) {
        auto* l = eng::EventListenerTouchOneByOne::create();
        l->setSwallowTouches(true);
        l->onTouchBegan = [log, name](eng::Touch*, eng::Event*) {
            log->push_back(name + ".began");
            return true;
        };
        l->onTouchEnded = [log, name](eng::Touch*, eng::Event*) { log->push_back(name + ".ended"); };
        l->onTouchCancelled = [log, name](eng::Touch*, eng::Event*) { log->push_back(name + ".cancelled"); };
        director()->getEventDispatcher()->addEventListenerWithFixedPriority(l, priority);
        return l;
    }
    // Outlive the scenes, which still log while the engine is torn down.
    std::vector<std::string> log;
    // Kept apart from the scene log so that exact comparisons of one are not disturbed by the
    // other.
    std::vector<std::string> touches;
};

TEST_F(DirectorTest, OneFrameRunsItsStepsInOrder) {
    RecordingRenderer renderer(&log);
    director()->setRenderer(&renderer);
    auto* node = eng::Node::create();
    scene->addChild(node);
    // This frame brings the new node into play. Its render and present entries are then cleared,
    // so the log holds just the frame under test.
    frames(1);
    log.clear();

    // Work is queued for several steps in an order different from the expected one, so a pass
    // cannot come from the order of these lines. The checks compare neighbouring steps: touch,
    // reply and action, scheduled call, scene switch, render, present, and last the drain of the
    // pool.
    listen(0, &log, "input");
    eng::MessageBridge::getInstance()->addSelector("test", "someReply", node,
                                                   [&](eng::Node*, const std::string&) { log.push_back("reply"); });
    ASSERT_TRUE(eng::MessageBridge::getInstance()->deliverReply("someReply", "{}"));
    node->runAction(eng::CallFunc::create([&] { log.push_back("action"); }));
    node->scheduleOnce([&](float) { log.push_back("schedule"); }, 0.f, "once");
    director()->replaceScene(ProbeScene::create(&log, "next"));
    (new LogOnFree(&log))->autorelease();

    director()->getEventDispatcher()->dispatchTouch(eng::TouchPhase::Began, 0, eng::Vec2(1, 1));  // the host's step 1
    frames(1);
    // The selector holds a reference to the node, so it is removed once the reply has run.
    eng::MessageBridge::getInstance()->removeSelectorsByGroup("test");

    // Returns the first position of an entry. A missing entry is reported as a failure of its own,
    // since -1 would otherwise satisfy the less-than checks.
    auto pos = [&](const std::string& what) {
        for (std::size_t i = 0; i < log.size(); ++i)
            if (log[i] == what) return int(i);
        ADD_FAILURE() << what << " missing";
        return -1;
    };
    EXPECT_LT(pos("input.began"), pos("reply"));
    EXPECT_LT(pos("reply"), pos("schedule"));
    EXPECT_LT(pos("action"), pos("schedule"));
    EXPECT_LT(pos("schedule"), pos("next.enter"));
    EXPECT_LT(pos("next.enter"), pos("render"));
    EXPECT_LT(pos("render"), pos("present"));
    EXPECT_LT(pos("present"), pos("drain"));
    // One frame of preparation and one under test; the touch dispatched by hand does not count as
    // a frame.
    EXPECT_EQ(director()->getTotalFrames(), 2u);
}

TEST_F(DirectorTest, ReplaceSceneTakesOverInTheNextFrameAndFreesTheOldScene) {
    bool oldGone = false, newGone = false;
    director()->replaceScene(ProbeScene::create(&log, "old", &oldGone));
    frames(1);
    auto* next = ProbeScene::create(&log, "new", &newGone);
    // Drops the entry of the old scene, so the comparison below covers the switch alone.
    log.clear();
    director()->replaceScene(next);
    EXPECT_NE(director()->getRunningScene(), next);
    EXPECT_EQ(director()->getNextScene(), next);
    EXPECT_TRUE(log.empty());
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), next);
    // The old scene has left and been cleaned up before the new one enters, so the two are not
    // active together.
    EXPECT_EQ(log, (std::vector<std::string>{"old.exit", "old.cleanup", "new.enter"}));
    EXPECT_TRUE(oldGone);
    EXPECT_FALSE(newGone);
}

// The second request replaces the pending one. The first scene is freed without having entered, so
// it leaves no entry in the log.
TEST_F(DirectorTest, LastReplaceBeforeAFrameWins) {
    bool firstGone = false;
    director()->replaceScene(ProbeScene::create(&log, "first", &firstGone));
    auto* second = ProbeScene::create(&log, "second");
    director()->replaceScene(second);
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), second);
    EXPECT_TRUE(firstGone);
    EXPECT_EQ(log, (std::vector<std::string>{"second.enter"}));
}

// The frame that makes the fade the running scene does not advance it, so after frame n it has run
// for (n - 1) / 60 s. Frame 16 reaches 15 / 60 = 0.25 s, the half where the scenes swap, and frame
// 31 reaches 0.5 s, the end. The red values 7 and 9 tell which scene is being drawn.
TEST_F(DirectorTest, FadeSwapsScenesAtHalfTimeAndHandsOverAtTheEnd) {
    bool outGone = false;
    auto* out = ProbeScene::create(&log, "out", &outGone);
    director()->replaceScene(out);
    frames(1);
    auto* in = ProbeScene::create(&log, "in");
    in->addChild(eng::LayerColor::create(eng::Color4B(9, 9, 9, 255), 10, 10));
    out->addChild(eng::LayerColor::create(eng::Color4B(7, 7, 7, 255), 10, 10));
    log.clear();
    listen(0, &touches, "l");

    director()->replaceScene(eng::TransitionFade::create(0.5f, in));
    frames(1);  // the fade is the running scene from here
    ASSERT_TRUE(director()->getRunningScene()->isTransition());
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(director()->getEventDispatcher()->isTouchEnabled());

    frames(7);  // first half: the old scene under a darkening cover
    // No renderer is set, so frames skip drawing and the queue has to be built by hand.
    director()->buildRenderQueue();
    const auto& q1 = director()->getRenderQueue().quads();
    // One quad is the old scene's layer and the other, drawn over it, is the cover. Its alpha lies
    // strictly between 0 and 255 because the first half is still under way.
    ASSERT_EQ(q1.size(), 2u);
    EXPECT_EQ(q1[0].v[0].r, 7);
    EXPECT_EQ(q1[1].texture, nullptr);
    EXPECT_GT(q1[1].v[0].a, 0);
    EXPECT_LT(q1[1].v[0].a, 255);

    // Touches are switched off during a fade, so neither call may reach the listener.
    director()->getEventDispatcher()->dispatchTouch(eng::TouchPhase::Began, 1, eng::Vec2(5, 5));
    director()->getEventDispatcher()->dispatchTouch(eng::TouchPhase::Ended, 1, eng::Vec2(5, 5));
    EXPECT_TRUE(touches.empty());

    frames(7);  // frame 15: 0.233 s of fade
    EXPECT_TRUE(out->isRunning());
    EXPECT_FALSE(in->isRunning());
    frames(1);  // frame 16: 0.25 s, the second half starts
    EXPECT_EQ(log, (std::vector<std::string>{"out.exit", "out.cleanup", "in.enter"}));
    EXPECT_TRUE(outGone);
    EXPECT_TRUE(in->isRunning());

    frames(7);
    director()->buildRenderQueue();
    const auto& q2 = director()->getRenderQueue().quads();
    ASSERT_EQ(q2.size(), 2u);
    EXPECT_EQ(q2[0].v[0].r, 9);

    frames(7);  // frame 30
    EXPECT_TRUE(director()->getRunningScene()->isTransition());
    frames(1);  // frame 31: 0.5 s
    EXPECT_EQ(director()->getRunningScene(), in);
    EXPECT_TRUE(director()->getEventDispatcher()->isTouchEnabled());
    // The hand-over must not enter the new scene a second time; its one enter came at the half.
    EXPECT_EQ(log, (std::vector<std::string>{"out.exit", "out.cleanup", "in.enter"}));
    director()->getEventDispatcher()->dispatchTouch(eng::TouchPhase::Began, 1, eng::Vec2(5, 5));
    EXPECT_EQ(touches, (std::vector<std::string>{"l.began"}));
}

TEST_F(DirectorTest, FadeCancelsTouchesInProgress) {
    listen(0, &touches, "l");
    auto* d = director()->getEventDispatcher();
    d->dispatchTouch(eng::TouchPhase::Began, 0, eng::Vec2(5, 5));
    director()->replaceScene(eng::TransitionFade::create(0.5f, eng::Scene::create()));
    // Starting the fade cancels the touch in progress, so the listener gets "cancelled" here and
    // nothing for the Ended below.
    frames(1);
    d->dispatchTouch(eng::TouchPhase::Ended, 0, eng::Vec2(5, 5));
    // The half-second fade is over by its frame 31, so 40 more frames leave a margin.
    frames(40);
    // The finger's id is free again once the fade is over.
    d->dispatchTouch(eng::TouchPhase::Began, 0, eng::Vec2(5, 5));
    EXPECT_EQ(touches, (std::vector<std::string>{"l.began", "l.cancelled", "l.began"}));
}

TEST_F(DirectorTest, WhileStoppedTheLoopDoesNothingAtAll) {
    RecordingRenderer renderer(&log);
    director()->setRenderer(&renderer);
    auto* node = eng::Node::create();
    scene->addChild(node);
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, "tick");
    // 60 units in one second is one unit per frame, so ten frames put the node at x = 10.
    node->runAction(eng::MoveBy::create(1.f, eng::Vec2(60, 0)));
    frames(10);
    const auto framesBefore = director()->getTotalFrames();
    const auto rendersBefore = log.size();

    director()->stopAnimation();
    EXPECT_FALSE(director()->isAnimating());
    (new LogOnFree(&log))->autorelease();
    // These calls reach the loop but must change nothing: no tick, no movement, no frame counted,
    // nothing drawn. The unchanged log size also shows that the pool was not drained, since the
    // object above would have logged it.
    frames(30);
    EXPECT_EQ(ticks, 10);
    EXPECT_NEAR(node->getPositionX(), 10.f, 1e-3);
    EXPECT_EQ(director()->getTotalFrames(), framesBefore);
    EXPECT_EQ(log.size(), rendersBefore);

    director()->startAnimation();
    frames(1);
    // The 30 skipped frames are not made up for; one frame after the restart adds one tick.
    EXPECT_EQ(ticks, 11);
    EXPECT_EQ(director()->getTotalFrames(), framesBefore + 1);
    EXPECT_EQ(log.back(), "drain");
}

TEST_F(DirectorTest, DrawingWithoutARendererIsSkipped) {
    scene->addChild(eng::LayerColor::create(eng::Color4B(1, 2, 3, 255)));
    frames(1);
    // Without a renderer the queue is not even built. Once one is set, the same layer yields one
    // quad.
    EXPECT_EQ(director()->getRenderQueue().size(), 0u);
    RecordingRenderer renderer(&log);
    director()->setRenderer(&renderer);
    frames(1);
    EXPECT_EQ(renderer.lastQuads, 1u);
    EXPECT_EQ(director()->getWinSize(), eng::Size(800, 480));
}

// Destroys the engine with as much as possible still in flight: a fade, an endless action, a
// scheduled call and a finger held down. Several rounds show that a new director starts clean
// after the old one. The log and the flags are locals of the round, so each scene must be gone
// before it ends.
TEST(DirectorTeardown, DestroyingTheEngineMidGameReleasesEverythingAndCanStartAgain) {
    for (int round = 0; round < 3; ++round) {
        std::vector<std::string> log;
        bool outGone = false, inGone = false, childGone = false;
        auto* d = eng::Director::getInstance();
        auto* out = ProbeScene::create(&log, "out", &outGone);
        auto* child = etest::ProbeNode::create(nullptr, "c", &childGone);
        out->addChild(child);
        d->runWithScene(out);
        child->runAction(eng::RepeatForever::create(eng::MoveBy::create(1.f, eng::Vec2(1, 0))));
        child->schedule([](float) {}, "tick");
        auto* l = eng::EventListenerTouchOneByOne::create();
        l->onTouchBegan = [child](eng::Touch*, eng::Event*) { return child != nullptr; };
        d->getEventDispatcher()->addEventListenerWithFixedPriority(l, 1);
        // This touch is never ended, so the dispatcher still has it in progress when the engine
        // goes.
        d->getEventDispatcher()->dispatchTouch(eng::TouchPhase::Began, 3, eng::Vec2(1, 1));
        d->replaceScene(eng::TransitionFade::create(1.f, ProbeScene::create(&log, "in", &inGone)));
        for (int i = 0; i < 40; ++i) d->mainLoop(etest::kFrame);  // mid-fade: both scenes live

        eng::Director::destroyInstance();
        EXPECT_TRUE(outGone) << round;
        EXPECT_TRUE(inGone) << round;
        EXPECT_TRUE(childGone) << round;
        // peekInstance reports the director without creating one, which getInstance would do.
        EXPECT_EQ(eng::Director::peekInstance(), nullptr);
        EXPECT_EQ(eng::AutoreleasePool::current().size(), 0u);
    }
}

}  // namespace
