// The end of a level: the player's death and the game-over popups, the continue after a
// rewarded video with its 10 s shield, and completion with the saved progress.
#include "app/SaveKeys.h"
#include "characters/MainPlayer.h"
#include "engine/Engine.h"
#include "level/GameScene.h"
#include "menus/PopupGame.h"
#include "menus/TableMenuScene.h"
#include "services/CallBackNativeAd.h"

namespace {

constexpr const char* kFailMusic = "Audio/bg_music_level_fail.mp3";
constexpr const char* kCompleteMusic = "Audio/bg_music_level_complete.mp3";
constexpr const char* kMainMusic = "Audio/bg_music_main.mp3";
constexpr float kGameOverDelay = 1.f;
constexpr float kCompleteDelay = 1.5f;
constexpr float kShieldSeconds = 10.f;
constexpr float kShieldStep = 1.f;
constexpr int32_t kLastLevel = 100;

// A full-screen advert: show the one prepared earlier, then prepare the next.
void showFullScreenAd() {
    CallBackNativeAd::getInstance()->showAdFullScreenWithNoCallBack();
    CallBackNativeAd::getInstance()->loadAdFullScreen();
}

}  // namespace

void GameScene::handlePlayerDie() {
    // Two enemies in one frame, or a refill after the level ended, change nothing.
    if (gamePaused) return;
    isPlayGame = false;
    gamePaused = true;
    if (mainPlayer) mainPlayer->playerDie();
    callBackElementPause();
    handleGameOverCounter();
    auto* audio = eng::Audio::getInstance();
    audio->stopAllEffects();
    // The looping walk and fall sounds went with them; a continue starts them afresh.
    moveSoundPlaying = false;
    fallSoundPlaying = false;
    audio->playBackgroundMusic(kFailMusic, false);
    runAction(eng::Sequence::create(
        {eng::DelayTime::create(kGameOverDelay), eng::CallFunc::create([this] { handleGameOver(); })}));
}

void GameScene::handleGameOverCounter() {
    auto* store = eng::Settings::getInstance();
    if (store->getIntegerForKey(savekeys::kIsEnableShowRateGame, 0) == 1) return;
    store->setIntegerForKey(savekeys::kGameOverCounter, store->getIntegerForKey(savekeys::kGameOverCounter, 0) + 1);
    store->flush();
}

void GameScene::handleGameOver() {
    pause();  // refills and timed corrections stop with the layer
    showFullScreenAd();
    typePopupGame kind = typePopupGame::GameOverNoReward;
    if (!continueOffered) {
        continueOffered = true;
        kind = typePopupGame::GameOverLivesReward;
    }
    auto* popup = PopupGame::create(kind);
    popup->setPosition(0.f, 0.f);
    addChild(popup);
}

void GameScene::continueFromReward() {
    if (!levelBuilt || !mainPlayer) return;
    isPlayGame = true;
    gamePaused = false;
    auto* audio = eng::Audio::getInstance();
    audio->resumeAllEffects();
    audio->resumeBackgroundMusic();
    resume();
    callBackElementUnPause();
    mainPlayer->playerRecover();
    shieldActive = true;
    shieldTime = 0.f;
    mainPlayer->activateShield();
    schedule([this](float dt) { PlayerShieldActivate(dt); }, kShieldStep, kKeyShield);
    mainPlayer->setPosition(getRandomTopEmptyPos());
    audio->playBackgroundMusic(kMainMusic, true);
}

void GameScene::PlayerShieldActivate(float dt) {
    shieldTime += dt;
    if (shieldTime < kShieldSeconds) return;
    shieldActive = false;
    shieldTime = 0.f;
    if (mainPlayer) mainPlayer->deactivateShield();
    unschedule(kKeyShield);
}

void GameScene::handleCompleteLevel() {
    // A player who died earlier in the same frame does not also complete the level.
    if (gamePaused) return;
    gamePaused = true;
    auto* audio = eng::Audio::getInstance();
    audio->stopAllEffects();
    audio->playBackgroundMusic(kCompleteMusic, false);

    mGameLevel = mGameLevel < kLastLevel ? mGameLevel + 1 : 1;
    auto* store = eng::Settings::getInstance();
    store->setIntegerForKey(savekeys::kGameCurrentLevel, mGameLevel);
    store->flush();
    if (store->getIntegerForKey(savekeys::kGameHighLevel, 0) < mGameLevel) {
        store->setIntegerForKey(savekeys::kGameHighLevel, mGameLevel);
        store->flush();
    }
    runAction(eng::Sequence::create({eng::DelayTime::create(kCompleteDelay),
                                     eng::CallFunc::create([this] { showAdAndToMenuTableScene(); })}));
}

void GameScene::showAdAndToMenuTableScene() {
    showFullScreenAd();
    eng::Director::getInstance()->replaceScene(eng::TransitionFade::create(0.5f, TableMenuScene::scene()));
}

void GameScene::setGameLevel(int32_t level) {
    mGameLevel = level;
    auto* store = eng::Settings::getInstance();
    store->setIntegerForKey(savekeys::kGameCurrentLevel, level);
    store->flush();
}
