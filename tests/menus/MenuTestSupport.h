#pragma once
// Test access to the menu screens: probes into the paged grid and level selection, and
// helpers that find a screen's layer in the running scene.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "menus/MenuScene.h"
#include "menus/SlidingMenuGrid.h"
#include "menus/TableMenuScene.h"
#include "support/GameHarness.h"

struct SlidingMenuGridProbe {
    static bool touching(const SlidingMenuGrid& g) { return g.isTouching != 0; }
    static bool moving(const SlidingMenuGrid& g) { return g.isMoving; }
    static eng::MenuItem* selected(const SlidingMenuGrid& g) { return g.selectedItem; }
    static float threshold(const SlidingMenuGrid& g) { return g.thresholdPageLimit; }
    static float moveDelta(const SlidingMenuGrid& g) { return g.moveDelta; }
    static eng::Menu* menu(const SlidingMenuGrid& g) { return g.itemMenu; }
    static eng::Node* footer(const SlidingMenuGrid& g) { return g.footerNode; }
    static const std::vector<eng::Sprite*>& dots(const SlidingMenuGrid& g) { return g.footerDots; }
    static float footerScale(const SlidingMenuGrid& g) { return g.footerScale; }
    static eng::Sprite* marker(const SlidingMenuGrid& g) { return g.indicatorSprite; }
    static eng::Action* markerAnimation(const SlidingMenuGrid& g) { return g.indicatorAnimation; }
    static const std::vector<eng::MenuItem*>& items(const SlidingMenuGrid& g) { return g.items; }
};

struct TableMenuSceneProbe {
    static SlidingMenuGrid* grid(const TableMenuScene& s) { return s.levelGrid; }
    static const std::vector<eng::MenuItem*>& buttons(const TableMenuScene& s) { return s.levelButtons; }
};

namespace menutest {

constexpr int kFadeFrames = 40;   // a 0.5 s fade is 30 frames; a few more to settle

// The first direct child of the running scene of type T (the screen's layer).
template <class T>
T* runningLayer() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    for (eng::Node* child : scene->getChildren())
        if (auto* layer = dynamic_cast<T*>(child)) return layer;
    return nullptr;
}

// Every node below `root` of type T, in tree order.
template <class T>
std::vector<T*> nodesOfType(eng::Node* root) {
    std::vector<T*> out;
    if (!root) return out;
    if (auto* t = dynamic_cast<T*>(root)) out.push_back(t);
    for (eng::Node* child : root->getChildren()) {
        auto sub = nodesOfType<T>(child);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

inline int countSent(const std::vector<app::SentMessage>& sent, const std::string& name) {
    int n = 0;
    for (const auto& m : sent)
        if (m.name == name) ++n;
    return n;
}

// The running scene's name as the dump reports it, without taking the sent messages.
inline std::string sceneName(dtest::GameHarness&) {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene) return "none";
    return scene->isTransition() ? "transition" : scene->getName();
}

// The level the dump reports (-1 when none runs) and whether it is being played.
struct LevelShown {
    std::string scene;
    int level = -1;
    bool playing = false;
};
inline LevelShown levelShown(dtest::GameHarness& h) {
    LevelShown out;
    auto d = h.dumpJson();
    if (d.HasMember("scene") && d["scene"].IsString()) out.scene = d["scene"].GetString();
    if (d.HasMember("level") && d["level"].IsInt()) out.level = d["level"].GetInt();
    if (d.HasMember("playing") && d["playing"].IsBool()) out.playing = d["playing"].GetBool();
    return out;
}

inline std::vector<int> popups(dtest::GameHarness& h) {
    std::vector<int> out;
    auto d = h.dumpJson();
    if (d.HasMember("popups") && d["popups"].IsArray())
        for (const auto& v : d["popups"].GetArray()) out.push_back(v.GetInt());
    return out;
}

inline bool showsFrame(eng::Sprite* sprite, const std::string& frame) {
    return sprite && sprite->getSpriteFrame() &&
           sprite->getSpriteFrame() == eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
}

// Lets level n be played from the shipped level 1's file (only some levels ship yet).
inline void playableLevel(int level) {
    char name[64];
    std::snprintf(name, sizeof name, "GameConfig/tile_layout_%i.json", level);
    eng::FileUtils::getInstance()->setOverride(name, std::string(DELVER_BUILD_ASSETS) + "/GameConfig/tile_layout_1.json");
}

// Runs a fresh level-selection screen at once (no fade) over a started game.
inline TableMenuScene* showLevelSelection(dtest::GameHarness& h) {
    eng::Director::getInstance()->replaceScene(TableMenuScene::scene());
    h.step();
    return runningLayer<TableMenuScene>();
}

// The screen position of a level button's centre while its page is shown.
inline eng::Vec2 levelOnScreen(int level) {
    const int i = level - 1;
    const int onPage = i % 50;
    return eng::Vec2(130.f + 60.f * float(onPage % 10), 360.f - 60.f * float(onPage / 10));
}

}  // namespace menutest
