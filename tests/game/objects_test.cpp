// Level objects: the coffin and break-effect pools, the coffin's countdown and explosion,
// black holes, gold, the exit door and pickups, each on a running level's board.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "level/GameScene.h"
#include "objects/BlackHole.h"
#include "objects/CoffinTrunk.h"
#include "objects/EnvironmentExplosion.h"
#include "objects/ExitDoor.h"
#include "objects/GameUtility.h"
#include "objects/MissionGold.h"
#include "objects/PlayerPowerUp.h"
#include "support/GameHarness.h"

namespace {

// The tests compare frames by pointer. The cache gives back the frame it holds under a name, so a
// sprite showing that picture has the same pointer.
eng::SpriteFrame* frameNamed(const std::string& name) {
    return eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

// A 6 x 3 board with a floor, the player at the left.
std::string plainLevel() {
    // Row 0 is the floor, and the last two arguments put the player at column 0, row 1, which is
    // the point (20, 60). The tests place their objects further right.
    return dtest::levelJson({"0 0 0 0 0 0",
                             "0 0 0 0 0 0",
                             "7 7 7 7 7 7"},
                            0, 1);
}

// Starts a new level for each test and gives the test body its scene and pool. Both are plain
// pointers into the game held by h and are of use only while h lives. A fatal failure in SetUp
// keeps the body from running, so the bodies use them without a check.
class ObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.startLevelJson(plainLevel())) << h.lastError();
        h.step(2);
        scene = GameScene::getInstance();
        pool = GameUtility::instance;
        ASSERT_NE(pool, nullptr);
    }
    // Puts an object on the level's board, where its actions run.
    template <class T>
    T* onBoard(T* node, float x = 100.f, float y = 60.f) {
        // The default point is the centre of column 2, row 1, directly above the floor.
        node->setPosition(x, y);
        scene->addElement(node);
        return node;
    }
    void seconds(float s) { h.step(int(std::lround(s * 60.f))); }

    dtest::GameHarness h;
    GameScene* scene = nullptr;
    GameUtility* pool = nullptr;
};

TEST_F(ObjectsTest, PoolsStartWithFiveEffectsAndTwoCoffinsHiddenOnTheBoard) {
    ASSERT_EQ(pool->getExplosions().size(), 5u);
    ASSERT_EQ(pool->getCoffins().size(), 2u);
    for (EnvironmentExplosion* fx : pool->getExplosions()) {
        EXPECT_FALSE(fx->isVisible());
        EXPECT_EQ(fx->getParent(), scene->getBoardNode());
    }
    for (CoffinTrunk* c : pool->getCoffins()) {
        EXPECT_FALSE(c->isVisible());
        // -1 stands for no enemy, because 0 is already the index of the first one.
        EXPECT_EQ(c->getEneOrderInArr(), -1);
        EXPECT_EQ(c->getParent(), scene->getBoardNode());
    }
    EXPECT_EQ(GameUtility::getInstance(), pool) << "one pool per level";
}

TEST_F(ObjectsTest, BreakEffectPoolGrowsOnlyWhenAllArePlayingAndThenReuses) {
    // Asking for an effect does not reserve it. It counts as taken once activateExplosion() makes
    // it visible, so without that call the loop would get the same effect five times.
    for (int i = 0; i < 5; ++i) {
        EnvironmentExplosion* fx = pool->getEnvExplosion();
        EXPECT_EQ(fx, pool->getExplosions()[std::size_t(i)]) << "the first hidden effect is handed out";
        fx->activateExplosion();
        EXPECT_TRUE(fx->isVisible());
    }
    // With five effects showing, the pool adds one and returns it hidden, leaving it to the caller
    // to start it.
    EnvironmentExplosion* sixth = pool->getEnvExplosion();
    ASSERT_EQ(pool->getExplosions().size(), 6u);
    EXPECT_EQ(sixth, pool->getExplosions()[5]);
    EXPECT_FALSE(sixth->isVisible());
    EXPECT_EQ(sixth->getParent(), scene->getBoardNode());

    h.step(25);  // 0.42 s: still playing
    EXPECT_TRUE(pool->getExplosions()[0]->isVisible());
    // 35 frames in all, or 0.58 s. The five effects were started in the same frame and so end
    // together. The sixth is hidden too, yet the first is handed out next because the search goes
    // from the front.
    h.step(10);  // past 0.5 s
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(pool->getExplosions()[std::size_t(i)]->isVisible()) << i;
    EXPECT_EQ(pool->getEnvExplosion(), pool->getExplosions()[0]);
    EXPECT_EQ(pool->getExplosions().size(), 6u) << "the pool keeps what it grew to";
}

