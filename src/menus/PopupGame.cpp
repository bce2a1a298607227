// The frame every popup shares: creation, touch swallowing, the show and hide
// animations, the button actions shared by several kinds and the rewarded-video reply.
#include "menus/PopupGame.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/SaveKeys.h"
#include "characters/MainPlayer.h"
#include "controls/MButton.h"
#include "controls/NButton.h"
#include "engine/Engine.h"
#include "level/GameScene.h"
#include "menus/GameNotification.h"
#include "menus/PopupScene.h"
#include "menus/TableMenuScene.h"
#include "services/CallBackNativeAd.h"

namespace {
constexpr float kCentreX = 400.f;
constexpr float kCentreY = 240.f;
constexpr float kGrowFrom = 0.1f;
constexpr float kGrowSeconds = 0.5f;
constexpr float kElasticPeriod = 0.6f;
constexpr float kShrinkSeconds = 0.2f;
constexpr float kHomeFadeSeconds = 0.5f;
constexpr uint8_t kDarkOpacity = 200;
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
    case typePopupGame::PauseGame: popup->initPauseGame(); break;
    case typePopupGame::GameStore: popup->initGameStore(); break;
    case typePopupGame::ExitGame: popup->initExitGame(); break;
    case typePopupGame::SettingGame: popup->initSettingGame(); break;
    case typePopupGame::UpdateGame: popup->initUpdateGame(); break;
    case typePopupGame::GameOverNoReward: popup->initGameOverNoReward(); break;
    case typePopupGame::GameOverLivesReward: popup->initGameOverLivesReward(); break;
    default: break;  // the frame alone
    }
    return popup;
}

PopupGame::~PopupGame() {
    if (touchListener) {
        if (eng::Director* director = eng::Director::peekInstance())
            director->getEventDispatcher()->removeEventListener(touchListener);
        touchListener = nullptr;
    }
}

// ---- entering and leaving the running scene ------------------------------------------------

void PopupGame::onEnter() {
    // The children (the buttons) enter first, so their listeners are registered before
    // the popup's: at equal priorities they are still served first.
    eng::Node::onEnter();
    auto* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    if (touchListener) dispatcher->removeEventListener(touchListener);
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
    dispatcher->addEventListenerWithFixedPriority(listener, touchPriority);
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

// Every touch that reaches the popup is claimed, so nothing under it sees one. A touch on
// the promotion image opens the promotion link.
bool PopupGame::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (imageGame) {
        const eng::Vec2 p = convertTouchToNodeSpace(touch);
        const eng::Size s = imageGame->getContentSize();
        const float w = s.width * imageGame->getScaleX();
        const float h = s.height * imageGame->getScaleY();
        const eng::Vec2 c = imageGame->getPosition();
        if (eng::Rect(c.x - w / 2.f, c.y - h / 2.f, w, h).containsPoint(p)) CallBackNativeAd::getInstance()->moreGame();
    }
    return true;
}

// ---- show and hide ----------------------------------------------------------------------------

void PopupGame::runShowAnimation(float delay) {
    if (!popupContainer) return;
    popupContainer->setScale(kGrowFrom);
    popupContainer->runAction(eng::Sequence::create({
        eng::EaseElasticOut::create(eng::ScaleTo::create(kGrowSeconds, 1.f), kElasticPeriod),
        eng::DelayTime::create(delay),
        eng::CallFunc::create([this] { finishedShowPopup(); }),
    }));
}

void PopupGame::finishedShowPopup() { finishedShow = true; }

void PopupGame::hidePopupGame() {
    if (!popupContainer) {
        removePopup();
        return;
    }
    popupContainer->runAction(eng::Sequence::create({
        eng::EaseSineIn::create(eng::ScaleTo::create(kShrinkSeconds, kGrowFrom)),
        eng::CallFunc::create([this] { removePopup(); }),
    }));
}

void PopupGame::removePopup() {
    // Only a level being played is resumed: a game-over popup or a menu popup is not.
    if (GameScene::isGamePlaying() && GameScene::instance) GameScene::instance->handleUnpauseGame();
    // The caller may be one of the popup's own buttons or actions: keep the popup until
    // the end of the frame.
    retain();
    removeFromParent();
    autorelease();
}

// ---- shared button actions --------------------------------------------------------------------

void PopupGame::callbackHome() {
    finishedShow = false;
    GameScene::clearInstance();
    eng::Director::getInstance()->replaceScene(eng::TransitionFade::create(kHomeFadeSeconds, TableMenuScene::scene()));
}

void PopupGame::callbackReplayGame() {
    if (!finishedShow) return;
    finishedShow = false;
    eng::Director::getInstance()->replaceScene(PopupScene::scene(typePopupScene::EnterGameScene));
}

std::string PopupGame::soundFrame(float volume) { return volume == 0.f ? "pause_sound_off.png" : "pause_sound.png"; }

std::string PopupGame::musicFrame(float volume) { return volume == 0.f ? "pause_music_off.png" : "pause_music.png"; }

void PopupGame::callbackSoundGame() {
    auto* audio = eng::Audio::getInstance();
    auto* store = eng::Settings::getInstance();
    const bool turnOn = audio->getEffectsVolume() == 0.f;
    audio->setEffectsVolume(turnOn ? 1.f : 0.f);
    if (soundButton) soundButton->setFileImageTouch(soundFrame(audio->getEffectsVolume()), soundFrame(audio->getEffectsVolume()));
    store->setIntegerForKey(savekeys::kSoundEffectMute, turnOn ? 0 : 1);
    store->flush();
}

