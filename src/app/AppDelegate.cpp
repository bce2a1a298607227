/*
 * Brings the game to its first scene and halts the frames and the music while the app is in the
 * background. The launch has a fixed order: the view comes before its design size, and the sprite
 * sheets go into the frame cache before a scene is built, so that frames can be found by name. The
 * first scene is the title menu or a level picked by the launch options. A level that cannot be
 * built leaves its reason in launchError_ and makes the launch return false.
 */
#include "app/AppDelegate.h"

#include <cstdio>

#include "engine/Engine.h"
#include "level/GameScene.h"
#include "menus/MenuScene.h"

const char* const AppDelegate::kSheets[7] = {
    "GameUI.plist",  "environment.plist",      "evnExplosion.plist", "mainPlayer.plist",
    "enemy.plist",   "powerUpAndOthers.plist", "menuPlayer.plist",
};

void AppDelegate::initGLContextAttrs() {
    eng::SurfaceAttributes attrs;
    attrs.red = 8;
    attrs.green = 8;
    attrs.blue = 8;
    attrs.alpha = 8;
    attrs.depth = 24;
    attrs.stencil = 8;
    attrs.multisampling = 0;
    eng::View::setSurfaceAttributes(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
    auto* director = eng::Director::getInstance();
    if (!director->getView()) {
        director->setView(eng::View::createWithRect("Delver", eng::Rect(0, 0, 800, 480), 1.0f));
    }
    if (auto* view = director->getView()) {
        view->setDesignResolutionSize(800, 480, eng::ResolutionPolicy::ExactFit);
    }
    auto* frames = eng::SpriteFrameCache::getInstance();
    for (const char* sheet : kSheets) frames->addSpriteFramesWithFile(sheet);
    director->setAnimationInterval(1.0f / 60);

    eng::Scene* first = nullptr;
    // Either option skips the menu. A level file given with level 0 is played as level 1, so it
    // stands in for GameConfig/tile_layout_1.json.
    if (options_.level > 0 || !options_.levelFile.empty()) {
        const int level = options_.level > 0 ? options_.level : 1;
        if (!options_.levelFile.empty()) {
            char name[64];
            std::snprintf(name, sizeof name, "%s%i%s", "GameConfig/tile_layout_", level, ".json");
            eng::FileUtils::getInstance()->setOverride(name, options_.levelFile);
        }
        GameScene::setGameLevel(level);
        first = GameScene::createScene();
        if (!first) {
            launchError_ = GameScene::lastLoadError().empty() ? "the level could not be built"
                                                              : GameScene::lastLoadError();
            return false;
        }
    } else {
        first = MenuScene::scene();
    }
    director->runWithScene(first);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    eng::Director::getInstance()->stopAnimation();
    eng::Audio::getInstance()->pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    eng::Director::getInstance()->startAnimation();
    eng::Audio::getInstance()->resumeBackgroundMusic();
}
