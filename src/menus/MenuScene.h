#pragma once
// The title screen and the new-version screen (plain first version): a title and a
// "tap to play" line that leads to level selection, and an update notice.
#include "engine/core/Node.h"

namespace eng {
class EventListener;
}  // namespace eng

class MenuScene : public eng::Layer {
public:
    // A new scene named "menu" holding the title layer. Building it starts the remote
    // fetcher (once per run).
    static eng::Scene* scene();
    // A new scene named "update" holding the new-version notice.
    static eng::Scene* sceneUpdateGame();

    ~MenuScene() override;
    void onEnter() override;
    void onExit() override;

private:
    bool isTitle_ = false;
    eng::EventListener* touchListener_ = nullptr;
};
