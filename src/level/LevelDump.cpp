/*
 * Streams the state of the current GameScene as JSON straight into the caller's RapidJSON writer,
 * without building a document first. writeLevelDump takes the scene from GameScene::instance,
 * checks it, and passes it to helpers that each add one complete member; writeCoffin adds a bare
 * object instead and so needs an open array. Statement order is therefore output order, and every
 * Key must be followed by exactly one value.
 */
#include "level/LevelDump.h"

#include "board/Environment.h"
#include "characters/MainPlayer.h"
#include "controls/MButton.h"
#include "engine/Engine.h"
#include "level/GameScene.h"
#include "objects/CoffinTrunk.h"
#include "objects/ExitDoor.h"
#include "characters/Enemy.h"

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void writeBoard(Writer& w, const GameScene& level) {
    w.Key("board");
    w.StartObject();
    w.Key("cols");
    w.Int(level.getColNo());
    w.Key("rows");
    w.Int(level.getRowNo());
    w.Key("tiles");
    w.StartArray();
    // Tiles go out as one flat array of enum numbers, so renumbering the environment types changes
    // what a dump means to its reader.
    for (const Environment* tile : level.getTiles()) w.Int(static_cast<int>(tile->getEnvironmentType()));
    w.EndArray();
    w.EndObject();
}

// Uses the player without a null test, relying on the guard in writeLevelDump.
void writePlayer(Writer& w, const GameScene& level) {
    const MainPlayer* p = level.getMainPlayer();
    w.Key("player");
    w.StartObject();
    w.Key("x");
    w.Double(p->getPositionX());
    w.Key("y");
    w.Double(p->getPositionY());
    w.Key("action");
    w.Int(static_cast<int>(p->getCurrentAction()));
    w.Key("dead");
    w.Bool(p->getDeadStatus());
    w.Key("running");
    w.Bool(p->getPlayerRunning());
    w.Key("inBlackHole");
    w.Bool(p->getInBlackHole());
    w.Key("visible");
    w.Bool(p->isVisible());
    w.Key("shield");
    w.Bool(level.isShieldActive());
    w.EndObject();
}

void writeEnemies(Writer& w, const GameScene& level) {
    w.Key("enemies");
    w.StartArray();
    // No enemy is filtered out, dead ones included, so a position in the array equals the index in
    // the scene's list.
    for (const Enemy* e : level.getEnemies()) {
        w.StartObject();
        w.Key("x");
        w.Double(e->getPositionX());
        w.Key("y");
        w.Double(e->getPositionY());
        w.Key("dead");
        w.Bool(e->getDeadStatus());
        w.Key("recover");
        w.Bool(e->getRecoverStatus());
        w.Key("held");
        w.Bool(e->getTemporaryDisableMove());
        w.Key("inStrap");
        w.Bool(e->getInStrap());
        w.Key("inCoffin");
        w.Bool(e->getInCoffin());
        w.Key("inBlackHole");
        w.Bool(e->getInBlackHole());
        w.Key("visible");
        w.Bool(e->isVisible());
        w.Key("command");
        w.Int(static_cast<int>(e->getMoveCommand()));
        w.Key("move");
        w.Int(static_cast<int>(e->getCurrentMove()));
        w.EndObject();
    }
    w.EndArray();
}

void writeCoffin(Writer& w, const CoffinTrunk* coffin, const char* state) {
    w.StartObject();
    w.Key("x");
    w.Double(coffin->getPositionX());
    w.Key("y");
    w.Double(coffin->getPositionY());
    w.Key("state");
    w.String(state);
    w.Key("label");
    const eng::Label* label = coffin->getTimerLabel();
    const bool shown = label && label->isVisible();
    // The label's text is written only while the label exists and is visible. The writer copies
    // the characters during the call, so the pointer need not outlive this statement.
    w.String(shown ? label->getString().c_str() : "");
    w.EndObject();
}

}  // namespace

void writeLevelDump(Writer& w) {
    const GameScene* level = GameScene::instance;
    // All guards come before the first Key, so the caller's object gets either the full set of
    // members or none.
    if (!level || !level->isLevelBuilt() || !level->getMainPlayer()) return;
    w.Key("level");
    w.Int(GameScene::mGameLevel);
    w.Key("playing");
    w.Bool(GameScene::isPlayGame);
    w.Key("paused");
    w.Bool(level->isGamePaused());
    writeBoard(w, *level);
    writePlayer(w, *level);
    writeEnemies(w, *level);
    w.Key("goldLeft");
    w.Int(level->getGoldLeft());
    w.Key("doorOpen");
    // A level without a door reports false, the same as a closed one.
    w.Bool(level->getExitDoor() && level->getExitDoor()->getOpenStatus());
    w.Key("coins");
    w.Int(level->getGoldQuantity());
    w.Key("coffins");
    w.Int(level->getCoffinQuantity());
    w.Key("drills");
    w.Int(level->getDrillQuantity());
    w.Key("hud");
    w.StartObject();
    w.Key("coffinButton");
    w.Bool(level->getCoffinButton() && level->getCoffinButton()->isVisible());
    w.Key("drillButton");
    w.Bool(level->getDrillButton() && level->getDrillButton()->isVisible());
    w.EndObject();
    w.Key("coffinObjects");
    w.StartArray();
    // The state text tells the two lists apart. A caught coffin moves from the placed list to the
    // active one, and an exploded one is dropped from there, so it no longer appears.
    for (const CoffinTrunk* c : level->getPlacedCoffins()) writeCoffin(w, c, "waiting");
    for (const CoffinTrunk* c : level->getActiveCoffins()) writeCoffin(w, c, "active");
    w.EndArray();
}
