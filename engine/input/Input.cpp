/*
 * Delivers touches and keys to listeners kept in one list sorted by priority, then registration. A
 * began event walks the list and records the touch id in each listener that claims it; later
 * events for that id go by those records. While a walk runs, a depth counter holds the list's
 * shape: removed entries become null, additions and releases are queued, and settle() applies them
 * once the outermost walk is over. The dispatcher holds a reference on a listener from
 * registration until removal, or until settle() when the removal happens inside a walk.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cstring>

namespace eng {

// ---- Touch ------------------------------------------------------------------------
void Touch::setTouchInfo(int id, const Vec2& location) {
    id_ = id;
    // The first call sets all three points alike, so the delta starts at zero. Later calls shift
    // the last location into previous_: going from (10, 10) to (15, 10) gives a delta of (5, 0).
    if (!started_) {
        started_ = true;
        start_ = previous_ = location;
    } else {
        previous_ = location_;
    }
    location_ = location;
}

// ---- key names ----------------------------------------------------------------------
namespace {
struct KeyName {
    KeyCode code;
    const char* name;
};
const KeyName kKeyNames[] = {
    {KeyCode::Back, "BACK"},   {KeyCode::Escape, "ESCAPE"}, {KeyCode::Enter, "ENTER"}, {KeyCode::Space, "SPACE"},
    {KeyCode::Left, "LEFT"},   {KeyCode::Right, "RIGHT"},   {KeyCode::Up, "UP"},       {KeyCode::Down, "DOWN"},
    {KeyCode::A, "A"},         {KeyCode::B, "B"},           {KeyCode::C, "C"},         {KeyCode::D, "D"},
    {KeyCode::S, "S"},         {KeyCode::V, "V"},           {KeyCode::W, "W"},         {KeyCode::X, "X"},
    {KeyCode::Z, "Z"},         {KeyCode::F11, "F11"},       {KeyCode::Menu, "MENU"},
};
}  // namespace

// The match is exact and case-sensitive: "LEFT" is found, "left" gives Unknown.
KeyCode keyCodeFromName(const std::string& name) {
    for (const KeyName& k : kKeyNames)
        if (name == k.name) return k.code;
    return KeyCode::Unknown;
}

const char* keyCodeName(KeyCode code) {
    for (const KeyName& k : kKeyNames)
        if (k.code == code) return k.name;
    return "UNKNOWN";
}

// ---- listeners ------------------------------------------------------------------------
EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* l = new EventListenerTouchOneByOne();
    l->kind_ = Kind::Touch;
    l->claimed_.reserve(4);
    l->autorelease();
    return l;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* l = new EventListenerKeyboard();
    // The base class defaults to Touch, so without this line the dispatcher would cast the object
    // to the touch listener type.
    l->kind_ = Kind::Keyboard;
    l->autorelease();
    return l;
}

// ---- dispatcher ---------------------------------------------------------------------------
struct EventDispatcher::Impl {
    struct ActiveTouch {
        int id = 0;
        Touch touch;
    };
    std::vector<EventListener*> listeners;  // sorted by (priority, registration); nullptr: removed
    std::vector<EventListener*> pendingAdds;
    std::vector<EventListener*> pendingReleases;
    std::vector<ActiveTouch> touches;
    unsigned nextOrder = 0;
    int depth = 0;  // > 0 while dispatching: changes to `listeners` wait

    // The order number breaks ties between equal priorities, so entries (0, order 3), (-5, order
    // 7), (0, order 1) are served as -5, then order 1, then order 3.
    static bool before(const EventListener* a, const EventListener* b) {
        if (a->priority_ != b->priority_) return a->priority_ < b->priority_;
        return a->order_ < b->order_;
    }

    void insertSorted(EventListener* l) {
        // The binary search needs a sorted list without null slots, which is why insertion happens
        // only outside a walk.
        listeners.insert(std::upper_bound(listeners.begin(), listeners.end(), l, before), l);
    }

    // The pointer refers into the vector and is good only until a touch is added or erased.
    ActiveTouch* findTouch(int id) {
        for (ActiveTouch& t : touches)
            if (t.id == id) return &t;
        return nullptr;
    }

    void eraseTouch(int id) {
        touches.erase(std::remove_if(touches.begin(), touches.end(), [id](const ActiveTouch& t) { return t.id == id; }),
                      touches.end());
    }

    static bool claimed(const EventListenerTouchOneByOne* l, int id) {
        return std::find(l->claimed_.begin(), l->claimed_.end(), id) != l->claimed_.end();
    }

    static void unclaim(EventListenerTouchOneByOne* l, int id) {
        l->claimed_.erase(std::remove(l->claimed_.begin(), l->claimed_.end(), id), l->claimed_.end());
    }

    // Applies the additions and removals made while dispatching.
    void settle() {
        // An inner dispatch started from a callback returns here, because the outer walk still
        // relies on its indexes.
        if (depth > 0) return;
        // Null slots go first, since the comparison used for inserting reads through each pointer.
        listeners.erase(std::remove(listeners.begin(), listeners.end(), nullptr), listeners.end());
        if (!pendingAdds.empty()) {
            std::vector<EventListener*> adds;
            adds.swap(pendingAdds);
            for (EventListener* l : adds)
                if (l->registered_) {
                    insertSorted(l);
                } else {
                    l->release();  // added and removed within one dispatch
                }
        }
        if (!pendingReleases.empty()) {
            std::vector<EventListener*> rel;
            // The queue is swapped out before releasing, so the loop does not depend on the member
            // vector if a release leads back into the dispatcher.
            rel.swap(pendingReleases);
            for (EventListener* l : rel) l->release();
        }
    }

    void sendToClaimers(TouchPhase phase, int id, Touch* touch) {
        // Walk by index: callbacks may remove listeners (slots become nullptr) or add
        // them (queued until the walk ends).
        for (std::size_t i = 0; i < listeners.size(); ++i) {
            EventListener* base = listeners[i];
            if (!base || !base->registered_ || base->kind_ != EventListener::Kind::Touch) continue;
            auto* l = static_cast<EventListenerTouchOneByOne*>(base);
            if (!claimed(l, id)) continue;
            // The claim is dropped before the enabled check, so a disabled listener gets no
            // callback for the end but does not keep a stale id either.
            if (phase != TouchPhase::Moved) unclaim(l, id);
            if (!l->enabled_) continue;
            Event ev;
            if (phase == TouchPhase::Moved) {
                if (l->onTouchMoved) l->onTouchMoved(touch, &ev);
            } else if (phase == TouchPhase::Ended) {
                if (l->onTouchEnded) l->onTouchEnded(touch, &ev);
            } else if (l->onTouchCancelled) {
                l->onTouchCancelled(touch, &ev);
            }
        }
    }
};

EventDispatcher::EventDispatcher() : impl_(new Impl) {
    impl_->touches.reserve(10);
    impl_->listeners.reserve(64);
}

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
    delete impl_;
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!listener || listener->registered_) return;
    // This reference is given up by removeEventListener, or by settle() if the removal comes
    // during a dispatch.
    listener->retain();
    listener->registered_ = true;
    listener->priority_ = fixedPriority;
    // A listener that is removed and added again gets a new number and so goes behind others of
    // the same priority.
    listener->order_ = impl_->nextOrder++;
    if (listener->kind_ == EventListener::Kind::Touch)
        static_cast<EventListenerTouchOneByOne*>(listener)->claimed_.clear();
    if (impl_->depth > 0)
        impl_->pendingAdds.push_back(listener);
    else
        impl_->insertSorted(listener);
}

// Clearing the registered flag takes effect at once, even in the middle of a walk, because the
// walks test it before calling a listener. Only the change to the list and the release may be put
// off.
void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    listener->registered_ = false;
    if (listener->kind_ == EventListener::Kind::Touch)
        static_cast<EventListenerTouchOneByOne*>(listener)->claimed_.clear();
    auto& v = impl_->listeners;
    auto it = std::find(v.begin(), v.end(), listener);
    if (it == v.end()) return;  // still pending: settle() releases it
    if (impl_->depth > 0) {
        // Its callback may be running right now: release after the dispatch.
        *it = nullptr;
        impl_->pendingReleases.push_back(listener);
    } else {
        v.erase(it);
        listener->release();
    }
}

void EventDispatcher::removeAllEventListeners() {
    // Works from a copy, because outside a dispatch each removal erases from the very vector being
    // read.
    std::vector<EventListener*> all;
    for (EventListener* l : impl_->listeners)
        if (l) all.push_back(l);
    for (EventListener* l : impl_->pendingAdds)
        if (l->registered_) all.push_back(l);
    for (EventListener* l : all) removeEventListener(l);
    impl_->settle();
    impl_->touches.clear();
}

void EventDispatcher::setTouchEnabled(bool e) {
    if (touchEnabled_ == e) return;
    touchEnabled_ = e;
    if (e) return;
    // Touches in progress are cancelled: their claimers would otherwise wait for an end
    // that is never dispatched, and the ids could never begin again.
    while (!impl_->touches.empty()) {
        const int id = impl_->touches.front().id;
        // Copied before the erase, since callbacks get a pointer to the touch and the stored entry
        // is gone by then. With touchEnabled_ already false, a began sent from a callback is
        // refused, so the list shrinks.
        Touch touch = impl_->touches.front().touch;
        impl_->eraseTouch(id);
        ++impl_->depth;
        impl_->sendToClaimers(TouchPhase::Cancelled, id, &touch);
        --impl_->depth;
        impl_->settle();
    }
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int id, const Vec2& location) {
    Impl& m = *impl_;
    if (phase == TouchPhase::Began) {
        if (!touchEnabled_ || m.findTouch(id)) return;
        Touch touch;
        touch.setTouchInfo(id, location);
        // Recorded before the walk, so a second began for this id from inside a callback is
        // ignored.
        m.touches.push_back(Impl::ActiveTouch{id, touch});
        bool anyClaim = false;
        ++m.depth;
        for (std::size_t i = 0; i < m.listeners.size(); ++i) {
            EventListener* base = m.listeners[i];
            if (!base || !base->registered_ || !base->enabled_ || base->kind_ != EventListener::Kind::Touch) continue;
            auto* l = static_cast<EventListenerTouchOneByOne*>(base);
            if (!l->onTouchBegan) continue;
            Event ev;
            const bool claim = l->onTouchBegan(&touch, &ev);
            // A listener that removed itself in its callback does not count as a claimer, even if
            // it answered true. The object is still there to be read because its release waits for
            // settle().
            if (!claim || !l->registered_) continue;
            l->claimed_.push_back(id);
            anyClaim = true;
            // Stopping propagation matters only together with a claim: a listener that answers
            // false never gets here. If listeners at -10 and 0 both want the touch and the first
            // swallows it, the second is not asked.
            if (l->swallow_ || ev.isStopped()) break;
        }
        --m.depth;
        // An unclaimed touch is forgotten, so its later moves and end are ignored and the id may
        // begin again.
        if (!anyClaim) m.eraseTouch(id);
        m.settle();
        return;
    }
    Impl::ActiveTouch* at = m.findTouch(id);
    if (!at) return;
    at->touch.setTouchInfo(id, location);
    // Callbacks may add or erase touches, which would leave `at` dangling, so they are given a
    // copy.
    Touch touch = at->touch;
    // Erased before the callbacks run, so the id is already free for a new began.
    if (phase != TouchPhase::Moved) m.eraseTouch(id);
    ++m.depth;
    m.sendToClaimers(phase, id, &touch);
    --m.depth;
    m.settle();
}

// Keys have no claims: press and release each go through the keyboard listeners in order until one
// stops the event, so a release can reach a listener that never saw the press.
void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    Impl& m = *impl_;
    ++m.depth;
    for (std::size_t i = 0; i < m.listeners.size(); ++i) {
        EventListener* base = m.listeners[i];
        if (!base || !base->registered_ || !base->enabled_ || base->kind_ != EventListener::Kind::Keyboard) continue;
        auto* l = static_cast<EventListenerKeyboard*>(base);
        Event ev;
        if (pressed) {
            if (l->onKeyPressed) l->onKeyPressed(key, &ev);
        } else if (l->onKeyReleased) {
            l->onKeyReleased(key, &ev);
        }
        if (ev.isStopped()) break;
    }
    --m.depth;
    m.settle();
}

// Counts queued additions as well, and skips those removed again before they were inserted.
std::size_t EventDispatcher::listenerCount() const {
    std::size_t n = 0;
    for (EventListener* l : impl_->listeners)
        if (l && l->registered_) ++n;
    for (EventListener* l : impl_->pendingAdds)
        if (l->registered_) ++n;
    return n;
}

}  // namespace eng
