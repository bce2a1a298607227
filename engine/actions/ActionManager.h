#pragma once
// Runs actions on their targets each frame. Actions are retained while running.
#include <cstddef>

namespace eng {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;
    void removeAll();
    // The node is being destroyed: drop its actions and its entry.
    void forgetTarget(Node* target);

    // Steps every running action of every target that is not paused; removes finished ones.
    void update(float dt);

private:
    struct Impl;
    Impl* impl_;
};

}  // namespace eng
