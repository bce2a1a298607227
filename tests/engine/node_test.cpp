/*
 * Exercises the node tree: coordinate conversion, drawing order, opacity, entering and leaving the
 * scene, pausing and child lookup. Trees are built under the running scene of the shared fixture,
 * and their effect is read from node getters, from the render queue the director builds, or from
 * counters after a number of frames. Those frames are a sixtieth of a second each, so a move of 60
 * units in one second advances one unit a frame. Nodes come autoreleased from their factories, so
 * a test that keeps one outside the tree holds a reference of its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/actions/Action.h"
#include "engine/input/Input.h"
#include "engine/render/RenderQueue.h"

namespace {

using eng::Node;
using eng::Vec2;
using etest::EngineTest;
using etest::ProbeNode;

class NodeTest : public EngineTest {};

// One child inside one parent. The local point lies in the child's content, measured from its
// bottom-left corner, and the world point is where it must end up.
struct TransformCase {
    const char* what;
    Vec2 parentPos;
    float parentScale;
    Vec2 childPos, childAnchor;
    eng::Size childSize;
    float childScaleX, childScaleY, childRotation;
    Vec2 local, world;
};

TEST_F(NodeTest, NodeToWorldFollowsAnchorScaleRotationAndParents) {
    // The order is: subtract the anchor, scale, rotate, move, then the same for the parent. In
    // "everything at once", (20, 10) less the anchor (10, 5) is (10, 5), scaled (20, 5), turned
    // clockwise (5, -20), moved (15, 0), and through the parent 2 * (15, 0) + (100, 50) = (130,
    // 50).
    const TransformCase cases[] = {
        {"anchor at the centre", {0, 0}, 1, {10, 20}, {0.5f, 0.5f}, {20, 10}, 1, 1, 0, {0, 0}, {0, 15}},
        {"far corner", {0, 0}, 1, {10, 20}, {0.5f, 0.5f}, {20, 10}, 1, 1, 0, {20, 10}, {20, 25}},
        {"scaled parent", {100, 50}, 2, {10, 20}, {0, 0}, {0, 0}, 1, 1, 0, {1, 1}, {122, 92}},
        {"x and y scales around the anchor", {0, 0}, 1, {0, 0}, {0.5f, 0.5f}, {20, 10}, 2, 3, 0, {0, 0}, {-20, -15}},
        {"90 degrees clockwise", {0, 0}, 1, {0, 0}, {0, 0}, {0, 0}, 1, 1, 90, {1, 0}, {0, -1}},
        {"everything at once", {100, 50}, 2, {10, 20}, {0.5f, 0.5f}, {20, 10}, 2, 1, 90, {20, 10}, {130, 50}},
    };
    for (const auto& c : cases) {
        auto* parent = Node::create();
        parent->setPosition(c.parentPos);
        parent->setScale(c.parentScale);
        auto* child = Node::create();
        child->setContentSize(c.childSize);
        child->setAnchorPoint(c.childAnchor);
        child->setPosition(c.childPos);
        child->setScaleX(c.childScaleX);
        child->setScaleY(c.childScaleY);
        child->setRotation(c.childRotation);
        parent->addChild(child);
        const Vec2 w = child->convertToWorldSpace(c.local);
        EXPECT_NEAR(w.x, c.world.x, 1e-3) << c.what;
        EXPECT_NEAR(w.y, c.world.y, 1e-3) << c.what;
        // Starts from the expected world point and not from w, so the inverse is checked
        // independently of the forward result.
        const Vec2 back = child->convertToNodeSpace(c.world);
        EXPECT_NEAR(back.x, c.local.x, 1e-3) << c.what << " (inverse)";
        EXPECT_NEAR(back.y, c.local.y, 1e-3) << c.what << " (inverse)";
    }
}

TEST_F(NodeTest, TouchConvertsThroughTheInverseWorldTransform) {
    auto* parent = Node::create();
    parent->setPosition(200, 100);
    parent->setScale(2);
    auto* button = Node::create();
    button->setContentSize(eng::Size(50, 20));
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    button->setPosition(10, 10);
    parent->addChild(button);
    scene->addChild(parent);
    eng::Touch touch;
    // The button's centre is at (10, 10) in the parent, and half its size is (25, 10). Its
    // top-right corner is therefore (35, 20) in the parent and (270, 140) in the world.
    touch.setTouchInfo(0, Vec2(200 + 2 * (10 + 25), 100 + 2 * (10 + 10)));
    const Vec2 p = button->convertTouchToNodeSpace(&touch);
    EXPECT_NEAR(p.x, 50.f, 1e-3);  // the top-right corner of the content
    EXPECT_NEAR(p.y, 20.f, 1e-3);
}

// The content 40 x 20 scaled by (2, 0.5) is 80 x 10. Centred on (100, 100), it starts at (60, 95).
TEST_F(NodeTest, BoundingBoxIsTheContentInTheParentsSpace) {
    auto* n = Node::create();
    n->setContentSize(eng::Size(40, 20));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(100, 100);
    n->setScale(2.f, 0.5f);
    const eng::Rect box = n->getBoundingBox();
    EXPECT_FLOAT_EQ(box.origin.x, 60.f);
    EXPECT_FLOAT_EQ(box.origin.y, 95.f);
    EXPECT_FLOAT_EQ(box.size.width, 80.f);
    EXPECT_FLOAT_EQ(box.size.height, 10.f);
}

// ---- drawing order: each marker is a 1x1 colour layer whose red channel is its id ----
eng::LayerColor* marker(int id, int localZ = 0, float globalZ = 0) {
    // The id is stored in one byte, so ids must stay within 0..255 to be told apart.
    auto* l = eng::LayerColor::create(eng::Color4B(uint8_t(id), 0, 0, 255), 1, 1);
    l->setLocalZOrder(localZ);
    l->setGlobalZOrder(globalZ);
    return l;
}

std::vector<int> drawnIds(eng::Director* d) {
    d->buildRenderQueue();
    std::vector<int> ids;
    // The corners of a marker share one colour, so the first is enough to read the id back.
    for (const auto& q : d->getRenderQueue().quads()) ids.push_back(q.v[0].r);
    return ids;
}

// A node draws its children with negative z, then itself, then the others by rising z. The scene's
// children come as 2, 1, 4, 3, and marker 1 expands to 5, 1, 7, 6 in its place.
TEST_F(NodeTest, DrawsInTreeOrderWithNegativeChildrenFirst) {
    auto* a = marker(1);
    scene->addChild(a, 0);
    scene->addChild(marker(2), -1);
    scene->addChild(marker(3), 1);
    scene->addChild(marker(4), 0);  // same z as a: after it
    a->addChild(marker(5), -1);
    a->addChild(marker(6), 2);
    a->addChild(marker(7), 0);
    EXPECT_EQ(drawnIds(director()), (std::vector<int>{2, 5, 1, 7, 6, 4, 3}));
}

// Global z sorts across the whole tree: -5 first, then 0, then 10. Among equals the tree order
// stays, so 2, inside the first child, comes before 5.
TEST_F(NodeTest, GlobalZOrderComesBeforeTreeOrder) {
    auto* a = marker(1);
    scene->addChild(a);
    a->addChild(marker(2, 0, 10));  // a child drawn over everything
    scene->addChild(marker(3, 0, -5));
    scene->addChild(marker(4));
    scene->addChild(marker(5, 0, 10));
    EXPECT_EQ(drawnIds(director()), (std::vector<int>{3, 1, 4, 2, 5}));
}

TEST_F(NodeTest, ChangingTheLocalZOrderResortsSiblings) {
    auto* a = marker(1);
    auto* b = marker(2);
    scene->addChild(a);
    scene->addChild(b);
    a->setLocalZOrder(3);
    EXPECT_EQ(drawnIds(director()), (std::vector<int>{2, 1}));
    // The child list itself is reordered, not just the quads; it is read here after a draw.
    EXPECT_EQ(scene->getChildren().front(), b);
}

TEST_F(NodeTest, VisibilityIsInheritedAndOpacityIsNotUnlessCascading) {
    auto* parent = marker(1);
    auto* child = marker(2);
    auto* sibling = marker(3);
    parent->addChild(child);
    scene->addChild(parent);
    scene->addChild(sibling);

    child->setVisible(false);
    EXPECT_EQ(drawnIds(director()), (std::vector<int>{1, 3}));
    child->setVisible(true);
    // The child's own flag is still true, yet it vanishes together with its parent.
    parent->setVisible(false);
    EXPECT_EQ(drawnIds(director()), (std::vector<int>{3}));
    parent->setVisible(true);

    parent->setOpacity(100);
    child->setOpacity(200);
    director()->buildRenderQueue();
    // The queue holds parent, child and sibling in this order, so index 1 is the child.
    EXPECT_EQ(director()->getRenderQueue().quads()[1].v[0].a, 200);
    EXPECT_EQ(child->getDisplayedOpacity(), 200);
    parent->setCascadeOpacityEnabled(true);
    // The alpha is written into the vertices while the queue is built, so a change shows only
    // after building again.
    director()->buildRenderQueue();
    EXPECT_EQ(director()->getRenderQueue().quads()[1].v[0].a, 78);  // 200 * 100 / 255
    EXPECT_EQ(child->getDisplayedOpacity(), 78);
}

// ---- lifecycle and pausing ------------------------------------------------------------
TEST_F(NodeTest, EnterAndExitReachTheSubtreeAndCleanupFollowsExit) {
    std::vector<std::string> log;
    auto* parent = ProbeNode::create(&log, "p");
    parent->addChild(ProbeNode::create(&log, "c"));
    EXPECT_FALSE(parent->isRunning());
    scene->addChild(parent);
    EXPECT_TRUE(parent->isRunning());
    EXPECT_EQ(log, (std::vector<std::string>{"p.enter", "c.enter"}));
    log.clear();
    parent->removeFromParent();
    // The exit calls run through the whole subtree before the first cleanup, parent before child
    // in both rounds.
    EXPECT_EQ(log, (std::vector<std::string>{"p.exit", "c.exit", "p.cleanup", "c.cleanup"}));
}

TEST_F(NodeTest, PausingANodeStopsItsOwnCallbacksAndActionsNotItsChildren) {
    auto* parent = Node::create();
    auto* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    int parentTicks = 0, childTicks = 0;
    parent->schedule([&](float) { ++parentTicks; }, "tick");
    child->schedule([&](float) { ++childTicks; }, "tick");
    parent->runAction(eng::MoveBy::create(1.f, Vec2(60, 0)));
    child->runAction(eng::MoveBy::create(1.f, Vec2(60, 0)));

    parent->pause();
    EXPECT_TRUE(parent->isPaused());
    // Half a second: the running child gets halfway through its move, to 30, and the parent stays
    // at 0.
    frames(30);
    EXPECT_EQ(parentTicks, 0);
    EXPECT_EQ(childTicks, 30);
    EXPECT_FLOAT_EQ(parent->getPositionX(), 0.f);
    EXPECT_NEAR(child->getPositionX(), 30.f, 1e-3);

    // The parent goes on from where it stopped. The time spent paused is not made up, so 30 more
    // frames bring it to 30 and not to 60.
    parent->resume();
    frames(30);
    EXPECT_EQ(parentTicks, 30);
    EXPECT_NEAR(parent->getPositionX(), 30.f, 1e-3);
}

TEST_F(NodeTest, NodeOutsideTheRunningSceneIsPausedUntilItEnters) {
    auto* n = Node::create();
    // The node has no parent yet, and the pool drops its reference when a frame ends, so without
    // this n would be freed during the first frames.
    n->retain();
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, "tick");
    n->runAction(eng::MoveBy::create(1.f, Vec2(60, 0)));
    frames(10);
    EXPECT_EQ(ticks, 0);
    EXPECT_FLOAT_EQ(n->getPositionX(), 0.f);

    scene->addChild(n);
    frames(10);
    EXPECT_EQ(ticks, 10);
    EXPECT_NEAR(n->getPositionX(), 10.f, 1e-3);

    scene->removeChild(n, false);  // kept, without cleanup: paused, not stopped
    frames(10);
    EXPECT_EQ(ticks, 10);
    // Entering again resumes the same callback and action with their progress kept, so the
    // position goes from 10 to 20.
    scene->addChild(n);
    frames(10);
    EXPECT_EQ(ticks, 20);
    EXPECT_NEAR(n->getPositionX(), 20.f, 1e-3);
    n->release();
}

TEST_F(NodeTest, RemovalWithCleanupStopsActionsAndCallbacks) {
    auto* n = Node::create();
    // Keeps n valid for the checks made after the scene has let go of it.
    n->retain();
    scene->addChild(n);
    n->schedule([](float) {}, "tick");
    n->runAction(eng::MoveBy::create(1.f, Vec2(60, 0)));
    scene->removeChild(n, true);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(n->isScheduled("tick"));
    n->release();
}

TEST_F(NodeTest, ChildLookupsAndRemovalByTag) {
    auto* a = Node::create();
    auto* b = Node::create();
    b->setName("bee");
    scene->addChild(a, 0, 6000);
    scene->addChild(b, 0, 7000);
    EXPECT_EQ(scene->getChildByTag(6000), a);
    EXPECT_EQ(scene->getChildByName("bee"), b);
    EXPECT_EQ(a->getScene(), scene);
    // Takes out the child with that tag and leaves its sibling, so one child remains.
    scene->removeChildByTag(6000);
    EXPECT_EQ(scene->getChildByTag(6000), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

}  // namespace
