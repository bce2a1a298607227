// Sounds after a continue: the death stops every effect, so the level must not go on
// believing its looping walk or fall sound is still playing.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "support/GameHarness.h"

namespace {

bool has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

TEST(ContinueSound, AFallAfterAContinueIsHeardWhenTheDeathCameMidFall) {
    // One open column: the enemy spawns in the player's cell, so the player dies in the
    // first frame of its fall, and after the continue it falls down the same column.
    dtest::GameHarness h;
    ASSERT_TRUE(h.startLevelJson(dtest::levelJson({"7 7 7", "7 0 7", "7 0 7", "7 7 7"}, 1, 2, 1)))
        << h.lastError();
    h.step(2);
    auto d = h.dumpJson();
    ASSERT_TRUE(d["player"]["dead"].GetBool());
    EXPECT_FALSE(has(h.audio().loopingEffects(), "Audio/fall_down.wav"));
    h.step(70);  // the game-over popup with the continue

    h.reply("getRewardFromAd", "{}");
    h.step(10);
    d = h.dumpJson();
    ASSERT_FALSE(d["player"]["dead"].GetBool());
    ASSERT_EQ(d["player"]["action"].GetInt(), 4);  // falling again
    EXPECT_TRUE(has(h.audio().loopingEffects(), "Audio/fall_down.wav"));
}

}  // namespace
