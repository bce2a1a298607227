/*
 * Implements the scene tree: placing nodes, owning children, and passing lifecycle and drawing
 * down the tree. A parent holds a reference to each child and keeps children_ sorted by z-order,
 * which visit relies on for the drawing order. Entering a running tree resumes a node's actions
 * and callbacks, leaving it pauses them, and cleanup drops them. Those live in the Director's
 * ActionManager and Scheduler under the node's pointer, so the destructor has to withdraw them.
 * Transforms are computed from the stored fields at each request, with no cache.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/bridge/MessageBridge.h"
#include "engine/director/Director.h"
#include "engine/input/Input.h"
#include "engine/render/RenderQueue.h"
#include "engine/scheduler/Scheduler.h"

namespace eng {

namespace {
unsigned g_arrival = 0;
constexpr float kPi = 3.14159265358979f;

// Multiplies two opacities on the 0 to 255 scale, rounding to nearest. 255 leaves the other value
// unchanged, and 128 with 128 gives 64.
uint8_t mulOpacity(uint8_t a, uint8_t b) { return uint8_t((unsigned(a) * unsigned(b) + 127) / 255); }
}  // namespace

Node::Node() = default;

// The new node is autoreleased, so the caller does not own it: it has to be added to a parent or
// retained to outlive the pool.
Node* Node::create() {
    auto* n = new Node();
    n->init();
    n->autorelease();
    return n;
}

bool Node::init() { return true; }

Node::~Node() {
    for (Node* child : children_) {
        // A child may outlive this node if something else holds it, so its parent pointer is
        // cleared before the reference is given up.
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    // Without a director there is no scheduler or action manager left that could hold this node's
    // pointer.
    if (Director* d = Director::peekInstance()) {
        d->getScheduler()->unscheduleAllForTarget(this);
        d->getActionManager()->forgetTarget(this);
        // A reply must never reach a node that no longer exists.
        MessageBridge::getInstance()->removeSelectorsForTarget(this);
    }
}

// ---- transform ------------------------------------------------------------------
void Node::setPosition(const Vec2& p) { position_ = p; }
void Node::setAnchorPoint(const Vec2& a) { anchor_ = a; }
Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
}
void Node::setContentSize(const Size& s) { contentSize_ = s; }
void Node::setScale(float s) { scaleX_ = scaleY_ = s; }
void Node::setScaleX(float s) { scaleX_ = s; }
void Node::setScaleY(float s) { scaleY_ = s; }
void Node::setRotation(float degrees) { rotation_ = degrees; }

AffineTransform Node::getNodeToParentTransform() const {
    // parent = position + R(rotation, clockwise) * S * (local - anchorInPoints)
    float cs = 1.f, sn = 0.f;
    // Skipping the trigonometry keeps an unrotated node's matrix free of rounding.
    if (rotation_ != 0.f) {
        const float r = rotation_ * kPi / 180.f;
        cs = std::cos(r);
        sn = std::sin(r);
    }
    AffineTransform t;
    t.a = cs * scaleX_;
    // The minus sign makes positive angles turn clockwise with y pointing up: at 90 degrees the
    // local point (1, 0) goes to (0, -1).
    t.b = -sn * scaleX_;
    t.c = sn * scaleY_;
    t.d = cs * scaleY_;
    const Vec2 ap = getAnchorPointInPoints();
    // Chosen so that the anchor lands exactly on position_. For a 100 by 40 node with anchor (0.5,
    // 0.5), scale 2, no rotation and position (200, 100), the anchor is (50, 20) and the offset
    // becomes (100, 60); 50 * 2 + 100 is 200 again.
    t.tx = position_.x - (t.a * ap.x + t.c * ap.y);
    t.ty = position_.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor goes on the left, since concat applies its argument first: a point passes
    // through this node, then its parent, and so on up to the root.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform().concat(t);
    return t;
}

// A zero scale on this node or on an ancestor leaves no inverse, and points converted through the
// result come out as NaN.
AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }
Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }
Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2::ZERO;
}

// The upright box around the four transformed corners, in the parent's space: a 100 by 40 node
// turned by 90 degrees gives about 40 by 100. Children that reach beyond the content size are not
// counted.
Rect Node::getBoundingBox() const {
    const AffineTransform t = getNodeToParentTransform();
    const Vec2 p[4] = {t.apply(Vec2(0, 0)), t.apply(Vec2(contentSize_.width, 0)),
                       t.apply(Vec2(contentSize_.width, contentSize_.height)), t.apply(Vec2(0, contentSize_.height))};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// Multiplies upwards until a parent that does not cascade, whose own opacity and those above it
// then have no effect. visit forms the same product on the way down, so the two have to change
// together.
uint8_t Node::getDisplayedOpacity() const {
    if (parent_ && parent_->cascadeOpacity_) return mulOpacity(opacity_, parent_->getDisplayedOpacity());
    return opacity_;
}

// ---- hierarchy --------------------------------------------------------------------
namespace {
// Children stay sorted by local z-order; a child goes after every sibling of the same
// z-order, so equal orders keep their order of arrival.
void insertSorted(std::vector<Node*>& v, Node* child) {
    // Finds the first sibling with a greater order, which needs a list that is already sorted:
    // among 0, 0, 1 a new child of order 0 goes in at index 2.
    auto it = std::upper_bound(v.begin(), v.end(), child->getLocalZOrder(),
                               [](int z, const Node* n) { return z < n->getLocalZOrder(); });
    v.insert(it, child);
}
}  // namespace

void Node::setLocalZOrder(int z) {
    // An unchanged order returns early so that the node keeps its place among equals; a real
    // change puts it behind the siblings of its new order.
    if (z == localZ_) return;
    localZ_ = z;
    if (parent_) {
        auto& sib = parent_->children_;
        auto it = std::find(sib.begin(), sib.end(), this);
        if (it != sib.end()) {
            // Taken out before reinserting, because with its new order in the old place the list
            // might not be sorted for the binary search.
            sib.erase(it);
            insertSorted(sib, this);
        }
    }
}

void Node::sortChildrenIfNeeded() {
    if (!childrenDirty_) return;
    std::stable_sort(children_.begin(), children_.end(),
                     [](const Node* a, const Node* b) { return a->localZ_ < b->localZ_; });
    childrenDirty_ = false;
}

void Node::addChild(Node* child) { addChild(child, child ? child->localZ_ : 0); }
void Node::addChild(Node* child, int localZOrder) { addChild(child, localZOrder, child ? child->tag_ : -1); }

// Null, the node itself and a child that already has a parent are ignored without notice. To move
// a node, remove it first, and hold a reference meanwhile, since the old parent releases its own.
void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child || child == this || child->parent_) return;  // a node has one parent
    child->retain();
    // Set before the insertion, which reads the order from the child.
    child->localZ_ = localZOrder;
    child->tag_ = tag;
    child->orderOfArrival_ = ++g_arrival;
    child->parent_ = this;
    insertSorted(children_, child);
    // A child added to a running parent gets both enter events at once; otherwise it waits for the
    // parent's own onEnter.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    // This happens when a handler called from removeAllChildrenWithCleanup removes a child that
    // was already swapped out of the list; the outer call finishes the removal.
    if (it == children_.end()) return;
    if (running_ && child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup, actions and callbacks stay attached but paused by onExit, so a child that
    // is kept and added again goes on where it stopped.
    if (cleanup) child->cleanup();
    // Find again: exit handlers may have reordered the siblings.
    it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    child->parent_ = nullptr;
    // Comes last because it may destroy the child. A caller that still needs the node has to hold
    // its own reference.
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    // This node may be destroyed when the call returns, so nothing may touch its members
    // afterwards.
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> old;
    // Emptying the list first means that handlers see no children, and that a child they add goes
    // into the fresh list and is not removed by this loop.
    old.swap(children_);
    for (Node* child : old) {
        if (running_ && child->running_) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
        child->release();
    }
}

// Looks at direct children, not deeper ones, and returns the first match in z-order when several
// share the tag.
Node* Node::getChildByTag(int tag) const {
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // The topmost node need not be a scene; for a detached subtree the cast gives null. A scene
    // asked directly returns itself.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// ---- lifecycle -----------------------------------------------------------------------
// Handlers may add or remove children, so the walks go over a retained snapshot.
namespace {
// The references keep each child alive until the walk ends, even if a handler removes it. Such a
// child is still in the snapshot, so the callers check parent_ again before acting on it.
template <class Fn>
void forEachChildSafely(const std::vector<Node*>& children, Fn fn) {
    if (children.empty()) return;
    std::vector<Node*> snapshot(children);
    for (Node* c : snapshot) c->retain();
    for (Node* c : snapshot) fn(c);
    for (Node* c : snapshot) c->release();
}
}  // namespace

void Node::onEnter() {
    // Set before the walk: a child that a handler adds is missing from the snapshot, but addChild
    // sees the running parent and enters it. The running_ test below then stops a second onEnter.
    running_ = true;
    resume();
    forEachChildSafely(children_, [this](Node* c) {
        if (c->parent_ == this && !c->running_) c->onEnter();
    });
}

void Node::onEnterTransitionDidFinish() {
    forEachChildSafely(children_, [this](Node* c) {
        if (c->parent_ == this) c->onEnterTransitionDidFinish();
    });
}

void Node::onExitTransitionDidStart() {
    forEachChildSafely(children_, [this](Node* c) {
        if (c->parent_ == this) c->onExitTransitionDidStart();
    });
}

void Node::onExit() {
    pause();
    // Cleared before the children are told, so a child added by an exit handler is not entered
    // under a node that is leaving.
    running_ = false;
    forEachChildSafely(children_, [this](Node* c) {
        if (c->parent_ == this && c->running_) c->onExit();
    });
}

// Drops the actions and scheduled callbacks of the whole subtree for good, where pause merely
// holds them.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    forEachChildSafely(children_, [this](Node* c) {
        if (c->parent_ == this) c->cleanup();
    });
}

// ---- actions ----------------------------------------------------------------------
Scheduler* Node::getScheduler() const { return Director::getInstance()->getScheduler(); }
ActionManager* Node::getActionManager() const { return Director::getInstance()->getActionManager(); }

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // An action started on a paused node is added paused and waits for resume, which onEnter
    // calls. The scheduling methods pass paused_ on in the same way.
    getActionManager()->addAction(action, this, paused_);
    return action;
}

void Node::stopAllActions() { getActionManager()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) {
    if (action) getActionManager()->removeAction(action);
}
void Node::stopActionByTag(int tag) { getActionManager()->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { getActionManager()->removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return getActionManager()->getActionByTag(tag, this); }
std::size_t Node::getNumberOfRunningActions() const {
    return getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// ---- scheduling -----------------------------------------------------------------------
void Node::scheduleUpdate() {
    // The lambda holds a bare this, which stays valid because the destructor unschedules
    // everything for the node.
    getScheduler()->scheduleUpdate([this](float dt) { update(dt); }, this, paused_);
}
void Node::unscheduleUpdate() { getScheduler()->unscheduleUpdate(this); }
void Node::update(float) {}

void Node::schedule(const Callback& cb, const std::string& key) {
    schedule(cb, 0.f, REPEAT_FOREVER, 0.f, key);
}
void Node::schedule(const Callback& cb, float interval, const std::string& key) {
    schedule(cb, interval, REPEAT_FOREVER, 0.f, key);
}
void Node::schedule(const Callback& cb, float interval, unsigned repeat, float delay, const std::string& key) {
    getScheduler()->schedule(cb, this, interval, repeat, delay, paused_, key);
}
void Node::scheduleOnce(const Callback& cb, float delay, const std::string& key) {
    schedule(cb, 0.f, 0, delay, key);
}
void Node::unschedule(const std::string& key) { getScheduler()->unschedule(key, this); }
bool Node::isScheduled(const std::string& key) const {
    return getScheduler()->isScheduled(key, const_cast<Node*>(this));
}
void Node::unscheduleAllCallbacks() { getScheduler()->unscheduleAllForTarget(this); }

// Affects this node alone; children are paused by their own onExit. The flag is kept so that work
// added later starts paused too.
void Node::pause() {
    paused_ = true;
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
}

void Node::resume() {
    paused_ = false;
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
}

bool Node::isPaused() const { return paused_; }

// ---- drawing ------------------------------------------------------------------------
void Node::visit(RenderQueue& queue, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                 bool parentCascades) {
    // Hiding a node skips its whole subtree, whatever the children's own visibility.
    if (!visible_) return;
    const AffineTransform toWorld = parentToWorld.concat(getNodeToParentTransform());
    const uint8_t displayed = parentCascades ? mulOpacity(opacity_, parentOpacity) : opacity_;
    sortChildrenIfNeeded();
    std::size_t i = 0;
    const std::size_t n = children_.size();
    // Children of negative order are drawn first and so lie behind the node; those of order 0 and
    // up come after it. With orders -1, 0 and 2 the sequence is -1, the node itself, 0, 2.
    for (; i < n && children_[i]->localZ_ < 0; ++i) children_[i]->visit(queue, toWorld, displayed, cascadeOpacity_);
    draw(queue, toWorld, displayed);
    for (; i < children_.size(); ++i) children_[i]->visit(queue, toWorld, displayed, cascadeOpacity_);
}

void Node::draw(RenderQueue&, const AffineTransform&, uint8_t) {}

// ---- Layer / LayerColor / Scene ---------------------------------------------------------
Layer* Layer::create() { return createAuto<Layer>(); }

bool Layer::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

LayerColor* LayerColor::create(const Color4B& color) {
    const Size s = Director::getInstance()->getWinSize();
    return create(color, s.width, s.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createAuto<LayerColor>(color, width, height);
}

bool LayerColor::init(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    // Replaces the window size that Layer::init has just set, so it has to come after that call.
    setContentSize(Size(width, height));
    color_ = Color3B(color.r, color.g, color.b);
    // Alpha is stored as the node's opacity, not with the colour, so it takes part in cascading
    // and reaches draw within displayedOpacity.
    opacity_ = color.a;
    return true;
}

void LayerColor::draw(RenderQueue& queue, const AffineTransform& toWorld, uint8_t displayedOpacity) {
    // An invisible or empty layer adds no quad to the queue.
    if (displayedOpacity == 0 || contentSize_.width <= 0.f || contentSize_.height <= 0.f) return;
    Quad q{};
    q.texture = nullptr;
    q.globalZ = globalZ_;
    const Vec2 corners[4] = {Vec2(0, 0), Vec2(contentSize_.width, 0), Vec2(contentSize_.width, contentSize_.height),
                             Vec2(0, contentSize_.height)};
    // Matches the corner order, which starts at the origin and runs along the width first: v is 1
    // on the y = 0 edge and 0 on the opposite one.
    const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int k = 0; k < 4; ++k) {
        // Vertices are stored in world coordinates, so the quad carries no transform of its own.
        const Vec2 p = toWorld.apply(corners[k]);
        q.v[k] = QuadVertex{p.x, p.y, uv[k][0], uv[k][1], color_.r, color_.g, color_.b, displayedOpacity};
    }
    queue.add(q);
}

Scene* Scene::create() { return createAuto<Scene>(); }

bool Scene::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace eng
