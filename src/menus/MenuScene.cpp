/*
 * Builds the title screen and the update screen from one layer class, and handles the title
 * buttons. Each scene factory creates a layer, runs the base init and then the builder for its
 * screen. On the title screen, a button either replaces the scene, opens a popup on this layer or
 * calls the services object. A keyboard listener lives only between entering and leaving the
 * running scene.
 */
#include "menus/MenuScene.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/SaveKeys.h"
#include "controls/MButton.h"
#include "engine/Engine.h"
#include "menus/MenuButtons.h"
#include "menus/PopupGame.h"
#include "menus/TableMenuScene.h"
#include "services/CallBackNativeAd.h"
#include "services/DownloadLinkImageGame.h"

namespace {

constexpr float kFadeSeconds = 0.5f;
constexpr float kCharacterHeight = 350.f;
constexpr int kCharacterFrames = 10;
constexpr float kCharacterFrameSeconds = 0.1f;

// A full-screen picture from an image file, anchored at the bottom-left corner.
eng::Sprite* fullScreenImage(const char* file) {
    // A missing file gives an empty sprite instead of null, so the caller can add it unchecked.
    // Its zero size then skips the scaling to 800 by 480.
    auto* sprite = eng::Sprite::create(file);
    if (!sprite) sprite = eng::Sprite::create();
    const eng::Size s = sprite->getContentSize();
    if (s.width > 0.f) sprite->setScaleX(800.f / s.width);
    if (s.height > 0.f) sprite->setScaleY(480.f / s.height);
    sprite->setAnchorPoint(eng::Vec2(0.f, 0.f));
    sprite->setPosition(0.f, 0.f);
    return sprite;
}

}  // namespace

eng::Scene* MenuScene::scene() {
    auto* scene = eng::Scene::create();
    scene->setName("menu");
    if (MenuScene* layer = create()) scene->addChild(layer);
    return scene;
}

