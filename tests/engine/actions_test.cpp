#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/actions/Action.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"

namespace {

using eng::Vec2;
using etest::EngineTest;

class ActionsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        node = eng::Node::create();
        scene->addChild(node);
    }
    // Frame (1-based) on which `fn` first reports true, or 0 within `limit` frames.
    template <class Fn>
    int frameWhen(Fn fn, int limit = 600) {
        for (int f = 1; f <= limit; ++f) {
            frames(1);
            if (fn()) return f;
        }
        return 0;
    }
    eng::Node* node = nullptr;
};

TEST_F(ActionsTest, SequenceOfDelayAndCallCallsOnTheFrameTheDelayEnds) {
    const struct {
        float delay;
        int frame;
    } cases[] = {{1.0f, 60}, {0.5f, 30}, {0.1f, 6}, {2.0f, 120}, {1.0f / 60.0f, 1}};
    for (const auto& c : cases) {
        int calledOn = 0, frame = 0;
        node->runAction(eng::Sequence::create(
            {eng::DelayTime::create(c.delay), eng::CallFunc::create([&] { calledOn = frame; })}));
        for (frame = 1; frame <= 200 && !calledOn; ++frame) frames(1);
        EXPECT_EQ(calledOn, c.frame) << "delay " << c.delay;
    }
}

TEST_F(ActionsTest, SequenceCarriesTheLeftoverTimeIntoTheNextAction) {
    node->runAction(eng::Sequence::create(
        {eng::MoveTo::create(0.5f, Vec2(100, 0)), eng::MoveTo::create(0.5f, Vec2(100, 100))}));
    frames(45);  // 0.75 s: the second move is half way
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.f);
    EXPECT_NEAR(node->getPositionY(), 50.f, 1e-3);
    frames(15);
    EXPECT_NEAR(node->getPositionY(), 100.f, 1e-4);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, CallsInASequenceRunInOrderOnTheirFrames) {
    std::vector<std::string> log;
    int frame = 0;
    auto mark = [&](const char* what) {
        return eng::CallFunc::create([&log, &frame, what] { log.push_back(std::string(what) + "@" + std::to_string(frame)); });
    };
    node->runAction(eng::Sequence::create({mark("a"), eng::DelayTime::create(0.1f), mark("b"), mark("c"),
                                           eng::DelayTime::create(0.2f), mark("d")}));
    for (frame = 1; frame <= 30; ++frame) frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a@1", "b@6", "c@6", "d@18"}));
}

TEST_F(ActionsTest, IntervalActionsReachTheirTargetsOnTime) {
    struct Case {
        const char* what;
        eng::FiniteTimeAction* (*make)();
        float half;  // the value watched, half way through a 1 s action
        float end;
        float (*read)(eng::Node*);
    };
    const Case cases[] = {
        {"MoveTo", [] { return (eng::FiniteTimeAction*)eng::MoveTo::create(1.f, Vec2(80, 40)); }, 40.f, 80.f,
         [](eng::Node* n) { return n->getPositionX(); }},
        {"MoveBy", [] { return (eng::FiniteTimeAction*)eng::MoveBy::create(1.f, Vec2(0, -60)); }, -30.f, -60.f,
         [](eng::Node* n) { return n->getPositionY(); }},
        {"ScaleTo", [] { return (eng::FiniteTimeAction*)eng::ScaleTo::create(1.f, 3.f); }, 2.f, 3.f,
         [](eng::Node* n) { return n->getScaleY(); }},
        {"ScaleTo x", [] { return (eng::FiniteTimeAction*)eng::ScaleTo::create(1.f, 0.f, 1.f); }, 0.5f, 0.f,
         [](eng::Node* n) { return n->getScaleX(); }},
        {"FadeTo", [] { return (eng::FiniteTimeAction*)eng::FadeTo::create(1.f, 55); }, 155.f, 55.f,
         [](eng::Node* n) { return float(n->getOpacity()); }},
    };
    for (const auto& c : cases) {
        auto* n = eng::Node::create();
        scene->addChild(n);
        n->runAction(c.make());
        frames(30);
        EXPECT_NEAR(c.read(n), c.half, 1.0f) << c.what;
        frames(30);
        EXPECT_FLOAT_EQ(c.read(n), c.end) << c.what;
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u) << c.what;
    }
}