// A coffin is free when it is hidden and its enemy number is -1. The test takes the two conditions
// apart: a, b and c are busy by being visible, and b is busy later by its number alone.
TEST_F(ObjectsTest, CoffinPoolGrowsForAThirdAndReusesAFreedOneFirst) {
    CoffinTrunk* a = pool->getCoffinTrunk();
    a->setVisible(true);
    CoffinTrunk* b = pool->getCoffinTrunk();
    EXPECT_NE(a, b);
    b->setVisible(true);
    CoffinTrunk* c = pool->getCoffinTrunk();
    ASSERT_EQ(pool->getCoffins().size(), 3u);
    EXPECT_EQ(c, pool->getCoffins()[2]);
    c->setVisible(true);

    // A hidden coffin that still holds an enemy is not free.
    b->setVisible(false);
    // 0 is a real enemy index, so a test for a non-zero number would take this coffin for a free
    // one. With a and c showing and b held, the pool has to grow to four.
    b->setEneOrderInArr(0);
    CoffinTrunk* d = pool->getCoffinTrunk();
    EXPECT_EQ(pool->getCoffins().size(), 4u);
    d->setVisible(true);

    a->setVisible(false);
    // Hiding a is enough to free it, since its enemy number was still -1.
    EXPECT_EQ(pool->getCoffinTrunk(), a);
    EXPECT_EQ(pool->getCoffins().size(), 4u);
}

TEST_F(ObjectsTest, CoffinLooksAndCatchSquare) {
    CoffinTrunk* c = onBoard(pool->getCoffinTrunk(), 100.f, 60.f);
    EXPECT_EQ(c->getSpriteFrame(), frameNamed("pu_coffin_empty.png"));
    // The content size is unscaled, so it is multiplied by the scale to get the size on the board,
    // here one cell of 40.
    EXPECT_NEAR(c->getContentSize().height * c->getScaleY(), 40.f, 1e-3);
    EXPECT_FLOAT_EQ(c->getGlobalZOrder(), 1.f);
    EXPECT_EQ(c->getCoffinSize(), eng::Size(24.f, 32.f));
    const eng::Rect r = c->getCoffinRect();
    // A square of side 24 around (100, 60) starts at 100 - 12 = 88 and 60 - 12 = 48. With the
    // height of 32 the lower edge would be at 44.
    EXPECT_FLOAT_EQ(r.getMinX(), 88.f);
    EXPECT_FLOAT_EQ(r.getMinY(), 48.f);
    EXPECT_FLOAT_EQ(r.size.width, 24.f);
    EXPECT_FLOAT_EQ(r.size.height, 24.f) << "the catch square uses the width only";

    eng::Label* label = c->getTimerLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getParent(), c);
    EXPECT_FALSE(label->isVisible());
    EXPECT_EQ(label->getString(), "20");
    EXPECT_EQ(label->getAnchorPoint(), eng::Vec2(0.5f, 0.f));
    // The label is a child of the coffin, so its place is given in the coffin's unscaled content
    // units: centred on the width and 1 above the top. The bottom-centre anchor keeps the number
    // centred when it goes from two digits to one.
    EXPECT_FLOAT_EQ(label->getPositionX(), c->getContentSize().width / 2.f);
    EXPECT_FLOAT_EQ(label->getPositionY(), c->getContentSize().height + 1.f);
    EXPECT_EQ(label->getTextColor(), eng::Color4B(255, 0, 0, 255));
    EXPECT_FLOAT_EQ(label->getGlobalZOrder(), 2.f);
    EXPECT_FLOAT_EQ(label->getFontSize(), 30.f);
    EXPECT_EQ(label->getFontFile(), "fonts/HoboStd.ttf");
}