void PopupGame::callbackMusicGame() {
    auto* audio = eng::Audio::getInstance();
    auto* store = eng::Settings::getInstance();
    const bool turnOn = audio->getBackgroundMusicVolume() == 0.f;
    audio->setBackgroundMusicVolume(turnOn ? 1.f : 0.f);
    if (musicButton)
        musicButton->setFileImageTouch(musicFrame(audio->getBackgroundMusicVolume()),
                                       musicFrame(audio->getBackgroundMusicVolume()));
    store->setIntegerForKey(savekeys::kBackgroundMusicMute, turnOn ? 0 : 1);
    store->flush();
}

void PopupGame::callbackHelp() {
    if (!popupContainer) return;
    GameNotification* notice = GameNotification::create(typeNotification::HelpTable);
    // Its origin falls on the screen origin while the panel stands at the screen centre.
    notice->setPosition(-kCentreX, -kCentreY);
    popupContainer->addChild(notice);
}

void PopupGame::callbackExitGame() {
    if (!finishedShow) return;
    CallBackNativeAd::getInstance()->exitGame();
}

void PopupGame::callbackUpdateGame() { CallBackNativeAd::getInstance()->moreGame(); }

void PopupGame::callbackViewRewardedVideo() { CallBackNativeAd::getInstance()->showRewardedVideoAd(); }

// ---- the rewarded-video reply -----------------------------------------------------------------

void PopupGame::getRewardFromAd(eng::Node*, const std::string&) {
    if (auto* notice = dynamic_cast<GameNotification*>(getChildByTag(GameNotification::kTag))) {
        notice->getCoinsFromReward();
        return;
    }
    // No notice: the reward is the level's continue. A reply with no level to continue
    // (the store at level selection after its notice was closed, a late reply) does
    // nothing: it must never build a level (getInstance would) nor revive a player who
    // is not dead.
    GameScene* level = GameScene::instance;
    if (!level || !level->isLevelBuilt()) return;
    // The game-over popup without the continue means this level's one continue is spent:
    // a stray video reply there must not give a second one.
    if (getType() == typePopupGame::GameOverNoReward) return;
    MainPlayer* player = level->getMainPlayer();
    if (!player || !player->getDeadStatus()) return;
    retain();
    removeFromParent();
    level->continueFromReward();
    autorelease();
}

// ---- helpers shared by the kinds ----------------------------------------------------------------

eng::Sprite* PopupGame::addDarkImage(int localZ) {
    eng::Sprite* dark = eng::Sprite::create("Images/BlackBg.jpg");
    if (!dark) dark = eng::Sprite::create();
    dark->setPosition(kCentreX, kCentreY);
    dark->setOpacity(kDarkOpacity);
    addChild(dark, localZ);
    return dark;
}

void PopupGame::initBackGround() { addDarkImage(0)->setGlobalZOrder(101); }

void PopupGame::addContainer(float y, int localZ) {
    popupContainer = eng::Node::create();
    popupContainer->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    popupContainer->setPosition(kCentreX, y);
    addChild(popupContainer, localZ);
}

eng::Sprite* PopupGame::addPanelImage(const std::string& file, float w, float h, int localZ) {
    eng::Sprite* image = eng::Sprite::create(file);
    if (!image) image = eng::Sprite::create();
    image->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    image->setPosition(0.f, 0.f);
    const eng::Size s = image->getContentSize();
    if (s.width > 0.f) image->setScaleX(w / s.width);
    if (s.height > 0.f) image->setScaleY(h / s.height);
    popupContainer->addChild(image, localZ);
    return image;
}

eng::Label* PopupGame::addPanelLabel(const std::string& text, const char* font, float size, const eng::Color4B& color,
                                     float x, float y, int localZ) {
    eng::Label* label = eng::Label::createWithTTF(text, font, size);
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    label->setTextColor(color);
    label->setPosition(x, y);
    popupContainer->addChild(label, localZ);
    return label;
}

MButton* PopupGame::addPanelButton(const std::string& name, const std::string& frame,
                                   const std::function<void()>& action, float x, float y, float idleScale,
                                   float pressedScale, int priority, int localZ) {
    MButton* button = MButton::createButtonWithFrameName(
        frame, frame, [action](MButton*) { action(); }, idleScale, pressedScale, priority);
    button->setPosition(x, y);
    popupContainer->addChild(button, localZ);
    remember(name, button);
    return button;
}

void PopupGame::remember(const std::string& name, TouchButton* button) {
    if (button) namedButtons.emplace_back(name, button);
}

std::vector<PopupGame::Choice> PopupGame::getChoices() const {
    std::vector<Choice> out;
    for (const auto& entry : namedButtons) {
        TouchButton* button = entry.second;
        const eng::Rect area = button->rect();
        const eng::Vec2 a = button->convertToWorldSpace(area.origin);
        const eng::Vec2 b = button->convertToWorldSpace(eng::Vec2(area.getMaxX(), area.getMaxY()));
        const eng::Rect onScreen(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
        out.push_back(Choice{entry.first, onScreen, [button] { button->activate(); }});
    }
    return out;
}
