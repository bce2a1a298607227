// Touch buttons and the level's direction pad: press and release, the disabled look,
// which listener a touch reaches, the pad's sectors and its touch-area rules.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "characters/MainPlayer.h"
#include "controls/FourDirButton.h"
#include "controls/MButton.h"
#include "controls/NButton.h"
#include "engine/Engine.h"
#include "engine/EngineFixture.h"
#include "level/GameScene.h"
#include "support/GameHarness.h"

namespace {

// Two texture-less frames of known sizes, so the touch areas are exact numbers.
const char* kButtonSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>frames</key>
  <dict>
    <key>ctl_test_idle.png</key>
    <dict>
      <key>frame</key><string>{{0,0},{100,50}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{100,50}</string>
    </dict>
    <key>ctl_test_pressed.png</key>
    <dict>
      <key>frame</key><string>{{0,50},{100,50}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{100,50}</string>
    </dict>
    <key>ctl_test_other.png</key>
    <dict>
      <key>frame</key><string>{{0,100},{60,30}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{60,30}</string>
    </dict>
  </dict>
  <key>metadata</key>
  <dict>
    <key>textureFileName</key><string>ctl_test.png</string>
    <key>size</key><string>{128,256}</string>
  </dict>
</dict>
</plist>
)";

// Tests compare the returned pointer with a sprite's current frame, so identity and not content is
// what is checked. The sheet holding the name must be in the cache first.
eng::SpriteFrame* frameNamed(const std::string& name) {
    return eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

// A listener behind everything, recording the touches that reach it.
struct BehindListener {
    // Touch ids in order of arrival. An empty list after a press means something in front claimed
    // the touch.
    std::vector<int> began;
    eng::EventListenerTouchOneByOne* listener = nullptr;
    // The default 10000 is far above the -900 used by the buttons and the pad. Lower numbers are
    // served first, so this listener sees only what they let through.
    explicit BehindListener(int priority = 10000) {
        listener = eng::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        // The lambda holds `this`, so the object has to stay where it was built until the
        // destructor takes the listener out. Returning true claims the touch.
        listener->onTouchBegan = [this](eng::Touch* t, eng::Event*) {
            began.push_back(t->getId());
            return true;
        };
        eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, priority);
    }
    ~BehindListener() {
        // Unregistering here keeps the dispatcher from calling into a dead object once the test's
        // local goes out of scope. The director is peeked at and checked for null before use.
        if (auto* d = eng::Director::peekInstance()) d->getEventDispatcher()->removeEventListener(listener);
    }
};

// Fixture for buttons on a bare scene. Touches go straight into the dispatcher, so priority order,
// claiming and swallowing are exercised along with the button's own handlers.
class ButtonTest : public etest::EngineTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the frame cache and `scene` used below belong to the
        // engine it prepares.
        etest::EngineTest::SetUp();
        ASSERT_TRUE(eng::SpriteFrameCache::getInstance()->addSpriteFramesWithData(kButtonSheet, nullptr));
    }

    // The id ties the phases of one finger together, so a press, its moves and its release must
    // share it.
    void touch(eng::TouchPhase phase, int id, float x, float y) {
        eng::Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, id, eng::Vec2(x, y));
    }
    void down(float x, float y, int id = 1) { touch(eng::TouchPhase::Began, id, x, y); }
    void move(float x, float y, int id = 1) { touch(eng::TouchPhase::Moved, id, x, y); }
    void up(float x, float y, int id = 1) { touch(eng::TouchPhase::Ended, id, x, y); }

    // A 100 x 50 button (scale 1, pressed 1.2) centred at (400, 240).
    MButton* addButton(const std::string& pressedFrame, std::vector<std::string>* log, int priority = -900,
                       const std::string& name = "m") {
        // The callback keeps the raw `log` pointer, so the vector has to outlive any touch that
        // can still reach the button. A null log is allowed and records nothing.
        MButton* b = MButton::createButtonWithFrameName(
            "ctl_test_idle.png", pressedFrame,
            [log, name](MButton*) {
                if (log) log->push_back(name);
            },
            1.f, 1.2f, priority);
        b->setPosition(400.f, 240.f);
        scene->addChild(b);
        return b;
    }

};

