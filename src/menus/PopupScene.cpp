#include "menus/PopupScene.h"

#include "engine/Engine.h"
#include "level/GameScene.h"
#include "menus/TableMenuScene.h"

eng::Scene* PopupScene::scene(typePopupScene type) {
    eng::Scene* scene = eng::Scene::create();
    scene->setName("transition");
    scene->addChild(create(type));
    return scene;
}

PopupScene* PopupScene::create(typePopupScene type) {
    auto* layer = new PopupScene();
    layer->init();
    layer->initScene();
    layer->autorelease();
    layer->popupSceneType = type;
    if (type == typePopupScene::EnterGameScene) layer->initPopupEnterGameScene();
    return layer;
}

PopupScene::~PopupScene() = default;

void PopupScene::initScene() {
    eng::Sprite* black = eng::Sprite::create("Images/BlackBg.jpg");
    if (!black) black = eng::Sprite::create();
    const eng::Size s = black->getContentSize();
    if (s.width > 0.f) black->setScaleX(800.f / s.width);
    if (s.height > 0.f) black->setScaleY(480.f / s.height);
    black->setAnchorPoint(eng::Vec2(0.f, 0.f));
    black->setPosition(0.f, 0.f);
    addChild(black);
}

// Runs on the layer, so the wait starts when the scene starts running.
void PopupScene::initPopupEnterGameScene() {
    runAction(eng::Sequence::create(
        {eng::DelayTime::create(kDelaySeconds), eng::CallFunc::create([this] { finishedActionPopup(); })}));
}

void PopupScene::finishedActionPopup() {
    if (popupSceneType != typePopupScene::EnterGameScene) return;
    GameScene::clearInstance();
    // GameScene::mGameLevel still names the level just left.
    eng::Scene* level = GameScene::createScene();
    if (!level) {
        // The level file cannot be played (any more): level selection instead of a black
        // screen for ever.
        level = TableMenuScene::scene();
    }
    eng::Director::getInstance()->replaceScene(eng::TransitionFade::create(kFadeSeconds, level));
}
