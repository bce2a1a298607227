/*
 * Checks who owns reference-counted objects and when they are freed. A factory leaves the first
 * reference to the autorelease pool, which lets go when a frame ends; parents, the action manager
 * and RefPtr add their own. Destruction is observed through flags set by probe nodes, through a
 * weak pointer or through a counter.
 */
#include <gtest/gtest.h>

#include <memory>

#include "EngineFixture.h"
#include "engine/actions/Action.h"

namespace {

using etest::EngineTest;
using etest::ProbeNode;

class RefTest : public EngineTest {};

TEST_F(RefTest, UnownedAutoreleasedObjectIsFreedWhenTheFrameEnds) {
    bool destroyed = false;
    ProbeNode::create(nullptr, "n", &destroyed);
    EXPECT_FALSE(destroyed);
    frames(1);
    EXPECT_TRUE(destroyed);
}

TEST_F(RefTest, ParentKeepsItsChildAndRemovalReleasesIt) {
    bool destroyed = false;
    auto* child = ProbeNode::create(nullptr, "child", &destroyed);
    scene->addChild(child);
    EXPECT_EQ(child->getReferenceCount(), 2u);  // the pool's and the parent's
    frames(2);
    ASSERT_FALSE(destroyed);
    EXPECT_EQ(child->getReferenceCount(), 1u);
    // The pool let go during the frames above, so the parent's reference is the last, and removal
    // destroys the child at once.
    scene->removeChild(child);
    EXPECT_TRUE(destroyed);
}

TEST_F(RefTest, DestroyingAParentReleasesTheWholeSubtree) {
    bool parentGone = false, childGone = false;
    auto* parent = ProbeNode::create(nullptr, "p", &parentGone);
    parent->addChild(ProbeNode::create(nullptr, "c", &childGone));
    scene->addChild(parent);
    // Lets the pool drop its references first; otherwise the two nodes would outlive the removal.
    frames(1);
    scene->removeChild(parent);
    EXPECT_TRUE(parentGone);
    EXPECT_TRUE(childGone);
}

TEST_F(RefTest, RunningActionIsKeptByTheManagerAndFreedWhenDone) {
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    auto* node = eng::Node::create();
    scene->addChild(node);
    node->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.1f), eng::CallFunc::create([token] { ++*token; })}));
    // The copy inside the callback is now the sole owner, so the weak pointer expires exactly when
    // the action is destroyed.
    token.reset();
    frames(1);  // the pool drained: only the manager holds the action now
    EXPECT_FALSE(watch.expired());
    // The delay of 0.1 s takes six frames; with the one above, seven have passed and the finished
    // sequence is gone.
    frames(6);
    EXPECT_TRUE(watch.expired());
}

TEST_F(RefTest, RetainedActionCanBeRunAgainAndRestartsEachTime) {
    auto* node = eng::Node::create();
    scene->addChild(node);
    // Holds the action between runs; the manager releases it each time it finishes, after 30
    // frames.
    eng::RefPtr<eng::Action> move(eng::MoveBy::create(0.5f, eng::Vec2(60, 0)));
    for (int run = 1; run <= 3; ++run) {
        node->runAction(move.get());
        frames(30);
        EXPECT_NEAR(node->getPositionX(), 60.f * run, 1e-3) << "run " << run;
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
    // Running it again half-way restarts it from the node's current place.
    node->setPosition(0, 0);
    node->runAction(move.get());
    frames(15);
    // Restarts the same action rather than adding a second, so one is still counted as running
    // below. 15 frames give 30 units before the restart and 30 after it.
    node->runAction(move.get());
    frames(15);
    EXPECT_NEAR(node->getPositionX(), 30.f + 30.f, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST(RefPool, DrainReleasesEachAddedObjectOnce) {
    struct Counted : eng::Ref {
        explicit Counted(int* n) : n_(n) {}
        ~Counted() override { ++*n_; }
        int* n_;
    };
    int freed = 0;
    // A new object starts with a count of 1. The extra retain survives the drain, which takes back
    // only the reference handed over by autorelease().
    auto* kept = new Counted(&freed);
    kept->retain();
    kept->autorelease();
    (new Counted(&freed))->autorelease();
    EXPECT_TRUE(eng::AutoreleasePool::current().contains(kept));
    eng::AutoreleasePool::current().drain();
    // Only the second object is gone, as the pool held its single reference.
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_EQ(eng::AutoreleasePool::current().size(), 0u);
    kept->release();
    EXPECT_EQ(freed, 2);
}

}  // namespace
