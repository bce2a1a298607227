// The level's rule book on small fixture levels: gold and the door, pickups, setting down
// coffins, black holes, and enemies against coffins, the player and black holes.
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "characters/MainPlayer.h"
#include "controls/MButton.h"
#include "engine/Engine.h"
#include "game/LevelProbe.h"
#include "level/GameScene.h"
#include "objects/BlackHole.h"
#include "objects/CoffinTrunk.h"
#include "objects/ExitDoor.h"
#include "objects/GameUtility.h"
#include "objects/MissionGold.h"
#include "objects/PlayerPowerUp.h"
#include "support/GameHarness.h"
#include "characters/Enemy.h"

namespace {

// Reads a level file from the source tree, so the tests do not depend on the directory they are
// run from. A file that cannot be opened raises no exception here.
std::string fixture(const std::string& name) {
    std::ifstream in(std::string(DELVER_SOURCE_DIR) + "/tests/fixtures/levels/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives the centre of a cell, with rows counted from the bottom: column 1, row 1 is (60, 60).
eng::Vec2 centreOf(int c, int r) { return eng::Vec2(40.f * c + 20.f, 40.f * r + 20.f); }

// One fixture level in a fresh headless game, with counters preset in the store.
struct Level {
    // Owns the running game. The scene and player pointers below lead into it, so they must not be
    // used after this Level is gone, and the tests that loop over cases make a new Level for each.
    dtest::GameHarness h;
    GameScene* scene = nullptr;
    MainPlayer* player = nullptr;
    // Index into the recorded audio calls. The counters below look at calls from here on, so
    // earlier sounds do not count.
    std::size_t audioMark = 0;

    // Returns false after recording a failure, so a test wraps the call in ASSERT_TRUE and does
    // not go on with a null scene or player.
    bool start(const std::string& file, int coffins = 0, int drills = 0) {
        // The counters go into the store before the level starts, because the level takes its
        // coffin and drill numbers, and with them the state of its buttons, from there.
        h.presetStore("coffin_quantity", coffins);
        h.presetStore("drill_quantity", drills);
        if (!h.startLevelJson(fixture(file))) {
            ADD_FAILURE() << file << ": " << h.lastError();
            return false;
        }
        h.step(1);
        scene = GameScene::instance;
        player = scene ? scene->getMainPlayer() : nullptr;
        if (!player) ADD_FAILURE() << file << ": no level";
        // Marked last, so that sounds made while the level starts are left out of the counts.
        markAudio();
        return player != nullptr;
    }
    void markAudio() { audioMark = h.audio().calls().size(); }
    // Effects played once (not looping) since the mark, by file.
    int played(const std::string& file) const {
        int n = 0;
        // The const_cast is there so that this const method can reach the harness's audio record;
        // the record is only read.
        const auto& calls = const_cast<dtest::GameHarness&>(h).audio().calls();
        for (std::size_t i = audioMark; i < calls.size(); ++i)
            if (calls[i].op == "playEffect" && calls[i].file == file && !calls[i].loop) ++n;
        return n;
    }
    int musicStarts(const std::string& file) const {
        int n = 0;
        const auto& calls = const_cast<dtest::GameHarness&>(h).audio().calls();
        for (std::size_t i = audioMark; i < calls.size(); ++i)
            if (calls[i].op == "playBackgroundMusic" && calls[i].file == file) ++n;
        return n;
    }
    // Puts the player at a point and runs one frame, so the pickup check sees it there.
    void stand(const eng::Vec2& p, int frames = 1) {
        // The position is set directly, without walking, so cells in between are not visited and
        // nothing in them is taken.
        player->setPosition(p);
        h.step(frames);
    }
    ElementKind kindAt(int c, int r) const {
        // The grid is one flat list, row after row from the bottom. On a board 9 columns wide,
        // column 2, row 1 would be entry 2 + 9 * 1 = 11.
        return GameSceneProbe::elementGrid()[std::size_t(c + scene->getColNo() * r)].first;
    }
    int storeValue(const std::string& key) { return h.store().getIntegerForKey(key); }
};

// ---- gold and the exit door ---------------------------------------------------------------

TEST(RulesGold, EachGoldCountsDownAndOnlyTheLastOpensTheDoor) {
    Level l;
    // The tests using this fixture rely on its row 1: gold in columns 1 and 2, a coin in 3, a
    // coffin pickup in 4, a drill pickup in 5, an exit marker in 6 and the door in 7.
    ASSERT_TRUE(l.start("rules_pickups.json"));
    ASSERT_EQ(l.scene->getGoldLeft(), 2);
    ExitDoor* door = l.scene->getExitDoor();
    ASSERT_NE(door, nullptr);

    l.stand(centreOf(1, 1));
    EXPECT_EQ(l.scene->getGoldLeft(), 1);
    EXPECT_EQ(GameSceneProbe::goldLeftLabel()->getString(), "1");
    EXPECT_FALSE(door->getOpenStatus());
    EXPECT_EQ(l.played("Audio/eat_item.wav"), 1);
    EXPECT_EQ(l.played("Audio/door_open.wav"), 0);
    EXPECT_EQ(l.kindAt(1, 1), ElementKind::None);

    // The second gold is the last, so one frame makes both sounds. The counts run from the start
    // of the level, hence 2 for the pickup sound and 1 for the door.
    l.stand(centreOf(2, 1));
    EXPECT_EQ(l.scene->getGoldLeft(), 0);
    EXPECT_EQ(GameSceneProbe::goldLeftLabel()->getString(), "0");
    EXPECT_TRUE(door->getOpenStatus());
    EXPECT_EQ(l.played("Audio/eat_item.wav"), 2);
    EXPECT_EQ(l.played("Audio/door_open.wav"), 1);
}

TEST(RulesGold, TakenGoldLeavesTheBoardAndIsTakenOnce) {
    Level l;
    ASSERT_TRUE(l.start("rules_pickups.json"));
    // Anywhere in the cell counts, not only the centre.
    l.stand(centreOf(1, 1) + eng::Vec2(-15.f, 0.f), 5);
    EXPECT_EQ(l.scene->getGoldLeft(), 1);
    EXPECT_EQ(l.played("Audio/eat_item.wav"), 1) << "the cell is emptied once its gold is taken";
    bool oneTaken = false;
    for (eng::Node* n : l.scene->getBoardNode()->getChildren()) {
        auto* gold = dynamic_cast<MissionGold*>(n);
        // Taken gold is still a child of the board, so it is found by the point it is parked at.
        // The second gold is still in its cell and is passed over.
        if (gold && gold->getPosition() == eng::Vec2(-2000.f, -2000.f)) {
            EXPECT_FALSE(gold->isVisible());
            oneTaken = true;
        }
    }
    EXPECT_TRUE(oneTaken);
}

TEST(RulesDoor, ReachedOnlyWhenOpenAndWithinTenUnitsOfItsCentre) {
    struct Case {
        bool takeGold;
        float dx;
        bool completes;
    };
    const Case cases[] = {
        {false, 0.f, false},  // gold still on the board
        {true, 0.f, true},    {true, 9.5f, true}, {true, -9.5f, true},
        {true, 10.f, false},  // exactly 10 is not "less than 10"
        {true, -15.f, false},
    };
    // A completed level pauses the game and writes the next level number to the store, so each
    // case needs a fresh level.
    for (const Case& c : cases) {
        Level l;
        ASSERT_TRUE(l.start("rules_pickups.json"));
        if (c.takeGold) {
            l.stand(centreOf(1, 1));
            l.stand(centreOf(2, 1));
        }
        // The door's cell spans x = 280 to 320 with the centre at 300. The case of -15 puts the
        // player at 285, inside the cell but too far from the centre, so being in the cell is not
        // enough.
        l.stand(centreOf(7, 1) + eng::Vec2(c.dx, 0.f));
        EXPECT_EQ(GameSceneProbe::gamePaused(), c.completes) << "gold taken " << c.takeGold << ", dx " << c.dx;
        // The stored level number goes from 1 to 2 on completion, which tells a finished level
        // from a game paused for another reason.
        EXPECT_EQ(l.storeValue("game_current_level"), c.completes ? 2 : 1)
            << "gold taken " << c.takeGold << ", dx " << c.dx;
        EXPECT_EQ(l.kindAt(7, 1), ElementKind::ExitDoor) << "the door stays in its cell";
    }
}

// ---- pickups -------------------------------------------------------------------------------

TEST(RulesPickups, CoinAddsOneCoinAndShowsNothing) {
    Level l;
    ASSERT_TRUE(l.start("rules_pickups.json"));
    const int coins = l.scene->getGoldQuantity();
    const std::string coffins = GameSceneProbe::coffinLabel()->getString();
    const std::string drills = GameSceneProbe::drillLabel()->getString();
    const std::string gold = GameSceneProbe::goldLeftLabel()->getString();
    // Ten frames on the cell still add one coin. The coin counter is separate from the gold that
    // opens the door, so the three labels must keep their text.
    l.stand(centreOf(3, 1), 10);
    EXPECT_EQ(l.scene->getGoldQuantity(), coins + 1);
    EXPECT_EQ(l.played("Audio/eat_item.wav"), 1);
    EXPECT_EQ(l.kindAt(3, 1), ElementKind::None);
    EXPECT_EQ(GameSceneProbe::coffinLabel()->getString(), coffins);
    EXPECT_EQ(GameSceneProbe::drillLabel()->getString(), drills);
    EXPECT_EQ(GameSceneProbe::goldLeftLabel()->getString(), gold);
}

TEST(RulesPickups, CoffinAndDrillPickupsRaiseTheirCounterAndBringTheButtonBack) {
    struct Case {
        int coffins, drills;
        int col;  // the pickup's column
        bool coffin;
    };
    // Both kinds are tried from 0, where the button starts hidden, and from a higher count, where
    // it is already there. In the first case the pickup has to bring the button back, in the
    // second it must leave it usable.
    const Case cases[] = {{0, 0, 4, true}, {2, 0, 4, true}, {0, 0, 5, false}, {0, 3, 5, false}};
    for (const Case& c : cases) {
        Level l;
        ASSERT_TRUE(l.start("rules_pickups.json", c.coffins, c.drills));
        MButton* button = c.coffin ? l.scene->getCoffinButton() : l.scene->getDrillButton();
        const int before = c.coffin ? c.coffins : c.drills;
        // A button is shown and enabled exactly when its counter is above 0. Both flags are
        // checked, since a hidden button could still be enabled.
        EXPECT_EQ(button->isVisible(), before > 0);
        EXPECT_EQ(button->isEnabled(), before > 0);

        l.stand(centreOf(c.col, 1));
        const int after = c.coffin ? l.scene->getCoffinQuantity() : l.scene->getDrillQuantity();
        eng::Label* label = c.coffin ? GameSceneProbe::coffinLabel() : GameSceneProbe::drillLabel();
        EXPECT_EQ(after, before + 1) << (c.coffin ? "coffin" : "drill") << " from " << before;
        EXPECT_EQ(label->getString(), std::to_string(before + 1));
        EXPECT_TRUE(button->isVisible());
        EXPECT_TRUE(button->isEnabled());
        EXPECT_EQ(l.played("Audio/eat_item.wav"), 1);
        EXPECT_EQ(l.kindAt(c.col, 1), ElementKind::None);
    }
}

TEST(RulesPickups, TakenPickupStopsPulsingAndLeavesTheBoard) {
    Level l;
    ASSERT_TRUE(l.start("rules_pickups.json"));
    l.stand(centreOf(5, 1));
    int taken = 0;
    for (eng::Node* n : l.scene->getBoardNode()->getChildren()) {
        auto* p = dynamic_cast<PlayerPowerUp*>(n);
        // Pickups of other kinds are skipped because they are still on the board and pulsing.
        if (!p || p->getPowerUpType() != PowerUpType::Drill) continue;
        EXPECT_FALSE(p->isVisible());
        EXPECT_EQ(p->getPosition(), eng::Vec2(-2000.f, -2000.f));
        EXPECT_EQ(p->getNumberOfRunningActions(), 0u);
        ++taken;
    }
    // Guards the loop above: if no drill pickup were found, its checks would not run and the test
    // would pass for nothing.
    EXPECT_EQ(taken, 1);
}

TEST(RulesPickups, ExitMarkerCellDoesNothing) {
    Level l;
    ASSERT_TRUE(l.start("rules_pickups.json"));
    EXPECT_EQ(l.kindAt(6, 1), ElementKind::None);
    // The marker leaves its cell empty in the grid, so ten frames on it must bring neither a
    // journey nor a sound.
    l.stand(centreOf(6, 1), 10);
    EXPECT_FALSE(l.scene->isPlayerInBlackHole());
    EXPECT_EQ(l.played("Audio/eat_item.wav"), 0);
    EXPECT_EQ(l.played("Audio/in_black_hole.wav"), 0);
}

// ---- setting down coffins ------------------------------------------------------------------

TEST(RulesCoffins, CoffinButtonSetsOneDownAtTheCellCentreUntilNoneAreLeft) {
    Level l;
    ASSERT_TRUE(l.start("rules_pickups.json", 2));
    MButton* button = l.scene->getCoffinButton();
    ASSERT_TRUE(button->isVisible());
    // x = 27 is 7 off the centre of column 0, so a coffin at 20 shows that its place comes from
    // the cell and not from the player's exact position.
    l.player->setPosition(centreOf(0, 1) + eng::Vec2(7.f, 0.f));
    // The button's own origin in world coordinates serves as the tap point. It is kept for the
    // second tap below, when the button is hidden.
    const eng::Vec2 b = button->convertToWorldSpace(eng::Vec2(0.f, 0.f));
    l.h.tap(b.x, b.y);
    l.h.step(2);
    ASSERT_EQ(l.scene->getPlacedCoffins().size(), 1u);
    CoffinTrunk* first = l.scene->getPlacedCoffins()[0];
    EXPECT_EQ(first->getPosition(), centreOf(0, 1));
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->getEneOrderInArr(), -1);
    EXPECT_EQ(l.scene->getCoffinQuantity(), 1);
    EXPECT_EQ(GameSceneProbe::coffinLabel()->getString(), "1");
    EXPECT_EQ(l.played("Audio/release_coffin.wav"), 1);
    EXPECT_TRUE(button->isVisible());

    // The second coffin is set down through the callback itself. It takes the last of the two, and
    // the button must go as soon as the counter reaches 0.
    l.player->setPosition(centreOf(2, 1));
    l.scene->callbackReleaseCoffin();
    ASSERT_EQ(l.scene->getPlacedCoffins().size(), 2u);
    EXPECT_EQ(l.scene->getPlacedCoffins()[1]->getPosition(), centreOf(2, 1));
    EXPECT_NE(l.scene->getPlacedCoffins()[1], first);
    EXPECT_EQ(l.scene->getCoffinQuantity(), 0);
    EXPECT_EQ(GameSceneProbe::coffinLabel()->getString(), "0");
    EXPECT_FALSE(button->isVisible());
    EXPECT_FALSE(button->isEnabled());

    // The hidden, disabled button sets nothing down.
    l.h.tap(b.x, b.y);
    l.h.step(2);
    EXPECT_EQ(l.scene->getPlacedCoffins().size(), 2u);
    // Two sounds since the level started, one for each coffin, so the tap on the hidden button
    // made none.
    EXPECT_EQ(l.played("Audio/release_coffin.wav"), 2);
}

TEST(RulesCoffins, NoCoffinIsSetDownWhileFalling) {
    Level l;
    ASSERT_TRUE(l.start("rules_pickups.json", 2));
    l.stand(centreOf(8, 2));  // nothing below: the player falls
    // Confirms that the fall has begun, because a standing player would be allowed to set the
    // coffin down.
    ASSERT_TRUE(GameSceneProbe::falling());
    l.scene->callbackReleaseCoffin();
    EXPECT_TRUE(l.scene->getPlacedCoffins().empty());
    EXPECT_EQ(l.scene->getCoffinQuantity(), 2);
    EXPECT_EQ(l.played("Audio/release_coffin.wav"), 0);
}

TEST(RulesCoffins, WaitingCoffinStaysWaiting) {
    Level l;
    ASSERT_TRUE(l.start("rules_pickups.json", 1));
    l.scene->callbackReleaseCoffin();
    // 25 s are longer than the 20 s countdown of a coffin with an enemy, so a clock started by
    // setting it down would have run out.
    l.h.step(25 * 60);
    ASSERT_EQ(l.scene->getPlacedCoffins().size(), 1u);
    EXPECT_TRUE(l.scene->getActiveCoffins().empty());
    EXPECT_FALSE(l.scene->getPlacedCoffins()[0]->getTimerLabel()->isVisible());
}

// ---- the player and black holes ------------------------------------------------------------

TEST(RulesBlackHole, PlayerTravelsToTheExitAndTakesNothingOnTheWay) {
    Level l;
    ASSERT_TRUE(l.start("rules_black_hole.json"));
    ASSERT_EQ(l.kindAt(2, 1), ElementKind::BlackHoleEntry);
    const eng::Vec2 exit = centreOf(8, 1);  // code 801
    // The entry's centre is (100, 60) and its square reaches 12 to either side, so an offset of 8
    // is inside.
    l.stand(centreOf(2, 1) + eng::Vec2(8.f, 0.f));  // inside the 24-unit square, off centre
    EXPECT_TRUE(l.scene->isPlayerInBlackHole());
    EXPECT_TRUE(l.player->getInBlackHole());
    EXPECT_EQ(l.played("Audio/in_black_hole.wav"), 1);
    EXPECT_EQ(l.kindAt(2, 1), ElementKind::BlackHoleEntry) << "the hole stays for later use";

    // 8 units at 135 u/s, 0.5 s shrinking, then 240 units at 200 u/s hidden.
    l.h.step(40);  // 0.67 s
    EXPECT_FALSE(l.player->isVisible());
    EXPECT_TRUE(l.scene->isPlayerInBlackHole());
    l.h.step(80);  // 2.0 s: 0.06 + 0.5 + 1.2 = 1.76 s
    EXPECT_FALSE(l.scene->isPlayerInBlackHole());
    EXPECT_FALSE(l.player->getInBlackHole());
    EXPECT_TRUE(l.player->isVisible());
    EXPECT_NEAR(l.player->getPositionX(), exit.x, 0.5f);
    EXPECT_NEAR(l.player->getPositionY(), exit.y, 0.5f);
    // The hidden player passes over cells on its way from x = 100 to 340, and the pickup check
    // must leave them alone during the journey.
    EXPECT_EQ(l.scene->getGoldLeft(), 1) << "the gold under the journey is not taken";
    EXPECT_EQ(l.played("Audio/in_black_hole.wav"), 1);
}

TEST(RulesBlackHole, OnlyTheTwentyFourUnitSquareCarries) {
    struct Case {
        float dx, dy;
        bool travels;
    };
    // Half of 24 is 12, and the edge itself counts as inside. At 13 the player is still in the
    // hole's cell, which reaches 20 to either side, so the cell alone does not carry it.
    const Case cases[] = {{12.f, 0.f, true}, {-12.f, 0.f, true}, {13.f, 0.f, false}, {-13.f, 0.f, false}};
    for (const Case& c : cases) {
        Level l;
        ASSERT_TRUE(l.start("rules_black_hole.json"));
        l.player->setPosition(centreOf(2, 1) + eng::Vec2(c.dx, c.dy));
        // The check is called directly, because a frame could move the player off the exact
        // offset.
        l.scene->checkPlayerGetElement();
        EXPECT_EQ(l.scene->isPlayerInBlackHole(), c.travels) << c.dx;
    }
}

TEST(RulesBlackHole, HoleCarriesAgainAfterAJourney) {
    Level l;
    ASSERT_TRUE(l.start("rules_black_hole.json"));
    l.stand(centreOf(2, 1));
    // 150 frames are 2.5 s, longer than the 0.5 s of shrinking and 1.2 s of travel, so the first
    // journey is over.
    l.h.step(150);
    ASSERT_FALSE(l.scene->isPlayerInBlackHole());
    l.stand(centreOf(2, 1));
    EXPECT_TRUE(l.scene->isPlayerInBlackHole());
    EXPECT_EQ(l.played("Audio/in_black_hole.wav"), 2);
}

// ---- enemies -------------------------------------------------------------------------------

// rules_enemies.json: three enemies in the spawn row (row 3), the player sealed in row 1
// below a stone floor, an entry hole at (8, 1) leading to (1, 3).
struct EnemyLevel : Level {
    // The three enemies are checked here because the tests take them by index 0 to 2. The argument
    // is the number of coffins the player starts with.
    bool startEnemies(int coffins = 0) {
        if (!start("rules_enemies.json", coffins)) return false;
        if (scene->getEnemies().size() != 3u) {
            ADD_FAILURE() << "expected 3 enemies, got " << scene->getEnemies().size();
            return false;
        }
        return true;
    }
    // The index is also the enemy's order number, the one a coffin stores when it catches that
    // enemy.
    Enemy* enemy(std::size_t i) const { return scene->getEnemies()[i]; }
    // Sets down a coffin through the coffin rule (at the player's cell) and moves it.
    CoffinTrunk* coffinAt(const eng::Vec2& p) {
        // The coffin counter must have one left, so startEnemies() has to be given at least as
        // many coffins as there are calls; back() needs the coffin that was just set down. The
        // player is put back before a frame runs, so nothing notices the move.
        const eng::Vec2 keep = player->getPosition();
        player->setPosition(centreOf(1, 1));
        scene->callbackReleaseCoffin();
        player->setPosition(keep);
        CoffinTrunk* c = scene->getPlacedCoffins().back();
        c->setPosition(p);
        return c;
    }
    // Where the enemy's centre and the coffin's must be for the test: far from the player.
    static eng::Vec2 spot() { return centreOf(5, 3); }
};

// Compares pointers: the question is whether this very coffin is in the list, not one like it.
bool contains(const std::vector<CoffinTrunk*>& list, const CoffinTrunk* c) {
    for (const CoffinTrunk* x : list)
        if (x == c) return true;
    return false;
}

TEST(RulesEnemyCoffin, CatchNeedsTheCentreInTheSquareAndCloserThanTen) {
    struct Case {
        float dx, dy;
        bool caught;
    };
    // Two rules apply together: the enemy's centre lies within 12 on both axes, and its distance
    // is under 10. An offset of (7, 7) is 9.9 away and is caught, while (8, 8) passes the first
    // rule and fails the second.
    const Case cases[] = {
        {0.f, 0.f, true},  {9.9f, 0.f, true},   {0.f, -9.9f, true}, {7.f, 7.f, true},
        {10.f, 0.f, false},                      // inside the square, 10 from the centre
        {8.f, 8.f, false},                       // inside the square, 11.3 from the centre
        {0.f, 12.5f, false},                     // outside the square
    };
    for (const Case& c : cases) {
        EnemyLevel l;
        ASSERT_TRUE(l.startEnemies(1));
        CoffinTrunk* coffin = l.coffinAt(EnemyLevel::spot());
        Enemy* e = l.enemy(0);
        e->setPosition(EnemyLevel::spot() + eng::Vec2(c.dx, c.dy));
        l.markAudio();
        // Calling the check directly keeps the enemy at the exact offset; a frame would let it
        // walk first.
        l.scene->checkEnemyCollideCoffin(e);
        EXPECT_EQ(e->getInCoffin(), c.caught) << c.dx << "," << c.dy;
        // A catch moves the coffin from the placed list to the active one. The two lines together
        // check that it is in exactly one of them.
        EXPECT_EQ(contains(l.scene->getActiveCoffins(), coffin), c.caught) << c.dx << "," << c.dy;
        EXPECT_EQ(contains(l.scene->getPlacedCoffins(), coffin), !c.caught) << c.dx << "," << c.dy;
        EXPECT_EQ(coffin->getEneOrderInArr(), c.caught ? e->getOrderInArr() : -1);
        EXPECT_EQ(l.played("Audio/enemy_die.wav"), c.caught ? 1 : 0);
    }
}

TEST(RulesEnemyCoffin, TwoCoffinsInOneCellTheFirstSetDownCatches) {
    EnemyLevel l;
    ASSERT_TRUE(l.startEnemies(2));
    CoffinTrunk* first = l.coffinAt(EnemyLevel::spot());
    CoffinTrunk* second = l.coffinAt(EnemyLevel::spot());
    Enemy* e = l.enemy(1);
    e->setPosition(EnemyLevel::spot());
    l.scene->checkEnemyCollideCoffin(e);
    // Both coffins are at distance 0, so distance cannot decide between them and the order of the
    // placed list does.
    EXPECT_EQ(first->getEneOrderInArr(), 1);
    EXPECT_EQ(second->getEneOrderInArr(), -1);
    // The first coffin has left the list, so the second moves up to the front and is the one found
    // for the next enemy.
    ASSERT_EQ(l.scene->getPlacedCoffins().size(), 1u);
    EXPECT_EQ(l.scene->getPlacedCoffins()[0], second);
    EXPECT_EQ(l.scene->getActiveCoffins(), std::vector<CoffinTrunk*>({first}));
    // The second coffin catches the next enemy.
    Enemy* f = l.enemy(2);
    f->setPosition(EnemyLevel::spot());
    l.scene->checkEnemyCollideCoffin(f);
    EXPECT_EQ(second->getEneOrderInArr(), 2);
    EXPECT_TRUE(l.scene->getPlacedCoffins().empty());
}

TEST(RulesEnemyCoffin, CaughtEnemyDiesWhenItsCoffinExplodesAndNoOtherDoes) {
    EnemyLevel l;
    ASSERT_TRUE(l.startEnemies(1));
    CoffinTrunk* coffin = l.coffinAt(EnemyLevel::spot());
    Enemy* e = l.enemy(0);
    e->setPosition(EnemyLevel::spot() + eng::Vec2(3.f, 0.f));
    l.h.step(1);  // the frame's own checks catch it
    ASSERT_TRUE(e->getInCoffin());
    EXPECT_TRUE(l.scene->getPlacedCoffins().empty());
    l.h.step(30);
    EXPECT_FALSE(e->isVisible()) << "the enemy walks into the coffin and is hidden";

    l.markAudio();
    // 1 + 30 + 1140 = 1171 frames, or 19.5 s after the catch, so the coffin must not have gone off
    // yet. The next 60 frames bring it to 20.5 s, past the end of the countdown.
    l.h.step(19 * 60);
    EXPECT_FALSE(e->getDeadStatus());
    EXPECT_EQ(l.played("Audio/coffin_explode.wav"), 0);
    l.h.step(60);
    // The enemy comes back about 2 s after dying and stays marked dead for a while longer, so half
    // a second after the explosion it is surely still dead.
    EXPECT_TRUE(e->getDeadStatus());
    EXPECT_EQ(l.played("Audio/coffin_explode.wav"), 1);
    EXPECT_TRUE(l.scene->getActiveCoffins().empty());
    EXPECT_FALSE(l.enemy(1)->getDeadStatus());
    EXPECT_FALSE(l.enemy(2)->getDeadStatus());
    EXPECT_FALSE(l.player->getDeadStatus()) << "the explosion never harms the player";
    // The explosion lasts 0.56 s, about 34 frames, so after 40 more the coffin is hidden and free
    // again.
    l.h.step(40);
    EXPECT_FALSE(coffin->isVisible());
    EXPECT_EQ(coffin->getEneOrderInArr(), -1);
}

TEST(RulesEnemyCoffin, TwoCountdownsEndingTogetherExplodeInOneFrame) {
    EnemyLevel l;
    ASSERT_TRUE(l.startEnemies(2));
    CoffinTrunk* a = l.coffinAt(centreOf(3, 3));
    CoffinTrunk* b = l.coffinAt(centreOf(6, 3));
    // Enemy 2 is caught before enemy 0, so the active list is b, a, although a was set down first.
    l.enemy(2)->setPosition(centreOf(6, 3));
    l.scene->checkEnemyCollideCoffin(l.enemy(2));
    l.enemy(0)->setPosition(centreOf(3, 3));
    l.scene->checkEnemyCollideCoffin(l.enemy(0));
    ASSERT_EQ(l.scene->getActiveCoffins(), std::vector<CoffinTrunk*>({b, a})) << "in the order they caught";

    // The flags are set by hand to make both coffins ready in the same frame, without waiting for
    // two countdowns.
    a->setReadyToExplode(true);
    b->setReadyToExplode(true);
    l.markAudio();
    // One call has to deal with both coffins. Taking the first out of the list during the pass
    // must not make it skip the second.
    l.scene->checkActiveCoffinExplode();
    EXPECT_EQ(l.played("Audio/coffin_explode.wav"), 2);
    EXPECT_TRUE(l.scene->getActiveCoffins().empty());
    EXPECT_TRUE(l.enemy(0)->getDeadStatus());
    EXPECT_TRUE(l.enemy(2)->getDeadStatus());
    EXPECT_FALSE(l.enemy(1)->getDeadStatus());
}

TEST(RulesEnemyCoffin, PausingFreezesActiveCoffinsButNotWaitingOnes) {
    EnemyLevel l;
    ASSERT_TRUE(l.startEnemies(2));
    CoffinTrunk* active = l.coffinAt(EnemyLevel::spot());
    CoffinTrunk* waiting = l.coffinAt(centreOf(2, 3));
    l.enemy(0)->setPosition(EnemyLevel::spot());
    l.scene->checkEnemyCollideCoffin(l.enemy(0));
    l.scene->callBackElementPause();
    // Only a coffin with an enemy has a countdown to hold, so the waiting one is left running.
    EXPECT_TRUE(active->isPaused());
    EXPECT_FALSE(waiting->isPaused());
    l.scene->callBackElementUnPause();
    EXPECT_FALSE(active->isPaused());
}

TEST(RulesEnemyCoffin, TravellingEnemyPassesOverACoffin) {
    EnemyLevel l;
    ASSERT_TRUE(l.startEnemies(1));
    CoffinTrunk* coffin = l.coffinAt(EnemyLevel::spot());
    Enemy* e = l.enemy(0);
    // Starts a journey from one end of row 3 to the other, which passes over the coffin's place at
    // column 5.
    e->setInBlackHole(centreOf(1, 3), centreOf(8, 3));
    e->setPosition(EnemyLevel::spot());
    l.scene->checkEnemyCollideCoffin(e);
    EXPECT_FALSE(e->getInCoffin());
    EXPECT_EQ(coffin->getEneOrderInArr(), -1);
}

TEST(RulesEnemyPlayer, ContactKillsUnlessShieldedTravellingOrHeld) {
    enum class Guard { None, EnemyInCoffin, EnemyTravelling, PlayerTravelling };
    struct Case {
        Guard guard;
        float dx;
        bool dies;
    };
    const Case cases[] = {
        {Guard::None, 0.f, true},           {Guard::None, 20.f, true},  // small squares touch
        {Guard::None, 20.5f, false},        {Guard::EnemyInCoffin, 0.f, false},
        {Guard::EnemyTravelling, 0.f, false}, {Guard::PlayerTravelling, 0.f, false},
    };
    for (const Case& c : cases) {
        EnemyLevel l;
        ASSERT_TRUE(l.startEnemies(1));
        const eng::Vec2 p = centreOf(4, 1);
        l.player->setPosition(p);
        Enemy* e = l.enemy(0);
        if (c.guard == Guard::EnemyInCoffin) {
            // The coffin must catch the enemy before the collision check, as the guard is the
            // enemy's state and not the coffin's being there.
            l.coffinAt(p);
            e->setPosition(p);
            l.scene->checkEnemyCollideCoffin(e);
            ASSERT_TRUE(e->getInCoffin());
        }
        if (c.guard == Guard::EnemyTravelling) e->setInBlackHole(p, centreOf(1, 3));
        if (c.guard == Guard::PlayerTravelling) {
            // The player's journey is started through the real entry at (8, 1), since that sets
            // the state the collision check asks for. The player is then put back where the enemy
            // will be.
            l.player->setPosition(centreOf(8, 1));
            l.scene->checkPlayerGetElement();
            ASSERT_TRUE(l.scene->isPlayerInBlackHole());
            l.player->setPosition(p);
        }
        // The enemy is placed last, because starting a guard may have put it somewhere else.
        e->setPosition(p + eng::Vec2(c.dx, 0.f));
        l.scene->checkEnemyCollidePlayer(e);
        // Both signs of a death are checked: the game stops and the player is marked dead.
        EXPECT_EQ(GameSceneProbe::gamePaused(), c.dies) << int(c.guard) << " dx " << c.dx;
        EXPECT_EQ(l.player->getDeadStatus(), c.dies) << int(c.guard) << " dx " << c.dx;
    }
}

TEST(RulesEnemyPlayer, ShieldAfterAContinueLetsEnemiesPassForTenSeconds) {
    EnemyLevel l;
    ASSERT_TRUE(l.startEnemies());
    l.scene->continueFromReward();
    ASSERT_TRUE(l.scene->isShieldActive());
    Enemy* e = l.enemy(0);
    e->setPosition(l.player->getPosition());
    l.scene->checkEnemyCollidePlayer(e);
    EXPECT_FALSE(l.player->getDeadStatus());
    EXPECT_FALSE(GameSceneProbe::gamePaused());
    // 660 frames are a second longer than the shield lasts. The enemy has had that long to move,
    // so it is put on the player again before the second check.
    l.h.step(11 * 60);
    ASSERT_FALSE(l.scene->isShieldActive());
    e->setPosition(l.player->getPosition());
    l.scene->checkEnemyCollidePlayer(e);
    EXPECT_TRUE(l.player->getDeadStatus());
}

TEST(RulesEnemyPlayer, TwoEnemiesOnThePlayerInOneFrameMakeOneDeath) {
    EnemyLevel l;
    ASSERT_TRUE(l.startEnemies());
    const int counter = l.storeValue("game_over_counter");
    const eng::Vec2 p = centreOf(4, 1);
    l.player->setPosition(p);
    // Both enemies are 4 units away, well within contact, and the single frame runs the checks for
    // both. The first contact must keep the second from counting as another death.
    l.enemy(0)->setPosition(p + eng::Vec2(-4.f, 0.f));
    l.enemy(1)->setPosition(p + eng::Vec2(4.f, 0.f));
    l.h.step(1);
    EXPECT_TRUE(l.player->getDeadStatus());
    EXPECT_EQ(l.musicStarts("Audio/bg_music_level_fail.mp3"), 1);
    // The counter is compared with its value before the frame, so the test does not depend on what
    // the store started with.
    EXPECT_EQ(l.storeValue("game_over_counter"), counter + 1);
}

TEST(RulesEnemyBlackHole, EnemyEntersOnlyInsideTheSquareAndNotFromACoffin) {
    struct Case {
        float dx;
        bool inCoffin;
        bool travels;
    };
    const Case cases[] = {{0.f, false, true}, {12.f, false, true}, {-12.f, false, true}, {12.5f, false, false},
                          {0.f, true, false}};
    for (const Case& c : cases) {
        EnemyLevel l;
        ASSERT_TRUE(l.startEnemies(1));
        const eng::Vec2 hole = centreOf(8, 1);
        Enemy* e = l.enemy(0);
        if (c.inCoffin) {
            // The coffin stands on the hole itself, so the enemy is caught at the very point where
            // the hole would otherwise take it.
            l.coffinAt(hole);
            e->setPosition(hole);
            l.scene->checkEnemyCollideCoffin(e);
            ASSERT_TRUE(e->getInCoffin());
        }
        // Set again after the coffin step, so the offset holds for the cases with and without a
        // coffin.
        e->setPosition(hole + eng::Vec2(c.dx, 0.f));
        l.scene->checkEnemyGetInBlackHole(e);
        EXPECT_EQ(e->getInBlackHole(), c.travels) << c.dx << (c.inCoffin ? " in a coffin" : "");
    }
}

TEST(RulesEnemyBlackHole, EnemyComesOutAtTheExit) {
    EnemyLevel l;
    ASSERT_TRUE(l.startEnemies());
    Enemy* e = l.enemy(0);
    const eng::Vec2 hole = centreOf(8, 1);
    const eng::Vec2 exit = centreOf(1, 3);
    e->setPosition(hole);
    l.scene->checkEnemyGetInBlackHole(e);
    ASSERT_TRUE(e->getInBlackHole());
    // 0 s to the centre, 0.5 s shrinking, 297 units at 200 u/s.
    const float travel = exit.distance(hole) / 200.f;
    // From (340, 60) to (60, 140) is 280 across and 80 up, 291.2 units or 1.456 s. With the
    // shrinking that is 117.4 frames, so the first check comes after 114 frames and the second
    // after 120.
    l.h.step(int((0.5f + travel) * 60.f) - 3);
    EXPECT_TRUE(e->getInBlackHole());
    EXPECT_FALSE(e->isVisible());
    l.h.step(6);
    EXPECT_FALSE(e->getInBlackHole());
    EXPECT_TRUE(e->isVisible());
    EXPECT_NEAR(e->getPositionY(), exit.y, 3.f);
}

TEST(RulesEnemyRespawn, DeadEnemyComesBackInTheSpawnRow) {
    EnemyLevel l;
    ASSERT_TRUE(l.startEnemies());
    Enemy* e = l.enemy(1);
    // The enemy dies in row 1, so finding it in row 3 later shows that it was moved to the spawn
    // row.
    e->setPosition(centreOf(4, 1));
    e->eneDie();
    EXPECT_TRUE(e->getDeadStatus());
    EXPECT_FALSE(e->isVisible());
    // 117 frames are just short of the 2 s wait and 123 just past it.
    l.h.step(2 * 60 - 3);
    EXPECT_FALSE(e->isVisible());
    l.h.step(6);
    EXPECT_TRUE(e->isVisible());
    EXPECT_TRUE(e->getDeadStatus()) << "coming back is still harmless";
    EXPECT_FLOAT_EQ(e->getPositionY(), centreOf(0, 3).y);
    // The cast cuts the fraction off: x = 60 gives 1.5 and so column 1, x = 340 gives 8.5 and so
    // column 8. Comparing x with that column's centre then shows that the enemy stands in the
    // middle of a cell.
    const int col = int(e->getPositionX() / 40.f);
    EXPECT_GE(col, 1);
    EXPECT_LE(col, 8);
    EXPECT_FLOAT_EQ(e->getPositionX(), centreOf(col, 3).x);
    // The enemy becomes dangerous again about 1.6 s after it reappears. These 99 frames run just
    // past that point, so by then it must no longer be marked dead.
    l.h.step(int(1.6f * 60.f) + 3);
    EXPECT_FALSE(e->getDeadStatus());
}

}  // namespace
