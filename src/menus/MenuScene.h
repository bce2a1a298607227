#pragma once
// The title menu: background, dimming, the animated character and five buttons (play,
// exit, settings, rate, leaderboard). Building it asks for a full-screen ad, starts the
// remote fetcher and applies the saved sound switches. The same class builds the
// new-version screen, which carries only the update popup over a black image.
#include "engine/core/Node.h"
#include "engine/input/Input.h"

namespace eng {
class EventListenerKeyboard;
}  // namespace eng

class MenuScene : public eng::Layer {
public:
    static constexpr int kButtonPriority = -1000;
    static constexpr int kKeyPriority = -20;
    static constexpr int kPopupTag = 6000;

    // A new scene named "menu" holding a new title layer.
    static eng::Scene* scene();
    // The title layer alone, auto-released.
    static MenuScene* create();
    // A new scene named "update" holding the new-version screen.
    static eng::Scene* sceneUpdateGame();

    ~MenuScene() override;
    void onEnter() override;
    void onExit() override;
    // Keys do nothing here, the back key included: the app is left through the exit popup.
    virtual void onKeyReleased(eng::KeyCode key, eng::Event* event);

    bool initScene();
    bool initSceneUpdate();
    void initMenuCharacter();
    void loadingSoundAndMusicSetting();

    void callbackStartGame();
    void callbackExitGame();
    void callbackSettingGame();
    void callbackRateGame();
    void callbackLeaderBoard();

    bool getIsUpdateScene() const { return isUpdateScene; }

private:
    MenuScene() = default;

    eng::EventListenerKeyboard* keyListener = nullptr;
    bool isUpdateScene = false;
};
