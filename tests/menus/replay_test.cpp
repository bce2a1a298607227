// The replay transition: the black screen for 0.2 s, then a fresh build of the same level
// faded in over 0.1 s; the continue offered again after a replay; an unplayable level
// file sending the player to level selection instead of a black screen for ever.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/SaveKeys.h"
#include "menus/PopupScene.h"
#include "menus/PopupTestSupport.h"

namespace {

using namespace popuptest;

// Drives the game through a harness one step at a time, 60 steps to the second, and reads the
// outcome from the running scene's name, the GameScene singleton and a dump of the board. Four of
// the tests bring up a popup, press its Replay button and step past the black screen and the fade;
// the last one shows another kind of transition directly. Every wait for the new level is built
// from these two counts, so they must change together with the durations in the game. Pointers to
// the old level and its popup must not be used after the press, because the old scene goes with
// it.
constexpr int kBlackFrames = 12;   // 0.2 s
constexpr int kFadeFrames = 6;     // 0.1 s

// A brick floor under the player, so that a dig changes the board.
std::string brickFloorLevel() {
    return dtest::levelJson({"7 7 7 7 7 7 7 7", "7 0 0 0 0 0 0 7", "7 0 0 0 0 0 0 7", "7 2 2 2 2 2 2 7",
                             "7 7 7 7 7 7 7 7"},
                            3, 2);
}

// Gives an empty vector when the dump has no board, and two empty vectors compare equal, so an
// equality check on tiles needs a separate proof that a board was there.
std::vector<int> tiles(dtest::GameHarness& h) {
    std::vector<int> out;
    auto d = h.dumpJson();
    // Both members are looked up first because RapidJSON's operator[] asserts on a missing key.
    if (d.HasMember("board") && d["board"].HasMember("tiles"))
        for (const auto& v : d["board"]["tiles"].GetArray()) out.push_back(v.GetInt());
    return out;
}

// Looks only at the direct children of the running scene; null means that there is no scene or
// that it holds no PopupScene layer.
PopupScene* runningPopupScene() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    for (eng::Node* child : scene->getChildren())
        if (auto* layer = dynamic_cast<PopupScene*>(child)) return layer;
    return nullptr;
}

TEST(Replay, FromPauseABlackScreenThenTheSameLevelAfresh) {
    dtest::GameHarness h;
    h.presetStore(savekeys::kGoldQuantity, 7);
    h.presetStore(savekeys::kCoffinQuantity, 3);
    h.presetStore(savekeys::kDrillQuantity, 2);
    // Level 4 rather than the default, so that the check on mGameLevel after the replay shows the
    // number was carried over. The counters are preset before this call because the level picks
    // them up as it starts.
    ASSERT_TRUE(h.startLevelJson(brickFloorLevel(), 4)) << h.lastError();
    h.step();
    GameScene* old = GameScene::instance;
    ASSERT_EQ(old->getCoffinQuantity(), 3);
    const std::vector<int> fresh = tiles(h);
    const eng::Vec2 start = old->getMainPlayer()->getPosition();

    old->leftDig();
    h.step(20);
    // Without a changed board, the later comparison with the fresh tiles would also pass if the
    // old board had been kept.
    ASSERT_NE(tiles(h), fresh) << "the dig changed the board";

    old->handlePauseGame();
    PopupGame* pause = onlyPopup();
    h.step(kPauseShownFrames + kSettle);
    ASSERT_TRUE(press(h, pause, "Replay"));

    // The black screen, at once and without a fade.
    EXPECT_EQ(sceneName(h), "transition");
    PopupScene* black = runningPopupScene();
    ASSERT_NE(black, nullptr);
    EXPECT_EQ(black->getPopupSceneType(), typePopupScene::EnterGameScene);
    std::vector<eng::Sprite*> sprites;
    collect(static_cast<eng::Node*>(black), sprites);
    ASSERT_EQ(sprites.size(), 1u);
    // The content size leaves out the scale, so the covered area is the product of the two: it
    // must fill 800 x 480 from the bottom left corner.
    const eng::Size s = sprites[0]->getContentSize();
    EXPECT_FLOAT_EQ(s.width * sprites[0]->getScaleX(), 800.f);
    EXPECT_FLOAT_EQ(s.height * sprites[0]->getScaleY(), 480.f);
    EXPECT_EQ(sprites[0]->getAnchorPoint(), eng::Vec2(0.f, 0.f));
    EXPECT_EQ(GameScene::instance, nullptr) << "the old level went with its scene";
    EXPECT_TRUE(popups().empty());

    // 10 frames here and 3 more below make 13, so the build is pinned to within a frame or so of
    // the 12th.
    h.step(kBlackFrames - 2);
    EXPECT_EQ(GameScene::instance, nullptr) << "still waiting";
    h.step(3);
    ASSERT_NE(GameScene::instance, nullptr) << "built after 0.2 s";
    EXPECT_EQ(sceneName(h), "transition") << "fading in";
    h.step(kFadeFrames + 1);
    EXPECT_EQ(sceneName(h), "level");

    // (The new layer may reuse the old one's address: compare its state, not pointers.)
    GameScene* level = GameScene::instance;
    EXPECT_EQ(GameScene::mGameLevel, 4) << "the same level";
    EXPECT_TRUE(GameScene::isGamePlaying());
    EXPECT_FALSE(level->isGamePaused());
    EXPECT_EQ(tiles(h), fresh);
    EXPECT_EQ(level->getMainPlayer()->getPosition(), start);
    // The old level wrote its counters back when it went: coins kept, items used up.
    EXPECT_EQ(level->getGoldQuantity(), 7);
    EXPECT_EQ(level->getCoffinQuantity(), 0);
    EXPECT_EQ(level->getDrillQuantity(), 0);
}

