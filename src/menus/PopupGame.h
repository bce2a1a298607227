#pragma once
// The game's modal popup: a node at the screen origin that claims every touch and shows a
// panel with a title and a row of text buttons. The popup itself pauses nothing; the level
// pauses itself before it opens one.
//
// This is a small first version (pause and the two game-over kinds have their buttons;
// the other kinds show the frame alone).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Node.h"

namespace eng {
class EventListenerTouchOneByOne;
class Touch;
class Event;
}  // namespace eng

enum class typePopupGame : int32_t {
    PauseGame = 0,
    GameStore = 1,
    ExitGame = 2,
    SettingGame = 3,
    UpdateGame = 4,
    GameOverNoReward = 5,
    GameOverLivesReward = 6,
};

class PopupGame : public eng::Node {
public:
    static constexpr int kTag = 6000;
    static constexpr int kTouchPriority = -3000;
    static constexpr const char* kRewardGroup = "callNativeFromPopupLayer";
    static constexpr const char* kRewardSelector = "getRewardFromAd";

    static PopupGame* create(typePopupGame type);
    ~PopupGame() override;

    void onEnter() override;
    void onExit() override;

    typePopupGame getType() const { return type; }

    // Button actions.
    void removePopup();  // resume: resumes the level while one is being played
    void callbackReplayGame();
    void callbackHome();
    void callbackViewRewardedVideo();
    // The rewarded-video reply: continues the level, but only while a level is being
    // played and its player is dead.
    void getRewardFromAd(eng::Node* sender, const std::string& value);

    // One text button of the panel, in screen coordinates.
    struct Choice {
        std::string text;
        eng::Rect rect;
        std::function<void()> action;
    };
    const std::vector<Choice>& getChoices() const { return choices; }
    const std::string& getTitle() const { return title; }

private:
    PopupGame() = default;
    void initPanel(const std::string& titleText);
    void addChoice(const std::string& text, float x, float y, std::function<void()> action);
    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);

    typePopupGame type = typePopupGame::PauseGame;
    std::string title;
    std::vector<Choice> choices;
    eng::EventListenerTouchOneByOne* touchListener = nullptr;
};
