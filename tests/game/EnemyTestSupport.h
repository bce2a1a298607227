#pragma once
// Test access to enemies: EnemyProbe reads and sets an enemy's private state; EnemyLevel
// runs a small fixture level in a fresh headless game and steps single enemies through
// their rules with exact 1/60 s frames.
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/Environment.h"
#include "characters/Enemy.h"
#include "characters/MainPlayer.h"
#include "engine/Engine.h"
#include "level/GameScene.h"
#include "support/GameHarness.h"

struct EnemyProbe {
    static void setMoveCommand(Enemy* e, characterAction a) { e->moveCommand = a; }
    static void setCurrentMove(Enemy* e, characterAction a) { e->currentMove = a; }
    static bool clampActive(const Enemy* e) { return e->clampActive; }
    static float clampLimit(const Enemy* e) { return e->clampLimit; }
    static bool hangDrop(const Enemy* e) { return e->hangDrop; }
    static void setHeld(Enemy* e, bool v) { e->temporaryDisableMove = v; }
    static void setInStrap(Enemy* e, bool v) { e->inStrap = v; }
    static void setInCoffin(Enemy* e, bool v) { e->inCoffin = v; }
    static void setInBlackHole(Enemy* e, bool v) { e->inBlackHole = v; }
};

namespace enemytest {

constexpr float kFrame = 1.f / 60.f;
constexpr float kStep = 85.f / 60.f;  // an enemy's walk, climb and fall per frame

inline eng::Vec2 centre(int c, int r) { return eng::Vec2(40.f * c + 20.f, 40.f * r + 20.f); }

inline std::string fixture(const std::string& name) {
    std::ifstream in(std::string(DELVER_SOURCE_DIR) + "/tests/fixtures/levels/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One fixture level in a fresh headless game.
struct EnemyLevel {
    dtest::GameHarness h;
    GameScene* scene = nullptr;
    MainPlayer* player = nullptr;

    // Rows top to bottom, the player's start cell, the number of enemies.
    bool start(const std::vector<std::string>& rows, int col, int row, int enemies) {
        return startJson(dtest::levelJson(rows, col, row, enemies));
    }
    bool startFile(const std::string& name) { return startJson(fixture(name)); }
    bool startJson(const std::string& json) {
        if (!h.startLevelJson(json)) {
            ADD_FAILURE() << h.lastError();
            return false;
        }
        scene = GameScene::instance;
        player = scene ? scene->getMainPlayer() : nullptr;
        if (!player) ADD_FAILURE() << "no level";
        return player != nullptr;
    }

    Enemy* enemy(std::size_t i) const { return scene->getEnemies().at(i); }
    const std::vector<Environment*>& tiles() const { return scene->getTiles(); }
    Environment* tile(int c, int r) const { return scene->getTileAt(c, r); }

    // The move step of one enemy (fall test, move test, move), as the scene calls it after
    // the chase, with the command left as it is.
    void move(Enemy* e, int frames = 1) {
        for (int i = 0; i < frames; ++i)
            e->enemyMove(kFrame, tiles(), scene->getColNo(), scene->getRowNo(), scene->getEnemies(), eng::Rect(),
                         eng::Vec2());
    }
    // The whole per-frame entry of one enemy (chase, then move) toward a player position.
    void chaseAndMove(Enemy* e, const eng::Vec2& playerPos, int frames = 1) {
        for (int i = 0; i < frames; ++i)
            e->enemyMoveCommand(kFrame, tiles(), scene->getColNo(), scene->getRowNo(), scene->getEnemies(),
                                eng::Rect(), playerPos);
    }
    void chase(Enemy* e, const eng::Vec2& playerPos) {
        e->setRawChaseCommand(kFrame, tiles(), scene->getColNo(), scene->getRowNo(), scene->getEnemies(), playerPos);
    }
    bool canMove(const Enemy* e, eng::Vec2 from, eng::Vec2 to) const {
        return e->canMoveAtCoord(from, to, tiles(), scene->getColNo(), scene->getRowNo());
    }
    // Digs the brick of a cell the way the player does: a hole that refills after 6 s.
    void dig(int c, int r) { scene->setTileEmptyTemporary(tile(c, r)); }
    // Moves every enemy but the listed ones out of the way (dead enemies count for nothing).
    void parkOthers(const std::vector<Enemy*>& keep) {
        for (Enemy* e : scene->getEnemies()) {
            bool kept = false;
            for (Enemy* k : keep) kept = kept || k == e;
            if (!kept) e->setPosition(-1000.f, -1000.f);
        }
    }
    // Runs frames until `done` holds, at most `limit`; the frames it took, or -1.
    template <class F>
    int until(F done, int limit = 1200) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            h.step();
        }
        return done() ? limit : -1;
    }
};

}  // namespace enemytest