TEST_F(ObjectsTest, CoffinCountsDownTwentySecondsThenIsReady) {
    CoffinTrunk* c = onBoard(pool->getCoffinTrunk());
    c->setVisible(true);
    c->activateCoffin(3);
    EXPECT_EQ(c->getEneOrderInArr(), 3);
    EXPECT_EQ(c->getSpriteFrame(), frameNamed("pu_coffin.png"));
    EXPECT_TRUE(c->getTimerLabel()->isVisible());
    EXPECT_EQ(c->getTimerLabel()->getString(), "20");

    // 58 frames are just short of a second and 62 just past it, so the number changes at the whole
    // second. The later readings keep the margin of two frames: the loop ends at 62 + 18 * 60 =
    // 1142 frames, or 19.03 s, with 1 showing.
    h.step(58);
    EXPECT_EQ(c->getTimerLabel()->getString(), "20");
    h.step(4);
    EXPECT_EQ(c->getTimerLabel()->getString(), "19");
    // Tick by tick down to 1.
    for (int shown = 18; shown >= 1; --shown) {
        h.step(60);
        EXPECT_EQ(c->getTimerLabel()->getString(), std::to_string(shown));
    }
    EXPECT_FALSE(c->getReadyToExplode());
    // This makes 1202 frames, or 20.03 s. Reaching 0 sets the ready flag, removes the scheduled
    // check and clears the elapsed time, but does not start the explosion.
    h.step(60);
    EXPECT_EQ(c->getTimerLabel()->getString(), "0");
    EXPECT_TRUE(c->getReadyToExplode());
    EXPECT_FALSE(c->isScheduled(CoffinTrunk::kKeyCheckExplode));
    EXPECT_FLOAT_EQ(c->getElapsedTime(), 0.f);
    h.step(120);
    EXPECT_TRUE(c->getReadyToExplode()) << "a ready coffin waits for the scene to explode it";
    EXPECT_EQ(c->getTimerLabel()->getString(), "0");
}

TEST_F(ObjectsTest, PausedCoffinHoldsItsCountdown) {
    CoffinTrunk* c = onBoard(pool->getCoffinTrunk());
    c->setVisible(true);
    c->activateCoffin(0);
    // 782 frames are 13.03 s, so thirteen of the twenty seconds are gone and 7 shows.
    h.step(13 * 60 + 2);
    ASSERT_EQ(c->getTimerLabel()->getString(), "7");
    c->pause();
    // Ten seconds are longer than the seven left, so a countdown that ran on would finish during
    // the pause.
    h.step(600);
    EXPECT_EQ(c->getTimerLabel()->getString(), "7");
    EXPECT_FALSE(c->getReadyToExplode());
    c->resume();
    h.step(60);
    EXPECT_EQ(c->getTimerLabel()->getString(), "6");
}

TEST_F(ObjectsTest, ExplosionFreesTheCoffinForThePool) {
    CoffinTrunk* c = onBoard(pool->getCoffinTrunk());
    c->setVisible(true);
    c->activateCoffin(1);
    // The explosion is started without a countdown; it does not wait for the ready flag.
    c->explodeCoffin();
    EXPECT_FALSE(c->getTimerLabel()->isVisible());
    h.step(30);  // 0.5 s of the 0.56 s animation
    EXPECT_TRUE(c->isVisible());
    // The enemy number is kept as long as the coffin is visible, so the pool cannot hand it out
    // while it is still exploding.
    EXPECT_EQ(c->getEneOrderInArr(), 1);
    // 36 frames, or 0.6 s, are past the end of the animation. The coffin is then hidden, without
    // an enemy, not ready and back to the empty picture, which is the state the pool looks for.
    h.step(6);
    EXPECT_FALSE(c->isVisible());
    EXPECT_EQ(c->getEneOrderInArr(), -1);
    EXPECT_FALSE(c->getReadyToExplode());
    EXPECT_EQ(c->getSpriteFrame(), frameNamed("pu_coffin_empty.png"));
    EXPECT_EQ(pool->getCoffinTrunk(), c);
}

