#pragma once
// The level layer: owns the board, the player, the enemies, the level objects and the
// HUD, runs the per-frame loop and pauses the whole level for popups.
//
// There is at most one live level, reached through GameScene::getInstance(). The class is
// split by concern over several files:
//   GameScene.cpp           lifecycle, frame step, pause, camera, keys
//   GameSceneBoard.cpp      level file, board, elements, player and enemy creation
//   GameSceneMovement.cpp   player movement and collision, walk and fall sounds
//   GameSceneDig.cpp        digging, drilling, tile refill
//   GameSceneHud.cpp        buttons, pad, backgrounds, counter panels
//   GameSceneRules.cpp      enemies against coffins, player and black holes; pickups
//   GameSceneLevelEnd.cpp   death, game over, continue, completion
//
// Board coordinates: cell (c, r) covers x 40c..40c+40, y 40r..40r+40, row 0 at the
// bottom; cell index = c + colNo * r.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

#include "board/ElementKind.h"
#include "board/EnvironmentType.h"
#include "characters/CharacterAction.h"
#include "engine/core/Geometry.h"
#include "engine/core/Node.h"

namespace eng {
class Label;
class Follow;
class EventListenerKeyboard;
class Event;
enum class KeyCode;
}  // namespace eng

class Environment;
class MainPlayer;
class Enemy;
class MButton;
class FourDirButton;
class GameUtility;
class CoffinTrunk;
class MissionGold;
class ExitDoor;
class PlayerPowerUp;
class BlackHole;

class GameScene : public eng::Layer {
public:
    static constexpr float TILE_SIZE = 40.f;

    // ---- singleton and statics ------------------------------------------------------
    static GameScene* instance;
    static bool isPlayGame;
    static int32_t mGameLevel;

    // A new engine scene (named "level") holding the level layer, or nullptr when the
    // level cannot be built (its file is missing or unplayable); lastLoadError() then
    // tells why, and nothing of the level is left behind.
    static eng::Scene* createScene();
    // The live layer; builds a bare one (no initScene) if there is none.
    static GameScene* getInstance();
    // Forgets the live layer (does not destroy it) and stops all sound.
    static void clearInstance();
    static bool isGamePlaying();
    // Sets the current level and saves it as "game_current_level" (GameSceneLevelEnd.cpp).
    static void setGameLevel(int32_t level);

    // The reason the last level build failed; empty after a successful one.
    static const std::string& lastLoadError();
    // Checks that a parsed level file can be played: empty when it can, else the reason.
    static std::string validateLevelDocument(const rapidjson::Document& doc);
    // "GameConfig/tile_layout_<level>.json"
    static std::string levelFileName(int32_t level);

    GameScene();
    ~GameScene() override;

    // ---- lifecycle (GameScene.cpp) --------------------------------------------------
    // The start sequence. False when the level file cannot be played (nothing else is
    // built then).
    bool initScene();
    void onEnter() override;
    void onExit() override;
    // The frame step, scheduled every frame by createScene.
    void update(float dt) override;

    void handlePauseGame();
    void handleUnpauseGame();
    void callBackElementPause();
    void callBackElementUnPause();
    void scaleCamera();
    void addElement(eng::Node* node);
    void onKeyReleased(eng::KeyCode key, eng::Event* event);

    // ---- board (GameSceneBoard.cpp) -------------------------------------------------
    // Reads and parses the level file of mGameLevel, sets colNo and rowNo. False (with
    // lastLoadError set and logged) when the file is missing or unplayable.
    bool loadGameConfig();
    void initTiles();
    void initPowerAndOthers();
    // False when a character cannot be created (its picture is missing from the sheets).
    bool initMainPlayer();
    bool initEnemy();
    eng::Vec2 getRandomTopEmptyPos();
    // Cell origin (40 * column, 40 * row).
    eng::Vec2 getEnvPosVec(int32_t column, int32_t row) const;
    int32_t getCurrentTileInDexAtPos(const eng::Vec2& position) const;
    // The tile at a cell index, or nullptr outside the board.
    Environment* getTileAt(int32_t index) const;
    // The tile of cell (column, row), or nullptr outside the board.
    Environment* getTileAt(int32_t column, int32_t row) const;
    bool isInsideBoard(int32_t column, int32_t row) const;

