/*
 * Builds a modal notice, shows it and takes it away again. The factory picks a builder by kind,
 * and each builder first makes the dark background and the growing container, then hangs its
 * picture, texts and buttons on that container. While the notice is in the running scene, a
 * swallowing touch listener blocks what lies below. Closing shrinks the container and then removes
 * the node. For the coin offer, the video is only requested here; the reply comes back through the
 * parent popup, which calls the reward method.
 */
#include "menus/GameNotification.h"

#include <cstdio>

#include "app/SaveKeys.h"
#include "controls/MButton.h"
#include "engine/Engine.h"
#include "menus/PopupGame.h"
#include "services/CallBackNativeAd.h"

namespace {

constexpr const char* kFont = "fonts/HoboStd.ttf";
constexpr const char* kCloseFrame = "btn_cancel .png";
const eng::Color4B kBlack(0, 0, 0, 255);
const eng::Color4B kRed(255, 0, 0, 255);
// One below the notice's own priority, -4001 against -4000, so its buttons are offered a touch
// before the swallowing listener claims it.
constexpr int kButtonPriority = GameNotification::kTouchPriority - 1;
constexpr float kGrowFrom = 0.1f;

eng::Sprite* stretched(eng::Sprite* s, float w, float h) {
    if (!s) s = eng::Sprite::create();
    const eng::Size size = s->getContentSize();
    if (size.width > 0.f) s->setScaleX(w / size.width);
    if (size.height > 0.f) s->setScaleY(h / size.height);
    return s;
}

eng::Label* centredLabel(const std::string& text, float size, const eng::Color4B& color, float x, float y) {
    eng::Label* label = eng::Label::createWithTTF(text, kFont, size);
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    label->setAlignment(eng::TextHAlignment::Center);
    label->setTextColor(color);
    label->setPosition(x, y);
    // Global order decides the layering inside a notice: 198 for the dark image, 199 for the panel
    // picture, 200 for texts and buttons.
    label->setGlobalZOrder(200);
    return label;
}

}  // namespace

GameNotification* GameNotification::create(typeNotification type) {
    auto* notice = new GameNotification();
    notice->init();
    notice->autorelease();
    notice->type = type;
    notice->setAnchorPoint(eng::Vec2(0.f, 0.f));
    notice->setPosition(0.f, 0.f);
    notice->setLocalZOrder(1000);
    notice->setTag(kTag);
    switch (type) {
    case typeNotification::NotEnoughCoins:
    case typeNotification::OverMaxQuantity: notice->initNoticeNotCompleteSale(type); break;
    case typeNotification::GetMoreGold: notice->initGetMoreGold(); break;
    case typeNotification::HelpTable: notice->initHelpTable(); break;
    default: break;
    }
    return notice;
}

GameNotification::~GameNotification() {
    if (touchListener) {
        // onExit() normally clears the listener already. The director may be gone by the time of
        // destruction, hence the null check on peekInstance().
        if (eng::Director* director = eng::Director::peekInstance())
            director->getEventDispatcher()->removeEventListener(touchListener);
        touchListener = nullptr;
    }
}

void GameNotification::onEnter() {
    eng::Node::onEnter();
    auto* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    // Drops a listener left from an earlier entry, so that the notice never holds two
    // registrations at once.
    if (touchListener) dispatcher->removeEventListener(touchListener);
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch; together with swallowing, this keeps it from listeners
    // served later.
    listener->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    dispatcher->addEventListenerWithFixedPriority(listener, touchPriority);
    touchListener = listener;
}

void GameNotification::onExit() {
    if (touchListener) {
        eng::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener);
        touchListener = nullptr;
    }
    eng::Node::onExit();
}

// ---- building ---------------------------------------------------------------------------------

void GameNotification::initBackGround() {
    eng::Sprite* dark = eng::Sprite::create("Images/BlackBg.jpg");
    if (!dark) dark = eng::Sprite::create();
    dark->setPosition(400.f, 240.f);
    dark->setOpacity(220);
    dark->setGlobalZOrder(198);
    addChild(dark, -2);
}

// Has to run before a builder adds anything, because it creates popupContainer. Children are
// placed relative to the screen centre: the close button at (175, 50) lands at (575, 290), the top
// right corner of a 350 by 100 panel.
void GameNotification::initPanel() {
    initBackGround();
    popupContainer = eng::Node::create();
    popupContainer->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    popupContainer->setPosition(400.f, 240.f);
    addChild(popupContainer);
    // The small scale must be set before the action starts, since ScaleTo grows from the scale it
    // finds.
    popupContainer->setScale(kGrowFrom);
    popupContainer->runAction(eng::EaseElasticOut::create(eng::ScaleTo::create(0.5f, 1.f), 0.6f));
}

void GameNotification::initNoticeNotCompleteSale(typeNotification kind) {
    initPanel();
    eng::Sprite* bg = stretched(eng::Sprite::createWithSpriteFrameName("NotificationBg.png"), 350.f, 100.f);
    bg->setGlobalZOrder(199);
    popupContainer->addChild(bg, -1);
    const char* text = kind == typeNotification::NotEnoughCoins ? "Coins are not enough" : "Over max quantity";
    popupContainer->addChild(centredLabel(text, 30.f, kRed, 0.f, 0.f));
    closeButton = MButton::createButtonWithFrameName(
        kCloseFrame, kCloseFrame, [this](MButton*) { hideGameNotification(); }, 0.25f, 0.3f, kButtonPriority);
    closeButton->setPosition(175.f, 50.f);
    closeButton->setButtonGlobalZOder(200);
    popupContainer->addChild(closeButton);
}

