/*
 * Keeps one entry per target, holding its running actions in the order they were added, and steps
 * them each frame. A list of entries gives the stepping order and a map finds an entry by node.
 * Actions may add or remove others in the middle of a step, so while update() runs, take() and
 * forgetTarget() only blank slots or mark entries dead, and a sweep afterwards compacts the
 * tables. Each slot owns one reference to its action, and the removal paths take an action out of
 * its slot before calling stop() and then release().
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/Node.h"

namespace eng {

struct ActionManager::Impl {
    struct Element {
        Node* target = nullptr;
        std::vector<Action*> actions;  // nullptr: removed while stepping
        bool paused = false;
        // Cleared by forgetTarget(); an entry that dies during update() stays allocated until
        // sweep() deletes it.
        bool alive = true;
    };
    // A target keeps its entry while it lives, so starting and finishing actions in a
    // steady scene allocates nothing.
    std::vector<Element*> elements;
    std::unordered_map<const Node*, Element*> byTarget;
    // True while update() is on the stack. Slots and entries must then keep their indices, because
    // the loops there walk by index.
    bool updating = false;
    // Set when a blank slot or dead entry is waiting for sweep().
    bool dirty = false;

    Element* find(const Node* target) const {
        auto it = byTarget.find(target);
        return it == byTarget.end() ? nullptr : it->second;
    }

    // Compacts after a step; runs only outside update().
    void sweep() {
        dirty = false;
        std::vector<Element*> dead;
        auto keep = elements.begin();
        for (Element* e : elements) {
            if (!e->alive) {
                dead.push_back(e);
                continue;
            }
            e->actions.erase(std::remove(e->actions.begin(), e->actions.end(), nullptr), e->actions.end());
            *keep++ = e;
        }
        elements.erase(keep, elements.end());
        for (Element* e : dead) delete e;
    }

    // Detaches the action from slot i; the caller releases it once the tables are consistent.
    Action* take(Element* e, std::size_t i) {
        Action* a = e->actions[i];
        if (!a) return nullptr;
        // The flag covers the whole manager, so slots are blanked even for targets that are not
        // the one being stepped.
        if (updating) {
            e->actions[i] = nullptr;
            dirty = true;
        } else {
            e->actions.erase(e->actions.begin() + std::ptrdiff_t(i));
        }
        return a;
    }
};

ActionManager::ActionManager() : impl_(new Impl) {}

ActionManager::~ActionManager() {
    // Actions are stopped and released while impl_ still exists, so a call back into the manager
    // from there finds valid tables.
    removeAll();
    delete impl_;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    // Taken before the removal below, which drops the old slot's reference; if that was the last
    // one, the action would be destroyed before being added again.
    action->retain();
    // Running an action again (here or elsewhere) restarts it.
    if (action->getTarget()) removeAction(action);
    Impl::Element* e = impl_->find(target);
    if (!e) {
        e = new Impl::Element;
        e->target = target;
        impl_->elements.push_back(e);
        impl_->byTarget[target] = e;
    }
    // The pause state belongs to the target, so this value applies to the actions it already has
    // as well.
    e->paused = paused;
    e->actions.push_back(action);  // keeps the reference taken above
    // Comes last, so the action is already in the table if its start calls back into the manager.
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    // Used only as a lookup key. Children of a composite have a target too, but they are not in
    // the table, so removing one here does nothing.
    Node* target = action->getOriginalTarget();
    Impl::Element* e = target ? impl_->find(target) : nullptr;
    if (!e) return;
    for (std::size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i] != action) continue;
        impl_->take(e, i);
        action->stop();
        action->release();
        return;
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Impl::Element* e = impl_->find(target);
    if (!e) return;
    std::vector<Action*> taken;
    // Walks backwards because take() may erase the slot, which shifts only the later ones. The
    // list ends up newest first, hence the reversed walk when stopping.
    for (std::size_t i = e->actions.size(); i-- > 0;)
        if (Action* a = impl_->take(e, i)) taken.push_back(a);
    // Stopped oldest first.
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) (*it)->stop();
    // Released only after all have been stopped, and without touching the entry again, since a
    // stop or release may change the tables.
    for (Action* a : taken) a->release();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Impl::Element* e = impl_->find(target);
    // Untagged actions share INVALID_TAG, so that value is refused rather than matching them.
    if (!e || tag == Action::INVALID_TAG) return;
    for (std::size_t i = 0; i < e->actions.size(); ++i) {
        Action* a = e->actions[i];
        if (a && a->getTag() == tag) {
            impl_->take(e, i);
            a->stop();
            a->release();
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Impl::Element* e = impl_->find(target);
    if (!e || tag == Action::INVALID_TAG) return;
    std::vector<Action*> taken;
    for (std::size_t i = e->actions.size(); i-- > 0;) {
        Action* a = e->actions[i];
        if (a && a->getTag() == tag) taken.push_back(impl_->take(e, i));
    }
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) (*it)->stop();
    for (Action* a : taken) a->release();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Impl::Element* e = impl_->find(target);
    if (!e) return nullptr;
    // The oldest match is returned without an added reference; a caller that keeps it must retain
    // it.
    for (Action* a : e->actions)
        if (a && a->getTag() == tag) return a;
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Impl::Element* e = impl_->find(target);
    if (!e) return 0;
    // Blank slots left by removals during a step are not counted. A composite counts as one
    // action, whatever it contains.
    return std::size_t(std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a != nullptr; }));
}

void ActionManager::pauseTarget(Node* target) {
    // Has no effect on a node that never had an action, as there is no entry to hold the flag. Set
    // during a step, it also holds back the target's remaining actions in that frame.
    if (Impl::Element* e = impl_->find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Impl::Element* e = impl_->find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Impl::Element* e = impl_->find(target);
    return e && e->paused;
}

void ActionManager::forgetTarget(Node* target) {
    Impl::Element* e = impl_->find(target);
    if (!e) return;
    // Unmapped first, so that a new node at the same address gets an entry of its own.
    impl_->byTarget.erase(target);
    std::vector<Action*> taken;
    for (Action*& a : e->actions) {
        if (a) taken.push_back(a);
        a = nullptr;
    }
    e->alive = false;
    e->target = nullptr;
    if (impl_->updating) {
        // update() may still hold a pointer to this entry, so it is left for sweep() to delete.
        impl_->dirty = true;
    } else {
        impl_->elements.erase(std::find(impl_->elements.begin(), impl_->elements.end(), e));
        delete e;
    }
    for (Action* a : taken) a->stop();
    for (Action* a : taken) a->release();
}

void ActionManager::removeAll() {
    std::vector<Impl::Element*> old;
    std::vector<Action*> taken;
    // The tables are emptied before any stop() runs, so callbacks do not find actions that are on
    // their way out.
    old.swap(impl_->elements);
    impl_->byTarget.clear();
    for (Impl::Element* e : old) {
        for (Action* a : e->actions)
            if (a) taken.push_back(a);
        delete e;
    }
    for (Action* a : taken) a->stop();
    for (Action* a : taken) a->release();
}

void ActionManager::update(float dt) {
    Impl& m = *impl_;
    // A nested call must not clear the flag or sweep while the outer loop is still walking the
    // tables.
    const bool wasUpdating = m.updating;
    m.updating = true;
    // Actions and targets added during this step start stepping next frame.
    const std::size_t n = m.elements.size();
    for (std::size_t i = 0; i < n; ++i) {
        Impl::Element* e = m.elements[i];
        if (!e->alive || e->paused || e->actions.empty()) continue;
        Node* target = e->target;
        target->retain();  // an action may remove its own target from the tree
        // Fixed before the loop, so actions appended by a callback wait for the next frame. Slots
        // are read by index because an append may move the vector's storage.
        const std::size_t count = e->actions.size();
        for (std::size_t j = 0; j < count && e->alive && !e->paused; ++j) {
            Action* a = e->actions[j];
            if (!a) continue;
            // The step may remove this action and drop the slot's reference; this one keeps it
            // valid for the checks that follow.
            a->retain();
            a->step(dt);
            // If the slot no longer holds the action, it was removed during its step and has been
            // stopped already. If it was also added again, it sits in a later slot and must not be
            // finished here.
            if (e->alive && e->actions[j] == a && a->isDone()) {
                e->actions[j] = nullptr;
                m.dirty = true;
                a->stop();
                a->release();
            }
            a->release();
        }
        // May destroy the node; the entry is not used after this point in the round.
        target->release();
    }
    m.updating = wasUpdating;
    if (!m.updating && m.dirty) m.sweep();
}

}  // namespace eng
