// Level selection, driven through the headless game: locking and the current level from
// the saved progress, starting levels, the rating request and its reply, the banner, the
// music and the three buttons.
#include <fstream>
#include <map>
#include <sstream>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "app/SaveKeys.h"
#include "level/GameScene.h"
#include "MenuTestSupport.h"

namespace {

using menutest::countSent;
using menutest::kFadeFrames;
using menutest::levelOnScreen;
using menutest::playableLevel;
using menutest::popups;
using menutest::sceneName;

// A point on the play now button, in the same 800 by 480 screen coordinates as the other taps. The
// tests press the button by place and not by name, so moving it in the layout means changing this
// pair.
constexpr float kPlayNowX = 742.f, kPlayNowY = 440.f;

// Each test gets its own harness, so saved keys and sent messages do not carry over. A test calls
// start() once with the keys it needs, then acts on h. Keys must be given there because they are
// written before the game starts.
class LevelSelectionTest : public ::testing::Test {
protected:
    // Starts the game with these saved keys (value -1: leave the key absent) and shows
    // level selection.
    TableMenuScene* start(std::map<std::string, int> saved = {}) {
        // Skipping -1 leaves the key out of the save altogether, which lets the tests cover the
        // default of an absent key. It also means that -1 itself cannot be tried as a saved value;
        // the negative cases use -7 and -4.
        for (const auto& kv : saved)
            if (kv.second != -1) h.presetStore(kv.first, kv.second);
        EXPECT_TRUE(h.startMenu()) << h.lastError();
        h.step();
        // Reading the sent messages also empties the list. What the title sent is dropped here, so
        // the next h.sent() in a test holds only what came from level selection onwards.
        h.sent();
        return menutest::showLevelSelection(h);
    }
    // The saved keys as they are on disk (every write is flushed at once).
    std::map<std::string, int32_t> onDisk() {
        // Reads the file and not h.store(), so a value that was set in memory but not flushed
        // makes the test fail. A caller that must tell an absent key from a saved 0 has to use
        // count(), because operator[] on the returned map gives 0 for both.
        std::ifstream in(h.store().filePath());
        std::stringstream text;
        text << in.rdbuf();
        std::map<std::string, int32_t> values;
        eng::Settings::parse(text.str(), values);
        return values;
    }
    dtest::GameHarness h;
};

// One saved state and what the screen makes of it. The two saved values act separately: high alone
// decides the locks, with at least level 1 open, while current, brought into 1 to 100, decides the
// page, the marker and play now.
struct ProgressCase {
    const char* name;
    int high, current;        // saved values, -1 absent
    int page;                 // page shown, from 0
    int lastUnlocked;
    int marked;               // the level under the marker
    int playNow;              // the level play now starts
};
// GoogleTest finds this overload by argument lookup and prints the case name in a failure, where
// it would otherwise dump the raw bytes of the struct.
void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.name; }

class ProgressTest : public LevelSelectionTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(ProgressTest, SavedProgressSetsLocksPageMarkerAndPlayNow) {
    const ProgressCase& c = GetParam();
    TableMenuScene* screen = start({{savekeys::kGameHighLevel, c.high}, {savekeys::kGameCurrentLevel, c.current}});
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(sceneName(h), "levels");
    SlidingMenuGrid* grid = TableMenuSceneProbe::grid(*screen);
    ASSERT_NE(grid, nullptr);
    // The 100 levels are split into two pages of 50, so level 50 is on page 0 and level 51 on page
    // 1.
    EXPECT_EQ(grid->getPageCount(), 2);
    EXPECT_EQ(grid->getCurrentPage(), c.page);
    // Pages lie side by side in one container, each 800 wide, and a page is shown by moving the
    // container left: page 1 puts it at x -800.
    EXPECT_FLOAT_EQ(grid->getPageContainer()->getPositionX(), -800.f * float(c.page));