TEST_F(ObjectsTest, CoffinWithoutEnemyNeverCountsDown) {
    CoffinTrunk* c = onBoard(pool->getCoffinTrunk());
    c->setVisible(true);
    // Thirty seconds are well past the twenty of a countdown, so this shows that activateCoffin()
    // starts the clock and not merely being visible.
    h.step(30 * 60);
    EXPECT_FALSE(c->getReadyToExplode());
    EXPECT_FALSE(c->getTimerLabel()->isVisible());
    EXPECT_EQ(c->getEneOrderInArr(), -1);
}

TEST_F(ObjectsTest, BreakEffectIsFortyEightSquareAndPlaysHalfASecond) {
    EnvironmentExplosion* fx = pool->getEnvExplosion();
    fx->setPosition(60.f, 60.f);
    EXPECT_NEAR(fx->getContentSize().width * fx->getScaleX(), 48.f, 1e-3);
    EXPECT_NEAR(fx->getContentSize().height * fx->getScaleY(), 48.f, 1e-3);
    EXPECT_FLOAT_EQ(fx->getGlobalZOrder(), 1.f);
    fx->activateExplosion();
    // The running totals are 9, 28 and 32 frames. The last two lie on either side of the 30 frames
    // that make half a second.
    h.step(9);  // 0.15 s: second frame
    EXPECT_EQ(fx->getSpriteFrame(), frameNamed("env_expolsion_2.png"));
    h.step(19);  // 0.47 s
    EXPECT_TRUE(fx->isVisible());
    h.step(4);  // 0.53 s
    EXPECT_FALSE(fx->isVisible());
    EXPECT_EQ(fx->getPosition(), eng::Vec2(60.f, 60.f)) << "the effect stays where it was placed";
}

TEST_F(ObjectsTest, BlackHoleKindsSquareAndTurning) {
    struct Case {
        BlackHoleType type;
        const char* prefix;
    };
    const Case cases[] = {{BlackHoleType::In, "bh_in_"}, {BlackHoleType::Out, "bh_out_"}};
    // Both kinds share their size, catch square and timing. The type changes the pictures alone,
    // so one set of checks serves for both.
    for (const Case& c : cases) {
        BlackHole* hole = onBoard(BlackHole::create(c.type), 140.f, 60.f);
        ASSERT_NE(hole, nullptr);
        const std::string p = c.prefix;
        EXPECT_EQ(hole->getBlackHoleType(), c.type);
        EXPECT_EQ(hole->getSpriteFrame(), frameNamed(p + "1.png"));
        EXPECT_NEAR(hole->getContentSize().height * hole->getScaleY(), 40.f, 1e-3);
        EXPECT_FLOAT_EQ(hole->getGlobalZOrder(), 1.f);
        EXPECT_EQ(hole->getHoleSize(), eng::Size(24.f, 24.f));
        const eng::Rect r = hole->getBlackHoleRect();
        // The side of 24 around x = 140 gives 140 - 12 = 128, the same reckoning as for a coffin.
        EXPECT_FLOAT_EQ(r.getMinX(), 128.f);
        EXPECT_FLOAT_EQ(r.getMinY(), 48.f);
        EXPECT_FLOAT_EQ(r.size.width, 24.f);
        EXPECT_FLOAT_EQ(r.size.height, 24.f);
        hole->setOutPos(eng::Vec2(220.f, 140.f));
        EXPECT_EQ(hole->getOutPos(), eng::Vec2(220.f, 140.f));

        // The readings fit a turn of 0.8 s: 0.9 s and 1.7 s both lie 0.1 s into one, and 0.25 s
        // and 1.9 s lie 0.25 s and 0.3 s into one.
        h.step(15);  // 0.25 s: second frame
        EXPECT_EQ(hole->getSpriteFrame(), frameNamed(p + "2.png")) << p;
        h.step(39);  // 0.9 s: the cycle started again
        EXPECT_EQ(hole->getSpriteFrame(), frameNamed(p + "1.png")) << p;
        h.step(48);  // 1.7 s: still turning
        EXPECT_EQ(hole->getSpriteFrame(), frameNamed(p + "1.png")) << p;
        h.step(12);  // 1.9 s
        EXPECT_EQ(hole->getSpriteFrame(), frameNamed(p + "2.png")) << p;
    }
}

