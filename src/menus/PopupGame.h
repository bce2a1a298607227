#pragma once
// The game's one modal popup class. A node at the screen origin that claims every touch
// that reaches it and shows its content on a panel (`popupContainer`) that grows in with
// an elastic scale and shrinks away when closed. The popup pauses nothing itself: the
// level pauses itself before it opens the pause or a game-over popup, and a popup that
// closes resumes the level only while one is being played.
//
// The class is split by concern:
//   PopupGame.cpp        creation, touches, show and hide, the shared button actions,
//                        the rewarded-video reply
//   PopupGameKinds.cpp   pause, exit, settings, new version and the two game-over kinds
//   PopupStore.cpp       the store (coins, the two power-ups, buying, more gold)
//
// Positions of the panel's children are offsets from the screen centre (400, 240), where
// the panel stands (the pause popup lowers it to make room for the promotion image).
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Node.h"
#include "objects/PowerUpType.h"

namespace eng {
class EventListenerTouchOneByOne;
class Touch;
class Event;
class Label;
class Sprite;
}  // namespace eng

class MButton;
class NButton;
class TouchButton;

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
    // Store: the price of one item and the most of each item a player may hold.
    static constexpr int32_t kItemPrice = 20;
    static constexpr int32_t kMaxItems = 20;

    // Builds one kind; any value outside the table builds the frame alone.
    static PopupGame* create(typePopupGame type);
    ~PopupGame() override;

    void onEnter() override;
    void onExit() override;

    typePopupGame getType() const { return type; }
    bool isFinishedShow() const { return finishedShow; }

    // ---- building (one kind each; PopupGameKinds.cpp, PopupStore.cpp) ------------------
    void initPauseGame();
    void initGameStore();
    void initExitGame();
    void initSettingGame();
    void initUpdateGame();
    void initGameOverNoReward();
    void initGameOverLivesReward();
    // The dark full-screen background of the in-level kinds.
    void initBackGround();
    void initPowerUpItem();
    void initPowerUpSummary();
    NButton* creatPowerUpBtn(const std::string& frameName, PowerUpType powerUp, int price);

    // ---- show and hide --------------------------------------------------------------------
    void finishedShowPopup();
    // The close animation, then removePopup().
    void hidePopupGame();
    // Resumes the level when one is being played, then removes the popup.
    void removePopup();

    // ---- button actions -----------------------------------------------------------------
    void callbackHome();
    void callbackReplayGame();
    void callbackSoundGame();
    void callbackMusicGame();
    void callbackHelp();
    void callbackExitGame();
    void callbackUpdateGame();
    void callbackViewRewardedVideo();
    void callbackPowerUpInformation(NButton* sender, PowerUpType powerUp);
    void callbackBuyPowerUpItem();
    void callbackGetMoreGold();
    // Store only: the coin counter's text (the coin reward notice calls it).
    void updateGoldLable(const std::string& text);

    // The rewarded-video reply: to the popup's notice when one is open, else the level
    // continues - but only a level that exists and whose player is dead.
    void getRewardFromAd(eng::Node* sender, const std::string& value);

    // One button of the popup, by what it does ("Home", "Replay", "Resume", "Sound",
    // "Music", "Help", "No", "Yes", "Update", "Continue", "Close", "Back", "More gold",
    // "Buy", "Coffin", "Drill"), with its touch area on screen as the popup stands now.
    struct Choice {
        std::string text;
        eng::Rect rect;
        std::function<void()> action;
    };
    std::vector<Choice> getChoices() const;

private:
    friend struct PopupGameProbe;  // tests

    PopupGame() = default;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    // Grows the panel in from 0.1 over 0.5 s, then waits `delay` before finishedShow.
    void runShowAnimation(float delay);
    // The shared "Images/BlackBg.jpg" at the screen centre, 200 of 255 opaque.
    eng::Sprite* addDarkImage(int localZ);
    // Creates `popupContainer` at (400, y) and adds it to the popup.
    void addContainer(float y, int localZ = 0);
    // An image file (anchor centre) stretched to w x h on the panel.
    eng::Sprite* addPanelImage(const std::string& file, float w, float h, int localZ);
    // A label centred at (x, y) on the panel.
    eng::Label* addPanelLabel(const std::string& text, const char* font, float size, const eng::Color4B& color,
                              float x, float y, int localZ);
    // A button on the panel, with the same frame idle and pressed; remembered under
    // `name` for getChoices.
    MButton* addPanelButton(const std::string& name, const std::string& frame, const std::function<void()>& action,
                            float x, float y, float idleScale, float pressedScale, int priority, int localZ = 0);
    void remember(const std::string& name, TouchButton* button);
    // The switch image for an audio volume (exactly 0 counts as off).
    static std::string soundFrame(float volume);
    static std::string musicFrame(float volume);

    typePopupGame type = typePopupGame::PauseGame;

    eng::Node* popupContainer = nullptr;
    eng::EventListenerTouchOneByOne* touchListener = nullptr;
    bool finishedShow = false;
    int32_t touchPriority = kTouchPriority;
    MButton* soundButton = nullptr;
    MButton* musicButton = nullptr;
    eng::Label* goldLabel = nullptr;
    eng::Label* itemInfoLabel = nullptr;
    eng::Label* coffinCountLabel = nullptr;
    eng::Label* drillCountLabel = nullptr;
    PowerUpType selectedPowerUp = PowerUpType::Coffin;
    eng::Sprite* selectionMarker = nullptr;
    std::string coffinInfoText;
    std::string drillInfoText;
    eng::Sprite* imageGame = nullptr;  // the fetcher's promotion image (pause popup only)

    // Buttons by what they do, for getChoices.
    std::vector<std::pair<std::string, TouchButton*>> namedButtons;
};