// The layer is deleted directly on failure because autorelease() has not been called yet. scene()
// then still returns its scene, just without a layer.
MenuScene* MenuScene::create() {
    auto* layer = new MenuScene();
    if (!layer->init() || !layer->initScene()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

eng::Scene* MenuScene::sceneUpdateGame() {
    auto* scene = eng::Scene::create();
    scene->setName("update");
    auto* layer = new MenuScene();
    if (!layer->init() || !layer->initSceneUpdate()) {
        // A failed layer still yields an empty scene named "update", so the caller gets a scene to
        // run either way.
        delete layer;
        return scene;
    }
    layer->autorelease();
    scene->addChild(layer);
    return scene;
}

MenuScene::~MenuScene() = default;

bool MenuScene::initScene() {
    addChild(fullScreenImage("Images/MenuBg.jpg"), -3);
    eng::Sprite* dimming = fullScreenImage("Images/BlackBg.jpg");
    dimming->setOpacity(120);
    addChild(dimming, -2);

    initMenuCharacter();

    // Each row gives the idle scale, the touched scale, the centre and the handler. The play
    // button, for instance, goes from 0.8 by 0.6 to 0.9 by 0.7 when touched, at (550, 320).
    const menus::FrameButton<MenuScene> buttons[] = {
        {"button_play.png", 0.8f, 0.6f, 0.9f, 0.7f, 550.f, 320.f, &MenuScene::callbackStartGame},
        {"btn_exit_game.png", 0.3f, 0.3f, 0.35f, 0.35f, 460.f, 170.f, &MenuScene::callbackExitGame},
        {"btn_setting.png", 0.3f, 0.3f, 0.35f, 0.35f, 520.f, 170.f, &MenuScene::callbackSettingGame},
        {"btn_rateGame.png", 0.3f, 0.3f, 0.34f, 0.34f, 580.f, 170.f, &MenuScene::callbackRateGame},
        {"btn_leaderBoard.png", 0.3f, 0.3f, 0.34f, 0.34f, 640.f, 170.f, &MenuScene::callbackLeaderBoard},
    };
    menus::addFrameButtons(this, buttons, 0, kButtonPriority);

    auto* services = CallBackNativeAd::getInstance();
    services->showAdFullScreenWithNoCallBack();
    services->loadAdFullScreen();

    DownloadLinkImageGame::getInstance();

    loadingSoundAndMusicSetting();
    return true;
}

void MenuScene::initMenuCharacter() {
    eng::Sprite* character = eng::Sprite::createWithSpriteFrameName("Player_menu_1.png");
    if (!character) character = eng::Sprite::create();
    const float height = character->getContentSize().height;
    // One factor for both axes keeps the proportions: a 700 high frame is halved to reach 350.
    if (height > 0.f) character->setScale(kCharacterHeight / height);
    character->setPosition(260.f, 250.f);
    addChild(character, -1);

    std::vector<std::string> names;
    // Frame names count from 1 to 10, and at 0.1 seconds each the loop lasts one second.
    for (int i = 1; i <= kCharacterFrames; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Player_menu_%i.png", i);
        names.emplace_back(name);
    }
    auto* animation = eng::Animation::createWithFrameNames(names, kCharacterFrameSeconds);
    character->runAction(eng::RepeatForever::create(eng::Animate::create(animation)));
}

bool MenuScene::initSceneUpdate() {
    isUpdateScene = true;
    auto* black = eng::Sprite::create("Images/BlackBg.jpg");
    if (!black) black = eng::Sprite::create();
    black->setAnchorPoint(eng::Vec2(0.f, 0.f));
    black->setPosition(0.f, 0.f);
    addChild(black, -1);
    // The popup covers this screen's whole function; if none is created, the black image remains
    // alone.
    if (PopupGame* popup = PopupGame::create(typePopupGame::UpdateGame)) addChild(popup);
    return true;
}

void MenuScene::loadingSoundAndMusicSetting() {
    auto* store = eng::Settings::getInstance();
    auto* audio = eng::Audio::getInstance();
    // A stored 1 means muted, the same convention PopupGame writes when a switch is turned off. A
    // missing key reads as 0, so sound and music start at full volume on a first run.
    audio->setEffectsVolume(store->getIntegerForKey(savekeys::kSoundEffectMute, 0) == 1 ? 0.f : 1.f);
    audio->setBackgroundMusicVolume(store->getIntegerForKey(savekeys::kBackgroundMusicMute, 0) == 1 ? 0.f : 1.f);
}

void MenuScene::onEnter() {
    eng::Layer::onEnter();
    auto* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    // Entering again replaces the old listener rather than adding a second one, which would
    // deliver each key twice.
    if (keyListener) dispatcher->removeEventListener(keyListener);
    auto* listener = eng::EventListenerKeyboard::create();
    listener->onKeyReleased = [this](eng::KeyCode key, eng::Event* event) { onKeyReleased(key, event); };
    dispatcher->addEventListenerWithFixedPriority(listener, kKeyPriority);
    keyListener = listener;
}

void MenuScene::onExit() {
    if (keyListener) {
        // The layer may leave while the director is already gone; the pointer is cleared in either
        // case.
        if (eng::Director* director = eng::Director::peekInstance())
            director->getEventDispatcher()->removeEventListener(keyListener);
        keyListener = nullptr;
    }
    eng::Layer::onExit();
}

void MenuScene::onKeyReleased(eng::KeyCode, eng::Event*) {}

void MenuScene::callbackStartGame() {
    eng::Director::getInstance()->replaceScene(eng::TransitionFade::create(kFadeSeconds, TableMenuScene::scene()));
}

void MenuScene::callbackExitGame() {
    // A popup carries this tag while it is a child of the layer, so a repeated press cannot stack
    // a second one. The exit and settings popups share the tag, so either one also blocks the
    // other.
    if (getChildByTag(kPopupTag)) return;
    if (PopupGame* popup = PopupGame::create(typePopupGame::ExitGame)) addChild(popup);
}

void MenuScene::callbackSettingGame() {
    if (getChildByTag(kPopupTag)) return;
    if (PopupGame* popup = PopupGame::create(typePopupGame::SettingGame)) addChild(popup);
}

void MenuScene::callbackRateGame() { CallBackNativeAd::getInstance()->rateGame(); }

void MenuScene::callbackLeaderBoard() { CallBackNativeAd::getInstance()->topScore(); }
