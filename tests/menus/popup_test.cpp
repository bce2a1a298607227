// The popups through the headless game: every kind swallowing taps outside its buttons,
// replay and exit ignored until the show animation has finished, the sound and music
// switches saved at once and shown by the next popup, closing that resumes only a level
// being played, the reply selector held only while shown, and the promotion image.
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/SaveKeys.h"
#include "menus/MenuScene.h"
#include "menus/TableMenuScene.h"
#include "menus/PopupTestSupport.h"
#include "services/DownloadLinkImageGame.h"
#include "support/LoopbackHttpServer.h"

namespace {

using namespace popuptest;

const char* kindName(typePopupGame kind) {
    // There is no default label, so compilers that warn about unhandled enumerators point here
    // when a kind is added. The return after the switch serves values outside the enumeration.
    switch (kind) {
    case typePopupGame::PauseGame: return "pause";
    case typePopupGame::GameStore: return "store";
    case typePopupGame::ExitGame: return "exit";
    case typePopupGame::SettingGame: return "settings";
    case typePopupGame::UpdateGame: return "update";
    case typePopupGame::GameOverNoReward: return "game over";
    case typePopupGame::GameOverLivesReward: return "out of lives";
    }
    return "?";
}

// Opens a popup of `kind` the way the game does and answers it on the frame it appeared
// (nullptr when it did not open).
PopupGame* open(dtest::GameHarness& h, typePopupGame kind) {
    // Looks before it steps, so the popup is handed back on the very frame it appeared and its
    // show animation has barely begun. It gives up after 200 frames, which makes a popup that does
    // not come a plain failure and not an endless loop.
    auto untilPopup = [&]() -> PopupGame* {
        for (int i = 0; i < 200; ++i) {
            if (PopupGame* p = onlyPopup()) return p;
            h.step();
        }
        return nullptr;
    };
    switch (kind) {
    case typePopupGame::PauseGame:
    case typePopupGame::GameOverNoReward:
    case typePopupGame::GameOverLivesReward:
        // The three level popups share this start; after it they differ only in how the level is
        // interrupted.
        if (!h.startLevelJson(quietLevel())) return nullptr;
        h.step();
        if (kind == typePopupGame::PauseGame) {
            GameScene::instance->handlePauseGame();
            return onlyPopup();
        }
        if (kind == typePopupGame::GameOverNoReward) {
            // The continue is offered once: take it, then die again.
            GameScene::instance->handlePlayerDie();
            // The first death brings the out-of-lives popup. The reward reply uses up the continue
            // and revives the player, so the next death can only end in the popup without a
            // reward.
            if (!untilPopup()) return nullptr;
            h.reply("getRewardFromAd", "{}");
            h.step();
        }
        GameScene::instance->handlePlayerDie();
        return untilPopup();
    case typePopupGame::GameStore:
        if (!h.startMenu()) return nullptr;
        // Replaces the scene directly, so the store does not depend on the title's own buttons.
        eng::Director::getInstance()->replaceScene(TableMenuScene::scene());
        h.step();
        tapAt(h, eng::Vec2(667.f, 440.f));   // level selection's store button
        return onlyPopup();
    case typePopupGame::ExitGame:
    case typePopupGame::SettingGame:
        if (!h.startMenu()) return nullptr;
        h.step();
        // The two buttons sit side by side on the title: exit at x 460 and settings at x 520.
        tapAt(h, kind == typePopupGame::ExitGame ? eng::Vec2(460.f, 170.f) : eng::Vec2(520.f, 170.f));
        return onlyPopup();
    case typePopupGame::UpdateGame:
        if (!h.startMenu()) return nullptr;
        // This scene opens the popup by itself, so no tap is needed.
        eng::Director::getInstance()->replaceScene(MenuScene::sceneUpdateGame());
        h.step();
        return onlyPopup();
    }
    return nullptr;
}

// Written out by hand, so a new kind is covered by the swallowing test only after it has been
// added here and given a way to open in open().
constexpr typePopupGame kAllKinds[] = {
    typePopupGame::PauseGame,        typePopupGame::GameStore,        typePopupGame::ExitGame,
    typePopupGame::SettingGame,      typePopupGame::UpdateGame,       typePopupGame::GameOverNoReward,
    typePopupGame::GameOverLivesReward,
};

bool onAnyButton(const std::vector<PopupGame::Choice>& choices, const eng::Vec2& p) {
    for (const auto& c : choices) {
        // Leaves a rim of 4 units around each button, so taps near an edge are not judged. A
        // button from x 100 to 160 is treated as reaching from 96 to 164.
        const eng::Rect grown(c.rect.getMinX() - 4.f, c.rect.getMinY() - 4.f, c.rect.size.width + 8.f,
                              c.rect.size.height + 8.f);
        if (grown.containsPoint(p)) return true;
    }
    return false;
}

// ---- swallowing -----------------------------------------------------------------------------

TEST(PopupTouches, EveryKindSwallowsTapsOutsideItsButtons) {
    for (typePopupGame kind : kAllKinds) {
        SCOPED_TRACE(kindName(kind));
        dtest::GameHarness h;
        PopupGame* popup = open(h, kind);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getTag(), 6000);
        EXPECT_EQ(dumpList(h, "popups"), std::vector<int>{int(kind)});
        // The button areas are read after this wait, when the panel has stopped growing. Read
        // earlier, they would be too small and the grid would hit real buttons later on.
        h.step(kMenuShownFrames + kSettle);
        const std::string scene = sceneName(h);
        const auto choices = popup->getChoices();
        ASSERT_FALSE(choices.empty());
        h.sent();

        // Counts the taps that get past the popup. It is made after the popup has opened, so the
        // tap that opened it cannot be counted.
        TouchSentinel sentinel;
        int taps = 0;
        for (float y = 10.f; y < 480.f; y += 40.f) {
            for (float x = 10.f; x < 800.f; x += 40.f) {
                if (onAnyButton(choices, eng::Vec2(x, y))) continue;
                tapAt(h, eng::Vec2(x, y));
                ++taps;
                ASSERT_EQ(sentinel.count(), 0) << "a tap at (" << x << ", " << y << ") got past the popup";
                ASSERT_EQ(onlyPopup(), popup) << "tap at (" << x << ", " << y << ")";
            }
        }
        // The grid has 240 points. If the button areas came out far too large, most of them would
        // be skipped and the test would pass without testing much; this sets a floor.
        EXPECT_GT(taps, 100);
        EXPECT_TRUE(h.sent().empty());
        EXPECT_EQ(sceneName(h), scene);
        // The store is excepted because its finished flag is not relied on by this test; the other
        // kinds must report the end of their show by now.
        EXPECT_TRUE(popup->isFinishedShow() || kind == typePopupGame::GameStore);
    }
}

