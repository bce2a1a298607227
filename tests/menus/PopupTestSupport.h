#pragma once
// Test access to the popups and notices: probes into their private fields, finding them
// in the running scene, pressing their buttons where they stand on screen, and a
// listener that records every touch that gets past a popup.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "characters/MainPlayer.h"
#include "controls/MButton.h"
#include "controls/NButton.h"
#include "engine/Engine.h"
#include "level/GameScene.h"
#include "menus/GameNotification.h"
#include "menus/PopupGame.h"
#include "support/GameHarness.h"

struct PopupGameProbe {
    static eng::Node* container(const PopupGame& p) { return p.popupContainer; }
    static MButton* sound(const PopupGame& p) { return p.soundButton; }
    static MButton* music(const PopupGame& p) { return p.musicButton; }
    static eng::Label* gold(const PopupGame& p) { return p.goldLabel; }
    static eng::Label* itemInfo(const PopupGame& p) { return p.itemInfoLabel; }
    static eng::Label* coffinCount(const PopupGame& p) { return p.coffinCountLabel; }
    static eng::Label* drillCount(const PopupGame& p) { return p.drillCountLabel; }
    static eng::Sprite* marker(const PopupGame& p) { return p.selectionMarker; }
    static PowerUpType selected(const PopupGame& p) { return p.selectedPowerUp; }
    static const std::string& coffinText(const PopupGame& p) { return p.coffinInfoText; }
    static const std::string& drillText(const PopupGame& p) { return p.drillInfoText; }
    static eng::Sprite* image(const PopupGame& p) { return p.imageGame; }
};

struct GameNotificationProbe {
    static eng::Node* container(const GameNotification& n) { return n.popupContainer; }
    static MButton* viewAd(const GameNotification& n) { return n.viewAdButton; }
    static MButton* close(const GameNotification& n) { return n.closeButton; }
    static eng::Label* message(const GameNotification& n) { return n.messageLabel; }
};

namespace popuptest {

// Frames of the show animations: 0.5 s of growth, then the delay before finishedShow.
constexpr int kGrowFrames = 30;
constexpr int kPauseShownFrames = 36;      // 0.6 s
constexpr int kMenuShownFrames = 42;       // 0.7 s
constexpr int kSettle = 3;                 // a few frames of margin on either side
constexpr int kHideFrames = 12;            // 0.2 s shrink
constexpr int kGameOverDelayFrames = 60;   // 1 s from the death to the popup

template <class T>
void collect(eng::Node* node, std::vector<T*>& out) {
    if (!node) return;
    if (auto* t = dynamic_cast<T*>(node)) out.push_back(t);
    for (eng::Node* child : node->getChildren()) collect(child, out);
}

inline std::vector<PopupGame*> popups() {
    std::vector<PopupGame*> out;
    collect(eng::Director::getInstance()->getRunningScene(), out);
    return out;
}

inline PopupGame* onlyPopup() {
    auto list = popups();
    return list.size() == 1 ? list.front() : nullptr;
}

inline std::vector<GameNotification*> notices() {
    std::vector<GameNotification*> out;
    collect(eng::Director::getInstance()->getRunningScene(), out);
    return out;
}

inline GameNotification* onlyNotice() {
    auto list = notices();
    return list.size() == 1 ? list.front() : nullptr;
}

inline std::string sceneName(dtest::GameHarness& h) {
    auto d = h.dumpJson();
    return d.HasMember("scene") && d["scene"].IsString() ? d["scene"].GetString() : "";
}

inline std::vector<int> dumpList(dtest::GameHarness& h, const char* member) {
    std::vector<int> out;
    auto d = h.dumpJson();
    if (d.HasMember(member) && d[member].IsArray())
        for (const auto& v : d[member].GetArray()) out.push_back(v.GetInt());
    return out;
}

inline int countSent(const std::vector<app::SentMessage>& sent, const std::string& name) {
    int n = 0;
    for (const auto& m : sent) n += m.name == name;
    return n;
}

// The screen point at the centre of a button's touch area.
inline eng::Vec2 onScreen(const TouchButton* button) { return button->convertToWorldSpace(eng::Vec2::ZERO); }

inline bool showsFrame(const TouchButton* button, const std::string& frame) {
    eng::Sprite* s = button ? button->getBtnSprite() : nullptr;
    return s && s->getSpriteFrame() &&
           s->getSpriteFrame() == eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
}

// Taps the popup's button of that name where it stands now and runs the frame that
// delivers the lift. False when the popup has no such button.
inline bool press(dtest::GameHarness& h, const PopupGame* popup, const std::string& name) {
    if (!popup) return false;
    for (const auto& c : popup->getChoices()) {
        if (c.text != name) continue;
        h.tap(c.rect.getMidX(), c.rect.getMidY());
        h.step();
        return true;
    }
    return false;
}

inline void tapAt(dtest::GameHarness& h, const eng::Vec2& p) {
    h.tap(p.x, p.y);
    h.step();
}

// A listener served right after the popups (-3000) and before everything under them
// (or, at -3999, right after the notices): it claims and counts every touch that got
// past them.
class TouchSentinel {
public:
    explicit TouchSentinel(int priority = -2999) {
        listener_ = eng::EventListenerTouchOneByOne::create();
        listener_->setSwallowTouches(true);
        listener_->onTouchBegan = [this](eng::Touch*, eng::Event*) {
            ++count_;
            return true;
        };
        listener_->retain();
        eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener_, priority);
    }
    ~TouchSentinel() {
        if (eng::Director* d = eng::Director::peekInstance()) d->getEventDispatcher()->removeEventListener(listener_);
        listener_->release();
    }
    int count() const { return count_; }

private:
    eng::EventListenerTouchOneByOne* listener_ = nullptr;
    int count_ = 0;
};

// Rows of a small walled level: a floor, open space above it, a ceiling.
inline std::string quietLevel() {
    return dtest::levelJson({"7 7 7 7 7 7 7 7", "7 0 0 0 0 0 0 7", "7 0 0 0 0 0 0 7", "7 0 0 0 0 0 0 7",
                             "7 7 7 7 7 7 7 7"},
                            2, 1);
}

// The player dies now; the game-over popup opens a second later.
inline void dieAndWait(dtest::GameHarness& h) {
    GameScene::instance->handlePlayerDie();
    h.step(kGameOverDelayFrames + 1);
}

}  // namespace popuptest
