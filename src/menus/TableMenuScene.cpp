#include "menus/TableMenuScene.h"

#include <string>

#include "app/SaveKeys.h"
#include "engine/Engine.h"
#include "level/GameScene.h"

namespace {
constexpr const char* kFont = "fonts/HoboStd.ttf";
constexpr int kTouchPriority = -1001;
const eng::Rect kPlayRect(340.f, 150.f, 120.f, 60.f);
}  // namespace

eng::Scene* TableMenuScene::scene() {
    auto* scene = eng::Scene::create();
    scene->setName("levels");
    auto* layer = new TableMenuScene();
    layer->init();
    layer->autorelease();
    auto* title = eng::Label::createWithTTF("Levels", kFont, 36.f);
    title->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    title->setPosition(400.f, 380.f);
    layer->addChild(title);
    auto* play = eng::Label::createWithTTF("Play", kFont, 30.f);
    play->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    play->setPosition(kPlayRect.getMidX(), kPlayRect.getMidY());
    layer->addChild(play);
    scene->addChild(layer);
    return scene;
}

TableMenuScene::~TableMenuScene() = default;

eng::Rect TableMenuScene::getPlayRect() const { return kPlayRect; }

void TableMenuScene::onEnter() {
    eng::Layer::onEnter();
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, kTouchPriority);
    touchListener = listener;
}

void TableMenuScene::onExit() {
    if (touchListener) {
        eng::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener);
        touchListener = nullptr;
    }
    eng::Layer::onExit();
}

bool TableMenuScene::onTouchBegan(eng::Touch* touch, eng::Event*) {
    return kPlayRect.containsPoint(touch->getLocation());
}

void TableMenuScene::onTouchEnded(eng::Touch* touch, eng::Event*) {
    if (kPlayRect.containsPoint(touch->getLocation())) callbackPlay();
}

void TableMenuScene::callbackPlay() {
    int level = eng::Settings::getInstance()->getIntegerForKey(savekeys::kGameCurrentLevel, 0);
    if (level < 1) level = 1;
    GameScene::setGameLevel(level);
    if (eng::Scene* next = GameScene::createScene())
        eng::Director::getInstance()->replaceScene(eng::TransitionFade::create(0.5f, next));
}
