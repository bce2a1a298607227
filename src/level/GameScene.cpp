// The level scene's lifecycle: the singleton, the start sequence, the frame step,
// pausing, the camera and key handling.
#include "level/GameScene.h"

#include <algorithm>
#include <string>

#include "app/SaveKeys.h"
#include "characters/MainPlayer.h"
#include "engine/Engine.h"
#include "objects/CoffinTrunk.h"
#include "objects/GameUtility.h"
#include "menus/PopupGame.h"
#include "services/CallBackNativeAd.h"
#include "characters/Enemy.h"

// Holds no reference: the layer is kept alive by the autorelease pool and then by its scene, and
// its destructor clears this pointer if it still names that layer.
GameScene* GameScene::instance = nullptr;
bool GameScene::isPlayGame = false;
int32_t GameScene::mGameLevel = 1;
std::string GameScene::lastError;

namespace {
constexpr int kKeyListenerPriority = -20;
constexpr const char* kMainMusic = "Audio/bg_music_main.mp3";

// The tunes a level plays. The layer goes away only after the next screen has been built
// and has started its own music, which must keep playing.
bool isLevelMusic(const std::string& file) {
    return file == kMainMusic || file == "Audio/bg_music_level_fail.mp3" ||
           file == "Audio/bg_music_level_complete.mp3";
}
}  // namespace

GameScene::GameScene() = default;

GameScene::~GameScene() {
    // A layer that is no longer the live level (cleared for a replay) must not forget the
    // level that replaced it.
    if (instance == this) {
        instance = nullptr;
        isPlayGame = false;
    }
    if (levelBuilt) {
        auto* audio = eng::Audio::getInstance();
        audio->stopAllEffects();
        if (isLevelMusic(audio->musicState().file)) audio->stopBackgroundMusic();
        auto* store = eng::Settings::getInstance();
        // Unused coffins and drills are not carried over, so their stored counts go back to 0,
        // while gold is saved as it stands.
        store->setIntegerForKey(savekeys::kCoffinQuantity, 0);
        store->setIntegerForKey(savekeys::kDrillQuantity, 0);
        store->setIntegerForKey(savekeys::kGoldQuantity, goldQuantity);
        store->flush();
    }
    // These match the retains in initScene; both pointers are still null if the build stopped
    // before reaching them.
    if (cameraFollow) cameraFollow->release();
    if (gameUtility) gameUtility->release();
}

// ---- statics ------------------------------------------------------------------------------

eng::Scene* GameScene::createScene() {
    lastError.clear();
    auto* scene = eng::Scene::create();
    scene->setName("level");
    if (!instance) {
        auto* layer = new GameScene();
        layer->init();
        layer->autorelease();
        // Set before initScene runs, so code that calls getInstance during the build gets this
        // layer instead of making a second one. A bare layer made earlier by getInstance is
        // reused.
        instance = layer;
    }
    GameScene* layer = instance;
    if (!layer->initScene()) {
        // Nothing of the failed level stays live: the auto-released layer goes at the end
        // of the frame, and the caller stays where it is.
        if (instance == layer) instance = nullptr;
        isPlayGame = false;
        // Creating the characters can fail as well as loading the file, so a general reason is
        // given when no step has set one.
        if (lastError.empty()) lastError = "the level could not be built";
        eng::logError("level", "level %d not started: %s", mGameLevel, lastError.c_str());
        return nullptr;
    }
    // The scene takes its own reference here, before the autorelease pool gives up the layer's
    // first one.
    scene->addChild(layer);
    layer->scheduleUpdate();
    isPlayGame = true;
    return scene;
}

GameScene* GameScene::getInstance() {
    if (!instance) {
        auto* layer = new GameScene();
        layer->init();
        // A bare layer has no parent, so it goes when the pool is emptied unless someone adds or
        // retains it. Its levelBuilt is false, so its destructor leaves the saved counters alone.
        layer->autorelease();
        instance = layer;
    }
    return instance;
}

void GameScene::clearInstance() {
    // Only the pointer is dropped. The next createScene then builds a new layer, and the old one's
    // destructor sees that it is no longer the live level.
    instance = nullptr;
    isPlayGame = false;
    auto* audio = eng::Audio::getInstance();
    audio->stopAllEffects();
    audio->stopBackgroundMusic();
}

bool GameScene::isGamePlaying() { return isPlayGame; }

const std::string& GameScene::lastLoadError() { return lastError; }

// ---- start sequence -------------------------------------------------------------------------