// Three deaths: the first offers the continue, the second, in the same level, does not, and the
// third, after the replay, offers it again. The flag for a used continue must therefore not
// outlive the level.
TEST(Replay, AfterAUsedContinueTheNewLevelOffersItAgain) {
    dtest::GameHarness h;
    ASSERT_TRUE(h.startLevelJson(quietLevel())) << h.lastError();
    h.step();
    dieAndWait(h);
    ASSERT_NE(onlyPopup(), nullptr);
    ASSERT_EQ(onlyPopup()->getType(), typePopupGame::GameOverLivesReward);
    h.reply("getRewardFromAd", "{}");
    h.step();
    ASSERT_TRUE(popups().empty());
    dieAndWait(h);
    PopupGame* over = onlyPopup();
    ASSERT_NE(over, nullptr);
    ASSERT_EQ(over->getType(), typePopupGame::GameOverNoReward);

    h.step(kMenuShownFrames + kSettle);
    ASSERT_TRUE(press(h, over, "Replay"));
    EXPECT_EQ(sceneName(h), "transition");
    h.step(kBlackFrames + kFadeFrames + kSettle);
    ASSERT_EQ(sceneName(h), "level");
    ASSERT_NE(GameScene::instance, nullptr);
    EXPECT_TRUE(GameScene::isGamePlaying());

    dieAndWait(h);
    ASSERT_NE(onlyPopup(), nullptr);
    EXPECT_EQ(onlyPopup()->getType(), typePopupGame::GameOverLivesReward);
}

// No frames are stepped between finding the popup and the press, unlike in the two tests above.
TEST(Replay, FromTheOutOfLivesPopupAtOnce) {
    dtest::GameHarness h;
    ASSERT_TRUE(h.startLevelJson(quietLevel())) << h.lastError();
    h.step();
    dieAndWait(h);
    PopupGame* over = onlyPopup();
    ASSERT_NE(over, nullptr);
    ASSERT_TRUE(press(h, over, "Replay"));
    EXPECT_EQ(sceneName(h), "transition");
    h.step(kBlackFrames + kFadeFrames + kSettle);
    EXPECT_EQ(sceneName(h), "level");
    EXPECT_TRUE(GameScene::isGamePlaying());
}

TEST(Replay, AnUnplayableLevelFileLeadsToLevelSelection) {
    dtest::GameHarness h;
    ASSERT_TRUE(h.startLevelJson(quietLevel())) << h.lastError();
    h.step();
    GameScene::instance->handlePauseGame();
    PopupGame* pause = onlyPopup();
    // The file changes under the running level (an editor saving a broken level).
    eng::FileUtils::getInstance()->setOverride(GameScene::levelFileName(1),
                                               h.writeTempFile("broken.json", "{\"colno\": 3"));
    // The running level was built before the override, so the broken file, cut off before its
    // closing brace, is first met when the replay builds the level again.
    h.step(kPauseShownFrames + kSettle);
    ASSERT_TRUE(press(h, pause, "Replay"));
    h.step(kBlackFrames + kFadeFrames + kSettle);
    EXPECT_EQ(sceneName(h), "levels");
    EXPECT_EQ(GameScene::instance, nullptr);
    EXPECT_FALSE(GameScene::isGamePlaying());
}

TEST(Replay, AnotherKindOfTransitionStaysBlack) {
    dtest::GameHarness h;
    ASSERT_TRUE(h.startMenu());
    h.step();
    eng::Director::getInstance()->replaceScene(PopupScene::scene(static_cast<typePopupScene>(1)));
    // 60 frames are a full second, five times the wait after which a replay would have built its
    // level.
    h.step(60);
    EXPECT_EQ(sceneName(h), "transition");
    ASSERT_NE(runningPopupScene(), nullptr);
    EXPECT_EQ(GameScene::instance, nullptr);
}

}  // namespace
