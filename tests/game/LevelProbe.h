#pragma once
// Test access to the running level: GameSceneProbe reads and sets the scene's private
// state, LevelTest starts a fixture level in a fresh headless game.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/Environment.h"
#include "characters/MainPlayer.h"
#include "engine/Engine.h"
#include "level/GameScene.h"
#include "objects/BlackHole.h"
#include "support/GameHarness.h"

struct GameSceneProbe {
    static GameScene& scene() { return *GameScene::instance; }
    static bool falling() { return scene().falling; }
    static bool drilling() { return scene().drilling; }
    static bool digCooldown() { return scene().digCooldown; }
    static bool correcting() { return scene().correctingX || scene().correctingY; }
    static bool joystickHeld() { return scene().joystickHeld; }
    static bool hangDrop() { return scene().hangDrop; }
    static bool clampActive() { return scene().clampActive; }
    static float clampLimit() { return scene().clampLimit; }
    static characterAction moveAction() { return scene().moveAction; }
    static characterAction requested() { return scene().requestedDirection; }
    static void setRequested(characterAction a) { scene().requestedDirection = a; }
    static bool gamePaused() { return scene().gamePaused; }
    static bool zoomedOut() { return scene().zoomedOut; }
    static eng::Follow* camera() { return scene().cameraFollow; }
    static const std::vector<ElementCell>& elementGrid() { return scene().elementGrid; }
    static const std::vector<std::vector<eng::Vec2>>& envPositions() { return scene().envPositions; }
    static size_t goldCount() { return scene().goldList.size(); }
    static size_t blackHoleCount() { return scene().blackHoles.size(); }
    static size_t powerUpCount() { return scene().powerUps.size(); }
    static eng::Vec2 blackHoleExit(size_t i) { return scene().blackHoles[i]->getOutPos(); }
    static eng::Label* coffinLabel() { return scene().coffinLabel; }
    static eng::Label* drillLabel() { return scene().drillLabel; }
    static eng::Label* goldLeftLabel() { return scene().goldLeftLabel; }
    static eng::EventListenerKeyboard* keyListener() { return scene().keyListener; }
    static void setDrills(int32_t n) { scene().drillQuantity = n; }
};

namespace leveltest {

constexpr float kFrame = 1.f / 60.f;

// Rows (top to bottom) of a cols x rows board: stone walls, roof and floor, open inside.
inline std::vector<std::string> walledBoard(int cols, int rows) {
    std::string wall = "7", inside = "7";
    for (int c = 1; c < cols - 1; ++c) {
        wall += " 7";
        inside += " 0";
    }
    wall += " 7";
    inside += " 7";
    std::vector<std::string> out(size_t(rows), inside);
    out.front() = wall;
    out.back() = wall;
    return out;
}

// A fresh headless game playing one fixture level.
class LevelTest : public ::testing::Test {
protected:
    // Rows top to bottom; the player's start cell.
    void start(const std::vector<std::string>& rows, int col, int row, int enemies = 0) {
        ASSERT_TRUE(h.startLevelJson(dtest::levelJson(rows, col, row, enemies))) << h.lastError();
        ASSERT_NE(GameScene::instance, nullptr);
        scene = GameScene::instance;
        player = scene->getMainPlayer();
        ASSERT_NE(player, nullptr);
    }
    void frames(int n) { h.step(n); }
    void seconds(float s) { h.step(int(std::lround(s * 60.f))); }
    eng::Vec2 pos() const { return player->getPosition(); }
    void place(float x, float y) { player->setPosition(x, y); }
    Environment* tile(int c, int r) const { return scene->getTileAt(c, r); }
    EnvironmentType kind(int c, int r) const { return tile(c, r)->getEnvironmentType(); }
    // The pad as the player would use it: a finger down at an angle, held.
    void pad(float degrees) { scene->receiveJoystickCommand(degrees, true); }
    void release() { scene->pausePlayerMove(); }
    // Runs frames until `done` holds (at most `limit` frames); the frames it took.
    template <class F>
    int until(F done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            h.step();
        }
        return done() ? limit : -1;
    }

    dtest::GameHarness h;
    GameScene* scene = nullptr;
    MainPlayer* player = nullptr;
};

}  // namespace leveltest
