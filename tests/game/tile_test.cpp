// The board's tiles: abilities by kind, the collision square, and the dig / refill /
// drill state machine.
#include <gtest/gtest.h>

#include "game/LevelProbe.h"

namespace {

using leveltest::LevelTest;

class TileTest : public LevelTest {
protected:
    // This runs before each test, so a tile dug or drilled in one test is whole again in the next.
    // Column and code are the same number, so tile(k, 1) is the tile of code k.
    void SetUp() override {
        // Row 1 holds every tile code 0..13 in its own column.
        start({"7 7 7 7 7 7 7 7 7 7 7 7 7 7",
               "0 1 2 3 4 5 6 7 8 9 10 11 12 13",
               "7 7 7 7 7 7 7 7 7 7 7 7 7 7"},
              0, 1);
    }
};

TEST_F(TileTest, AbilitiesAndRefillAnimationFollowTheKind) {
    for (int k = 0; k <= 13; ++k) {
        const Environment* t = tile(k, 1);
        // Codes 0, 1, 12 and 13 fall in neither range, so they must refuse both digging and
        // drilling.
        const bool brick = k >= 2 && k <= 6;
        const bool stone = k >= 7 && k <= 11;
        EXPECT_EQ(static_cast<int>(t->getEnvironmentType()), k);
        EXPECT_EQ(static_cast<int>(t->getCreatedType()), k);
        EXPECT_EQ(t->getDigAbility(), brick) << "code " << k;
        EXPECT_EQ(t->getDrillAbility(), stone) << "code " << k;
        EXPECT_EQ(t->hasRecoverAnimation(), brick) << "only bricks refill, code " << k;
        EXPECT_EQ(t->getDisableFallTag(), -1);
    }
}

TEST_F(TileTest, CollisionSquareIsTheCellFromTheTileOrigin) {
    // Cells are 40 units wide and high, so column 3, row 2 gives 3 * 40 = 120 and 2 * 40 = 80. The
    // position is a corner of the square, not its centre.
    const Environment* t = tile(3, 2);
    EXPECT_EQ(t->getPosition(), eng::Vec2(120.f, 80.f));
    const eng::Rect r = t->getEnvRect();
    EXPECT_EQ(r.origin, eng::Vec2(120.f, 80.f));
    EXPECT_EQ(r.size, eng::Size(40.f, 40.f));
}

TEST_F(TileTest, DrilledStoneIsOpenSpaceForGood) {
    Environment* stone = tile(9, 1);
    stone->destroyStone();
    EXPECT_EQ(stone->getEnvironmentType(), EnvironmentType::Empty);
    // The created type is overwritten too, unlike with a dug brick, so no earlier kind is left to
    // come back to.
    EXPECT_EQ(stone->getCreatedType(), EnvironmentType::Empty);
    EXPECT_FALSE(stone->getDrillAbility());
    EXPECT_FALSE(stone->getDigAbility());
    seconds(7.f);
    EXPECT_EQ(stone->getEnvironmentType(), EnvironmentType::Empty) << "it never refills";
}

TEST_F(TileTest, DugBrickKeepsItsKindForTheRefillAndIsDiggableAgainAtOnce) {
    Environment* brick = tile(4, 1);  // Brick3
    // Set before the dig and different from the default -1, so a dig that reset the tag would
    // show.
    brick->setDisableFallTag(2);
    brick->setTemporaryEmpty();
    EXPECT_EQ(brick->getEnvironmentType(), EnvironmentType::DugHole);
    EXPECT_EQ(brick->getCreatedType(), EnvironmentType::Brick3);
    EXPECT_FALSE(brick->getDigAbility());
    EXPECT_EQ(brick->getDisableFallTag(), 2) << "the hole keeps the enemy it holds";

    brick->recoverFromTemporaryEmpty();
    EXPECT_EQ(brick->getEnvironmentType(), EnvironmentType::Brick3) << "solid again at the start of the refill";
    EXPECT_EQ(brick->getDisableFallTag(), -1);
    EXPECT_TRUE(brick->getDigAbility()) << "can be dug again during the 0.3 s animation";
    EXPECT_GT(brick->getNumberOfRunningActions(), 0u) << "the refill animation runs";
    // At 60 frames a second the 0.3 s animation takes 18 frames, which leaves 6 to spare.
    frames(24);  // 0.4 s
    EXPECT_EQ(brick->getNumberOfRunningActions(), 0u);
    auto* own = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("brick3.png");
    // The lookup gives null when that frame is not in the cache, and the picture check is then
    // skipped.
    if (own) {
        EXPECT_EQ(brick->getSpriteFrame(), own) << "the brick's own picture replaces the last refill frame";
    }
}

TEST_F(TileTest, DiggingARefillingBrickStopsItsAnimation) {
    Environment* brick = tile(2, 1);
    brick->setTemporaryEmpty();
    brick->recoverFromTemporaryEmpty();
    // Three frames are 0.05 s, so the second dig lands in the middle of the 0.3 s animation.
    frames(3);
    brick->setTemporaryEmpty();
    EXPECT_EQ(brick->getEnvironmentType(), EnvironmentType::DugHole);
    EXPECT_EQ(brick->getNumberOfRunningActions(), 0u) << "the refill must not paint the hole back";
    // Half a second outlasts the whole animation, so a refill still running would have ended by
    // the last check.
    frames(30);
    EXPECT_EQ(brick->getEnvironmentType(), EnvironmentType::DugHole);
}

}  // namespace
