#pragma once
// Level selection (small first version): a label and a play button that starts the saved
// current level.
#include "engine/core/Node.h"

namespace eng {
class Touch;
class EventListener;
class Event;
}  // namespace eng

class TableMenuScene : public eng::Layer {
public:
    // A new scene named "levels" holding the layer.
    static eng::Scene* scene();
    ~TableMenuScene() override;

    void onEnter() override;
    void onExit() override;
    // Starts "game_current_level" (at least 1) through a 0.5 s fade.
    void callbackPlay();
    eng::Rect getPlayRect() const;

private:
    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);
    eng::EventListener* touchListener = nullptr;
};