void GameNotification::initGetMoreGold() {
    initPanel();
    eng::Sprite* bg = stretched(eng::Sprite::create("Images/NoticeBg.png"), 400.f, 180.f);
    bg->setGlobalZOrder(199);
    popupContainer->addChild(bg);
    // Kept in a field because getCoinsFromReward() later rewrites this text.
    messageLabel = centredLabel("What Ad to get free 20 Coins", 25.f, kRed, 0.f, 60.f);
    popupContainer->addChild(messageLabel);
    closeButton = MButton::createButtonWithFrameName(
        kCloseFrame, kCloseFrame, [this](MButton*) { hideGameNotification(); }, 0.25f, 0.3f, kButtonPriority);
    closeButton->setPosition(200.f, 90.f);
    closeButton->setButtonGlobalZOder(200);
    popupContainer->addChild(closeButton);
    viewAdButton = MButton::createButtonWithFrameName(
        "btn_viewAd.png", "btn_viewAd.png", [this](MButton*) { callbackViewRewardedVideo(); }, 0.6f, 0.65f,
        kButtonPriority);
    viewAdButton->setPosition(0.f, -20.f);
    viewAdButton->setButtonGlobalZOder(200);
    popupContainer->addChild(viewAdButton);
}

void GameNotification::initHelpTable() {
    initPanel();
    eng::Sprite* bg = stretched(eng::Sprite::createWithSpriteFrameName("NotificationBg.png"), 400.f, 180.f);
    bg->setGlobalZOrder(199);
    popupContainer->addChild(bg);
    popupContainer->addChild(
        centredLabel("Get all Golds \nTo open the Door\nAnd go to next level", 30.f, kBlack, 0.f, 0.f));
    closeButton = MButton::createButtonWithFrameName(
        kCloseFrame, kCloseFrame, [this](MButton*) { hideGameNotification(); }, 0.25f, 0.3f, kButtonPriority);
    closeButton->setPosition(200.f, 90.f);
    closeButton->setButtonGlobalZOder(200);
    popupContainer->addChild(closeButton);
}

// ---- closing, the video and the reward --------------------------------------------------------

void GameNotification::hideGameNotification() {
    // Without a container there is nothing to animate, so the notice goes at once. Otherwise
    // removal waits for the end of the 0.2 second shrink.
    if (!popupContainer) {
        removeGameNotification();
        return;
    }
    popupContainer->runAction(eng::Sequence::create({
        eng::EaseSineIn::create(eng::ScaleTo::create(0.2f, kGrowFrom)),
        eng::CallFunc::create([this] { removeGameNotification(); }),
    }));
}

void GameNotification::removeGameNotification() {
    // Called from the notice's own action or button: keep it until the end of the frame.
    retain();
    removeFromParent();
    // Hands back the reference taken by retain(), but later, so the callback that led here can
    // still finish on a live object.
    autorelease();
}

// Only starts the video. PopupGame::getRewardFromAd() receives the reply and looks for the notice
// by kTag among its direct children before calling getCoinsFromReward().
void GameNotification::callbackViewRewardedVideo() { CallBackNativeAd::getInstance()->showRewardedVideoAd(); }

void GameNotification::getCoinsFromReward() {
    auto* store = eng::Settings::getInstance();
    // A missing key counts as 0, so a first reward saves 20 and a balance of 35 becomes 55. The
    // total is flushed before any display work, so the early returns below cannot lose the coins.
    const int32_t gold = store->getIntegerForKey(savekeys::kGoldQuantity, 0) + kRewardCoins;
    store->setIntegerForKey(savekeys::kGoldQuantity, gold);
    store->flush();

    char text[16];
    std::snprintf(text, sizeof text, "%i", gold);
    // Walks up all ancestors because the notice may hang on the popup itself or on its panel; the
    // nearest PopupGame gets the new total.
    for (eng::Node* n = getParent(); n; n = n->getParent()) {
        if (auto* popup = dynamic_cast<PopupGame*>(n)) {
            popup->updateGoldLable(text);
            break;
        }
    }
    // The button and the message exist only in the coin offer, so both are checked for null.
    // Hiding and disabling the button prevents a second request from this notice.
    if (viewAdButton) {
        viewAdButton->setVisible(false);
        viewAdButton->setEnabled(false);
    }
    if (messageLabel) messageLabel->setString("Coin Received");
    if (!popupContainer) return;
    // The shown number is a literal and must be kept in step with kRewardCoins.
    popupContainer->addChild(centredLabel("20", 45.f, kBlack, 0.f, -5.f));
    eng::Sprite* coin = eng::Sprite::createWithSpriteFrameName("pu_coin_1.png");
    if (!coin) return;
    const float w = coin->getContentSize().width;
    // Scales the coin to 50 units wide whatever its picture size: a 100 wide frame gets 0.5.
    if (w > 0.f) coin->setScale(50.f / w);
    coin->setPosition(60.f, 0.f);
    coin->setGlobalZOrder(200);
    popupContainer->addChild(coin);
}