// The callback is checked at both moments: nothing after the press, exactly one call after the
// release, with the button itself as argument. The release at (420, 250) differs from the press
// point but is still within x 350 to 450 and y 215 to 265.
TEST_F(ButtonTest, ReleaseInsideRunsTheCallbackOnceWithTheButton) {
    MButton* seen = nullptr;
    int calls = 0;
    MButton* b = MButton::createButtonWithFrameName(
        "ctl_test_idle.png", "ctl_test_pressed.png",
        [&](MButton* arg) {
            seen = arg;
            ++calls;
        },
        1.f, 1.2f, -900);
    b->setPosition(400.f, 240.f);
    scene->addChild(b);

    down(400.f, 240.f);
    EXPECT_TRUE(b->isSelected());
    EXPECT_EQ(calls, 0) << "an MButton acts on release only";
    up(420.f, 250.f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, b);
    EXPECT_FALSE(b->isSelected());
}

// Press and release each have to change two things, the frame and the scale on both axes. Checking
// after each phase shows that neither is left behind from the other state.
TEST_F(ButtonTest, PressedLookWhileHeldAndIdleLookAfterRelease) {
    MButton* b = addButton("ctl_test_pressed.png", nullptr);
    eng::Sprite* img = b->getBtnSprite();
    down(400.f, 240.f);
    EXPECT_EQ(img->getSpriteFrame(), frameNamed("ctl_test_pressed.png"));
    EXPECT_FLOAT_EQ(img->getScaleX(), 1.2f);
    EXPECT_FLOAT_EQ(img->getScaleY(), 1.2f);
    up(400.f, 240.f);
    EXPECT_EQ(img->getSpriteFrame(), frameNamed("ctl_test_idle.png"));
    EXPECT_FLOAT_EQ(img->getScaleX(), 1.f);
    EXPECT_FLOAT_EQ(img->getScaleY(), 1.f);
}

// With no pressed frame given, the scale of 1.2 is the only sign that the button is held.
TEST_F(ButtonTest, EmptyPressedFrameKeepsTheImageAndOnlyScales) {
    MButton* b = addButton("", nullptr);
    eng::Sprite* img = b->getBtnSprite();
    down(400.f, 240.f);
    EXPECT_EQ(img->getSpriteFrame(), frameNamed("ctl_test_idle.png"));
    EXPECT_FLOAT_EQ(img->getScaleX(), 1.2f);
}