bool GameScene::initScene() {
    // Comes first so that any random choice made by the later build steps draws from this seed.
    eng::Random::seedForLevel();

    // The board node must exist before anything is placed, because addElement silently ignores
    // nodes while it is null.
    boardNode = eng::Node::create();
    boardNode->setPosition(0, 0);
    boardNode->setScale(1.f);
    addChild(boardNode);

    // Sets colNo and rowNo, which the camera boundary below depends on.
    if (!loadGameConfig()) return false;

    auto* store = eng::Settings::getInstance();
    goldQuantity = store->getIntegerForKey(savekeys::kGoldQuantity, 0);
    coffinQuantity = store->getIntegerForKey(savekeys::kCoffinQuantity, 0);
    drillQuantity = store->getIntegerForKey(savekeys::kDrillQuantity, 0);

    gameUtility = GameUtility::getInstance();
    if (gameUtility) gameUtility->retain();

    initButton();
    initBackground();
    initTiles();
    initPowerAndOthers();
    // The player comes first; if that fails, no enemies are created. Both must succeed before the
    // camera gets mainPlayer as its target.
    if (!initMainPlayer() || !initEnemy()) return false;

    // The camera may show 180 units past each side of the board and 40 above it. For 20 columns
    // and 12 rows the rectangle runs from x -180 to 980 and from y 0 to 520.
    const eng::Rect boundary(-180.f, 0.f, TILE_SIZE * float(colNo) + 360.f, TILE_SIZE * float(rowNo) + 40.f);
    cameraFollow = eng::Follow::create(mainPlayer, boundary);
    // scaleCamera stops this action and later runs the same object again, so it needs a reference
    // beyond the one held while it runs.
    cameraFollow->retain();
    boardNode->runAction(cameraFollow);

    initGameLabel();

    // Music starts after the last step that can fail, so a level that is not built leaves the
    // current tune playing.
    eng::Audio::getInstance()->playBackgroundMusic(kMainMusic, true);
    CallBackNativeAd::getInstance()->loadAdFullScreen();
    CallBackNativeAd::getInstance()->hideAdBanner();
    levelBuilt = true;
    return true;
}

// ---- entering and leaving -----------------------------------------------------------------

void GameScene::onEnter() {
    eng::Layer::onEnter();
    auto* listener = eng::EventListenerKeyboard::create();
    listener->onKeyReleased = [this](eng::KeyCode key, eng::Event* event) { onKeyReleased(key, event); };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener,
                                                                                         kKeyListenerPriority);
    // Kept so that onExit can take the listener off again; its lambda points at this layer and
    // must not outlive it in the dispatcher.
    keyListener = listener;
}

void GameScene::onExit() {
    if (keyListener) {
        eng::Director::getInstance()->getEventDispatcher()->removeEventListener(keyListener);
        keyListener = nullptr;
    }
    eng::Layer::onExit();
}

// No key, the device's Back key included, does anything during a level.
void GameScene::onKeyReleased(eng::KeyCode, eng::Event*) {}

// ---- the frame step ---------------------------------------------------------------------------

void GameScene::update(float dt) {
    if (gamePaused) return;
    // The player moves first, so the enemy, coffin and pickup steps of the same frame work with
    // the new position.
    updateMainPlayerMove(dt);
    playerSoundUpdate();
    enemyMove(dt);
    checkActiveCoffinExplode();
    checkPlayerGetElement();
}

// ---- pausing ----------------------------------------------------------------------------------

void GameScene::handlePauseGame() {
    // A second request while paused would stack another popup on the first.
    if (gamePaused) return;
    gamePaused = true;
    pause();  // the frame step, refill timers and timed corrections all run on the layer
    auto* popup = PopupGame::create(typePopupGame::PauseGame);
    if (popup) {
        popup->setPosition(0, 0);
        addChild(popup);
    }
    auto* audio = eng::Audio::getInstance();
    audio->pauseAllEffects();
    audio->pauseBackgroundMusic();
    callBackElementPause();
}

void GameScene::handleUnpauseGame() {
    gamePaused = false;
    auto* audio = eng::Audio::getInstance();
    audio->resumeAllEffects();
    audio->resumeBackgroundMusic();
    resume();
    callBackElementUnPause();
}

void GameScene::callBackElementPause() {
    // Enemies and active coffins are nodes of their own, so each is paused separately from the
    // layer.
    for (Enemy* enemy : enemies) enemy->pause();
    for (CoffinTrunk* coffin : activeCoffins) coffin->pause();
}

void GameScene::callBackElementUnPause() {
    for (Enemy* enemy : enemies) enemy->resume();
    for (CoffinTrunk* coffin : activeCoffins) coffin->resume();
}

// ---- camera -----------------------------------------------------------------------------------

void GameScene::scaleCamera() {
    if (!boardNode) return;
    if (zoomedOut) {
        // The position is not reset here: the follow action, once running again, places the board
        // around the player.
        boardNode->setScale(1.f);
        if (cameraFollow) boardNode->runAction(cameraFollow);
        zoomedOut = false;
        return;
    }
    const float boardW = TILE_SIZE * float(colNo);
    const float boardH = TILE_SIZE * float(rowNo);
    // Before a level is loaded both counts are 0, and the divisions below need a size above zero.
    if (boardW <= 0.f || boardH <= 0.f) return;
    // The smaller ratio makes both sides fit into 700 by 380. A board of 35 by 15 cells is 1400 by
    // 600, giving 0.5 and about 0.63, so 0.5 is used; the 700 by 300 result is then centred in 800
    // by 480 at (50, 90).
    const float s = std::min(700.f / boardW, 380.f / boardH);
    if (s >= 1.f) return;  // the board already fits
    boardNode->setPosition((800.f - boardW * s) / 2.f, (480.f - boardH * s) / 2.f);
    boardNode->setScale(s);
    // While running, the follow action would keep moving the board away from the centred position.
    if (cameraFollow) boardNode->stopAction(cameraFollow);
    zoomedOut = true;
}

void GameScene::addElement(eng::Node* node) {
    // Children of the board move and scale with the camera. With no board yet the node is left
    // without a parent, and the caller is not told.
    if (boardNode && node) boardNode->addChild(node);
}
