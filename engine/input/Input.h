#pragma once
// Touches and keys, and the dispatcher that hands them to listeners.
//
// Listeners have fixed priorities; lower numbers are served first; equal priorities in
// registration order. A one-by-one touch listener that claims a touch (its began
// callback answers true) and swallows stops it from reaching later listeners; the
// moved/ended/cancelled events of a touch go only to the listeners that claimed it.
// Every touch has an id, so several fingers work at once. Adding or removing listeners
// inside a callback is safe (a removed listener gets nothing more).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace eng {

class Node;

class Touch {
public:
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }          // design units, y up
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    void setTouchInfo(int id, const Vec2& location);        // first call also sets start

private:
    int id_ = 0;
    Vec2 location_, previous_, start_;
    bool started_ = false;
};

class Event {
public:
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    bool stopped_ = false;
};

enum class KeyCode {
    Unknown, Back, Escape, Enter, Space, Left, Right, Up, Down,
    A, B, C, D, S, V, W, X, Z, F11, Menu,
};
// "BACK", "ESCAPE", "LEFT", ... (the driver's `key NAME`); Unknown for other names.
KeyCode keyCodeFromName(const std::string& name);
const char* keyCodeName(KeyCode k);

class EventListener : public Ref {
public:
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }
    int getFixedPriority() const { return priority_; }
    bool isRegistered() const { return registered_; }

protected:
    friend class EventDispatcher;
    bool enabled_ = true;
    bool registered_ = false;
    int priority_ = 0;
    unsigned order_ = 0;
    enum class Kind { Touch, Keyboard };
    Kind kind_ = Kind::Touch;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    void setSwallowTouches(bool s) { swallow_ = s; }
    bool isSwallowTouches() const { return swallow_; }
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    friend class EventDispatcher;
    bool swallow_ = false;
    std::vector<int> claimed_;  // ids of the touches this listener claimed
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    // Retains the listener until it is removed.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    void removeEventListener(EventListener* listener);
    void removeAllEventListeners();
    // While disabled (a scene transition runs) touches are not dispatched. Disabling
    // cancels the touches in progress (their claimers get onTouchCancelled).
    void setTouchEnabled(bool e);
    bool isTouchEnabled() const { return touchEnabled_; }

    // Input from the host, design units. A began for an id already down is ignored;
    // moved/ended/cancelled for an unknown id are ignored.
    void dispatchTouch(TouchPhase phase, int id, const Vec2& location);
    void dispatchKey(KeyCode key, bool pressed);
    std::size_t listenerCount() const;

private:
    struct Impl;
    Impl* impl_;
    bool touchEnabled_ = true;
};

}  // namespace eng
