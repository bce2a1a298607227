#include "menus/MenuScene.h"

#include "engine/Engine.h"
#include "menus/TableMenuScene.h"
#include "services/DownloadLinkImageGame.h"

namespace {

constexpr const char* kFont = "fonts/HoboStd.ttf";
constexpr int kTouchPriority = -1000;

eng::Label* centredLabel(const char* text, float size, float y) {
    auto* label = eng::Label::createWithTTF(text, kFont, size);
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    label->setPosition(400.f, y);
    return label;
}

}  // namespace

eng::Scene* MenuScene::scene() {
    auto* scene = eng::Scene::create();
    scene->setName("menu");
    auto* layer = new MenuScene();
    layer->init();
    layer->autorelease();
    layer->isTitle_ = true;
    layer->addChild(centredLabel("Delver", 64.f, 300.f));
    layer->addChild(centredLabel("tap to play", 28.f, 180.f));
    scene->addChild(layer);
    DownloadLinkImageGame::getInstance();
    return scene;
}

eng::Scene* MenuScene::sceneUpdateGame() {
    auto* scene = eng::Scene::create();
    scene->setName("update");
    auto* layer = new MenuScene();
    layer->init();
    layer->autorelease();
    layer->addChild(centredLabel("A new version is available", 36.f, 240.f));
    scene->addChild(layer);
    return scene;
}

MenuScene::~MenuScene() = default;

void MenuScene::onEnter() {
    eng::Layer::onEnter();
    if (!isTitle_) return;
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    listener->onTouchEnded = [](eng::Touch*, eng::Event*) {
        eng::Director::getInstance()->replaceScene(eng::TransitionFade::create(0.5f, TableMenuScene::scene()));
    };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, kTouchPriority);
    touchListener_ = listener;
}

void MenuScene::onExit() {
    if (touchListener_) {
        eng::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener_);
        touchListener_ = nullptr;
    }
    eng::Layer::onExit();
}
