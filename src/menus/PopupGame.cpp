#include "menus/PopupGame.h"

#include <utility>

#include "characters/MainPlayer.h"
#include "engine/Engine.h"
#include "level/GameScene.h"
#include "menus/TableMenuScene.h"
#if __has_include("services/CallBackNativeAd.h")
#include "services/CallBackNativeAd.h"
#define DELVER_POPUP_HAVE_NATIVE_AD 1
#endif

namespace {
constexpr const char* kFont = "fonts/HoboStd.ttf";
constexpr float kButtonWidth = 110.f;
constexpr float kButtonHeight = 44.f;
constexpr float kCentreX = 400.f;
constexpr float kCentreY = 240.f;
}  // namespace

PopupGame* PopupGame::create(typePopupGame type) {
    auto* popup = new PopupGame();
    popup->init();
    popup->autorelease();
    popup->type = type;
    popup->setAnchorPoint(eng::Vec2(0.f, 0.f));
    popup->setPosition(0.f, 0.f);
    popup->setLocalZOrder(1000);
    popup->setTag(kTag);
    switch (type) {
    case typePopupGame::PauseGame:
        popup->initPanel("Paused");
        popup->addChoice("Home", -120.f, -50.f, [popup] { popup->callbackHome(); });
        popup->addChoice("Replay", 0.f, -50.f, [popup] { popup->callbackReplayGame(); });
        popup->addChoice("Resume", 120.f, -50.f, [popup] { popup->removePopup(); });
        break;
    case typePopupGame::GameOverNoReward:
        popup->initPanel("Game Over");
        popup->addChoice("Home", -70.f, -10.f, [popup] { popup->callbackHome(); });
        popup->addChoice("Replay", 70.f, -10.f, [popup] { popup->callbackReplayGame(); });
        break;
    case typePopupGame::GameOverLivesReward:
        popup->initPanel("Out of Lives");
        popup->addChoice("Continue", 0.f, 10.f, [popup] { popup->callbackViewRewardedVideo(); });
        popup->addChoice("Home", -70.f, -80.f, [popup] { popup->callbackHome(); });
        popup->addChoice("Replay", 70.f, -80.f, [popup] { popup->callbackReplayGame(); });
        break;
    default:
        break;  // the frame alone
    }
    return popup;
}

PopupGame::~PopupGame() = default;

void PopupGame::initPanel(const std::string& titleText) {
    title = titleText;
    if (auto* dark = eng::Sprite::create("Images/BlackBg.jpg")) {
        dark->setPosition(kCentreX, kCentreY);
        dark->setOpacity(200);
        dark->setGlobalZOrder(101);
        addChild(dark);
    }
    if (auto* panel = eng::Sprite::create("Images/NoticeBg.png")) {
        const eng::Size s = panel->getContentSize();
        if (s.width > 0.f) panel->setScaleX(320.f / s.width);
        if (s.height > 0.f) panel->setScaleY(260.f / s.height);
        panel->setPosition(kCentreX, kCentreY);
        panel->setGlobalZOrder(102);
        addChild(panel);
    }
    auto* label = eng::Label::createWithTTF(titleText, kFont, 30.f);
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    label->setPosition(kCentreX, kCentreY + 100.f);
    label->setGlobalZOrder(103);
    addChild(label);
}

void PopupGame::addChoice(const std::string& text, float x, float y, std::function<void()> action) {
    const float cx = kCentreX + x, cy = kCentreY + y;
    auto* label = eng::Label::createWithTTF(text, kFont, 22.f);
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    label->setPosition(cx, cy);
    label->setGlobalZOrder(103);
    addChild(label);
    choices.push_back(
        Choice{text, eng::Rect(cx - kButtonWidth / 2.f, cy - kButtonHeight / 2.f, kButtonWidth, kButtonHeight),
               std::move(action)});
}

void PopupGame::onEnter() {
    eng::Node::onEnter();
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, kTouchPriority);
    touchListener = listener;
    eng::MessageBridge::getInstance()->addSelector(
        kRewardGroup, kRewardSelector, this,
        [this](eng::Node* sender, const std::string& value) { getRewardFromAd(sender, value); });
}

void PopupGame::onExit() {
    eng::MessageBridge::getInstance()->removeSelectorsByGroup(kRewardGroup);
    if (touchListener) {
        eng::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener);
        touchListener = nullptr;
    }
    eng::Node::onExit();
}

// Every touch is claimed, so nothing under the popup sees it.
bool PopupGame::onTouchBegan(eng::Touch*, eng::Event*) { return true; }

void PopupGame::onTouchEnded(eng::Touch* touch, eng::Event*) {
    const eng::Vec2 p = touch->getLocation();
    for (const Choice& choice : choices) {
        if (!choice.rect.containsPoint(p)) continue;
        // The action may remove this popup: keep it alive until the action is over.
        std::function<void()> action = choice.action;
        retain();
        action();
        autorelease();
        return;
    }
}

void PopupGame::removePopup() {
    if (GameScene::isGamePlaying()) GameScene::getInstance()->handleUnpauseGame();
    removeFromParent();
}

void PopupGame::callbackReplayGame() {
    GameScene::clearInstance();
    if (eng::Scene* level = GameScene::createScene()) eng::Director::getInstance()->replaceScene(level);
}

void PopupGame::callbackHome() {
    GameScene::clearInstance();
    eng::Director::getInstance()->replaceScene(eng::TransitionFade::create(0.5f, TableMenuScene::scene()));
}

void PopupGame::callbackViewRewardedVideo() {
#ifdef DELVER_POPUP_HAVE_NATIVE_AD
    CallBackNativeAd::getInstance()->showRewardedVideoAd();
#else
    eng::MessageBridge::getInstance()->send("showRewardedVideoAd");
#endif
}

void PopupGame::getRewardFromAd(eng::Node*, const std::string&) {
    // A reply can come late, after the level has gone (or with no level at all): it must
    // never build a level (getInstance would) nor revive a player who is not dead.
    GameScene* level = GameScene::instance;
    if (!level || !level->isLevelBuilt()) return;
    MainPlayer* player = level->getMainPlayer();
    if (!player || !player->getDeadStatus()) return;
    retain();
    removeFromParent();
    level->continueFromReward();
    autorelease();
}