    // ---- player movement (GameSceneMovement.cpp) ----------------------------------------
    void receiveJoystickCommand(float angle, bool forced);
    void pausePlayerMove();
    void updateMainPlayerMove(float dt);
    bool checkFallDownCondition();
    bool checkMoveCondition();
    bool checkMoveHorizontal(int32_t index);
    bool checkMoveUp(int32_t index);
    bool checkMoveDown(int32_t index);
    int32_t isCollideEneWhenDown();
    bool playerFallDownCollideWithTile(Environment* tile);
    void mainPlayerMove(float dt);
    void correctMainPlayerPosOnceCollide(characterAction action);
    void correctPlayerPosByMission();
    void correctPlayerPosToRight(float dt);
    void correctPlayerPosToLeft(float dt);
    void correctPlayerPosToUp(float dt);
    void correctPlayerPosToDown(float dt);
    void playerSoundUpdate();

    // ---- digging and drilling (GameSceneDig.cpp) ----------------------------------------
    void leftDig();
    void rightDig();
    bool checkTemporatyEmptyTile(int32_t index);
    void setTileEmptyTemporary(Environment* tile);
    void enableDig(float dt);
    void recoverTileFromTemporaryEmpty(Environment* tile);
    void callbackDrill();
    void finishDrill(float dt);

    // ---- HUD (GameSceneHud.cpp) -----------------------------------------------------------
    void initButton();
    void initBackground();
    void initGameLabel();
    // "Area/Area_<n>.png": area 1 for levels 1..50, area 2 for 51..100.
    static std::string areaImageName(int32_t level);
    // Counter label texts ("%i").
    void updateCoffinLabel();
    void updateDrillLabel();
    void updateGoldLeftLabel();

    // ---- rules for elements, traps, black holes (GameSceneRules.cpp) -------------------------
    void enemyMove(float dt);
    void checkEnemyCollideCoffin(Enemy* enemy);
    void checkEnemyCollidePlayer(Enemy* enemy);
    void checkEnemyGetInBlackHole(Enemy* enemy);
    void checkActiveCoffinExplode();
    void checkPlayerGetElement();
    void checkFinishInBlackHole(float dt);
    void handlePlayerGetMissionGold();
    void handlePlayerGetCoffin();
    void handlePlayerGetDrill();
    void callbackReleaseCoffin();

    // ---- level end (GameSceneLevelEnd.cpp) ------------------------------------------------
    void handlePlayerDie();
    void handleGameOverCounter();
    void handleGameOver();
    void continueFromReward();
    void PlayerShieldActivate(float dt);
    void handleCompleteLevel();
    void showAdAndToMenuTableScene();

    // ---- read access for the HUD input layer, the dump and the level objects ------------------
    FourDirButton* getDirectionPad() const { return directionPad; }
    MButton* getPauseButton() const { return pauseButton; }
    MButton* getZoomButton() const { return zoomButton; }
    MButton* getDigLeftButton() const { return digLeftButton; }
    MButton* getDigRightButton() const { return digRightButton; }
    MButton* getCoffinButton() const { return coffinButton; }
    MButton* getDrillButton() const { return drillButton; }

    MainPlayer* getMainPlayer() const { return mainPlayer; }
    eng::Node* getBoardNode() const { return boardNode; }
    const std::vector<Enemy*>& getEnemies() const { return enemies; }
    const std::vector<Environment*>& getTiles() const { return tiles; }
    const std::vector<ElementCell>& getElementGrid() const { return elementGrid; }
    const std::vector<CoffinTrunk*>& getPlacedCoffins() const { return placedCoffins; }
    const std::vector<CoffinTrunk*>& getActiveCoffins() const { return activeCoffins; }
    const std::vector<Environment*>& getDugHoles() const { return dugHoles; }
    ExitDoor* getExitDoor() const { return exitDoor; }
    int32_t getColNo() const { return colNo; }
    int32_t getRowNo() const { return rowNo; }
    int32_t getGoldLeft() const { return goldLeft; }
    int32_t getGoldQuantity() const { return goldQuantity; }
    int32_t getCoffinQuantity() const { return coffinQuantity; }
    int32_t getDrillQuantity() const { return drillQuantity; }
    bool isGamePaused() const { return gamePaused; }
    bool isLevelBuilt() const { return levelBuilt; }
    bool isZoomedOut() const { return zoomedOut; }
    bool isShieldActive() const { return shieldActive; }
    bool isPlayerInBlackHole() const { return inBlackHole; }