    const auto& buttons = TableMenuSceneProbe::buttons(*screen);
    // Stops the test here if the count differs, since the loop and the marker check below index
    // the list by level minus one.
    ASSERT_EQ(buttons.size(), 100u);
    for (int level = 1; level <= 100; ++level) {
        auto* item = dynamic_cast<eng::MenuItemSprite*>(buttons[std::size_t(level - 1)]);
        ASSERT_NE(item, nullptr);
        const bool unlocked = level <= c.lastUnlocked;
        // The enabled flag and both images are checked together, because a button could refuse
        // taps and still look open, or show its two images at once.
        ASSERT_EQ(item->isEnabled(), unlocked) << "level " << level;
        ASSERT_EQ(item->getDisabledImage()->isVisible(), !unlocked) << "level " << level;
        ASSERT_EQ(item->getNormalImage()->isVisible(), unlocked) << "level " << level;
    }

    eng::Sprite* marker = SlidingMenuGridProbe::marker(*grid);
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->isVisible());
    EXPECT_EQ(marker->getParent(), grid->getPageContainer());
    // The marker and the buttons are compared in the page container's coordinates. That works
    // because the marker's parent is the container, which also makes the marker slide along with
    // the pages.
    const eng::Vec2 item = buttons[std::size_t(c.marked - 1)]->getPosition();
    EXPECT_FLOAT_EQ(marker->getPositionX(), item.x);
    EXPECT_FLOAT_EQ(marker->getPositionY(), item.y + 22.5f);
    // The marked level is on the page shown.
    const eng::Vec2 onScreen = grid->getPageContainer()->convertToWorldSpace(marker->getPosition());
    // The world position includes the container's shift. With page 1 shown the container is at
    // -800, so a marker passes only if its own x is between 800 and 1600; one left on the first
    // page would come out negative.
    EXPECT_GE(onScreen.x, 0.f);
    EXPECT_LE(onScreen.x, 800.f);

    playableLevel(c.playNow);
    h.tap(kPlayNowX, kPlayNowY);
    h.step(kFadeFrames);
    const auto shown = menutest::levelShown(h);
    ASSERT_EQ(shown.scene, "level");
    EXPECT_EQ(shown.level, c.playNow);
    // The corrected level is written back, not the value that was saved before: a saved 101
    // becomes 100, and 0 or -7 becomes 1. The next line checks that the same number has reached
    // the disk.
    EXPECT_EQ(h.store().getIntegerForKey(savekeys::kGameCurrentLevel), c.playNow);
    EXPECT_EQ(onDisk()[savekeys::kGameCurrentLevel], c.playNow);
}

// Reached50Current51 and HighNegative show that play now does not look at the locks: with high -4
// only level 1 is open, yet the marker and play now both use the saved level 2.
// Current50OnFirstPage and Reached50Current51 hold the page boundary from both sides. The lambda
// turns each name into part of the test name, so names must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Saved, ProgressTest,
    ::testing::Values(ProgressCase{"FreshInstall", -1, -1, 0, 1, 1, 1},
                      ProgressCase{"Reached50Current51", 50, 51, 1, 50, 51, 51},
                      ProgressCase{"CurrentZero", 3, 0, 0, 3, 1, 1},
                      ProgressCase{"CurrentAbove100", 3, 101, 1, 3, 100, 100},
                      ProgressCase{"CurrentNegative", 3, -7, 0, 3, 1, 1},
                      ProgressCase{"HighZero", 0, 1, 0, 1, 1, 1},
                      ProgressCase{"HighNegative", -4, 2, 0, 1, 2, 2},
                      ProgressCase{"Current50OnFirstPage", 51, 50, 0, 51, 50, 50},
                      ProgressCase{"Everything", 100, 100, 1, 100, 100, 100}),
    [](const ::testing::TestParamInfo<ProgressCase>& info) { return std::string(info.param.name); });

