// Leaving a level for level selection: the level's layer goes away after level selection
// has started its own music, and must not silence it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "support/GameHarness.h"

namespace {

// A corridor: the player at (1, 1), gold at (2, 1), the door at (3, 1).
std::string corridor() {
    return dtest::levelJson({"7 7 7 7 7 7", "7 0 15 14 0 7", "7 7 7 7 7 7"}, 1, 1);
}

struct LeaveCase {
    const char* name;
    void (*leave)(dtest::GameHarness&);
};

void walkThroughTheDoor(dtest::GameHarness& h) {
    h.down(1, 170, 110);  // the pad's right arm
    h.step(60);
    h.up(1, 170, 110);
}

void homeFromThePausePopup(dtest::GameHarness& h) {
    h.tap(760, 450);  // pause
    h.step(60);       // the popup's show animation
    h.tap(280, 190);  // its home button
}

class LeaveLevel : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(LeaveLevel, LevelSelectionKeepsItsMusic) {
    dtest::GameHarness h;
    ASSERT_TRUE(h.startLevelJson(corridor())) << h.lastError();
    h.step(2);
    GetParam().leave(h);
    h.step(200);
    ASSERT_EQ(eng::Director::getInstance()->getRunningScene()->getName(), "levels");
    const auto music = h.audio().musicState();
    EXPECT_EQ(music.file, "Audio/bg_music_menu_table.mp3");
    EXPECT_TRUE(music.playing);
    EXPECT_TRUE(music.loop);
}

INSTANTIATE_TEST_SUITE_P(Paths, LeaveLevel,
                         ::testing::Values(LeaveCase{"Completion", walkThroughTheDoor},
                                           LeaveCase{"Home", homeFromThePausePopup}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
