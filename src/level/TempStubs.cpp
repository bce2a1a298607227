// Temporary stand-ins for the level-end operations until their own file lands (then this
// file is deleted).
#if !__has_include("level/GameSceneLevelEnd.cpp")
#include "app/SaveKeys.h"
#include "characters/MainPlayer.h"
#include "engine/Engine.h"
#include "level/GameScene.h"

void GameScene::setGameLevel(int32_t level) {
    mGameLevel = level;
    eng::Settings::getInstance()->setIntegerForKey(savekeys::kGameCurrentLevel, level);
    eng::Settings::getInstance()->flush();
}

void GameScene::handlePlayerDie() {
    if (gamePaused) return;
    isPlayGame = false;
    gamePaused = true;
    if (mainPlayer) mainPlayer->playerDie();
}

void GameScene::handleCompleteLevel() { gamePaused = true; }

void GameScene::continueFromReward() {}
#endif