TEST(LevelSelection, TappingALevelStartsItOnlyWhenUnlocked) {
    struct Case {
        int high, current;
        int tapped;     // on the page shown
        bool starts;
    };
    // The tapped level must lie on the page that current opens: 55 opens the second page, so 51,
    // 60 and 61 can be tapped there. The pairs 10 and 11, and 60 and 61, sit on either side of the
    // last open level, which shows that the level equal to high is open.
    const Case cases[] = {
        {-1, -1, 1, true}, {-1, -1, 2, false}, {10, 1, 10, true}, {10, 1, 11, false},
        {60, 55, 51, true}, {60, 55, 61, false}, {60, 55, 60, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("high " + std::to_string(c.high) + ", tapped " + std::to_string(c.tapped));
        // Built inside the loop so that each case starts from its own save and the game is torn
        // down before the next one begins.
        dtest::GameHarness fresh;
        if (c.high != -1) fresh.presetStore(savekeys::kGameHighLevel, c.high);
        if (c.current != -1) fresh.presetStore(savekeys::kGameCurrentLevel, c.current);
        ASSERT_TRUE(fresh.startMenu());
        fresh.step();
        ASSERT_NE(menutest::showLevelSelection(fresh), nullptr);
        playableLevel(c.tapped);
        const eng::Vec2 at = levelOnScreen(c.tapped);
        fresh.tap(at.x, at.y);
        fresh.step(kFadeFrames);
        const auto shown = menutest::levelShown(fresh);
        if (c.starts) {
            ASSERT_EQ(shown.scene, "level");
            EXPECT_EQ(shown.level, c.tapped);
            EXPECT_EQ(fresh.store().getIntegerForKey(savekeys::kGameCurrentLevel), c.tapped);
        } else {
            EXPECT_EQ(shown.scene, "levels");
            // The fallback of -1 is the same mark the table uses for an absent key. A refused tap
            // must therefore leave the key exactly as it was: still absent in the case {-1, -1,
            // 2}, still 1 in {10, 1, 11}.
            EXPECT_EQ(fresh.store().getIntegerForKey(savekeys::kGameCurrentLevel, -1), c.current);
        }
    }
}

TEST_F(LevelSelectionTest, UnplayableLevelStaysOnTheScreen) {
    TableMenuScene* screen = start();
    ASSERT_NE(screen, nullptr);
    // The object is never closed, so the text does not parse as JSON and level 1 cannot be built
    // from it.
    const std::string bad = h.writeTempFile("broken.json", "{\"colno\": 3");
    eng::FileUtils::getInstance()->setOverride("GameConfig/tile_layout_1.json", bad);
    // Empties the log first, so that the line searched for below can only come from this attempt.
    eng::clearLoggedLines();
    const eng::Vec2 one = levelOnScreen(1);
    h.tap(one.x, one.y);
    h.step(kFadeFrames);
    EXPECT_EQ(sceneName(h), "levels");
    // The scene name alone would also match a level selection that had been built anew; the same
    // pointer shows that the screen was never left.
    EXPECT_EQ(menutest::runningLayer<TableMenuScene>(), screen);
    EXPECT_FALSE(GameScene::isGamePlaying());
    bool logged = false;
    for (const auto& line : eng::loggedLines())
        if (line.find("level 1 cannot be started") != std::string::npos) logged = true;
    EXPECT_TRUE(logged);
    // Play now fails the same way, and the screen still answers afterwards.
    h.tap(kPlayNowX, kPlayNowY);
    h.step(kFadeFrames);
    EXPECT_EQ(sceneName(h), "levels");
    // After a choice that succeeds the screen ignores further ones, as the next test shows. A
    // choice that fails must not leave it in that state, or the back button would be dead.
    h.tap(50.f, 440.f);
    h.step(kFadeFrames);
    EXPECT_EQ(sceneName(h), "menu");
}

// Two fingers choosing in the same frame: the first choice builds the level, the second
// is ignored (the level is never built twice).
TEST_F(LevelSelectionTest, SecondChoiceInTheSameFrameIsIgnored) {
    // Play now would start level 3 and the tapped button level 1, so the level that appears tells
    // which of the two choices was taken.
    ASSERT_NE(start({{savekeys::kGameHighLevel, 5}, {savekeys::kGameCurrentLevel, 3}}), nullptr);
    playableLevel(3);
    const eng::Vec2 one = levelOnScreen(1);
    h.down(0, one.x, one.y);
    h.down(1, kPlayNowX, kPlayNowY);
    h.step();
    // Both fingers are lifted with no frame between them, finger 0 first. The second lift
    // therefore arrives while the first choice is already under way but before the scene has
    // changed.
    h.up(0, one.x, one.y);
    h.up(1, kPlayNowX, kPlayNowY);
    h.step(kFadeFrames);
    const auto shown = menutest::levelShown(h);
    ASSERT_EQ(shown.scene, "level");
    EXPECT_EQ(shown.level, 1);
    EXPECT_EQ(h.store().getIntegerForKey(savekeys::kGameCurrentLevel), 1);
}

TEST(LevelSelection, RatingRequestIsDueFromSixDeaths) {
    struct Case {
        int deaths, neverAsk;   // -1: absent
        bool asks;
    };
    // The boundary is between 5 and 6 deaths, and an absent counter asks for nothing. A never-ask
    // value of 0 counts like an absent one, while 1 silences the request however high the counter
    // is, as with 40.
    const Case cases[] = {{-1, -1, false}, {5, -1, false}, {6, -1, true}, {7, 0, true}, {6, 1, false}, {40, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("deaths " + std::to_string(c.deaths) + ", never ask " + std::to_string(c.neverAsk));
        dtest::GameHarness fresh;
        if (c.deaths != -1) fresh.presetStore(savekeys::kGameOverCounter, c.deaths);
        if (c.neverAsk != -1) fresh.presetStore(savekeys::kIsEnableShowRateGame, c.neverAsk);
        ASSERT_TRUE(fresh.startMenu());
        fresh.step();
        fresh.sent();
        ASSERT_NE(menutest::showLevelSelection(fresh), nullptr);
        const auto sent = fresh.sent();
        EXPECT_EQ(countSent(sent, "requestRateGame"), c.asks ? 1 : 0);
        for (const auto& m : sent) {
            if (m.name == "requestRateGame") {
                EXPECT_EQ(m.paramsJson, "{}");
            }
        }
        // The reply selector is registered exactly when a request goes out, so an answer has a
        // receiver, and a visit that asks nothing leaves none behind.
        EXPECT_EQ(eng::MessageBridge::getInstance()->hasSelector(TableMenuScene::kRateSelector), c.asks);
    }
}

// Each case starts from 6 saved deaths and no never-ask key, so 6 and -1 in the expected columns
// mean that the reply changed nothing.
struct ReplyCase {
    const char* name;
    const char* params;
    int deaths, neverAsk;   // saved afterwards (-1: absent)
    bool asksNextVisit;
};
void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

class RatingReplyTest : public LevelSelectionTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(RatingReplyTest, ReplySavesTheAnswerAndUnregisters) {
    const ReplyCase& c = GetParam();
    ASSERT_NE(start({{savekeys::kGameOverCounter, 6}}), nullptr);
    ASSERT_TRUE(eng::MessageBridge::getInstance()->hasSelector(TableMenuScene::kRateSelector));
    h.reply(TableMenuScene::kRateSelector, c.params);
    h.step(2);
    // The selector goes after any of the replies in the table, even an unusable one: a request
    // takes one reply, and asking again needs a new visit.
    EXPECT_FALSE(eng::MessageBridge::getInstance()->hasSelector(TableMenuScene::kRateSelector));
    EXPECT_EQ(h.store().getIntegerForKey(savekeys::kGameOverCounter, -1), c.deaths);
    EXPECT_EQ(h.store().getIntegerForKey(savekeys::kIsEnableShowRateGame, -1), c.neverAsk);
    auto disk = onDisk();
    // count() comes first because operator[] would insert a 0 for an absent key and hide the
    // difference between "not saved" and "saved as 0".
    EXPECT_EQ(disk.count(savekeys::kIsEnableShowRateGame) ? disk[savekeys::kIsEnableShowRateGame] : -1, c.neverAsk);
    EXPECT_EQ(disk.count(savekeys::kGameOverCounter) ? disk[savekeys::kGameOverCounter] : -1, c.deaths);

    // Clears the first visit's messages, so that the count below belongs to the second visit
    // alone.
    h.sent();
    ASSERT_NE(menutest::showLevelSelection(h), nullptr);
    EXPECT_EQ(countSent(h.sent(), "requestRateGame"), c.asksNextVisit ? 1 : 0);
}

// Only three exact lower-case words are answers. "remind" sets the counter back to 0, so the next
// visit is below six deaths and stays quiet without the never-ask key. "cancel" and "rate" keep
// the 6 and save never-ask as 1. Everything else, including another type or a reply that is not a
// map, saves nothing, so the next visit asks again.
INSTANTIATE_TEST_SUITE_P(
    Replies, RatingReplyTest,
    ::testing::Values(ReplyCase{"Remind", "{\"callbackRate\":\"remind\"}", 0, -1, false},
                      ReplyCase{"Cancel", "{\"callbackRate\":\"cancel\"}", 6, 1, false},
                      ReplyCase{"Rate", "{\"callbackRate\":\"rate\"}", 6, 1, false},
                      ReplyCase{"OtherWord", "{\"callbackRate\":\"later\"}", 6, -1, true},
                      ReplyCase{"WrongCase", "{\"callbackRate\":\"RATE\"}", 6, -1, true},
                      ReplyCase{"NumberAnswer", "{\"callbackRate\":1}", 6, -1, true},
                      ReplyCase{"NoAnswer", "{}", 6, -1, true},
                      ReplyCase{"ArrayNotMap", "[\"rate\"]", 6, -1, true},
                      ReplyCase{"StringNotMap", "\"rate\"", 6, -1, true},
                      ReplyCase{"NullNotMap", "null", 6, -1, true}),
    [](const ::testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

// A screen left without an answer must not keep catching the answer meant for the
// next visit's request.
TEST_F(LevelSelectionTest, AnswerAfterASecondVisitReachesTheNewScreen) {
    ASSERT_NE(start({{savekeys::kGameOverCounter, 6}}), nullptr);
    EXPECT_EQ(countSent(h.sent(), "requestRateGame"), 1);
    h.tap(50.f, 440.f);   // back to the title
    h.step(kFadeFrames);
    ASSERT_EQ(sceneName(h), "menu");
    h.tap(550.f, 320.f);  // and to level selection again
    h.step(kFadeFrames);
    ASSERT_EQ(sceneName(h), "levels");
    // The first visit got no answer, so the counter is still 6 and the new screen sends its own
    // request under the same selector name.
    EXPECT_EQ(countSent(h.sent(), "requestRateGame"), 1);
    h.reply(TableMenuScene::kRateSelector, "{\"callbackRate\":\"rate\"}");
    h.step(2);
    EXPECT_EQ(h.store().getIntegerForKey(savekeys::kIsEnableShowRateGame), 1);
    // If the first visit's registration had outlived its screen, it could still be there after the
    // answer was taken; none may be left.
    EXPECT_FALSE(eng::MessageBridge::getInstance()->hasSelector(TableMenuScene::kRateSelector));
}

TEST_F(LevelSelectionTest, MusicAndDelayedBanner) {
    ASSERT_NE(start(), nullptr);
    const auto music = h.audio().musicState();
    EXPECT_EQ(music.file, "Audio/bg_music_menu_table.mp3");
    EXPECT_TRUE(music.loop);
    EXPECT_TRUE(music.playing);
    // The banner is not requested as the screen appears but some frames later, within the 30
    // stepped next. Each count also empties the list, so the last check shows that the request is
    // made once and does not repeat.
    EXPECT_EQ(countSent(h.sent(), "loadAdBannerNow"), 0);
    h.step(30);
    EXPECT_EQ(countSent(h.sent(), "loadAdBannerNow"), 1);
    h.step(60);
    EXPECT_EQ(countSent(h.sent(), "loadAdBannerNow"), 0);
}

TEST_F(LevelSelectionTest, StoreButtonOpensTheStoreOverTheScreen) {
    TableMenuScene* screen = start();
    ASSERT_NE(screen, nullptr);
    h.tap(667.f, 440.f);
    h.step();
    const auto open = popups(h);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0], 1);
    // The store is a child of the level selection layer and not a scene of its own, so the screen
    // stays alive underneath it.
    eng::Node* store = screen->getChildByTag(6000);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getLocalZOrder(), 2);
    EXPECT_EQ(store->getPosition(), eng::Vec2(0.f, 0.f));
}

TEST_F(LevelSelectionTest, BackButtonReturnsToTheTitle) {
    ASSERT_NE(start(), nullptr);
    h.tap(50.f, 440.f);
    h.step(kFadeFrames);
    EXPECT_EQ(sceneName(h), "menu");
    // Looks for the layer as well as the name, so a scene that is merely called "menu" does not
    // pass.
    EXPECT_NE(menutest::runningLayer<MenuScene>(), nullptr);
}

}  // namespace