TEST_F(ObjectsTest, GoldAndDoorAreOneCellHigh) {
    MissionGold* gold = onBoard(MissionGold::create());
    ExitDoor* door = onBoard(ExitDoor::create(), 180.f, 60.f);
    EXPECT_EQ(gold->getSpriteFrame(), frameNamed("main_game_gold.png"));
    EXPECT_NEAR(gold->getContentSize().height * gold->getScaleY(), 40.f, 1e-3);
    EXPECT_FLOAT_EQ(gold->getScaleX(), gold->getScaleY());
    EXPECT_FLOAT_EQ(gold->getGlobalZOrder(), 1.f);
    EXPECT_EQ(door->getSpriteFrame(), frameNamed("door_closed.png"));
    EXPECT_NEAR(door->getContentSize().height * door->getScaleY(), 40.f, 1e-3);
    EXPECT_FLOAT_EQ(door->getGlobalZOrder(), 1.f);

    gold->deActivate();
    EXPECT_FALSE(gold->isVisible());
    // Taken gold is hidden and parked far off the 240 by 120 board instead of being removed.
    EXPECT_EQ(gold->getPosition(), eng::Vec2(-2000.f, -2000.f));
    EXPECT_EQ(gold->getParent(), scene->getBoardNode()) << "taken gold stays in the scene graph";
}

TEST_F(ObjectsTest, DoorOpensForGood) {
    ExitDoor* door = onBoard(ExitDoor::create());
    EXPECT_FALSE(door->getOpenStatus());
    // Opening an open door must change nothing, so openDoor() may be called again without closing
    // it.
    for (int i = 0; i < 3; ++i) {
        door->openDoor();
        EXPECT_TRUE(door->getOpenStatus());
        EXPECT_EQ(door->getSpriteFrame(), frameNamed("door_open.png"));
    }
}

TEST_F(ObjectsTest, PickupFramesAndWidth) {
    struct Case {
        PowerUpType type;
        const char* frame;
    };
    const Case cases[] = {{PowerUpType::Coin, "pu_coin_1.png"},
                          {PowerUpType::Coffin, "increase_coffin.png"},
                          {PowerUpType::Drill, "increase_drill.png"}};
    for (const Case& c : cases) {
        PlayerPowerUp* p = onBoard(PlayerPowerUp::create(c.type));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getPowerUpType(), c.type);
        EXPECT_EQ(p->getSpriteFrame(), frameNamed(c.frame)) << c.frame;
        // For pickups the width sets the scale, while for gold, the door and coffins it is the
        // height. One scale for both axes keeps the picture from being stretched.
        EXPECT_NEAR(p->getContentSize().width * p->getScaleX(), 32.f, 1e-3) << c.frame;
        EXPECT_FLOAT_EQ(p->getScaleX(), p->getScaleY());
        EXPECT_FLOAT_EQ(p->getBaseScale(), p->getScaleX());
        EXPECT_TRUE(p->isVisible());
    }
}

TEST_F(ObjectsTest, PickupPulsesFivePerCentEachSecondUntilTaken) {
    PlayerPowerUp* p = onBoard(PlayerPowerUp::create(PowerUpType::Drill));
    // The pulse is measured against the base scale. The tolerance of 0.004 * k is small next to
    // the swing of 0.05 * k but leaves room for the frame timing.
    const float k = p->getBaseScale();
    h.step(30);
    EXPECT_NEAR(p->getScaleX(), k * 1.05f, k * 0.004f);
    EXPECT_NEAR(p->getScaleY(), k * 1.05f, k * 0.004f);
    h.step(30);
    EXPECT_NEAR(p->getScaleX(), k, k * 0.004f);
    h.step(150);  // 3.5 s in all: at the top of the fourth pulse
    EXPECT_NEAR(p->getScaleX(), k * 1.05f, k * 0.004f);

    p->deActivatePowerUp();
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(p->getPosition(), eng::Vec2(-2000.f, -2000.f));
    EXPECT_EQ(p->getNumberOfRunningActions(), 0u);
    const float frozen = p->getScaleX();
    // 45 frames are three quarters of a pulse, so one that was still running would show another
    // scale.
    h.step(45);
    EXPECT_FLOAT_EQ(p->getScaleX(), frozen) << "a taken pickup no longer pulses";
}

}  // namespace
