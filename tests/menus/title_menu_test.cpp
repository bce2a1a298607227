// The title menu and the new-version screen, driven through the headless game.
#include <set>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "app/SaveKeys.h"
#include "controls/MButton.h"
#include "level/GameScene.h"
#include "MenuTestSupport.h"

namespace {

using menutest::countSent;
using menutest::kFadeFrames;
using menutest::popups;
using menutest::runningLayer;
using menutest::sceneName;

// Each test gets its own fixture object and so its own game. The harness exists before start() is
// called, which leaves room to save settings first.
class TitleMenuTest : public ::testing::Test {
protected:
    // Anything the title should read from the store must be preset before this call. ASSERT_
    // macros cannot be used in a function that returns a value, so a failed start is only recorded
    // and callers check the pointer.
    MenuScene* start() {
        EXPECT_TRUE(h.startMenu()) << h.lastError();
        h.step();
        return runningLayer<MenuScene>();
    }
    dtest::GameHarness h;
};

TEST_F(TitleMenuTest, BuildingAsksForTheAdPairInOrder) {
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(sceneName(h), "menu");
    const auto sent = h.sent();
    // Must stop the test when it fails, because the next lines index the first two messages.
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0].name, "showAdFullScreenWithNoCallBack");
    EXPECT_EQ(sent[1].name, "loadAdFullScreen");
    EXPECT_EQ(countSent(sent, "showAdFullScreenWithNoCallBack"), 1);
}

