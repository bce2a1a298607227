#pragma once
// The scene graph node: transform, hierarchy, drawing order, actions and scheduling.
//
// Drawing order: nodes are drawn sorted by global z-order; nodes of equal global
// z-order keep tree order (in-order traversal: children with negative local z-order,
// then the node itself, then the other children; siblings by local z-order, then by
// the order they were added).
//
// Pausing a node pauses its own scheduled callbacks and actions only, not its children's.
// Visibility is inherited by children; opacity is per node unless cascading is enabled.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace eng {

class Action;
class Scheduler;
class ActionManager;
class RenderQueue;
class Touch;
class Scene;

class Node : public Ref {
public:
    static Node* create();
    virtual bool init();
    ~Node() override;

    // ---- transform ------------------------------------------------------------
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }

    // Anchor in content-size fractions; (0.5, 0.5) for sprites, (0, 0) for nodes.
    virtual void setAnchorPoint(const Vec2& a);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const;

    virtual void setContentSize(const Size& s);
    const Size& getContentSize() const { return contentSize_; }

    virtual void setScale(float s);
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    void setScale(float sx, float sy) { setScaleX(sx); setScaleY(sy); }
    float getScale() const { return scaleX_; }  // the x scale
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Degrees, clockwise (used only for decoration).
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    // Local space (origin at the content's bottom-left corner) -> parent space.
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // Content rectangle in the parent's space (axis-aligned bounds).
    Rect getBoundingBox() const;

    // ---- look -----------------------------------------------------------------
    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t getOpacity() const { return opacity_; }
    // Opacity actually used when drawing (own, times the parent's when cascading).
    uint8_t getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool e) { cascadeOpacity_ = e; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    virtual void setColor(const Color3B& c) { color_ = c; }
    const Color3B& getColor() const { return color_; }

    // ---- identity and order ------------------------------------------------------
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& n) { name_ = n; }
    const std::string& getName() const { return name_; }
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    virtual void setGlobalZOrder(float z) { globalZ_ = z; }
    float getGlobalZOrder() const { return globalZ_; }

    // ---- hierarchy ----------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    // cleanup: stop the child's actions and callbacks (and its subtree's).
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Sorted by local z-order, then insertion order.
    const std::vector<Node*>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // The scene this node is currently in (walks up the parents), or nullptr.
    Scene* getScene() const;

    // ---- lifecycle ----------------------------------------------------------------
    // Called when the node (or an ancestor) enters / leaves the running scene.
    // Overrides must call the base. onEnter resumes the node's callbacks and actions;
    // onExit pauses them.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Stops every action and scheduled callback of this node and its subtree.
    virtual void cleanup();

    // ---- actions ------------------------------------------------------------------
    // Runs `action` on this node (retained while it runs). Running an action that is
    // already running or has run before restarts it from its beginning.
    Action* runAction(Action* action);
    void stopAllActions();              // immediate
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // ---- scheduling ------------------------------------------------------------
    using Callback = std::function<void(float)>;
    // Every frame, calls update(dt).
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    // interval 0: every frame. interval > 0: each time that much time has accumulated,
    // with the accumulated time as dt. repeat: number of extra calls after the first
    // (REPEAT_FOREVER for no limit). delay: wait before the first call.
    static constexpr unsigned REPEAT_FOREVER = 0xfffffffeu;
    void schedule(const Callback& cb, const std::string& key);
    void schedule(const Callback& cb, float interval, const std::string& key);
    void schedule(const Callback& cb, float interval, unsigned repeat, float delay, const std::string& key);
    void scheduleOnce(const Callback& cb, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();      // includes update

    // Pauses / resumes this node's own scheduled callbacks and actions (not its children's).
    virtual void pause();
    virtual void resume();
    bool isPaused() const;

    // ---- drawing ------------------------------------------------------------------
    // Walks the subtree in drawing order, handing drawable content to the queue.
    virtual void visit(RenderQueue& queue, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                       bool parentCascades);
    // Draws this node's own content (nothing for a plain node). `toWorld` maps local
    // space to world (design) space.
    virtual void draw(RenderQueue& queue, const AffineTransform& toWorld, uint8_t displayedOpacity);

    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;

protected:
    Node();
    void sortChildrenIfNeeded();

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.f, scaleY_ = 1.f;
    float rotation_ = 0.f;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    bool cascadeOpacity_ = false;
    Color3B color_;
    int tag_ = -1;
    std::string name_;
    int localZ_ = 0;
    float globalZ_ = 0.f;
    unsigned orderOfArrival_ = 0;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    bool childrenDirty_ = false;
    bool running_ = false;
    // Paused until the node enters the running scene (onEnter resumes, onExit pauses).
    bool paused_ = true;
};

// A full-screen node (content size = the design size) that screens derive from.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

// A layer filled with one colour (for dimming and fades).
class LayerColor : public Layer {
public:
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init(const Color4B& color, float width, float height);
    using Layer::init;
    void draw(RenderQueue& queue, const AffineTransform& toWorld, uint8_t displayedOpacity) override;
};

// The root of what the director shows.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    // "transition" for fades; screens may set a name for the driver's dump.
    virtual bool isTransition() const { return false; }
};

}  // namespace eng