TEST(PopupTouches, AnUnknownKindIsTheFrameAloneAndStillSwallows) {
    dtest::GameHarness h;
    ASSERT_TRUE(h.startMenu());
    h.step();
    // The value 9 matches no enumerator, so none of the known contents are built. The popup must
    // still come out whole enough to be added and to take touches.
    PopupGame* popup = PopupGame::create(static_cast<typePopupGame>(9));
    eng::Director::getInstance()->getRunningScene()->addChild(popup);
    EXPECT_TRUE(popup->getChoices().empty());
    // With no container there is no panel to read a scale or position from, so the helpers that
    // use it do not apply to this popup.
    EXPECT_EQ(PopupGameProbe::container(*popup), nullptr);
    TouchSentinel sentinel;
    tapAt(h, eng::Vec2(460.f, 170.f));   // the title's exit button lies under it
    EXPECT_EQ(sentinel.count(), 0);
    EXPECT_EQ(popups().size(), 1u);
}

// ---- show animation and the buttons it gates ------------------------------------------------

TEST(PopupShow, ReplayAndExitWaitForTheShowAnimation) {
    // acted reports whether the button had its effect. It takes the harness because some effects
    // are seen in the scene and others in the sent messages.
    struct Case {
        typePopupGame kind;
        const char* button;
        int shownFrames;   // 0: from the first frame
        std::function<bool(dtest::GameHarness&)> acted;
    };
    // A replay shows at once as a running transition, before the new level is on screen, so no
    // frames need to pass after the press.
    auto replayed = [](dtest::GameHarness& h) { return sceneName(h) == "transition"; };
    // Counting empties the list of messages, so each call judges only what was sent since the one
    // before.
    auto exited = [](dtest::GameHarness& h) { return countSent(h.sent(), "exitGameNow") == 1; };
    // The pause has a show time of its own, the no-reward game over and the exit popup share
    // another, and the out-of-lives popup appears finished, so its Replay works from the first
    // frame.
    const Case cases[] = {
        {typePopupGame::PauseGame, "Replay", kPauseShownFrames, replayed},
        {typePopupGame::GameOverNoReward, "Replay", kMenuShownFrames, replayed},
        {typePopupGame::GameOverLivesReward, "Replay", 0, replayed},
        {typePopupGame::ExitGame, "Yes", kMenuShownFrames, exited},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kindName(c.kind));
        dtest::GameHarness h;
        PopupGame* popup = open(h, c.kind);
        ASSERT_NE(popup, nullptr);
        h.sent();
        if (c.shownFrames > 0) {
            EXPECT_LT(PopupGameProbe::container(*popup)->getScale(), 0.5f) << "grows from a tenth";
            // The lift lands a few frames before the animation's end (the panel is at
            // full size by then, so the tap is on the button).
            h.step(c.shownFrames - kSettle - 2);
            // Full size is reached before the show counts as finished. The button can therefore be
            // hit squarely and still be ignored, which shows that the finished flag is what holds
            // it back.
            EXPECT_FLOAT_EQ(PopupGameProbe::container(*popup)->getScale(), 1.f);
            EXPECT_FALSE(popup->isFinishedShow());
            ASSERT_TRUE(press(h, popup, c.button));
            EXPECT_FALSE(c.acted(h)) << "too early";
            ASSERT_EQ(onlyPopup(), popup);
            // Carries the popup from just before the end of the animation to just after it.
            h.step(2 * kSettle);
            EXPECT_TRUE(popup->isFinishedShow());
        } else {
            EXPECT_TRUE(popup->isFinishedShow());
            EXPECT_FLOAT_EQ(PopupGameProbe::container(*popup)->getScale(), 1.f) << "not animated";
        }
        // The same button is pressed a second time. The early press must not have used it up, and
        // for the cases with an animation only this press may act.
        ASSERT_TRUE(press(h, popup, c.button));
        EXPECT_TRUE(c.acted(h));
    }
}

