// The end of a level on small fixture levels: death once, the game-over counter, the
// game-over popups with the continue offered once, the continue and its shield, the
// rewarded-video reply, completion and the saved progress, and the popup buttons.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/SaveKeys.h"
#include "game/EnemyTestSupport.h"
#include "menus/PopupGame.h"

using enemytest::centre;
using enemytest::EnemyLevel;

namespace {

// Drives a level to its end by moving the player and the enemies directly, then checks the popups,
// the stored progress, the music and the messages sent out. EndLevel holds the harness and must be
// begun first, since that sets the scene and player pointers and clears the start-up noise from
// the message and audio records. Popups are found by walking the running scene, and their buttons
// are pressed with real taps. Video replies are fed in by hand. Time is counted in frames, 60 to
// the second.
constexpr const char* kFailMusic = "Audio/bg_music_level_fail.mp3";
constexpr const char* kCompleteMusic = "Audio/bg_music_level_complete.mp3";
constexpr const char* kMainMusic = "Audio/bg_music_main.mp3";

// Walks the tree depth first and appends to out without clearing it. A null node ends the branch,
// which also covers the case of no running scene.
void collectPopups(eng::Node* node, std::vector<PopupGame*>& out) {
    if (!node) return;
    if (auto* p = dynamic_cast<PopupGame*>(node)) out.push_back(p);
    for (eng::Node* child : node->getChildren()) collectPopups(child, out);
}

// Searches the whole running scene, not just the level layer, so it also sees a popup that
// outlives its level during a fade. The pointers are good only until the scene changes, so take a
// new list after stepping.
std::vector<PopupGame*> popups() {
    std::vector<PopupGame*> out;
    collectPopups(eng::Director::getInstance()->getRunningScene(), out);
    return out;
}

std::string sceneName() {
    eng::Scene* s = eng::Director::getInstance()->getRunningScene();
    return s ? s->getName() : "";
}

// Each comparison adds 1 or 0, so the result is the number of messages with exactly this name.
int count(const std::vector<app::SentMessage>& sent, const std::string& name) {
    int n = 0;
    for (const auto& m : sent) n += m.name == name;
    return n;
}

// The level with gold at (2, 2), the door at (7, 2) and (optionally) two enemies.
struct EndLevel : EnemyLevel {
    // Index into the audio log from which musicStarts counts. A test may move it forward to leave
    // out what was played before.
    std::size_t audioMark = 0;