// One button, where it is tapped, and everything the tap may cause. A case with an empty message
// expects that nothing at all is sent, and its params are then not looked at.
struct ButtonCase {
    const char* name;
    float x, y;
    const char* scene;      // the scene shown afterwards
    int popup;              // the popup kind opened, or -1
    const char* message;    // the platform message sent, or ""
    const char* params;     // its params
};
// GoogleTest finds this by its name and prints the case's name in failures instead of the struct's
// raw bytes.
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class TitleButtonTest : public TitleMenuTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(TitleButtonTest, TapDoesWhatTheButtonSays) {
    const ButtonCase& c = GetParam();
    // Saved for every button, though only the leaderboard row shows it, as "7" in its params.
    h.presetStore(savekeys::kGameHighLevel, 7);
    ASSERT_NE(start(), nullptr);
    // Taking the messages empties the list, so those sent while the title was built are not
    // counted as the tap's.
    h.sent();
    h.tap(c.x, c.y);
    h.step();
    // Read one frame after the tap, before the fade, so messages from a scene that opens later do
    // not count.
    const auto sent = h.sent();
    if (std::string(c.message).empty()) {
        EXPECT_TRUE(sent.empty());
    } else {
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].name, c.message);
        EXPECT_EQ(sent[0].paramsJson, c.params);
    }
    // Buttons that should stay on the title get the full fade as well, so a late scene change
    // would show.
    h.step(kFadeFrames);
    EXPECT_EQ(sceneName(h), c.scene);
    const auto open = popups(h);
    if (c.popup >= 0) {
        ASSERT_EQ(open.size(), 1u);
        EXPECT_EQ(open[0], c.popup);
    } else {
        EXPECT_TRUE(open.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, TitleButtonTest,
    ::testing::Values(ButtonCase{"play", 550.f, 320.f, "levels", -1, "", ""},
                      ButtonCase{"exit", 460.f, 170.f, "menu", 2, "", ""},
                      ButtonCase{"settings", 520.f, 170.f, "menu", 3, "", ""},
                      ButtonCase{"rate", 580.f, 170.f, "menu", -1, "rateGame", "{}"},
                      ButtonCase{"leaderboard", 640.f, 170.f, "menu", -1, "submitHighScoreLeaderboard",
                                 "{\"key_levelGame\":\"7\"}"}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

// Each pair calls both callbacks without a frame between them, directly on the menu, so no popup
// can catch the second one as it might a tap. The kind left is the first one's: exit then settings
// gives 2.
TEST_F(TitleMenuTest, OnlyOnePopupAtATime) {
    struct Case {
        void (MenuScene::*first)();
        void (MenuScene::*second)();
        int kind;
    };
    const Case cases[] = {
        {&MenuScene::callbackExitGame, &MenuScene::callbackExitGame, 2},
        {&MenuScene::callbackExitGame, &MenuScene::callbackSettingGame, 2},
        {&MenuScene::callbackSettingGame, &MenuScene::callbackExitGame, 3},
        {&MenuScene::callbackSettingGame, &MenuScene::callbackSettingGame, 3},
    };
    MenuScene* menu = start();
    ASSERT_NE(menu, nullptr);
    for (const Case& c : cases) {
        (menu->*c.first)();
        (menu->*c.second)();
        h.step();
        const auto open = popups(h);
        ASSERT_EQ(open.size(), 1u);
        EXPECT_EQ(open[0], c.kind);
        // Taken off by its tag, without its own closing animation, so the next pair starts with no
        // popup on the same menu.
        menu->removeChildByTag(MenuScene::kPopupTag);
        h.step();
        EXPECT_TRUE(popups(h).empty());
    }
}

struct SoundCase {
    int effectsMute;   // -1: absent
    int musicMute;
    // The volumes expected once the title is up: 0 when muted, 1 otherwise.
    float effects, music;
};
void PrintTo(const SoundCase& c, std::ostream* os) { *os << "effects " << c.effectsMute << ", music " << c.musicMute; }

class TitleSoundTest : public TitleMenuTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(TitleSoundTest, SavedSwitchesSetTheVolumes) {
    const SoundCase& c = GetParam();
    // A negative value leaves the key out of the store altogether, which is a different case from
    // a saved 0.
    if (c.effectsMute >= 0) h.presetStore(savekeys::kSoundEffectMute, c.effectsMute);
    if (c.musicMute >= 0) h.presetStore(savekeys::kBackgroundMusicMute, c.musicMute);
    ASSERT_NE(start(), nullptr);
    EXPECT_FLOAT_EQ(h.audio().getEffectsVolume(), c.effects);
    EXPECT_FLOAT_EQ(h.audio().getBackgroundMusicVolume(), c.music);
    // The title starts no music of its own.
    EXPECT_TRUE(h.audio().musicState().file.empty());
}

// Only a saved 1 mutes: 0, 2 and a missing key all leave the volume at 1. The first two rows set
// one switch each, so mixing up the two would fail.
INSTANTIATE_TEST_SUITE_P(Switches, TitleSoundTest,
                         ::testing::Values(SoundCase{1, -1, 0.f, 1.f}, SoundCase{-1, 1, 1.f, 0.f},
                                           SoundCase{1, 1, 0.f, 0.f}, SoundCase{-1, -1, 1.f, 1.f},
                                           SoundCase{0, 0, 1.f, 1.f}, SoundCase{2, 2, 1.f, 1.f}));

TEST_F(TitleMenuTest, EveryReturnRebuildsTheMenuFromTheStore) {
    ASSERT_NE(start(), nullptr);
    h.sent();
    h.tap(550.f, 320.f);   // play
    h.step(kFadeFrames);
    ASSERT_EQ(sceneName(h), "levels");
    // Changed while level selection is showing, so the title can only pick it up by reading the
    // store again when it comes back.
    h.store().setIntegerForKey(savekeys::kSoundEffectMute, 1);
    // Drops what was sent so far, so the counts below cover the return alone.
    h.sent();
    h.tap(50.f, 440.f);    // level selection's back button
    h.step(kFadeFrames);
    ASSERT_EQ(sceneName(h), "menu");
    EXPECT_FLOAT_EQ(h.audio().getEffectsVolume(), 0.f);
    const auto sent = h.sent();
    EXPECT_EQ(countSent(sent, "showAdFullScreenWithNoCallBack"), 1);
    EXPECT_EQ(countSent(sent, "loadAdFullScreen"), 1);
}

TEST_F(TitleMenuTest, KeysDoNothing) {
    ASSERT_NE(start(), nullptr);
    h.sent();
    for (eng::KeyCode k : {eng::KeyCode::Back, eng::KeyCode::Escape, eng::KeyCode::Enter, eng::KeyCode::Menu}) {
        h.key(k);
        // Waits a whole fade after each key, long enough for a scene change to finish and be seen.
        h.step(kFadeFrames);
        EXPECT_EQ(sceneName(h), "menu");
        EXPECT_TRUE(popups(h).empty());
    }
    // Nothing was taken since before the loop, so this covers all four keys at once.
    EXPECT_TRUE(h.sent().empty());
}

TEST_F(TitleMenuTest, CharacterCyclesItsTenFrames) {
    MenuScene* menu = start();
    ASSERT_NE(menu, nullptr);
    // The sprite is found by its draw order of -1 among the menu's direct children; a child there
    // that is not a sprite gives null, which the assertion below stops.
    eng::Sprite* character = nullptr;
    for (eng::Node* child : menu->getChildren())
        if (child->getLocalZOrder() == -1) character = dynamic_cast<eng::Sprite*>(child);
    ASSERT_NE(character, nullptr);
    // The scaled height is what counts, whatever the frame's own size. The tolerance absorbs float
    // rounding.
    EXPECT_NEAR(character->getContentSize().height * character->getScaleY(), 350.f, 0.01f);
    std::set<eng::SpriteFrame*> seen;
    for (int i = 0; i < 72; ++i) {   // 1.2 s: every frame at least once
        // Recorded before the step, so the frame shown at the start is included. The set holds
        // pointers and drops repeats.
        seen.insert(character->getSpriteFrame());
        h.step();
    }
    std::set<eng::SpriteFrame*> expected;
    for (int i = 1; i <= 10; ++i) {
        auto* f = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("Player_menu_" + std::to_string(i) + ".png");
        // Without this a missing frame would put a null pointer into the expected set.
        ASSERT_NE(f, nullptr);
        expected.insert(f);
    }
    // Equality works both ways: no frame may be left out and no other may appear.
    EXPECT_EQ(seen, expected);
}

TEST_F(TitleMenuTest, UpdateScreenShowsOnlyTheUpdatePopup) {
    ASSERT_NE(start(), nullptr);
    h.sent();
    eng::Director::getInstance()->replaceScene(MenuScene::sceneUpdateGame());
    h.step();
    EXPECT_EQ(sceneName(h), "update");
    const auto open = popups(h);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0], 4);
    MenuScene* screen = runningLayer<MenuScene>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->getIsUpdateScene());
    // None of the screen's direct children is a menu button, so the popup is the only thing
    // offered.
    for (eng::Node* child : screen->getChildren()) EXPECT_EQ(dynamic_cast<MButton*>(child), nullptr);
    // No ad request and no sound settings belong to this screen.
    h.store().setIntegerForKey(savekeys::kSoundEffectMute, 1);
    // Opened a second time, now with effects muted in the store. The title would set the volume to
    // 0; here it must stay at 1.
    eng::Director::getInstance()->replaceScene(MenuScene::sceneUpdateGame());
    h.step();
    EXPECT_FLOAT_EQ(h.audio().getEffectsVolume(), 1.f);
    // The list was last emptied before the first opening, so this covers both.
    EXPECT_EQ(countSent(h.sent(), "showAdFullScreenWithNoCallBack"), 0);
}

// The whole road from launch: title, level selection, level 1.
TEST_F(TitleMenuTest, PlayLeadsToLevelSelectionAndLevelOne) {
    ASSERT_NE(start(), nullptr);
    h.tap(550.f, 320.f);
    h.step(kFadeFrames);
    ASSERT_EQ(sceneName(h), "levels");
    // Asked for only once level selection is up, as it gives where level 1 stands on the screen.
    const eng::Vec2 one = menutest::levelOnScreen(1);
    h.tap(one.x, one.y);
    h.step(kFadeFrames);
    const auto shown = menutest::levelShown(h);
    ASSERT_EQ(shown.scene, "level");
    EXPECT_EQ(shown.level, 1);
    EXPECT_TRUE(shown.playing);
    // Starting the level also saves it as the current one.
    EXPECT_EQ(h.store().getIntegerForKey(savekeys::kGameCurrentLevel), 1);
    EXPECT_TRUE(GameScene::isGamePlaying());
}

}  // namespace