TEST(PopupShow, ExitStaysOpenAfterAskingToCloseTheApp) {
    dtest::GameHarness h;
    PopupGame* popup = open(h, typePopupGame::ExitGame);
    ASSERT_NE(popup, nullptr);
    h.step(kMenuShownFrames + kSettle);
    h.sent();
    ASSERT_TRUE(press(h, popup, "Yes"));
    const auto sent = h.sent();
    ASSERT_EQ(countSent(sent, "exitGameNow"), 1);
    for (const auto& m : sent)
        if (m.name == "exitGameNow") {
            EXPECT_EQ(m.paramsJson, "{}");
        }
    // Waits as long as a closing popup would need to shrink away, so one that was on its way out
    // would be gone by the check.
    h.step(kHideFrames + kSettle);
    EXPECT_EQ(onlyPopup(), popup);
}

// ---- closing ----------------------------------------------------------------------------------

TEST(PopupClose, ClosingResumesOnlyALevelBeingPlayedAndDropsTheReplySelector) {
    struct Case {
        typePopupGame kind;
        const char* button;
        int framesToGo;   // resume is at once; the others shrink away over 0.2 s
        const char* sceneAfter;
    };
    // Resume removes the popup at once, so play goes on without delay. The other three are
    // expected to last kHideFrames and to leave the scene they were opened over.
    const Case cases[] = {
        {typePopupGame::PauseGame, "Resume", 0, "level"},
        {typePopupGame::SettingGame, "Close", kHideFrames, "menu"},
        {typePopupGame::ExitGame, "No", kHideFrames, "menu"},
        {typePopupGame::GameStore, "Back", kHideFrames, "levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kindName(c.kind));
        dtest::GameHarness h;
        PopupGame* popup = open(h, c.kind);
        ASSERT_NE(popup, nullptr);
        // Every popup in the table listens for the reward reply from the moment it opens, whether
        // or not it has a video to offer.
        EXPECT_TRUE(eng::MessageBridge::getInstance()->hasSelector("getRewardFromAd"));
        h.step(kMenuShownFrames + kSettle);
        ASSERT_TRUE(press(h, popup, c.button));
        if (c.framesToGo > 0) {
            // Looks kSettle frames before the expected end and then kSettle frames after it. The
            // scale below 1 in between tells a shrinking panel from one that simply waits and
            // disappears.
            h.step(c.framesToGo - kSettle);
            EXPECT_EQ(popups().size(), 1u) << "still shrinking";
            EXPECT_LT(PopupGameProbe::container(*popup)->getScale(), 1.f);
            h.step(2 * kSettle);
        }
        EXPECT_TRUE(popups().empty());
        // A selector left behind would still name a popup that no longer exists when a late reply
        // came in.
        EXPECT_FALSE(eng::MessageBridge::getInstance()->hasSelector("getRewardFromAd"));
        EXPECT_EQ(sceneName(h), c.sceneAfter);
        if (c.kind == typePopupGame::PauseGame) {
            ASSERT_NE(GameScene::instance, nullptr);
            EXPECT_FALSE(GameScene::instance->isGamePaused());
            EXPECT_TRUE(GameScene::isGamePlaying());
        } else {
            // Closing must ask whether a level exists without creating one. Opened from the title
            // or level selection, these popups have nothing to resume.
            EXPECT_EQ(GameScene::instance, nullptr) << "no level was built by closing a menu popup";
        }
    }
}

TEST(PopupClose, HomeLeavesForLevelSelectionAtOnceFromEveryLevelPopup) {
    for (typePopupGame kind : {typePopupGame::PauseGame, typePopupGame::GameOverNoReward,
                               typePopupGame::GameOverLivesReward}) {
        SCOPED_TRACE(kindName(kind));
        dtest::GameHarness h;
        PopupGame* popup = open(h, kind);
        ASSERT_NE(popup, nullptr);
        // Home does not wait for the show animation; tap where the button stands now.
        h.step(kGrowFrames);
        ASSERT_TRUE(press(h, popup, "Home"));
        // The level is given up on the press itself, before the next scene is shown; the 40 frames
        // after it only let level selection arrive.
        EXPECT_EQ(GameScene::instance, nullptr);
        EXPECT_FALSE(GameScene::isGamePlaying());
        h.step(40);
        EXPECT_EQ(sceneName(h), "levels");
    }
}

// ---- sound and music switches --------------------------------------------------------------

std::map<std::string, int32_t> savedOnDisk(const dtest::GameHarness& h) {
    // Goes to the file so that an unflushed switch is noticed. Through operator[] an absent key
    // reads as 0, which is also the value of a switch that is not muted.
    std::ifstream in(h.storeDir() + "/settings.json");
    std::stringstream text;
    text << in.rdbuf();
    std::map<std::string, int32_t> values;
    eng::Settings::parse(text.str(), values);
    return values;
}

TEST(PopupSwitches, SwitchInThePauseIsSavedAtOnceAndShownByTheSettingsPopup) {
    // The volume and the button are fetched through functions, so one sequence of steps serves
    // both switches, and the same accessor works on the pause and on the settings popup.
    struct Case {
        const char* button;
        const char* key;
        const char* onFrame;
        const char* offFrame;
        std::function<float()> volume;
        std::function<MButton*(const PopupGame&)> field;
    };
    const Case cases[] = {
        {"Sound", savekeys::kSoundEffectMute, "pause_sound.png", "pause_sound_off.png",
         [] { return eng::Audio::getInstance()->getEffectsVolume(); }, &PopupGameProbe::sound},
        {"Music", savekeys::kBackgroundMusicMute, "pause_music.png", "pause_music_off.png",
         [] { return eng::Audio::getInstance()->getBackgroundMusicVolume(); }, &PopupGameProbe::music},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        dtest::GameHarness h;
        PopupGame* pause = open(h, typePopupGame::PauseGame);
        ASSERT_NE(pause, nullptr);
        // A new save has both switches on, so the first press turns the switch off.
        EXPECT_TRUE(showsFrame(c.field(*pause), c.onFrame));
        h.step(kPauseShownFrames + kSettle);
        ASSERT_TRUE(press(h, pause, c.button));
        // The saved key records muting and not sound, so it runs against the volume: 0 on the
        // speaker goes with 1 on disk, and volume 1 goes with 0.
        EXPECT_EQ(c.volume(), 0.f);
        EXPECT_TRUE(showsFrame(c.field(*pause), c.offFrame));
        EXPECT_EQ(savedOnDisk(h)[c.key], 1) << "written and flushed at once";

        // Home, back to the title, then its settings popup.
        ASSERT_TRUE(press(h, pause, "Home"));
        h.step(40);
        ASSERT_EQ(sceneName(h), "levels");
        tapAt(h, eng::Vec2(50.f, 440.f));
        h.step(40);
        ASSERT_EQ(sceneName(h), "menu");
        tapAt(h, eng::Vec2(520.f, 170.f));
        PopupGame* settings = onlyPopup();
        ASSERT_NE(settings, nullptr);
        ASSERT_EQ(settings->getType(), typePopupGame::SettingGame);
        EXPECT_TRUE(showsFrame(c.field(*settings), c.offFrame));
        EXPECT_EQ(c.volume(), 0.f) << "the title applies the saved switch";

        h.step(kMenuShownFrames + kSettle);
        ASSERT_TRUE(press(h, settings, c.button));
        // Switching back on sets the full volume of 1, and the same key is rewritten on disk with
        // 0.
        EXPECT_EQ(c.volume(), 1.f);
        EXPECT_TRUE(showsFrame(c.field(*settings), c.onFrame));
        EXPECT_EQ(savedOnDisk(h)[c.key], 0);
    }
}

TEST(PopupSwitches, BothSwitchesStartFromTheCurrentVolumes) {
    struct Case {
        float effects, music;
        const char *soundFrame, *musicFrame;
    };
    // Only a volume of exactly 0 shows the "off" picture; 0.5 still counts as on. The mixed cases
    // make sure that neither button takes its picture from the other's volume.
    const Case cases[] = {{1.f, 1.f, "pause_sound.png", "pause_music.png"},
                          {0.f, 1.f, "pause_sound_off.png", "pause_music.png"},
                          {1.f, 0.f, "pause_sound.png", "pause_music_off.png"},
                          {0.5f, 0.f, "pause_sound.png", "pause_music_off.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.effects) + " " + std::to_string(c.music));
        dtest::GameHarness h;
        // The menu has to start first, because the title applies the saved switches and would
        // overwrite volumes set before it.
        ASSERT_TRUE(h.startMenu());
        h.step();
        eng::Audio::getInstance()->setEffectsVolume(c.effects);
        eng::Audio::getInstance()->setBackgroundMusicVolume(c.music);
        for (typePopupGame kind : {typePopupGame::PauseGame, typePopupGame::SettingGame}) {
            // The popups are only created and not added to a scene, which is enough because the
            // pictures are chosen during creation.
            PopupGame* popup = PopupGame::create(kind);
            EXPECT_TRUE(showsFrame(PopupGameProbe::sound(*popup), c.soundFrame)) << kindName(kind);
            EXPECT_TRUE(showsFrame(PopupGameProbe::music(*popup), c.musicFrame)) << kindName(kind);
        }
    }
}

// ---- the new-version popup ----------------------------------------------------------------------

TEST(PopupUpdate, UpdateAsksToOpenThePromotionLinkAndCannotBeClosed) {
    dtest::GameHarness h;
    PopupGame* popup = open(h, typePopupGame::UpdateGame);
    ASSERT_NE(popup, nullptr);
    std::vector<std::string> names;
    for (const auto& c : popup->getChoices()) names.push_back(c.text);
    // Choices are all the buttons the popup has. "Update" being the only one means that there is
    // none to close it with, and pressing it leaves it open as well.
    EXPECT_EQ(names, std::vector<std::string>{"Update"});
    h.step(kMenuShownFrames + kSettle);
    h.sent();
    ASSERT_TRUE(press(h, popup, "Update"));
    const auto sent = h.sent();
    ASSERT_EQ(countSent(sent, "moreGame"), 1);
    EXPECT_EQ(onlyPopup(), popup);
}

// ---- the promotion image in the pause popup --------------------------------------------------

std::string fileBytes(const std::string& path) {
    // Opened in binary so that the image's bytes arrive unchanged. A file that cannot be opened
    // gives an empty string, which SetUp checks for before serving it.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Serves the promotion files from a local server and waits until the fetcher holds them, so each
// test begins in a running level with the image ready. The fetcher is shared by the whole process,
// which is why it is cleared on both sides of a test.
class PromotionImage : public ::testing::Test {
protected:
    void SetUp() override {
        DownloadLinkImageGame::clearInstance();   // a fetcher left by an earlier title menu
        ASSERT_TRUE(server.start());
        dtest::LoopbackHttpServer::Response r;
        // Three paths are served: a switch that allows the download, the picture, and the link
        // that a tap on the picture opens.
        r.body = "true";
        server.route("/EnableDownload.txt", r);
        // The bytes come from one of the game's own PNG files although the path ends in .jpg, so
        // loading has to go by the content.
        r.body = fileBytes(std::string(DELVER_BUILD_ASSETS) + "/Images/pause.png");
        ASSERT_FALSE(r.body.empty());
        server.route("/Image_Game.jpg", r);
        r.body = "https://promo.example.com/";
        server.route("/LinkGame.txt", r);
        // Set before the level starts and before the fetcher is asked for, so that no request goes
        // to the usual address.
        ASSERT_TRUE(DownloadLinkImageGame::setEndpoint(server.url("")));
        ASSERT_TRUE(h.startLevelJson(quietLevel())) << h.lastError();
        h.step();
        fetcher = DownloadLinkImageGame::getInstance();
        // The image and the link arrive separately, so both are waited for. Each round steps a
        // frame and then sleeps for 2 ms, which gives the server real time to answer; after 2000
        // rounds, at least 4 seconds, the wait ends.
        for (int i = 0; i < 2000 && (!fetcher->getImageGame() || fetcher->getLinkGame().empty()); ++i) {
            h.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_NE(fetcher->getImageGame(), nullptr);
        h.sent();
    }
    void TearDown() override {
        // Later tests in the same process would otherwise find this image in their pause popups,
        // and the test for a pause without one would fail.
        DownloadLinkImageGame::clearInstance();
        DownloadLinkImageGame::setEndpoint("");
    }
    // Picks up the popup as soon as the level is paused, then lets the show animation finish so
    // that taps find the panel at rest.
    PopupGame* pause() {
        GameScene::instance->handlePauseGame();
        PopupGame* p = onlyPopup();
        h.step(kPauseShownFrames + kSettle);
        return p;
    }

    dtest::LoopbackHttpServer server;
    dtest::GameHarness h;
    // Borrowed from the shared instance and not owned by the fixture. It stops being valid when
    // clearInstance() runs, so it must not be used after TearDown.
    DownloadLinkImageGame* fetcher = nullptr;
};

TEST_F(PromotionImage, ShownAbovePanelAndATapOnItOpensTheLink) {
    PopupGame* popup = pause();
    ASSERT_NE(popup, nullptr);
    eng::Sprite* image = PopupGameProbe::image(*popup);
    // The popup shows the fetcher's own sprite and not a copy, which is why the image has to be
    // handed from one popup to the next.
    ASSERT_EQ(image, fetcher->getImageGame());
    EXPECT_EQ(image->getParent(), popup);
    // The picture is scaled to a fixed width of 175 whatever its own size, so its edges lie 87.5
    // to the left and right of x 400.
    EXPECT_FLOAT_EQ(image->getContentSize().width * image->getScaleX(), 175.f);
    EXPECT_EQ(image->getPosition(), eng::Vec2(400.f, 390.f));
    EXPECT_EQ(image->getGlobalZOrder(), 200.f);
    // The panel makes room for the picture by moving down 88, from its usual height of 240 to 152.
    EXPECT_EQ(PopupGameProbe::container(*popup)->getPosition(), eng::Vec2(400.f, 152.f));

    // Only the width is fixed, so the height follows from the picture and is worked out here for
    // the edge cases.
    const float halfH = image->getContentSize().height * image->getScaleY() / 2.f;
    struct Case {
        eng::Vec2 at;
        bool opens;
    };
    // With half the width at 87.5, a tap 87 from the centre is on the picture and one 90 away is
    // not. Vertically, 1 inside the top edge opens the link and 3 below the bottom edge does not.
    const Case cases[] = {
        {{400.f, 390.f}, true},          {{400.f - 87.f, 390.f}, true},  {{400.f + 87.f, 390.f + halfH - 1.f}, true},
        {{400.f + 90.f, 390.f}, false},  {{400.f, 390.f - halfH - 3.f}, false}, {{100.f, 100.f}, false},
    };
    for (const Case& c : cases) {
        tapAt(h, c.at);
        const auto sent = h.sent();
        ASSERT_EQ(countSent(sent, "moreGame"), c.opens ? 1 : 0) << c.at.x << ", " << c.at.y;
        for (const auto& m : sent)
            if (m.name == "moreGame") {
                EXPECT_NE(m.paramsJson.find("https://promo.example.com/"), std::string::npos);
            }
        // Opening the link leaves the pause in place, which also lets the next case tap the same
        // popup.
        EXPECT_EQ(onlyPopup(), popup);
    }
}

TEST_F(PromotionImage, TheHelpNoticeFollowsTheLoweredPanel) {
    PopupGame* popup = pause();
    ASSERT_TRUE(press(h, popup, "Help"));
    GameNotification* notice = onlyNotice();
    ASSERT_NE(notice, nullptr);
    // The notice hangs on the container with the offset that suits a centred panel. With the panel
    // at 152 and not 240, its origin ends up 88 below the screen's corner.
    EXPECT_EQ(notice->convertToWorldSpace(eng::Vec2::ZERO), eng::Vec2(0.f, -88.f));
    // The notice's own panel stands at 240 within the notice, and -88 plus 240 gives 152, so it
    // covers the lowered pause panel exactly.
    EXPECT_EQ(GameNotificationProbe::container(*notice)->convertToWorldSpace(eng::Vec2::ZERO),
              eng::Vec2(400.f, 152.f));
}

TEST_F(PromotionImage, EachPausePopupTakesTheImageFromTheOneBefore) {
    PopupGame* first = pause();
    ASSERT_TRUE(press(h, first, "Resume"));
    ASSERT_TRUE(popups().empty());
    // The image must be released when its popup goes, and it must survive it: the fetcher still
    // holds it, now without a parent, ready for the next pause.
    EXPECT_EQ(fetcher->getImageGame()->getParent(), nullptr) << "left with the popup";
    PopupGame* second = pause();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(fetcher->getImageGame()->getParent(), second);
    // A popup made while another still holds the image takes it over.
    PopupGame* third = PopupGame::create(typePopupGame::PauseGame);
    // A node can have only one parent, so the image has to leave the second popup before it joins
    // the third. This happens on creation, although the third popup is in no scene yet.
    EXPECT_EQ(fetcher->getImageGame()->getParent(), third);
}

TEST(PopupPause, WithoutAPromotionImageThePanelIsCentred) {
    dtest::GameHarness h;
    PopupGame* popup = open(h, typePopupGame::PauseGame);
    ASSERT_NE(popup, nullptr);
    // No image has been fetched here, so the popup must do without one and keep its panel at the
    // middle of the 480 high screen.
    EXPECT_EQ(PopupGameProbe::image(*popup), nullptr);
    EXPECT_EQ(PopupGameProbe::container(*popup)->getPosition(), eng::Vec2(400.f, 240.f));
    h.sent();
    h.step(kPauseShownFrames + kSettle);
    // Taps the spot where the picture would be. Without one there must be no invisible area left
    // that opens the link.
    tapAt(h, eng::Vec2(400.f, 390.f));
    EXPECT_EQ(countSent(h.sent(), "moreGame"), 0);
}

}  // namespace