    // Scheduler keys of the callbacks the level runs on its layer.
    static constexpr const char* kKeyCorrectRight = "correctPlayerPosToRight";
    static constexpr const char* kKeyCorrectLeft = "correctPlayerPosToLeft";
    static constexpr const char* kKeyCorrectUp = "correctPlayerPosToUp";
    static constexpr const char* kKeyCorrectDown = "correctPlayerPosToDown";
    static constexpr const char* kKeyEnableDig = "enableDig";
    static constexpr const char* kKeyFinishDrill = "finishDrill";
    static constexpr const char* kKeyFinishInBlackHole = "checkFinishInBlackHole";
    static constexpr const char* kKeyShield = "PlayerShieldActivate";

private:
    friend struct GameSceneProbe;  // tests

    // Sets the move that first brings the player's coordinate `at` onto `centre` and stops
    // there (`towardLower` when it is past the centre, `towardHigher` when short of it), or
    // `aligned` once it is on it.
    void lineUpThen(float at, float centre, characterAction towardLower, characterAction towardHigher,
                    characterAction aligned);

    // Neighbour lookups of the movement and dig rules: a cell outside the board counts as
    // solid ground (Stone1), never as a read outside the tile list.
    EnvironmentType typeAt(int32_t column, int32_t row) const;
    // Both digs: the brick diagonally below on the left (true) or the right.
    void digTowards(bool left);
    // A break effect from the pool at a board position.
    void showBreakEffect(const eng::Vec2& position);

    // ---- state ------------------------------------------------------------------------------
    bool gamePaused = false;
    bool continueOffered = false;
    GameUtility* gameUtility = nullptr;  // retained
    int32_t goldQuantity = 0;
    int32_t coffinQuantity = 0;
    int32_t drillQuantity = 0;
    // initScene completed. Only a level that was built writes its counters back and stops
    // the sound when it goes (a level that failed to build must not wipe the player's coins
    // or items).
    bool levelBuilt = false;
    eng::Label* coffinLabel = nullptr;
    eng::Label* drillLabel = nullptr;
    eng::Label* goldLeftLabel = nullptr;
    MButton* coffinButton = nullptr;
    MButton* drillButton = nullptr;
    MButton* pauseButton = nullptr;
    MButton* zoomButton = nullptr;
    MButton* digLeftButton = nullptr;
    MButton* digRightButton = nullptr;
    FourDirButton* directionPad = nullptr;
    MainPlayer* mainPlayer = nullptr;

    bool moveSoundPlaying = false;
    bool fallSoundPlaying = false;
    uint32_t moveSoundId = 0xffffffffu;
    uint32_t fallSoundId = 0xffffffffu;
    uint32_t drillSoundId = 0xffffffffu;

    bool hangDrop = false;
    bool clampActive = false;
    float clampLimit = 0.f;
    float prevChainGap = 0.f;
    eng::Vec2 correctTarget;
    int32_t drillTileIndex = -1;
    bool correctingX = false;
    bool correctingY = false;
    bool falling = false;
    bool drilling = false;
    bool inBlackHole = false;
    bool joystickHeld = false;
    bool digCooldown = false;
    float digCooldownTime = 0.f;

    eng::Node* boardNode = nullptr;
    eng::Follow* cameraFollow = nullptr;  // retained
    bool zoomedOut = false;

    rapidjson::Document levelDocument;
    std::vector<std::vector<eng::Vec2>> envPositions;  // [column][row] = cell origin
    int32_t colNo = 0;
    int32_t rowNo = 0;
    std::vector<Environment*> tiles;        // cell-index order
    std::vector<ElementCell> elementGrid;   // cell-index order
    ExitDoor* exitDoor = nullptr;
    int32_t goldLeft = 0;
    std::vector<MissionGold*> goldList;
    std::vector<PlayerPowerUp*> powerUps;
    std::vector<BlackHole*> blackHoles;     // entry holes only
    std::vector<Enemy*> enemies;            // index = order number

    std::vector<Environment*> collidedTiles;  // scratch of the movement tests
    std::vector<Environment*> dugHoles;       // digging order
    std::vector<CoffinTrunk*> placedCoffins;
    std::vector<CoffinTrunk*> activeCoffins;

    float joystickAngle = 0.f;
    characterAction requestedDirection = characterAction::Idle;
    characterAction moveAction = characterAction::Idle;
    bool shieldActive = false;
    float shieldTime = 0.f;
    eng::EventListenerKeyboard* keyListener = nullptr;

    static std::string lastError;
};