TEST_F(ActionsTest, SpawnRunsItsActionsTogetherEachOnItsOwnDuration) {
    node->runAction(eng::Spawn::create({eng::MoveTo::create(1.f, Vec2(60, 0)), eng::ScaleTo::create(0.5f, 2.f)}));
    frames(30);
    EXPECT_FLOAT_EQ(node->getScale(), 2.f);
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frames(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RepeatAndRepeatForeverWrapOnTheRightFrames) {
    std::vector<int> repeatFrames, foreverFrames;
    int frame = 0;
    auto tick = [&](std::vector<int>* into) {
        return eng::Sequence::create(
            {eng::DelayTime::create(0.25f), eng::CallFunc::create([into, &frame] { into->push_back(frame); })});
    };
    node->runAction(eng::Repeat::create(tick(&repeatFrames), 3));
    node->runAction(eng::RepeatForever::create(tick(&foreverFrames)));
    for (frame = 1; frame <= 75; ++frame) frames(1);
    EXPECT_EQ(repeatFrames, (std::vector<int>{15, 30, 45}));
    EXPECT_EQ(foreverFrames, (std::vector<int>{15, 30, 45, 60, 75}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, ShowHideAndRemoveSelf) {
    node->setVisible(false);
    node->runAction(eng::Show::create());
    frames(1);
    EXPECT_TRUE(node->isVisible());
    node->runAction(eng::Hide::create());
    frames(1);
    EXPECT_FALSE(node->isVisible());

    bool destroyed = false;
    auto* probe = etest::ProbeNode::create(nullptr, "p", &destroyed);
    scene->addChild(probe);
    probe->runAction(eng::Sequence::create({eng::DelayTime::create(0.1f), eng::RemoveSelf::create(),
                                            eng::CallFunc::create([] { ADD_FAILURE() << "ran after removal"; })}));
    frames(5);
    EXPECT_EQ(probe->getParent(), scene);
    frames(1);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(ActionsTest, StopAllActionsIsImmediate) {
    int calls = 0;
    node->runAction(eng::MoveBy::create(1.f, Vec2(60, 0)));
    node->runAction(eng::Sequence::create({eng::DelayTime::create(0.5f), eng::CallFunc::create([&] { ++calls; })}));
    frames(10);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    const float x = node->getPositionX();
    frames(60);
    EXPECT_FLOAT_EQ(node->getPositionX(), x);
    EXPECT_EQ(calls, 0);
}

TEST_F(ActionsTest, StoppingFromInsideACallDoesNotRunTheRestOfTheSequence) {
    std::vector<std::string> log;
    node->runAction(eng::MoveBy::create(1.f, Vec2(60, 0)));
    node->runAction(eng::Sequence::create({eng::CallFunc::create([&] {
                                               log.push_back("stop");
                                               node->stopAllActions();
                                           }),
                                           eng::CallFunc::create([&] { log.push_back("after"); })}));
    frames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"stop"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ActionsByTag) {
    auto* a = eng::MoveBy::create(1.f, Vec2(60, 0));
    a->setTag(7);
    node->runAction(a);
    node->runAction(eng::DelayTime::create(1.f));
    EXPECT_EQ(node->getActionByTag(7), a);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, AnimateShowsEachFrameInTurnAndRepeats) {
    std::vector<eng::SpriteFrame*> fs;
    for (int i = 0; i < 3; ++i)
        fs.push_back(eng::SpriteFrame::create(nullptr, eng::Rect(float(i) * 10, 0, 10, 10), false, Vec2::ZERO,
                                              eng::Size(10, 10)));
    eng::RefPtr<eng::Animation> anim(eng::Animation::create(fs, 0.1f));
    auto* sprite = eng::Sprite::create();
    scene->addChild(sprite);
    eng::RefPtr<eng::Action> once(eng::Animate::create(anim.get()));

    // 0.1 s per frame: frame 0 until 0.1 s (five steps), frame 1 from the sixth step,
    // frame 2 from the twelfth, and the last frame stays when it ends on the 18th.
    const struct {
        int steps;
        int shown;
    } expect[] = {{1, 0}, {4, 0}, {1, 1}, {5, 1}, {1, 2}, {5, 2}, {1, 2}};
    sprite->runAction(once.get());
    for (const auto& e : expect) {
        frames(e.steps);
        EXPECT_EQ(sprite->getSpriteFrame(), fs[std::size_t(e.shown)]);
    }
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);

    // The same animation, run again forever, starts from its first frame and wraps.
    sprite->runAction(eng::RepeatForever::create(eng::Animate::create(anim.get())));
    frames(1);
    EXPECT_EQ(sprite->getSpriteFrame(), fs[0]);
    frames(18);  // 0.3166 s: second round, frame 0
    EXPECT_EQ(sprite->getSpriteFrame(), fs[0]);
    frames(6);
    EXPECT_EQ(sprite->getSpriteFrame(), fs[1]);
}

TEST(Easing, CurvesStartAtZeroEndAtOneAndHaveTheirShape) {
    auto* inner = eng::DelayTime::create(1.f);
    eng::RefPtr<eng::ActionEase> sineIn(eng::EaseSineIn::create(inner));
    eng::RefPtr<eng::ActionEase> sineOut(eng::EaseSineOut::create(inner));
    eng::RefPtr<eng::ActionEase> bounceIn(eng::EaseBounceIn::create(inner));
    eng::RefPtr<eng::ActionEase> bounceOut(eng::EaseBounceOut::create(inner));
    eng::RefPtr<eng::ActionEase> elastic(eng::EaseElasticOut::create(inner, 0.3f));
    const struct {
        const char* what;
        eng::ActionEase* e;
        float t, expected;
    } cases[] = {
        {"sine in", sineIn.get(), 0.5f, 1.f - std::cos(0.25f * 3.14159265f)},
        {"sine out", sineOut.get(), 0.5f, std::sin(0.25f * 3.14159265f)},
        {"bounce out first landing", bounceOut.get(), 1.f / 2.75f, 1.f},
        {"bounce out first rebound top", bounceOut.get(), 1.5f / 2.75f, 0.75f},
        {"bounce out second rebound top", bounceOut.get(), 2.25f / 2.75f, 0.9375f},
        {"bounce in mirrors bounce out", bounceIn.get(), 1.f - 1.5f / 2.75f, 0.25f},
        {"elastic out at a quarter period", elastic.get(), 0.075f + 0.075f, 1.f + std::pow(2.f, -1.5f)},
    };
    for (auto* e : {sineIn.get(), sineOut.get(), bounceIn.get(), bounceOut.get(), elastic.get()}) {
        EXPECT_NEAR(e->ease(0.f), 0.f, 1e-5);
        EXPECT_NEAR(e->ease(1.f), 1.f, 1e-5);
    }
    for (const auto& c : cases) EXPECT_NEAR(c.e->ease(c.t), c.expected, 1e-4) << c.what;
    EXPECT_GT(elastic->ease(0.15f), 1.f);  // overshoots
    EXPECT_LT(bounceIn->ease(0.1f), 0.1f);  // slow start
}

TEST_F(ActionsTest, EasedMoveEndsExactlyOnItsTarget) {
    node->runAction(eng::EaseBounceIn::create(eng::MoveTo::create(0.3f, Vec2(-800, 0))));
    frames(18);
    EXPECT_FLOAT_EQ(node->getPositionX(), -800.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    node->setScale(0.f);
    node->runAction(eng::EaseElasticOut::create(eng::ScaleTo::create(0.5f, 1.f), 0.4f));
    frames(30);
    EXPECT_FLOAT_EQ(node->getScale(), 1.f);
}

// ---- Follow -------------------------------------------------------------------------------
TEST_F(ActionsTest, FollowCentresTheFollowedNodeWithinTheBoundary) {
    const struct {
        const char* what;
        eng::Rect boundary;
        float scale;
        Vec2 followed, expected;
    } cases[] = {
        {"middle of a big board", eng::Rect(0, 0, 1120, 640), 1, {600, 320}, {-200, -80}},
        {"near the origin: clamped", eng::Rect(0, 0, 1120, 640), 1, {100, 100}, {0, 0}},
        {"far corner: clamped", eng::Rect(0, 0, 1120, 640), 1, {1100, 620}, {-320, -160}},
        {"board smaller than the screen: centred", eng::Rect(0, 0, 600, 400), 1, {50, 350}, {100, 40}},
        {"narrow in x only", eng::Rect(0, 0, 400, 960), 1, {380, 700}, {200, -460}},
        {"scaled container", eng::Rect(0, 0, 1120, 640), 2, {300, 200}, {-200, -160}},
        {"no boundary", eng::Rect::ZERO, 1, {1000, -50}, {-600, 290}},
    };
    for (const auto& c : cases) {
        auto* board = eng::Node::create();
        board->setScale(c.scale);
        auto* player = eng::Node::create();
        player->setPosition(c.followed);
        board->addChild(player);
        scene->addChild(board);
        board->runAction(eng::Follow::create(player, c.boundary));
        frames(1);
        EXPECT_NEAR(board->getPositionX(), c.expected.x, 1e-3) << c.what;
        EXPECT_NEAR(board->getPositionY(), c.expected.y, 1e-3) << c.what;
        scene->removeChild(board);
    }
}

TEST_F(ActionsTest, FollowTracksEveryFrameUntilStopped) {
    auto* board = eng::Node::create();
    auto* player = eng::Node::create();
    board->addChild(player);
    scene->addChild(board);
    eng::RefPtr<eng::Action> follow(eng::Follow::create(player, eng::Rect(0, 0, 2000, 480)));
    board->runAction(follow.get());
    player->runAction(eng::MoveTo::create(1.f, Vec2(1000, 240)));
    frames(61);  // the camera sees the player's place from the frame before
    EXPECT_NEAR(board->getPositionX(), -600.f, 1e-2);
    board->stopAction(follow.get());
    player->setPosition(400, 240);
    frames(1);
    EXPECT_NEAR(board->getPositionX(), -600.f, 1e-2);
}

}  // namespace

namespace {

TEST_F(ActionsTest, EaseCanDriveASequence) {
    int calls = 0;
    node->runAction(eng::EaseSineOut::create(eng::Sequence::create(
        {eng::MoveTo::create(0.5f, Vec2(100, 0)), eng::CallFunc::create([&] { ++calls; }),
         eng::MoveTo::create(0.5f, Vec2(100, 100))})));
    // Sine-out runs ahead of the clock: half of the sequence is done after a third
    // of the time (sin(30 degrees) = 0.5); a little later the call has run.
    frames(22);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.f);
    EXPECT_EQ(calls, 1);
    frames(40);
    EXPECT_NEAR(node->getPositionY(), 100.f, 1e-3);
    EXPECT_EQ(calls, 1);
}

}  // namespace
