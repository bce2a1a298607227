// Every level the game ships is proven by the bot: played through the real game with
// its enemies removed, it must complete. A failure names the step and the cell where
// the bot got stuck.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelBot.h"

namespace {

std::string shippedLevelFolder() { return std::string(DELVER_BUILD_ASSETS) + "/GameConfig"; }

std::vector<std::string> shippedLevels() { return levelbot::levelFilesIn(shippedLevelFolder()); }

TEST(ShippedLevelFiles, TheBuildsAssetFolderHoldsLevelsToProve) {
    EXPECT_FALSE(shippedLevels().empty()) << "no tile_layout_N.json in " << shippedLevelFolder();
}

class BotPlaysShippedLevel : public ::testing::TestWithParam<std::string> {};

TEST_P(BotPlaysShippedLevel, TheBotCompletesIt) {
    levelbot::BotOptions options;
    options.assetRoot = DELVER_BUILD_ASSETS;
    const levelbot::BotResult result = levelbot::playLevelFile(GetParam(), options);
    EXPECT_TRUE(result.completed) << result.report();
    RecordProperty("frames", std::to_string(result.frames));
}

INSTANTIATE_TEST_SUITE_P(Bot, BotPlaysShippedLevel, ::testing::ValuesIn(shippedLevels()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return "level_" + std::to_string(levelbot::levelNumberOf(info.param));
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(BotPlaysShippedLevel);

}  // namespace