    // Loads the fixture and binds scene and player. On failure it records the reason and returns
    // false, so callers wrap it in ASSERT_TRUE to avoid using a null player. Store presets have to
    // be made before this call.
    bool begin(bool withEnemies = true, int level = 1) {
        const std::string json =
            enemytest::fixture(withEnemies ? "enemy_level_end.json" : "enemy_level_end_quiet.json");
        if (!h.startLevelJson(json, level)) {
            ADD_FAILURE() << h.lastError();
            return false;
        }
        scene = GameScene::instance;
        player = scene ? scene->getMainPlayer() : nullptr;
        if (!player) ADD_FAILURE() << "no level";
        // Takes away the messages sent while the level started. The level asks for a full-screen
        // advert at the start, which would otherwise spoil the later counts of exactly 1.
        h.sent();
        audioMark = h.audio().calls().size();
        return player != nullptr;
    }
    // Counts only starts of this file logged at or after audioMark; other audio calls are ignored.
    int musicStarts(const std::string& file) {
        int n = 0;
        const auto& calls = h.audio().calls();
        for (std::size_t i = audioMark; i < calls.size(); ++i)
            n += calls[i].op == "playBackgroundMusic" && calls[i].file == file;
        return n;
    }
    // A key that was not written reads as 0, the same as a stored 0.
    int stored(const char* key) { return h.store().getIntegerForKey(key, 0); }
    // Both enemies on the player: caught in the next frame.
    void catchPlayer() {
        // With the quiet fixture there are no enemies, so this would move nothing and the player
        // would not be caught.
        for (Enemy* e : scene->getEnemies()) e->setPosition(player->getPosition());
        h.step();
    }
    // Visits the gold first and the door second, with a frame after each move so that the level
    // handles the pickup before the player stands in the doorway. Jumping straight to the door
    // would leave gold uncollected.
    void reachDoor() {
        player->setPosition(centre(2, 2));
        h.step();
        player->setPosition(centre(7, 2));
        h.step();
    }
    // Returns null both for no popup and for several, so one null check in a test proves there is
    // exactly one.
    PopupGame* onlyPopup() {
        auto list = popups();
        return list.size() == 1 ? list.front() : nullptr;
    }
    // Taps a popup's button where the popup's layout puts it (offsets from the panel at
    // the screen centre), once its show animation is surely over.
    void press(PopupGame* popup, const std::string& text) {
        // One button of one popup type. The type is part of the key because Home and Replay stand
        // at different offsets in different popups.
        struct Button {
            typePopupGame type;
            const char* text;
            float dx, dy;
        };
        static const Button kButtons[] = {
            {typePopupGame::PauseGame, "Home", -120.f, -50.f},
            {typePopupGame::PauseGame, "Replay", 0.f, -50.f},
            {typePopupGame::PauseGame, "Resume", 120.f, -50.f},
            {typePopupGame::GameOverNoReward, "Home", -70.f, -10.f},
            {typePopupGame::GameOverNoReward, "Replay", 70.f, -10.f},
            {typePopupGame::GameOverLivesReward, "Continue", 0.f, 10.f},
            {typePopupGame::GameOverLivesReward, "Home", -70.f, -80.f},
            {typePopupGame::GameOverLivesReward, "Replay", 70.f, -80.f},
        };
        for (const Button& b : kButtons) {
            if (b.type != popup->getType() || text != b.text) continue;
            // A second's worth of frames. Tests that count time closely must allow for it, along
            // with the frame after the tap.
            h.step(60);
            // Continue has the offset (0, 10), so it is tapped at (400, 250); Home in the same
            // popup has (-70, -80) and is tapped at (330, 160).
            h.tap(400.f + b.dx, 240.f + b.dy);
            h.step();
            return;
        }
        // Reached when the popup's type has no button with this text, for example Continue in the
        // popup without a reward.
        ADD_FAILURE() << "no button " << text;
    }
};

// ---- death ------------------------------------------------------------------------------------

TEST(LevelEndDeath, TwoEnemiesInOneFrameMakeOneDeathOneCounterStepAndOnePopup) {
    EndLevel l;
    ASSERT_TRUE(l.begin());
    l.catchPlayer();
    EXPECT_TRUE(l.player->getDeadStatus());
    EXPECT_FALSE(GameScene::isGamePlaying());
    // Two enemies touch the player in the same frame, yet the counter goes up by 1 and the fail
    // music starts once.
    EXPECT_EQ(l.stored(savekeys::kGameOverCounter), 1);
    EXPECT_EQ(l.musicStarts(kFailMusic), 1);

    // Together with the single step after it this makes 60 frames, so the popup is proved absent
    // at 59 and present at 60.
    l.h.step(59);
    EXPECT_TRUE(popups().empty()) << "the popup comes 1 s after the death";
    l.h.step();
    ASSERT_NE(l.onlyPopup(), nullptr);
    EXPECT_EQ(l.onlyPopup()->getType(), typePopupGame::GameOverLivesReward);
    EXPECT_EQ(l.onlyPopup()->getTag(), 6000);
    const auto sent = l.h.sent();
    EXPECT_EQ(count(sent, "showAdFullScreenWithNoCallBack"), 1);
    EXPECT_EQ(count(sent, "loadAdFullScreen"), 1);

    // Nothing moves while the popup is up.
    const eng::Vec2 enemyAt = l.enemy(0)->getPosition();
    // Two more seconds must not move the enemy, open a second popup or count the death again.
    l.h.step(120);
    EXPECT_EQ(l.enemy(0)->getPosition(), enemyAt);
    EXPECT_EQ(popups().size(), 1u);
    EXPECT_EQ(l.stored(savekeys::kGameOverCounter), 1);
}

TEST(LevelEndDeath, GameOverCounterCountsOnlyWhileTheRatingIsStillToBeAsked) {
    struct Case {
        int rateFlag;
        int counterAfter;
    };
    // Each case starts from 4. Flags 0 and 2 let the counter go on to 5; flag 1 holds it at 4.
    const Case cases[] = {{0, 5}, {1, 4}, {2, 5}};
    for (const Case& c : cases) {
        // A new level for each case, because a death can be counted once per life and the presets
        // must be in place before the start.
        EndLevel l;
        l.h.presetStore(savekeys::kIsEnableShowRateGame, c.rateFlag);
        l.h.presetStore(savekeys::kGameOverCounter, 4);
        ASSERT_TRUE(l.begin());
        l.catchPlayer();
        EXPECT_EQ(l.stored(savekeys::kGameOverCounter), c.counterAfter) << "flag " << c.rateFlag;
    }
}

// ---- continue ---------------------------------------------------------------------------------

TEST(LevelEndContinue, RewardRevivesInTheSpawnRowShieldedForTenSecondsThenNoMoreContinue) {
    EndLevel l;
    ASSERT_TRUE(l.begin());
    l.catchPlayer();
    l.h.step(60);
    ASSERT_NE(l.onlyPopup(), nullptr);
    l.press(l.onlyPopup(), "Continue");
    EXPECT_EQ(count(l.h.sent(), "showRewardedVideoAd"), 1);
    EXPECT_TRUE(l.player->getDeadStatus()) << "nothing happens until the reply";

    // Moves the mark past the fail music, so the main music is counted from the revival on.
    l.audioMark = l.h.audio().calls().size();
    l.h.reply("getRewardFromAd", "{}");
    l.h.step();
    EXPECT_TRUE(popups().empty());
    EXPECT_FALSE(l.player->getDeadStatus());
    EXPECT_TRUE(GameScene::isGamePlaying());
    EXPECT_TRUE(l.scene->isShieldActive());
    // The cast drops the fraction, so y from 120 up to just under 160 counts as row 3.
    EXPECT_EQ(int(l.player->getPositionY() / 40.f), 3) << "placed in the spawn row";
    EXPECT_EQ(l.musicStarts(kMainMusic), 1);

    // Enemies on the player pass through it for 10 s.
    int shielded = 0;
    // The limit of 700 ends the loop if the shield does not run out; the check after it then fails
    // instead of the test hanging.
    while (l.scene->isShieldActive() && shielded < 700) {
        // The enemies are put back on the player before each frame, so the shield is tested
        // throughout and not just at its start.
        for (Enemy* e : l.scene->getEnemies()) e->setPosition(l.player->getPosition());
        l.h.step();
        ++shielded;
        ASSERT_FALSE(l.player->getDeadStatus()) << "frame " << shielded;
    }
    // Ten seconds at 60 frames each is 600, with one frame of leeway at the edge.
    EXPECT_NEAR(shielded, 600, 1);
    l.catchPlayer();
    EXPECT_TRUE(l.player->getDeadStatus()) << "no shield any more";
    // The death after the continue is counted like the first, which brings the counter to 2.
    EXPECT_EQ(l.stored(savekeys::kGameOverCounter), 2);

    l.h.step(60);
    ASSERT_NE(l.onlyPopup(), nullptr);
    EXPECT_EQ(l.onlyPopup()->getType(), typePopupGame::GameOverNoReward) << "the continue is offered once";

    // A stray video reply now (nothing asked for one) must not give a second continue.
    l.h.reply("getRewardFromAd", "{}");
    l.h.step(2);
    EXPECT_TRUE(l.player->getDeadStatus()) << "one continue per level";
    ASSERT_NE(l.onlyPopup(), nullptr);
    EXPECT_EQ(l.onlyPopup()->getType(), typePopupGame::GameOverNoReward);
}

TEST(LevelEndContinue, ARefillStillKillsAShieldedPlayer) {
    EndLevel l;
    ASSERT_TRUE(l.begin());
    l.catchPlayer();
    l.h.step(60);
    // The reply is fed without tapping Continue. A dead player whose continue is still unused is
    // enough for it to take effect.
    l.h.reply("getRewardFromAd", "{}");
    l.h.step();
    ASSERT_TRUE(l.scene->isShieldActive());
    Environment* brick = l.tile(4, 1);
    l.dig(4, 1);
    // A tile's position is its corner, so half a cell, 20 units each way, puts the player in the
    // middle of the hole.
    l.player->setPosition(brick->getPosition() + eng::Vec2(20.f, 20.f));
    // Calls the refill directly instead of waiting for the hole's timer, so it falls surely within
    // the shield's ten seconds.
    l.scene->recoverTileFromTemporaryEmpty(brick);
    EXPECT_TRUE(l.player->getDeadStatus());
}

TEST(LevelEndContinue, AReplyWhileThePlayerIsAliveChangesNothing) {
    EndLevel l;
    ASSERT_TRUE(l.begin(false));
    // The player is placed and the game paused so that a wrongly accepted reply would show: a
    // continue moves the player, closes the popup and raises the shield. The checks after the
    // reply look for each of these.
    l.player->setPosition(centre(4, 2));
    l.h.step();
    l.scene->handlePauseGame();
    ASSERT_EQ(popups().size(), 1u);
    const eng::Vec2 at = l.player->getPosition();
    l.h.reply("getRewardFromAd", "{}");
    l.h.step(5);
    EXPECT_EQ(popups().size(), 1u);
    EXPECT_TRUE(l.scene->isGamePaused());
    EXPECT_FALSE(l.scene->isShieldActive());
    EXPECT_EQ(l.player->getPosition(), at);
}

TEST(LevelEndContinue, AReplyAfterTheLevelIsGoneBuildsAndContinuesNothing) {
    EndLevel l;
    ASSERT_TRUE(l.begin());
    l.catchPlayer();
    l.h.step(60);
    ASSERT_NE(l.onlyPopup(), nullptr);
    l.press(l.onlyPopup(), "Home");  // the level goes; the popup stays on screen during the fade
    ASSERT_EQ(GameScene::instance, nullptr);
    // The first reply comes during the fade, when the level is gone but its popup is still shown.
    // The second, further down, comes when level selection is already up. Neither may bring a
    // level back.
    l.h.reply("getRewardFromAd", "{}");
    l.h.step(60);
    EXPECT_EQ(GameScene::instance, nullptr) << "no level was built for the reply";
    EXPECT_EQ(sceneName(), "levels");
    l.h.reply("getRewardFromAd", "{}");
    l.h.step(2);
    EXPECT_EQ(GameScene::instance, nullptr);
    EXPECT_EQ(sceneName(), "levels");
}

// ---- completion -------------------------------------------------------------------------------

TEST(LevelEndComplete, SavesTheNextLevelAndRaisesTheHighestOnlyUpward) {
    struct Case {
        int level, highBefore;
        int current, high;
    };
    // Finishing level 7 stores 8 as the current level and lifts a highest level of 3 to 8, but
    // leaves 20 alone. Level 99 leads to 100, and 100 wraps round to 1 without lowering the
    // highest.
    const Case cases[] = {{7, 3, 8, 8}, {7, 20, 8, 20}, {7, 8, 8, 8}, {100, 100, 1, 100}, {99, 99, 100, 100}};
    for (const Case& c : cases) {
        EndLevel l;
        l.h.presetStore(savekeys::kGameHighLevel, c.highBefore);
        ASSERT_TRUE(l.begin(false, c.level));
        l.reachDoor();
        EXPECT_TRUE(l.scene->isGamePaused()) << "level " << c.level;
        EXPECT_EQ(GameScene::mGameLevel, c.current) << "level " << c.level;
        EXPECT_EQ(l.stored(savekeys::kGameCurrentLevel), c.current) << "level " << c.level;
        EXPECT_EQ(l.stored(savekeys::kGameHighLevel), c.high) << "level " << c.level;
        EXPECT_EQ(l.musicStarts(kCompleteMusic), 1);
    }
}

TEST(LevelEndComplete, LeavesForLevelSelectionAfterOneAndAHalfSecondsWithAnAdvert) {
    EndLevel l;
    ASSERT_TRUE(l.begin(false));
    l.reachDoor();
    l.h.sent();
    // Frame 89 is still in the level and has sent no advert; frame 90, at 1.5 seconds, starts the
    // leaving and sends it.
    l.h.step(89);
    EXPECT_EQ(sceneName(), "level");
    // Reading the messages here also empties the list, so the next reading covers just the one
    // frame that follows.
    EXPECT_EQ(count(l.h.sent(), "showAdFullScreenWithNoCallBack"), 0);
    l.h.step(1);
    const auto sent = l.h.sent();
    EXPECT_EQ(count(sent, "showAdFullScreenWithNoCallBack"), 1);
    EXPECT_EQ(count(sent, "loadAdFullScreen"), 1);
    l.h.step(40);  // the 0.5 s fade
    EXPECT_EQ(sceneName(), "levels");
    EXPECT_EQ(GameScene::instance, nullptr);
}

TEST(LevelEndComplete, ARefillAfterTheDoorWasReachedChangesNothing) {
    EndLevel l;
    ASSERT_TRUE(l.begin(false));
    l.dig(4, 1);
    // Waits 330 frames so that the hole is close to refilling. The refill then falls within the 40
    // frames stepped below, well inside the 90 frames before the level is left.
    l.h.step(int(5.5f * 60));
    l.reachDoor();
    ASSERT_TRUE(l.scene->isGamePaused());
    l.player->setPosition(centre(4, 1));  // inside the hole as it refills
    l.audioMark = l.h.audio().calls().size();
    l.h.step(40);
    // Proves that the refill really happened with the player in the hole; otherwise the checks for
    // no death would mean nothing.
    EXPECT_EQ(l.tile(4, 1)->getEnvironmentType(), EnvironmentType::Brick1) << "the hole has refilled";
    EXPECT_FALSE(l.player->getDeadStatus());
    EXPECT_EQ(l.stored(savekeys::kGameOverCounter), 0);
    EXPECT_EQ(l.musicStarts(kFailMusic), 0);
    EXPECT_EQ(l.stored(savekeys::kGameCurrentLevel), 2);
    // With the 40 frames above this makes 120: 90 for the wait and 30 for the half-second fade.
    l.h.step(80);
    EXPECT_TRUE(popups().empty());
    EXPECT_EQ(sceneName(), "levels");
}

TEST(LevelEndComplete, ADeathEarlierInTheSameFrameWinsOverTheDoor) {
    EndLevel l;
    ASSERT_TRUE(l.begin());
    l.player->setPosition(centre(2, 2));
    // Parks the enemies far off the board, so that none can catch the player in the frame that
    // collects the gold.
    for (Enemy* e : l.scene->getEnemies()) e->setPosition(-1000.f, -1000.f);
    l.h.step();
    // Player and enemy are put on the door's cell before the same frame, so the catch and the
    // completion compete. The catch has to win, and the stored level stays at 1.
    l.player->setPosition(centre(7, 2));
    l.enemy(0)->setPosition(centre(7, 2));  // caught on the door's cell
    l.h.step();
    EXPECT_TRUE(l.player->getDeadStatus());
    EXPECT_EQ(l.stored(savekeys::kGameCurrentLevel), 1) << "not completed";
    l.h.step(60);
    ASSERT_NE(l.onlyPopup(), nullptr);
    EXPECT_EQ(l.onlyPopup()->getType(), typePopupGame::GameOverLivesReward);
}

// ---- popup buttons and level selection ---------------------------------------------------------------

TEST(LevelEndPopup, ReplayBuildsAFreshLevelThatOffersTheContinueAgain) {
    EndLevel l;
    ASSERT_TRUE(l.begin());
    l.catchPlayer();
    l.h.step(60);
    l.h.reply("getRewardFromAd", "{}");
    l.h.step();
    // The shield lasts 600 frames; one more makes sure the next catch is fatal.
    l.h.step(601);  // the shield is over
    l.catchPlayer();
    l.h.step(60);
    ASSERT_NE(l.onlyPopup(), nullptr);
    ASSERT_EQ(l.onlyPopup()->getType(), typePopupGame::GameOverNoReward);

    l.press(l.onlyPopup(), "Replay");
    // A fresh level: playing, nothing shown over it (the new layer may reuse the old one's
    // address, so the pointer tells nothing).
    ASSERT_GE(l.until([&] { return sceneName() == "level" && popups().empty() && GameScene::isGamePlaying(); }, 300),
              0);
    EXPECT_TRUE(GameScene::isGamePlaying());
    // The old pointers belong to the level that was replaced and must be fetched again before the
    // helpers are used.
    l.scene = GameScene::instance;
    l.player = l.scene->getMainPlayer();
    l.catchPlayer();
    l.h.step(60);
    ASSERT_NE(l.onlyPopup(), nullptr);
    // The used continue belongs to the old level, so the new one offers it again at its first
    // death.
    EXPECT_EQ(l.onlyPopup()->getType(), typePopupGame::GameOverLivesReward);
}

TEST(LevelEndPopup, PauseResumeAndHome) {
    EndLevel l;
    ASSERT_TRUE(l.begin(false));
    l.scene->handlePauseGame();
    ASSERT_NE(l.onlyPopup(), nullptr);
    EXPECT_EQ(l.onlyPopup()->getType(), typePopupGame::PauseGame);
    l.press(l.onlyPopup(), "Resume");
    EXPECT_TRUE(popups().empty());
    EXPECT_FALSE(l.scene->isGamePaused());

    l.scene->handlePauseGame();
    l.press(l.onlyPopup(), "Home");
    // The level instance is cleared at once, while the change to level selection still needs the
    // fade stepped below.
    EXPECT_EQ(GameScene::instance, nullptr);
    l.h.step(40);
    EXPECT_EQ(sceneName(), "levels");
}

TEST(LevelEndPopup, ATapBesideTheButtonsReachesNothingUnderThePopup) {
    EndLevel l;
    ASSERT_TRUE(l.begin(false));
    l.scene->handlePauseGame();
    ASSERT_NE(l.onlyPopup(), nullptr);
    // The level's pause button and the pad lie under the popup.
    for (const eng::Vec2& p : {eng::Vec2(770.f, 450.f), eng::Vec2(80.f, 80.f), eng::Vec2(400.f, 400.f)}) {
        // The first point lies on the pause button and the second on the pad. If a touch got
        // through, the pause button could open another popup.
        l.h.tap(p.x, p.y);
        l.h.step();
        EXPECT_EQ(popups().size(), 1u);
        EXPECT_TRUE(l.scene->isGamePaused());
    }
}

}  // namespace