// x = 600 is well past the right edge at 450. The look is restored and the callback skipped, yet
// the selected flag stays true, so it can't be read as "a finger is down now".
TEST_F(ButtonTest, ReleaseOutsideRestoresTheLookAndRunsNothing) {
    std::vector<std::string> log;
    MButton* b = addButton("ctl_test_pressed.png", &log);
    down(400.f, 240.f);
    up(600.f, 240.f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(b->getBtnSprite()->getSpriteFrame(), frameNamed("ctl_test_idle.png"));
    EXPECT_FLOAT_EQ(b->getBtnSprite()->getScaleX(), 1.f);
    EXPECT_TRUE(b->isSelected()) << "a release outside leaves the selected flag set";
}

// Only the position of the lift decides. The move to (700, 400) leaves the area without cancelling
// the press, and the lift at (410, 245) is inside again.
TEST_F(ButtonTest, DraggingOffAndBackBeforeLiftingStillCounts) {
    std::vector<std::string> log;
    addButton("", &log);
    down(400.f, 240.f);
    move(700.f, 400.f);
    move(410.f, 245.f);
    up(410.f, 245.f);
    EXPECT_EQ(log.size(), 1u);
}

// The touch area is the idle image (100 x 50) centred on the button; its edges count.
TEST_F(ButtonTest, TouchAreaEdgesAreInside) {
    struct Case {
        float x, y;
        bool claimed;
    };
    // The centre (400, 240) plus or minus half of 100 x 50 gives x 350 to 450 and y 215 to 265.
    // The four corners are claimed, while half a unit beyond any side is not.
    const Case cases[] = {
        {350.f, 215.f, true},  {450.f, 265.f, true},  {350.f, 265.f, true},   {450.f, 215.f, true},
        {400.f, 240.f, true},  {349.5f, 240.f, false}, {450.5f, 240.f, false}, {400.f, 214.5f, false},
        {400.f, 265.5f, false},
    };
    std::vector<std::string> log;
    addButton("", &log);
    BehindListener behind;
    int id = 1;
    for (const Case& c : cases) {
        behind.began.clear();
        log.clear();
        // Each case uses a new id, so no case depends on how the dispatcher treated an earlier
        // finger.
        down(c.x, c.y, id);
        up(c.x, c.y, id);
        // Two independent signs are compared: the listener behind stays empty when the button
        // claimed the touch, and the callback ran once in that same case.
        EXPECT_EQ(behind.began.empty(), c.claimed) << c.x << "," << c.y;
        EXPECT_EQ(log.size(), c.claimed ? 1u : 0u) << c.x << "," << c.y;
        ++id;
    }
}

TEST_F(ButtonTest, TouchAreaFollowsTheIdleScalesNotThePressedOnes) {
    // This overload takes separate x and y scales, idle pair first and pressed pair second. The
    // 100 x 50 image becomes 100 * 2 = 200 by 50 * 0.5 = 25, and the pressed 3 x 3 has no part in
    // it.
    MButton* b = MButton::createButtonWithFrameName("ctl_test_idle.png", "", nullptr, 2.f, 0.5f, 3.f, 3.f, -900);
    EXPECT_FLOAT_EQ(b->getBtnSize().width, 200.f);
    EXPECT_FLOAT_EQ(b->getBtnSize().height, 25.f);
    // The rectangle is in the button's own space with the origin at its centre, hence a minimum
    // corner of (-200 / 2, -25 / 2) = (-100, -12.5).
    const eng::Rect r = b->rect();
    EXPECT_FLOAT_EQ(r.getMinX(), -100.f);
    EXPECT_FLOAT_EQ(r.getMinY(), -12.5f);
    EXPECT_FLOAT_EQ(r.size.width, 200.f);
    EXPECT_FLOAT_EQ(r.size.height, 25.f);
    EXPECT_FLOAT_EQ(b->getAnchorPoint().x, 0.5f);
    EXPECT_FLOAT_EQ(b->getAnchorPoint().y, 0.5f);
    EXPECT_TRUE(b->isEnabled()) << "a button is enabled once built";
}

// Disabling doesn't let touches through: the button still claims them and shows the pressed frame,
// but runs no callback. A control underneath therefore stays blocked.
TEST_F(ButtonTest, DisabledButtonLooksPressedRunsNothingAndBlocksWhatIsBehind) {
    std::vector<std::string> log;
    MButton* b = addButton("ctl_test_pressed.png", &log);
    BehindListener behind;
    b->setEnabled(false);
    down(400.f, 240.f);
    EXPECT_EQ(b->getBtnSprite()->getSpriteFrame(), frameNamed("ctl_test_pressed.png"));
    up(400.f, 240.f);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(behind.began.empty());
    // Calling `activate` directly skips the touch path, which shows that it checks the enabled
    // state itself. The same call after enabling again logs one entry, so the callback was kept
    // all along.
    b->activate();
    EXPECT_TRUE(log.empty()) << "activate runs nothing while disabled";
    b->setEnabled(true);
    b->activate();
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(ButtonTest, LowerPriorityNumberIsServedFirstAndEqualOnesByRegistration) {
    struct Case {
        int firstPriority, secondPriority;
        std::string winner;
    };
    // The second case swaps the numbers of the first, so the winner follows the priority and not
    // the order of creation. With equal numbers the button added first wins.
    const Case cases[] = {{-900, -1000, "second"}, {-1000, -900, "first"}, {-900, -900, "first"}};
    for (const Case& c : cases) {
        std::vector<std::string> log;
        MButton* first = addButton("", &log, c.firstPriority, "first");
        MButton* second = addButton("", &log, c.secondPriority, "second");
        down(400.f, 240.f);
        up(400.f, 240.f);
        // Both buttons cover the same spot, so a single entry also shows that the winner swallowed
        // the touch. The size has to be asserted before `log[0]` is read.
        ASSERT_EQ(log.size(), 1u) << c.firstPriority << " vs " << c.secondPriority;
        EXPECT_EQ(log[0], c.winner) << c.firstPriority << " vs " << c.secondPriority;
        // Both buttons must go before the next round, or they would compete with the new pair.
        // Their callbacks also point at this round's `log`, which ends with the loop body.
        first->removeFromParent();
        second->removeFromParent();
    }
}

TEST_F(ButtonTest, ButtonThatLeftTheSceneTakesNoTouch) {
    std::vector<std::string> log;
    MButton* b = addButton("", &log);
    BehindListener behind;
    // Leaving the scene has to end the button's claim on touches, so the same press now reaches
    // the listener behind.
    b->removeFromParent();
    down(400.f, 240.f);
    up(400.f, 240.f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(behind.began.size(), 1u);
}

TEST_F(ButtonTest, ButtonAddedAgainTakesTouchesAgain) {
    std::vector<std::string> log;
    MButton* b = addButton("", &log);
    // Removing the button drops the scene's reference, so an extra one keeps it alive until it is
    // added again. The later release balances it and leaves the scene as owner.
    b->retain();
    b->removeFromParent();
    scene->addChild(b);
    b->release();
    down(400.f, 240.f);
    up(400.f, 240.f);
    EXPECT_EQ(log.size(), 1u);
}

// The button leaves the scene while its own release is still being handled, so the code after the
// callback must cope with a button that has just been removed.
TEST_F(ButtonTest, CallbackThatRemovesItsOwnButtonIsSafe) {
    int calls = 0;
    MButton* b = MButton::createButtonWithFrameName(
        "ctl_test_idle.png", "",
        [&](MButton* self) {
            ++calls;
            self->removeFromParent();
        },
        1.f, 1.f, -900);
    b->setPosition(400.f, 240.f);
    scene->addChild(b);
    down(400.f, 240.f);
    up(400.f, 240.f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // One more frame runs with the button gone, so the test also covers what follows the dispatch.
    frames(1);
}

TEST_F(ButtonTest, SetFileImageTouchShowsTheNewIdleFrameAtOnce) {
    MButton* b = addButton("ctl_test_pressed.png", nullptr);
    // The empty second name replaces the earlier pressed frame as well. Press and release below
    // both keep the new idle image instead of going back to a frame from creation.
    b->setFileImageTouch("ctl_test_other.png", "");
    EXPECT_EQ(b->getBtnSprite()->getSpriteFrame(), frameNamed("ctl_test_other.png"));
    down(400.f, 240.f);
    EXPECT_EQ(b->getBtnSprite()->getSpriteFrame(), frameNamed("ctl_test_other.png"));
    up(400.f, 240.f);
    EXPECT_EQ(b->getBtnSprite()->getSpriteFrame(), frameNamed("ctl_test_other.png"));
}

// Both setters are called on the button but read back from its image, the sprite that is actually
// drawn.
TEST_F(ButtonTest, OpacityAndDrawingOrderGoToTheImage) {
    MButton* b = addButton("", nullptr);
    b->setOpacity(100);
    b->setButtonGlobalZOder(99);
    EXPECT_EQ(b->getBtnSprite()->getOpacity(), 100);
    EXPECT_FLOAT_EQ(b->getBtnSprite()->getGlobalZOrder(), 99.f);
}

TEST_F(ButtonTest, LabelSitsAtTheImageCentre) {
    MButton* m = addButton("", nullptr);
    eng::Label* ml = eng::Label::createWithTTF("1", "fonts/HoboStd.ttf", 20.f);
    // The anchor is noted before `setLabel`, so the later comparison doesn't depend on what the
    // engine's default is.
    const eng::Vec2 defaultAnchor = ml->getAnchorPoint();
    m->setLabel(ml, 2.f, 3.f);
    EXPECT_EQ(ml->getParent(), m->getBtnSprite());
    // The label is a child of the image, so its position is in the image's coordinates: half of
    // 100 x 50 is (50, 25), wherever the button stands.
    EXPECT_FLOAT_EQ(ml->getPositionX(), 50.f);
    EXPECT_FLOAT_EQ(ml->getPositionY(), 25.f);
    EXPECT_FLOAT_EQ(ml->getScaleX(), 2.f);
    EXPECT_FLOAT_EQ(ml->getScaleY(), 3.f);
    EXPECT_EQ(ml->getAnchorPoint(), defaultAnchor) << "an MButton leaves the label's anchor alone";

    NButton* n = NButton::createButtonWithFrameName("ctl_test_idle.png", "", nullptr, nullptr, 1.f, 1.f, -900);
    eng::Label* nl = eng::Label::createWithTTF("2", "fonts/HoboStd.ttf", 20.f);
    // The anchor starts at a corner on purpose, so finding (0.5, 0.5) afterwards proves that an
    // NButton sets it, unlike an MButton.
    nl->setAnchorPoint(eng::Vec2(0.f, 0.f));
    n->setLabel(nl, 1.f, 1.f);
    EXPECT_EQ(nl->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(nl->getPositionX(), 50.f);
}

// Reuses the sheet and touch helpers for the button kind that has a callback for the press as well
// as one for the release.
class NButtonTest : public ButtonTest {
protected:
    NButton* addNButton(std::vector<std::string>* log) {
        // The release callback comes before the press callback in the argument list, the reverse
        // of the order in which they run. Unlike `addButton`, `log` must not be null here.
        NButton* b = NButton::createButtonWithFrameName(
            "ctl_test_idle.png", "ctl_test_pressed.png", [log](NButton*) { log->push_back("release"); },
            [log](NButton*) { log->push_back("press"); }, 1.f, 1.1f, -900);
        b->setPosition(400.f, 240.f);
        scene->addChild(b);
        return b;
    }
};

TEST_F(NButtonTest, PressCallbackAtThePressThenReleaseCallback) {
    std::vector<std::string> log;
    addNButton(&log);
    down(400.f, 240.f);
    EXPECT_EQ(log, std::vector<std::string>({"press"}));
    up(400.f, 240.f);
    EXPECT_EQ(log, std::vector<std::string>({"press", "release"}));
}

// The press callback has already run when the finger leaves, so lifting outside can only hold back
// the release callback.
TEST_F(NButtonTest, ReleaseOutsideRunsOnlyThePressCallback) {
    std::vector<std::string> log;
    addNButton(&log);
    down(400.f, 240.f);
    up(10.f, 10.f);
    EXPECT_EQ(log, std::vector<std::string>({"press"}));
}

TEST_F(NButtonTest, DisabledRunsNeitherCallbackButStillClaims) {
    std::vector<std::string> log;
    NButton* b = addNButton(&log);
    BehindListener behind;
    b->setEnabled(false);
    down(400.f, 240.f);
    EXPECT_EQ(b->getBtnSprite()->getSpriteFrame(), frameNamed("ctl_test_pressed.png"));
    up(400.f, 240.f);
    // Both entry points are called directly too, so the disabled check is shown to be in them and
    // not only in the touch handling.
    b->actionOntouch();
    b->activate();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(behind.began.empty());
}

TEST_F(NButtonTest, ReplacedCallbacksAreTheOnesThatRun) {
    std::vector<std::string> log;
    NButton* b = addNButton(&log);
    // The order is again release first, then press. Swapping the two lambdas would reverse the log
    // expected below.
    b->setCallback([&](NButton*) { log.push_back("new release"); }, [&](NButton*) { log.push_back("new press"); });
    down(400.f, 240.f);
    up(400.f, 240.f);
    EXPECT_EQ(log, std::vector<std::string>({"new press", "new release"}));
}

TEST_F(NButtonTest, MoreImageAndOriginalSize) {
    std::vector<std::string> log;
    NButton* b = NButton::createButtonWithFrameName("ctl_test_idle.png", "", nullptr, nullptr, 0.5f, 0.5f, -900);
    // The original size is that of the unscaled image: 100 x 50 although the button is created at
    // scale 0.5.
    EXPECT_EQ(b->getOriginalSize(), eng::Size(100.f, 50.f));
    eng::Sprite* extra = eng::Sprite::createWithSpriteFrameName("ctl_test_other.png");
    ASSERT_NE(extra, nullptr);
    b->setMoreImage(extra, eng::Vec2(10.f, 20.f), 0.25f, 0.75f);
    EXPECT_EQ(extra->getParent(), b->getBtnSprite());
    EXPECT_EQ(extra->getPosition(), eng::Vec2(10.f, 20.f));
    EXPECT_FLOAT_EQ(extra->getScaleX(), 0.25f);
    EXPECT_FLOAT_EQ(extra->getScaleY(), 0.75f);
}

TEST_F(ButtonTest, UnknownFrameGivesAnInertEmptyButton) {
    std::vector<std::string> log;
    MButton* b = MButton::createButtonWithFrameName("no_such_frame.png", "", [&](MButton*) { log.push_back("x"); },
                                                    1.f, 1.f, -900);
    // Creation with an unknown frame still returns a button, of size zero, so callers can't detect
    // a wrong name by testing for null.
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getBtnSize(), eng::Size(0.f, 0.f));
}

// ---- the direction pad, on the real level HUD ---------------------------------------------

// A 9 x 4 board: bricks at the bottom, open space above, the player on the floor.
std::string padLevel() {
    // The empty cells beside the player matter: the steering tests need free floor to walk along
    // for 20 steps.
    return dtest::levelJson({"0 0 0 0 0 0 0 0 0",
                             "0 0 0 0 0 0 0 0 0",
                             "0 0 0 0 0 0 0 0 0",
                             "7 7 7 7 7 7 7 7 7"},
                            2, 1);
}

// Runs the pad inside a started level instead of on a bare scene, so its placement and its effect
// on the player are both real. The harness feeds the touches and steps the game.
class PadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The level has to be running before the scene singleton is asked for its pad.
        ASSERT_TRUE(h.startLevelJson(padLevel())) << h.lastError();
        h.step(2);
        pad = GameScene::getInstance()->getDirectionPad();
        ASSERT_NE(pad, nullptr);
        // A zero width would make `half` zero, and `at` would then return the centre for every
        // direction given as a share of it.
        ASSERT_GT(pad->getBtnSize().width, 0.f) << "the pad's frames are missing";
        // The pad's own origin is its centre, so mapping (0, 0) gives the world point that touch
        // angles are measured from.
        centre = pad->convertToWorldSpace(eng::Vec2(0.f, 0.f));
        half = pad->getBtnSize().width / 2.f;
    }

    // The world point at `radius` from the pad's centre in direction `degrees`.
    eng::Vec2 at(float degrees, float radius) const {
        // Angles run counter-clockwise from the right with y pointing up. With the centre at (100,
        // 110), `at(90, 47.75)` is about (100, 157.75).
        const double a = degrees * 3.14159265358979 / 180.0;
        return eng::Vec2(centre.x + radius * float(std::cos(a)), centre.y + radius * float(std::sin(a)));
    }
    // The arrow that shows its lit frame ("" when none).
    std::string litArrow() const {
        struct A {
            eng::Sprite* s;
            const char* on;
            const char* name;
        };
        const A arrows[] = {{pad->getBtnRight(), "button_right_on.png", "right"},
                            {pad->getBtnUp(), "button_up_on.png", "up"},
                            {pad->getBtnLeft(), "button_left_on.png", "left"},
                            {pad->getBtnDown(), "button_down_on.png", "down"}};
        std::string lit;
        // Several lit arrows are joined with "+", such as "right+up", so a match with a single
        // name also proves that the other three are off.
        for (const A& a : arrows)
            if (a.s->getSpriteFrame() == frameNamed(a.on)) lit += (lit.empty() ? "" : "+") + std::string(a.name);
        return lit;
    }
    float playerX() const { return GameScene::getInstance()->getMainPlayer()->getPositionX(); }

    dtest::GameHarness h;
    FourDirButton* pad = nullptr;
    eng::Vec2 centre;
    float half = 0.f;
};

TEST_F(PadTest, HudPlacesThePadWithItsSizeOpacityAndOrder) {
    EXPECT_NEAR(centre.x, 100.f, 1e-3);
    EXPECT_NEAR(centre.y, 110.f, 1e-3);
    EXPECT_NEAR(pad->getBtnSize().width, 191.f, 1e-3);
    EXPECT_EQ(pad->getBtnBackground()->getOpacity(), 150);
    EXPECT_EQ(pad->getBtnRight()->getOpacity(), 200);
    // The arrows' order of 99 is above the background's 98, so they are drawn on top of it.
    EXPECT_FLOAT_EQ(pad->getBtnBackground()->getGlobalZOrder(), 98.f);
    EXPECT_FLOAT_EQ(pad->getBtnDown()->getGlobalZOrder(), 99.f);
    EXPECT_TRUE(pad->isEnabled());
    EXPECT_EQ(pad->getTouchPriority(), -900);
}

TEST_F(PadTest, SectorBoundariesLightTheRightArrow) {
    struct Case {
        float angle;
        const char* lit;
    };
    // The diagonals belong to the horizontal arrows: 45 and -45 light right, 135 and -135 light
    // left. Up and down get only the open ranges between, so 45.01 is already up. Both 180 and
    // -180 are left.
    const Case cases[] = {
        {0.f, "right"},     {45.f, "right"},   {45.01f, "up"},     {90.f, "up"},      {134.99f, "up"},
        {135.f, "left"},    {180.f, "left"},   {-180.f, "left"},   {-135.f, "left"},  {-134.99f, "down"},
        {-90.f, "down"},    {-45.01f, "down"}, {-45.f, "right"},
    };
    for (const Case& c : cases) {
        pad->setImageOn(c.angle);
        EXPECT_EQ(litArrow(), c.lit) << c.angle;
    }
    // An arrow is lit first so that there is something for the NaN to leave unchanged. With
    // nothing lit, a NaN that cleared the arrows would go unnoticed.
    pad->setImageOn(90.f);
    pad->setImageOn(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(litArrow(), "up") << "a NaN angle changes nothing";
    pad->setImageEnd();
    EXPECT_EQ(litArrow(), "");
}

TEST_F(PadTest, TouchAnglesAroundTheCentre) {
    struct Case {
        float angle;
        const char* lit;
    };
    const Case cases[] = {{10.f, "right"}, {90.f, "up"}, {170.f, "left"}, {-170.f, "left"}, {-100.f, "down"}};
    int id = 1;
    for (const Case& c : cases) {
        // 0.6 of the half width of 95.5 is 57.3 units from the centre, well inside the area for
        // every direction.
        const eng::Vec2 p = at(c.angle, half * 0.6f);
        h.down(id, p.x, p.y);
        h.step();
        EXPECT_NEAR(pad->getMoveAngle(), c.angle, 0.05f);
        EXPECT_EQ(litArrow(), c.lit) << c.angle;
        h.up(id, p.x, p.y);
        h.step();
        EXPECT_EQ(litArrow(), "") << "lifting restores the arrows";
        ++id;
    }
}

// A touch on the centre has an offset of (0, 0) and so no direction. The pad has to settle on 0,
// which falls in the right sector.
TEST_F(PadTest, TouchOnTheExactCentreIsAngleZero) {
    h.down(1, centre.x, centre.y);
    h.step();
    EXPECT_FLOAT_EQ(pad->getMoveAngle(), 0.f);
    EXPECT_EQ(litArrow(), "right");
}

TEST_F(PadTest, TouchesOutsideTheAreaGoOnBehindAndInsideOnesStop) {
    BehindListener behind;
    // Two units past the right edge is enough to miss the pad. This finger is lifted before the
    // second begins, so the two checks don't mix.
    const eng::Vec2 outside(centre.x + half + 2.f, centre.y);
    h.down(1, outside.x, outside.y);
    h.step();
    EXPECT_EQ(behind.began.size(), 1u);
    EXPECT_EQ(litArrow(), "");
    h.up(1, outside.x, outside.y);
    h.step();

    const eng::Vec2 edge(centre.x + half, centre.y);
    h.down(2, edge.x, edge.y);
    h.step();
    // The count is still 1 from the first touch, which means the second never got past the pad.
    EXPECT_EQ(behind.began.size(), 1u) << "a touch on the pad's edge is the pad's";
    EXPECT_EQ(litArrow(), "right");
}

TEST_F(PadTest, SlidingOffThePadKeepsSteeringAndLiftingStops) {
    const eng::Vec2 start = at(0.f, half * 0.5f);
    h.down(1, start.x, start.y);
    h.step();
    // Once claimed, a touch goes on steering wherever it moves. Only the direction from the centre
    // counts, so 300 units straight up reads as 90 degrees.
    const eng::Vec2 far(centre.x, centre.y + 300.f);  // straight up, far outside the pad
    h.move(1, far.x, far.y);
    h.step();
    EXPECT_NEAR(pad->getMoveAngle(), 90.f, 1e-3);
    EXPECT_EQ(litArrow(), "up");
    // An offset of (500, 1) is about 0.1 degrees, well inside the right sector, so the pad
    // switches from up to right.
    const eng::Vec2 farRight(centre.x + 500.f, centre.y + 1.f);
    h.move(1, farRight.x, farRight.y);
    const float x0 = playerX();
    h.step(20);
    EXPECT_GT(playerX(), x0 + 10.f) << "the player walks right, steered from off the pad";
    h.up(1, 790.f, 470.f);
    // Two steps let the stop take effect before the position is sampled; the next 20 must then
    // leave the player within half a unit of it.
    h.step(2);
    EXPECT_EQ(litArrow(), "");
    const float x1 = playerX();
    h.step(20);
    EXPECT_NEAR(playerX(), x1, 0.5f) << "lifting the finger anywhere stops the player";
}

// Unlike a disabled MButton, which blocks what lies under it, a disabled pad lets the touch pass
// to the listener behind.
TEST_F(PadTest, DisabledPadRefusesTouchesAndLightsNothing) {
    BehindListener behind;
    pad->setEnabled(false);
    h.down(1, centre.x, centre.y);
    h.step();
    EXPECT_EQ(behind.began.size(), 1u);
    EXPECT_EQ(litArrow(), "");
}

// Disabling in the middle of a touch freezes the pad's last state. The move is ignored, so the
// angle stays 0, and the lift neither clears the arrow nor stops the player, who keeps walking
// right.
TEST_F(PadTest, TouchClaimedBeforeDisablingSendsNothingMoreAndDoesNotStop) {
    const eng::Vec2 p = at(0.f, half * 0.5f);
    h.down(1, p.x, p.y);
    h.step();
    ASSERT_EQ(litArrow(), "right");
    pad->setEnabled(false);
    const eng::Vec2 q = at(90.f, half * 0.5f);
    h.move(1, q.x, q.y);
    h.step();
    EXPECT_NEAR(pad->getMoveAngle(), 0.f, 1e-3);
    const float x0 = playerX();
    h.up(1, q.x, q.y);
    h.step(10);
    EXPECT_EQ(litArrow(), "right") << "the end of a touch does nothing while disabled";
    EXPECT_GT(playerX(), x0 + 5.f) << "the player was not stopped";
}

TEST_F(PadTest, CancelledTouchReachesNoHandler) {
    const eng::Vec2 p = at(90.f, half * 0.5f);
    h.down(1, p.x, p.y);
    h.step();
    ASSERT_EQ(litArrow(), "up");
    // The cancel goes through the dispatcher directly. The up arrow stays lit, since a cancelled
    // touch doesn't run the steps that a lift does.
    eng::Director::getInstance()->getEventDispatcher()->dispatchTouch(eng::TouchPhase::Cancelled, 1, p);
    h.step();
    EXPECT_EQ(litArrow(), "up");
}

TEST_F(PadTest, OpacityOfBackgroundIsFiftyBelowTheArrowsAndClamped) {
    struct Case {
        float value;
        int background, arrows;
    };
    // The 50 is taken off the raw value before clamping: 300 gives the background 250, not 255 -
    // 50 = 205, while the arrows stop at 255. For 30 the background would be -20 and becomes 0.
    // Fractions are cut off, so 120.9 gives 70 and 120.
    const Case cases[] = {{200.f, 150, 200}, {30.f, 0, 30}, {300.f, 250, 255}, {120.9f, 70, 120}};
    for (const Case& c : cases) {
        pad->setBtnOpacity(c.value);
        EXPECT_EQ(pad->getBtnBackground()->getOpacity(), c.background) << c.value;
        for (eng::Sprite* s : {pad->getBtnRight(), pad->getBtnUp(), pad->getBtnLeft(), pad->getBtnDown()})
            EXPECT_EQ(s->getOpacity(), c.arrows) << c.value;
    }
}

TEST_F(PadTest, ArrowsSitWithTheirOuterEdgeAtTheRim) {
    const eng::Size bg = pad->getOriginalSize();
    const float R = 0.48f * bg.width;
    const float w = pad->getBtnRight()->getContentSize().width;
    // The scale makes an arrow, taken as a square of side w, cover a quarter of the disc of radius
    // R: (k * w)^2 = pi * R^2 / 4. Its scaled side is thus about 0.886 * R.
    const float k = std::sqrt(3.14159265358979f * R * R * 0.25f / (w * w));
    struct Case {
        eng::Sprite* s;
        eng::Vec2 anchor, position;
    };
    // Each anchor is the middle of the arrow's outer side, so placing it at distance R puts that
    // side on the rim and the arrow extends inwards at any scale.
    const Case cases[] = {{pad->getBtnRight(), {1.f, 0.5f}, {R, 0.f}},
                          {pad->getBtnUp(), {0.5f, 1.f}, {0.f, R}},
                          {pad->getBtnLeft(), {0.f, 0.5f}, {-R, 0.f}},
                          {pad->getBtnDown(), {0.5f, 0.f}, {0.f, -R}}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.s->getAnchorPoint(), c.anchor);
        EXPECT_NEAR(c.s->getPositionX(), c.position.x, 1e-3);
        EXPECT_NEAR(c.s->getPositionY(), c.position.y, 1e-3);
        EXPECT_NEAR(c.s->getScaleX(), k, 1e-4);
    }
    EXPECT_FLOAT_EQ(pad->getBtnScale(), 1.f) << "the HUD's rescale leaves the creation scale";
}

}  // namespace
