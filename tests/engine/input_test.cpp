/*
 * Feeds made-up touches and key events straight into an event dispatcher and checks which
 * listeners hear them and in what order. A test registers listeners, sends phases with touch(),
 * and the handlers append to one shared log that is compared with an expected list. The Began
 * phase decides who holds a touch id; later phases with that id go to the holders. Listeners are
 * reference counted, so the fixture unregisters them and drains the autorelease pool after each
 * test. The key name test at the end needs no dispatcher.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/input/Input.h"

namespace {

using eng::EventDispatcher;
using eng::EventListenerTouchOneByOne;
using eng::TouchPhase;
using eng::Vec2;

// A listener that logs "<name>.<phase>#<id>" and claims when told to.
struct Spy {
    std::string name;
    // Becomes the answer of onTouchBegan. A listener that answers false hears nothing more of that
    // touch.
    bool claims = false;
    // Has an effect only together with claims: a refusing listener lets the touch travel on even
    // when this is set.
    bool swallows = false;
};

// gtest builds a new fixture for each test, so the dispatcher and the log start out empty.
class InputTest : public ::testing::Test {
protected:
    EventListenerTouchOneByOne* add(const Spy& spy, int priority) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(spy.swallows);
        // The handlers run long after add() has returned, when a Spy written as a braced temporary
        // is gone, so the name and the flag are copied into them.
        const std::string n = spy.name;
        const bool claims = spy.claims;
        l->onTouchBegan = [this, n, claims](eng::Touch* t, eng::Event*) {
            log.push_back(n + ".began#" + std::to_string(t->getId()));
            return claims;
        };
        l->onTouchMoved = [this, n](eng::Touch* t, eng::Event*) { log.push_back(n + ".moved#" + std::to_string(t->getId())); };
        l->onTouchEnded = [this, n](eng::Touch* t, eng::Event*) { log.push_back(n + ".ended#" + std::to_string(t->getId())); };
        l->onTouchCancelled = [this, n](eng::Touch* t, eng::Event*) {
            log.push_back(n + ".cancelled#" + std::to_string(t->getId()));
        };
        // create() leaves its reference to the autorelease pool and registration adds another, so
        // the returned pointer stays usable while the listener is registered.
        d.addEventListenerWithFixedPriority(l, priority);
        return l;
    }
    void touch(TouchPhase p, int id, float x = 0, float y = 0) { d.dispatchTouch(p, id, Vec2(x, y)); }
    // The registration and the pool can each hold a reference to a listener, and both must let go
    // before it is freed. Doing so here ends the handlers while the log they write to still
    // exists.
    void TearDown() override {
        d.removeAllEventListeners();
        eng::AutoreleasePool::current().drain();
    }

    EventDispatcher d;
    std::vector<std::string> log;
};

// None of these spies claims, so Began visits the whole list: -4000, -1, 0, then the two with
// priority 5 in the order they were added.
TEST_F(InputTest, LowerPrioritiesFirstAndEqualPrioritiesInRegistrationOrder) {
    add({"p5a"}, 5);
    add({"m1"}, -1);
    add({"p5b"}, 5);
    add({"z"}, 0);
    add({"m4000"}, -4000);
    touch(TouchPhase::Began, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"m4000.began#0", "m1.began#0", "z.began#0", "p5a.began#0", "p5b.began#0"}));
}

// Only claiming and swallowing together keep a touch from the listeners behind. The back listener
// "b" claims whatever reaches it, so a "b.ended" line proves that the touch got through.
TEST_F(InputTest, ClaimAndSwallowStopLaterListeners) {
    const struct {
        const char* what;
        bool claims, swallows;  // of the front listener "a"
        std::vector<std::string> expected;
    } cases[] = {
        {"claims and swallows", true, true, {"a.began#0", "a.ended#0"}},
        {"claims without swallowing", true, false, {"a.began#0", "b.began#0", "a.ended#0", "b.ended#0"}},
        {"refuses although swallowing", false, true, {"a.began#0", "b.began#0", "b.ended#0"}},
    };
    // The cases share one dispatcher and one log, so both are emptied first. Each case also ends
    // its touch, which frees id 0; a Began for an id still held would be ignored.
    for (const auto& c : cases) {
        d.removeAllEventListeners();
        log.clear();
        add(Spy{"a", c.claims, c.swallows}, -10);
        add({"b", true, true}, 10);
        touch(TouchPhase::Began, 0);
        touch(TouchPhase::Ended, 0);
        EXPECT_EQ(log, c.expected) << c.what;
    }
}

// "claimer" does not swallow, so "late" still hears Began, yet having refused it gets nothing
// afterwards. The second touch, with id 1, shows that Cancelled takes the same route as Ended.
TEST_F(InputTest, MovedEndedAndCancelledGoOnlyToClaimers) {
    add({"refuser"}, 0);
    add({"claimer", true, false}, 1);
    add({"late", false, false}, 2);
    touch(TouchPhase::Began, 0);
    touch(TouchPhase::Moved, 0);
    touch(TouchPhase::Ended, 0);
    touch(TouchPhase::Began, 1);
    touch(TouchPhase::Cancelled, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"refuser.began#0", "claimer.began#0", "late.began#0", "claimer.moved#0",
                                             "claimer.ended#0", "refuser.began#1", "claimer.began#1", "late.began#1",
                                             "claimer.cancelled#1"}));
}

TEST_F(InputTest, SeveralFingersAtOnceEachReachTheirOwnClaimer) {
    // The pad takes touches on the left half, the dig button on the right half.
    auto region = [this](const std::string& n, float minX, float maxX) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(true);
        l->onTouchBegan = [this, n, minX, maxX](eng::Touch* t, eng::Event*) {
            // The range is half open, so x = 400 belongs to "dig" and not to "pad" as well. A
            // refusal is not logged, which is why the touch at 700 leaves no "pad" line although
            // "pad" is asked first.
            const bool mine = t->getLocation().x >= minX && t->getLocation().x < maxX;
            if (mine) log.push_back(n + ".began#" + std::to_string(t->getId()));
            return mine;
        };
        l->onTouchMoved = [this, n](eng::Touch* t, eng::Event*) {
            log.push_back(n + ".moved#" + std::to_string(t->getId()) + "@" + std::to_string(int(t->getLocation().x)));
        };
        l->onTouchEnded = [this, n](eng::Touch* t, eng::Event*) { log.push_back(n + ".ended#" + std::to_string(t->getId())); };
        // Both regions have the same priority, so registration order decides who is asked first;
        // the answer of onTouchBegan, not the priority, picks the owner.
        d.addEventListenerWithFixedPriority(l, -900);
    };
    region("pad", 0, 400);
    region("dig", 400, 800);
    touch(TouchPhase::Began, 0, 100, 100);
    touch(TouchPhase::Began, 1, 700, 100);
    touch(TouchPhase::Moved, 0, 120, 100);
    touch(TouchPhase::Moved, 1, 710, 100);
    touch(TouchPhase::Ended, 1, 710, 100);
    touch(TouchPhase::Moved, 0, 500, 100);  // the pad keeps its finger wherever it goes
    touch(TouchPhase::Ended, 0, 500, 100);
    EXPECT_EQ(log, (std::vector<std::string>{"pad.began#0", "dig.began#1", "pad.moved#0@120", "dig.moved#1@710",
                                             "dig.ended#1", "pad.moved#0@500", "pad.ended#0"}));
}

TEST_F(InputTest, TouchKnowsWhereItStartedAndWhereItWasBefore) {
    Vec2 start, previous, now;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    // These captures refer to locals of the test body, while the listener stays registered until
    // TearDown. No touch may be dispatched once the body has ended.
    l->onTouchMoved = [&](eng::Touch* t, eng::Event*) {
        start = t->getStartLocation();
        previous = t->getPreviousLocation();
        now = t->getLocation();
    };
    d.addEventListenerWithFixedPriority(l, 0);
    touch(TouchPhase::Began, 4, 10, 10);
    touch(TouchPhase::Moved, 4, 20, 15);
    touch(TouchPhase::Moved, 4, 35, 5);
    EXPECT_EQ(start, Vec2(10, 10));
    // The previous location is that of the event just before, (20, 15), while the start stays at
    // (10, 10) through both moves.
    EXPECT_EQ(previous, Vec2(20, 15));
    EXPECT_EQ(now, Vec2(35, 5));
}

// The second Began for id 0 comes while that touch is still held, id 9 never began, and the last
// Ended comes after id 0 was given up. Six events thus leave two log lines.
TEST_F(InputTest, RepeatedBeganAndUnknownIdsAreIgnored) {
    add({"a", true, true}, 0);
    touch(TouchPhase::Began, 0);
    touch(TouchPhase::Began, 0);
    touch(TouchPhase::Moved, 9);
    touch(TouchPhase::Ended, 9);
    touch(TouchPhase::Ended, 0);
    touch(TouchPhase::Ended, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"a.began#0", "a.ended#0"}));
}

TEST_F(InputTest, RemovingListenersInsideCallbacksIsSafe) {
    // Captured by reference and filled in after the handler is written; it must be set before the
    // first touch, because the handler passes it to removeEventListener.
    EventListenerTouchOneByOne* later = nullptr;
    auto* self = EventListenerTouchOneByOne::create();
    self->onTouchBegan = [&](eng::Touch*, eng::Event*) {
        log.push_back("self.began");
        // The pool is not drained before TearDown, so its reference keeps this listener alive
        // while its own handler is still running.
        d.removeEventListener(self);  // itself
        d.removeEventListener(later);  // and one that would come next
        add({"added", true, true}, 100);  // not reached by this touch
        return false;
    };
    d.addEventListenerWithFixedPriority(self, 0);
    later = add({"later", true, true}, 1);
    // Claims and swallows at priority 2, ahead of "added" at 100, so "added" stays silent for the
    // second touch too.
    add({"last", true, true}, 2);
    touch(TouchPhase::Began, 0);
    touch(TouchPhase::Ended, 0);
    touch(TouchPhase::Began, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"self.began", "last.began#0", "last.ended#0", "last.began#1"}));
    // Four were registered, counting the one added inside the callback, and two were removed.
    EXPECT_EQ(d.listenerCount(), 2u);
}

// "a" claims without swallowing, so both listeners hold touch 0. Removing "a" in mid-touch must
// not disturb the delivery to "b".
TEST_F(InputTest, ClaimerRemovedWhileHoldingATouchGetsNothingMore) {
    auto* a = add({"a", true, false}, 0);
    add({"b", true, true}, 1);
    touch(TouchPhase::Began, 0);
    d.removeEventListener(a);
    touch(TouchPhase::Moved, 0);
    touch(TouchPhase::Ended, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"a.began#0", "b.began#0", "b.moved#0", "b.ended#0"}));
}

TEST_F(InputTest, ListenersAreRetainedWhileRegistered) {
    auto* l = EventListenerTouchOneByOne::create();
    // A reference of the test's own, so that the counts can still be read after the dispatcher has
    // let go. The count runs 1 from create(), 2 here, 3 when registered, 2 after the drain and 1
    // after removal.
    l->retain();
    d.addEventListenerWithFixedPriority(l, 0);
    eng::AutoreleasePool::current().drain();
    EXPECT_EQ(l->getReferenceCount(), 2u);
    EXPECT_TRUE(l->isRegistered());
    d.removeEventListener(l);
    EXPECT_EQ(l->getReferenceCount(), 1u);
    EXPECT_FALSE(l->isRegistered());
    // Gives back the last reference and frees the listener, so it must not be touched after this.
    l->release();
}

// An enabled "a" would claim and swallow the touch, so the line from "b" shows that "a" was not
// even asked.
TEST_F(InputTest, DisabledListenerIsSkipped) {
    auto* a = add({"a", true, true}, 0);
    add({"b", true, true}, 1);
    a->setEnabled(false);
    touch(TouchPhase::Began, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"b.began#0"}));
}

// Key listeners claim nothing: the event goes down the priorities until a handler calls
// stopPropagation(). "popup" at -3000 is served first and keeps it from "level" and "menu".
TEST_F(InputTest, KeyListenersByPriorityUntilOneStopsTheEvent) {
    auto key = [this](const std::string& n, int priority, bool stops) {
        auto* l = eng::EventListenerKeyboard::create();
        l->onKeyReleased = [this, n, stops](eng::KeyCode k, eng::Event* e) {
            log.push_back(n + ":" + eng::keyCodeName(k));
            if (stops) e->stopPropagation();
        };
        d.addEventListenerWithFixedPriority(l, priority);
        return l;
    };
    key("level", 0, false);
    key("popup", -3000, true);
    key("menu", 5, false);
    d.dispatchKey(eng::KeyCode::Back, true);  // no press handlers
    d.dispatchKey(eng::KeyCode::Back, false);
    EXPECT_EQ(log, (std::vector<std::string>{"popup:BACK"}));
    log.clear();
    // With "popup" gone nobody stops the event, so both remaining listeners hear the next key.
    d.removeAllEventListeners();
    key("level", 0, false);
    key("menu", 5, false);
    d.dispatchKey(eng::KeyCode::Escape, false);
    EXPECT_EQ(log, (std::vector<std::string>{"level:ESCAPE", "menu:ESCAPE"}));
}

TEST(KeyNames, NamesAndCodesMatchBothWays) {
    const struct {
        const char* name;
        eng::KeyCode code;
    } cases[] = {{"BACK", eng::KeyCode::Back},   {"ESCAPE", eng::KeyCode::Escape}, {"LEFT", eng::KeyCode::Left},
                 {"RIGHT", eng::KeyCode::Right}, {"UP", eng::KeyCode::Up},         {"DOWN", eng::KeyCode::Down},
                 {"Z", eng::KeyCode::Z},         {"X", eng::KeyCode::X},           {"F11", eng::KeyCode::F11},
                 {"ENTER", eng::KeyCode::Enter}, {"SPACE", eng::KeyCode::Space},   {"MENU", eng::KeyCode::Menu}};
    for (const auto& c : cases) {
        EXPECT_EQ(eng::keyCodeFromName(c.name), c.code) << c.name;
        // Compares the characters; a plain equality on two char pointers would compare addresses.
        EXPECT_STREQ(eng::keyCodeName(c.code), c.name);
    }
    EXPECT_EQ(eng::keyCodeFromName("NOPE"), eng::KeyCode::Unknown);
    EXPECT_EQ(eng::keyCodeFromName(""), eng::KeyCode::Unknown);
}

}  // namespace
