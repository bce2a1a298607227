/*
 * Steps the engine one frame at a time and checks on which frames scheduled callbacks fire, in
 * what order and with how much time. Most tests schedule on the fixture's node and advance with
 * frames(n); the last drives a Scheduler of its own without a scene. Callbacks record into locals
 * captured by reference, which the test then compares.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/scheduler/Scheduler.h"

namespace {

using etest::EngineTest;

class SchedulerTest : public EngineTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, because scene is used just below.
        EngineTest::SetUp();
        node = eng::Node::create();
        scene->addChild(node);
    }
    eng::Node* node = nullptr;
};

TEST_F(SchedulerTest, IntervalFiresEachTimeItHasAccumulatedWithTheAccumulatedTime) {
    // The expected frames assume 60 frames a second: 1.0 s is 60 frames, 0.5 s is 30 and 0.1 s is
    // 6.
    const struct {
        float interval;
        std::vector<int> frames;  // 1-based frames that fire within the first 130
    } cases[] = {
        {1.0f, {60, 120}},
        {0.1f, {6, 12, 18, 24}},
        {0.5f, {30, 60, 90, 120}},
    };
    for (const auto& c : cases) {
        std::vector<int> fired;
        std::vector<float> dts;
        // Declared outside the loop below so that the callback, which captures it by reference,
        // sees the current frame number.
        int frame = 0;
        node->schedule(
            [&](float dt) {
                fired.push_back(frame);
                dts.push_back(dt);
            },
            c.interval, "timer");
        for (frame = 1; frame <= 130; ++frame) frames(1);
        // Frees the key for the next case and drops a callback that refers to this iteration's
        // locals.
        node->unschedule("timer");
        // Only the listed frames are compared: the 0.1 s timer goes on firing after frame 24. The
        // min keeps the range valid when too few calls came, and the shorter head then fails the
        // comparison.
        std::vector<int> head(fired.begin(), fired.begin() + std::min(fired.size(), c.frames.size()));
        EXPECT_EQ(head, c.frames) << "interval " << c.interval;
        for (float dt : dts) EXPECT_NEAR(dt, c.interval, 1e-4) << "interval " << c.interval;
    }
}

TEST_F(SchedulerTest, ZeroIntervalFiresEveryFrameWithTheFrameTime) {
    std::vector<float> dts;
    node->schedule([&](float dt) { dts.push_back(dt); }, "every");
    frames(3);
    EXPECT_EQ(dts, (std::vector<float>{etest::kFrame, etest::kFrame, etest::kFrame}));
}

TEST_F(SchedulerTest, OnceAfterADelayFiresOnceAndIsGone) {
    std::vector<int> fired;
    int frame = 0;
    node->scheduleOnce([&](float) { fired.push_back(frame); }, 0.3f, "once");
    // 0.3 s is 18 frames. Running on to 60 would expose a second call at frame 36.
    for (frame = 1; frame <= 60; ++frame) frames(1);
    EXPECT_EQ(fired, (std::vector<int>{18}));
    EXPECT_FALSE(node->isScheduled("once"));
}

TEST_F(SchedulerTest, RepeatCountGivesThatManyExtraCalls) {
    const struct {
        unsigned repeat;
        int calls;
    } cases[] = {{0, 1}, {2, 3}, {5, 6}};
    for (const auto& c : cases) {
        int calls = 0;
        node->schedule([&](float) { ++calls; }, 0.1f, c.repeat, 0.f, "rep");
        // The longest case needs 6 calls of 6 frames each, 36 in all, so 120 frames leave room for
        // surplus calls to show.
        frames(120);
        EXPECT_EQ(calls, c.calls) << "repeat " << c.repeat;
        EXPECT_FALSE(node->isScheduled("rep"));
    }
}

TEST_F(SchedulerTest, PerFrameUpdatesRunBeforeIntervalCallbacks) {
    struct Updating : eng::Node {
        std::vector<std::string>* log = nullptr;
        void update(float) override { log->push_back("update"); }
    };
    std::vector<std::string> log;
    auto* u = new Updating();
    u->init();
    u->autorelease();
    u->log = &log;
    scene->addChild(u);
    node->schedule([&](float) { log.push_back("timer"); }, "t");  // scheduled first
    u->scheduleUpdate();
    frames(1);
    // The timer was scheduled before the update, so this order comes from the kind of callback and
    // not from the order of registration.
    EXPECT_EQ(log, (std::vector<std::string>{"update", "timer"}));
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleThemselvesOrOthers) {
    int a = 0, b = 0, c = 0;
    node->schedule(
        [&](float) {
            ++a;
            node->unschedule("a");
            node->unschedule("c");  // later in this frame: must not run
        },
        "a");
    node->schedule([&](float) { ++b; }, "b");
    node->schedule([&](float) { ++c; }, "c");
    frames(3);
    EXPECT_EQ(a, 1);
    // Removing "a" and "c" during the frame must not make the scheduler skip the entry between
    // them.
    EXPECT_EQ(b, 3);
    EXPECT_EQ(c, 0);
    EXPECT_FALSE(node->isScheduled("a"));
    EXPECT_TRUE(node->isScheduled("b"));
}

TEST_F(SchedulerTest, SchedulingFromACallbackStartsNextFrame) {
    int firstCalls = 0, secondCalls = 0;
    node->scheduleOnce(
        [&](float) {
            // Stops the chain at the second call; without it the callback would schedule itself
            // again each time.
            if (++firstCalls > 1) return;
            node->schedule([&](float) { ++secondCalls; }, "second");
            // Its own key again, from inside its last call: it stays for one more call.
            node->scheduleOnce([](float) {}, 1.f / 60.f, "first");
        },
        1.f / 60.f, "first");
    frames(1);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);
    frames(1);
    EXPECT_EQ(firstCalls, 2);
    EXPECT_EQ(secondCalls, 1);
    frames(1);
    EXPECT_EQ(firstCalls, 2);
    EXPECT_EQ(secondCalls, 2);
    EXPECT_FALSE(node->isScheduled("first"));
}

TEST_F(SchedulerTest, DestroyingANodeInsideACallbackIsSafe) {
    auto* victim = eng::Node::create();
    scene->addChild(victim);
    int victimCalls = 0;
    node->schedule(
        [&](float) {
            scene->removeChild(victim);
            node->unschedule("killer");
        },
        "killer");
    victim->schedule([&](float) { ++victimCalls; }, "victim");
    frames(3);
    // The killer was scheduled first, so it removes the victim in frame 1 before the victim's own
    // callback is reached.
    EXPECT_EQ(victimCalls, 0);
}

TEST_F(SchedulerTest, PausedTargetKeepsItsAccumulatedTime) {
    int calls = 0;
    node->schedule([&](float) { ++calls; }, 1.0f, "t");
    frames(30);
    node->pause();
    frames(100);
    node->resume();
    EXPECT_EQ(calls, 0);
    // 30 frames before the pause and 29 after make 59, one short of the 1.0 s interval. The 100
    // paused frames count for nothing, so the next frame is the one that fires.
    frames(29);
    EXPECT_EQ(calls, 0);
    frames(1);
    EXPECT_EQ(calls, 1);
}

// Targets are told apart by address, so two ints are enough. The key "a" exists once for each of
// them; clearing x removes its two timers and its update, which takes the count from 4 to 1.
TEST(SchedulerDirect, CountsAndUnschedulesAllForATarget) {
    eng::Scheduler s;
    int x = 0, y = 0;
    s.schedule([](float) {}, &x, 0.f, eng::Scheduler::REPEAT_FOREVER, 0.f, false, "a");
    s.schedule([](float) {}, &x, 0.f, eng::Scheduler::REPEAT_FOREVER, 0.f, false, "b");
    s.scheduleUpdate([](float) {}, &x, false);
    s.schedule([](float) {}, &y, 0.f, eng::Scheduler::REPEAT_FOREVER, 0.f, false, "a");
    EXPECT_EQ(s.count(), 4u);
    s.unscheduleAllForTarget(&x);
    EXPECT_EQ(s.count(), 1u);
    EXPECT_TRUE(s.isScheduled("a", &y));
    EXPECT_FALSE(s.isScheduled("a", &x));
}

}  // namespace
