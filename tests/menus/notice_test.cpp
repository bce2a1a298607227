// Notices over the popups: each kind swallowing every tap its own buttons do not take,
// the help notice blocking the pause popup until it is closed, the get-more-gold notice
// and its video button, and where the rewarded-video reply goes: to the open notice,
// else to the level's continue, and nowhere when there is no level to continue.
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/SaveKeys.h"
#include "menus/PopupTestSupport.h"
#include "menus/TableMenuScene.h"

namespace {

using namespace popuptest;

// Goes straight to level selection without the title's button and opens the store from there with
// the given gold. Returns nullptr when the menu does not start or no popup opens, so callers must
// check the result before using it.
PopupGame* openStore(dtest::GameHarness& h, int gold) {
    // The gold has to be saved before the game starts, so that the store opens with it.
    h.presetStore(savekeys::kGoldQuantity, gold);
    if (!h.startMenu()) return nullptr;
    eng::Director::getInstance()->replaceScene(TableMenuScene::scene());
    h.step();
    tapAt(h, eng::Vec2(667.f, 440.f));   // level selection's store button
    return onlyPopup();
}

// Pauses a running level and returns only when the show animation is over, so that the popup's
// buttons are at full size for the next tap.
PopupGame* openPause(dtest::GameHarness& h) {
    if (!h.startLevelJson(quietLevel())) return nullptr;
    h.step();
    GameScene::instance->handlePauseGame();
    h.step(kPauseShownFrames + kSettle);
    return onlyPopup();
}

// Opens the popup's notice with one of its buttons and lets it grow in.
GameNotification* openNotice(dtest::GameHarness& h, PopupGame* popup, const char* button) {
    // The notice exists as soon as the button has been pressed; the frames after that only let it
    // reach full size. Tests that tap inside the notice depend on this wait, since its buttons
    // move and grow with it.
    if (!press(h, popup, button)) return nullptr;
    GameNotification* notice = onlyNotice();
    h.step(kGrowFrames + kSettle);
    return notice;
}

// Reads the settings file itself, so a reward that was added in memory but not flushed does not
// count. An absent key comes back as 0, the same as no gold.
int savedGold(const dtest::GameHarness& h) {
    std::ifstream in(h.storeDir() + "/settings.json");
    std::stringstream text;
    text << in.rdbuf();
    std::map<std::string, int32_t> values;
    eng::Settings::parse(text.str(), values);
    return values[savekeys::kGoldQuantity];
}

std::vector<std::string> labelTexts(eng::Node* root) {
    // The element type of the vector selects what is gathered from the tree, so the same call with
    // TouchButton or Sprite pointers collects those.
    std::vector<eng::Label*> labels;
    collect(root, labels);
    std::vector<std::string> out;
    for (eng::Label* l : labels) out.push_back(l->getString());
    return out;
}

int countOf(const std::vector<std::string>& texts, const std::string& text) {
    int n = 0;
    // The comparison yields 0 or 1, which is added to the count.
    for (const auto& t : texts) n += t == text;
    return n;
}

// ---- touches -------------------------------------------------------------------------------

TEST(NoticeTouches, EveryKindSwallowsTapsOutsideItsOwnButtons) {
    struct Case {
        const char* name;
        bool inStore;
        const char* button;   // what opens it
        int gold;
        typeNotification kind;
    };
    // The gold of 0 matters for "Buy": it opens the not-enough-coins notice only because the
    // purchase cannot be paid.
    const Case cases[] = {
        {"not enough coins", true, "Buy", 0, typeNotification::NotEnoughCoins},
        {"more gold", true, "More gold", 0, typeNotification::GetMoreGold},
        {"help", false, "Help", 0, typeNotification::HelpTable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dtest::GameHarness h;
        PopupGame* popup = c.inStore ? openStore(h, c.gold) : openPause(h);
        ASSERT_NE(popup, nullptr);
        GameNotification* notice = openNotice(h, popup, c.button);
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->getType(), c.kind);
        // The harness's dump lists the open notices by the number of their kind, and it must name
        // this one and no other.
        EXPECT_EQ(dumpList(h, "notices"), std::vector<int>{int(c.kind)});
        EXPECT_EQ(notice->getTag(), 7000);
        // The button areas below are taken from unscaled button sizes, so they are right only when
        // the notice is at scale 1.
        EXPECT_FLOAT_EQ(GameNotificationProbe::container(*notice)->getScale(), 1.f) << "grown in";

        std::vector<TouchButton*> own;
        collect(static_cast<eng::Node*>(notice), own);
        ASSERT_FALSE(own.empty());
        // Treats each button's origin as its centre and adds 4 units on every side, so that a tap
        // close to an edge is not judged either way. A button 60 wide at x 400, for example, is
        // left out from 366 to 434.
        auto onOwnButton = [&](const eng::Vec2& p) {
            for (TouchButton* b : own) {
                const eng::Vec2 c0 = b->convertToWorldSpace(eng::Vec2::ZERO);
                const eng::Size s = b->getBtnSize();
                if (std::abs(p.x - c0.x) <= s.width / 2.f + 4.f && std::abs(p.y - c0.y) <= s.height / 2.f + 4.f)
                    return true;
            }
            return false;
        };
        h.sent();
        // The sentinel counts the taps that reach it and is placed at -3999 here, not at the
        // default the popup tests use. The notice has to take every tap before it gets that far.
        TouchSentinel sentinel(-3999);
        // The grid has 12 rows and 20 columns, 240 points in all, less those on the notice's own
        // buttons. The checks inside stop at the first tap that gets through, because later taps
        // would then be hitting a changed screen.
        for (float y = 10.f; y < 480.f; y += 40.f) {
            for (float x = 10.f; x < 800.f; x += 40.f) {
                if (onOwnButton(eng::Vec2(x, y))) continue;
                tapAt(h, eng::Vec2(x, y));
                ASSERT_EQ(sentinel.count(), 0) << "a tap at (" << x << ", " << y << ") got past the notice";
                ASSERT_EQ(onlyNotice(), notice);
            }
        }
        // A tap could also act without passing the notice, by setting off one of its own buttons;
        // nothing may have been sent to the platform.
        EXPECT_TRUE(h.sent().empty());
    }
}

TEST(NoticeHelp, BlocksThePausePopupUntilItIsClosed) {
    dtest::GameHarness h;
    PopupGame* pause = openPause(h);
    ASSERT_NE(pause, nullptr);
    GameNotification* help = openNotice(h, pause, "Help");
    ASSERT_NE(help, nullptr);
    // The help notice hangs on the pause popup's container, which is placed at the centre of the
    // screen, so the notice needs an offset to bring its origin back to the screen corner, as the
    // next line checks.
    EXPECT_EQ(help->getParent(), PopupGameProbe::container(*pause));
    EXPECT_EQ(help->convertToWorldSpace(eng::Vec2::ZERO), eng::Vec2(0.f, 0.f));
    EXPECT_EQ(labelTexts(help), std::vector<std::string>{"Get all Golds \nTo open the Door\nAnd go to next level"});

    // Taken before the taps, because a press that reached the Sound button would switch the
    // effects volume.
    const float effects = eng::Audio::getInstance()->getEffectsVolume();
    for (const char* button : {"Resume", "Home", "Replay", "Sound", "Help"}) {
        SCOPED_TRACE(button);
        // press returns true here although the button does nothing, so its result says that the
        // tap was made and not that the button acted. The lines after it look for the effects: a
        // closed popup, a second notice, a resumed level or a changed scene.
        ASSERT_TRUE(press(h, pause, button));
        EXPECT_EQ(onlyPopup(), pause);
        EXPECT_EQ(notices().size(), 1u);
        EXPECT_TRUE(GameScene::instance->isGamePaused());
        EXPECT_EQ(sceneName(h), "level");
    }
    EXPECT_EQ(eng::Audio::getInstance()->getEffectsVolume(), effects);

    tapAt(h, onScreen(GameNotificationProbe::close(*help)));
    // The closing is checked just before and just after its expected end, with kSettle frames of
    // slack on each side, so that neither a notice that vanishes at once nor one that lingers
    // passes.
    h.step(kHideFrames - kSettle);
    EXPECT_EQ(notices().size(), 1u) << "shrinking away";
    h.step(2 * kSettle);
    EXPECT_TRUE(notices().empty());
    EXPECT_TRUE(GameScene::instance->isGamePaused()) << "closing the notice does not resume the level";
    EXPECT_TRUE(pause->isFinishedShow());

    // The same button that was blocked a moment ago now works, which shows that the notice was the
    // only thing in its way.
    ASSERT_TRUE(press(h, pause, "Resume"));
    EXPECT_TRUE(popups().empty());
    EXPECT_FALSE(GameScene::instance->isGamePaused());
}

// ---- get more gold ------------------------------------------------------------------------------

TEST(NoticeMoreGold, OffersAVideoAndStaysOpenUntilTheReward) {
    dtest::GameHarness h;
    PopupGame* store = openStore(h, 0);
    ASSERT_NE(store, nullptr);
    GameNotification* notice = openNotice(h, store, "More gold");
    ASSERT_NE(notice, nullptr);
    // Unlike the help notice, this one is added to the popup itself and not to its container.
    EXPECT_EQ(notice->getParent(), store);
    EXPECT_EQ(notice->getLocalZOrder(), 1);
    EXPECT_EQ(GameNotificationProbe::message(*notice)->getString(), "What Ad to get free 20 Coins");
    h.sent();
    tapAt(h, onScreen(GameNotificationProbe::viewAd(*notice)));
    EXPECT_EQ(countSent(h.sent(), "showRewardedVideoAd"), 1);
    // Asking for the video pays nothing by itself. The coins depend on the reply alone, however
    // many frames pass without one.
    h.step(120);
    EXPECT_EQ(onlyNotice(), notice) << "nothing changes until the reply";
    EXPECT_EQ(savedGold(h), 0);
}

TEST(NoticeMoreGold, EachRewardReplyAddsTwentyCoins) {
    struct Case {
        int goldBefore;
        std::vector<const char*> counterAfterEach;
    };
    // Each reply adds 20 to the saved gold, so 35 gives 55 and then 75. The case from 99990 passes
    // to six digits, 100010 and 100030, and the label has to show all of them.
    const Case cases[] = {{0, {"20", "40"}}, {35, {"55", "75"}}, {99990, {"100010", "100030"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goldBefore);
        dtest::GameHarness h;
        PopupGame* store = openStore(h, c.goldBefore);
        ASSERT_NE(store, nullptr);
        GameNotification* notice = openNotice(h, store, "More gold");
        ASSERT_NE(notice, nullptr);
        for (size_t i = 0; i < c.counterAfterEach.size(); ++i) {
            SCOPED_TRACE("reply " + std::to_string(i + 1));
            // The reply's content is not used, so an empty object is enough. The second reply
            // finds the same notice still open and is paid like the first.
            h.reply("getRewardFromAd", "{}");
            h.step();
            EXPECT_EQ(savedGold(h), c.goldBefore + 20 * int(i + 1)) << "saved and flushed";
            EXPECT_EQ(PopupGameProbe::gold(*store)->getString(), c.counterAfterEach[i]) << "no leading zeros";
            EXPECT_EQ(GameNotificationProbe::message(*notice)->getString(), "Coin Received");
            MButton* video = GameNotificationProbe::viewAd(*notice);
            // The button is both hidden and disabled, as hiding alone would not promise that a tap
            // on its place is ignored.
            EXPECT_FALSE(video->isVisible());
            EXPECT_FALSE(video->isEnabled());
            // A duplicate reply adds a second "20" and coin over the first.
            EXPECT_EQ(countOf(labelTexts(notice), "20"), int(i + 1));
            std::vector<eng::Sprite*> sprites;
            collect(GameNotificationProbe::container(*notice), sprites);
            int coins = 0;
            // The test for a null frame comes first because a sprite without a frame would equal a
            // failed lookup in the cache, and would be counted as a coin.
            for (eng::Sprite* s : sprites)
                coins += s->getSpriteFrame() &&
                         s->getSpriteFrame() == eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("pu_coin_1.png");
            EXPECT_EQ(coins, int(i + 1));
            EXPECT_EQ(onlyNotice(), notice) << "stays open";
            EXPECT_EQ(onlyPopup(), store);
        }
        // The hidden, disabled video button asks for nothing.
        h.sent();
        tapAt(h, onScreen(GameNotificationProbe::viewAd(*notice)));
        EXPECT_EQ(countSent(h.sent(), "showRewardedVideoAd"), 0);
    }
}

// ---- where the reward goes --------------------------------------------------------------------

TEST(NoticeReward, TheReplyGoesToTheNoticeElseToTheLevelAndNeverBuildsOne) {
    // The four situations a reward reply can arrive in: with a notice to pay, with neither a
    // notice nor a level, with a dead player to bring back, and with a living player who needs
    // nothing.
    enum class Where { StoreWithNotice, StoreNoticeClosed, GameOver, PausedAlive };
    struct Case {
        const char* name;
        Where where;
    };
    const Case cases[] = {{"store with its get-more-gold notice", Where::StoreWithNotice},
                          {"store after its notice was closed, no level", Where::StoreNoticeClosed},
                          {"game over with the continue", Where::GameOver},
                          {"pause, the player alive", Where::PausedAlive}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dtest::GameHarness h;
        PopupGame* popup = nullptr;
        if (c.where == Where::StoreWithNotice || c.where == Where::StoreNoticeClosed) {
            popup = openStore(h, 10);
            ASSERT_NE(popup, nullptr);
            GameNotification* notice = openNotice(h, popup, "More gold");
            ASSERT_NE(notice, nullptr);
            if (c.where == Where::StoreNoticeClosed) {
                tapAt(h, onScreen(GameNotificationProbe::close(*notice)));
                // Waits until the notice has really gone. While it is still shrinking it remains
                // among the open notices, and the case needs none.
                h.step(kHideFrames + kSettle);
                ASSERT_TRUE(notices().empty());
            }
        } else if (c.where == Where::GameOver) {
            ASSERT_TRUE(h.startLevelJson(quietLevel()));
            h.step();
            dieAndWait(h);
            popup = onlyPopup();
            ASSERT_NE(popup, nullptr);
            // The first death must have led to the popup that offers a continue, otherwise the
            // reply below would have nothing to continue.
            ASSERT_EQ(popup->getType(), typePopupGame::GameOverLivesReward);
        } else {
            popup = openPause(h);
            ASSERT_NE(popup, nullptr);
        }
        // Taken before the reply so that the checks can tell the same level from a rebuilt one.
        GameScene* levelBefore = GameScene::instance;
        const std::string sceneBefore = sceneName(h);

        h.reply("getRewardFromAd", "{}");
        h.step(2);

        switch (c.where) {
        case Where::StoreWithNotice:
            // The 10 coins saved at the start plus the reward of 20.
            EXPECT_EQ(savedGold(h), 30);
            EXPECT_EQ(onlyPopup(), popup);
            break;
        case Where::StoreNoticeClosed:
            EXPECT_EQ(savedGold(h), 10) << "no notice, no coins";
            EXPECT_EQ(GameScene::instance, nullptr) << "no level was built";
            EXPECT_FALSE(GameScene::isGamePlaying());
            EXPECT_EQ(onlyPopup(), popup) << "the store stays open";
            break;
        case Where::GameOver:
            EXPECT_TRUE(popups().empty());
            // The pointer is compared because a restarted level would also be playing with a
            // living player. Continuing keeps the level object, revives the player and switches
            // the shield on.
            EXPECT_EQ(GameScene::instance, levelBefore) << "the same level goes on";
            EXPECT_TRUE(GameScene::isGamePlaying());
            EXPECT_FALSE(GameScene::instance->getMainPlayer()->getDeadStatus());
            EXPECT_TRUE(GameScene::instance->isShieldActive());
            break;
        case Where::PausedAlive:
            // The player is alive, so the reply must neither close the pause nor resume the level
            // nor give a shield.
            EXPECT_EQ(onlyPopup(), popup);
            EXPECT_TRUE(GameScene::instance->isGamePaused());
            EXPECT_FALSE(GameScene::instance->isShieldActive());
            break;
        }
        EXPECT_EQ(sceneName(h), sceneBefore);
        // Gives a scene change that was only scheduled by the reply time to show itself before the
        // name is compared again.
        h.step(60);
        EXPECT_EQ(sceneName(h), sceneBefore);
    }
}

}  // namespace
