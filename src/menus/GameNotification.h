#pragma once
// A small modal notice over a popup: the pause popup's help, the store's two refusals and
// its get-more-gold offer. It darkens everything under it, claims every touch that its
// own buttons do not take (so the popup under it is inert), grows in like a popup and
// shrinks away when its close button is pressed.
//
// It is always placed inside a PopupGame, as a child of the popup or of its panel, with
// its origin on the screen origin; its panel then stands at the screen centre.
#include <cstdint>
#include <string>

#include "engine/core/Node.h"

namespace eng {
class EventListenerTouchOneByOne;
class Label;
}  // namespace eng

class MButton;

enum class typeNotification : int32_t {
    NotEnoughCoins = 0,
    OverMaxQuantity = 1,
    GetMoreGold = 2,
    HelpTable = 3,
};

class GameNotification : public eng::Node {
public:
    static constexpr int kTag = 7000;
    static constexpr int kTouchPriority = -4000;
    static constexpr int32_t kRewardCoins = 20;

    // Other values build an empty notice (the dark background alone).
    static GameNotification* create(typeNotification type);
    ~GameNotification() override;

    void onEnter() override;
    void onExit() override;

    typeNotification getType() const { return type; }

    void initNoticeNotCompleteSale(typeNotification type);
    void initGetMoreGold();
    void initHelpTable();
    void initBackGround();

    // The close animation, then removeGameNotification().
    void hideGameNotification();
    void removeGameNotification();
    void callbackViewRewardedVideo();
    // The coin reward of a watched video (the parent popup hands it the reply): 20 coins
    // saved at once, the store's counter, "Coin Received" and a "20" with a coin.
    void getCoinsFromReward();

private:
    friend struct GameNotificationProbe;  // tests

    GameNotification() = default;
    // The panel at the screen centre, growing in from 0.1.
    void initPanel();

    typeNotification type = typeNotification::NotEnoughCoins;
    eng::Node* popupContainer = nullptr;
    eng::EventListenerTouchOneByOne* touchListener = nullptr;
    int32_t touchPriority = kTouchPriority;
    MButton* viewAdButton = nullptr;
    eng::Label* messageLabel = nullptr;
    MButton* closeButton = nullptr;
};
