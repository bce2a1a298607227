/*
 * Covers three small engine services: the log with its once-only messages, the seeded random
 * numbers, and the mapping of window pixels to design coordinates. The log and the random
 * generator keep state shared by the whole process, so their tests put it back before they end.
 * The view test needs no window, because a stub supplies the frame size.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/director/View.h"

namespace {

TEST(Log, LogOnceReportsAKeyOnlyTheFirstTime) {
    eng::clearLoggedLines();
    EXPECT_TRUE(eng::logOnce("missing:a.png", "missing frame %s", "a.png"));
    EXPECT_FALSE(eng::logOnce("missing:a.png", "missing frame %s", "a.png"));
    EXPECT_TRUE(eng::logOnce("missing:b.png", "missing frame %s", "b.png"));
    eng::logInfo("main", "value %d", 42);
    const auto& lines = eng::loggedLines();
    // Two distinct keys and one plain message give three lines; the repeated key adds none.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("missing frame a.png"), std::string::npos);
    EXPECT_NE(lines[1].find("missing frame b.png"), std::string::npos);
    EXPECT_NE(lines[2].find("value 42"), std::string::npos);
    eng::clearLoggedLines();
    EXPECT_TRUE(eng::loggedLines().empty());
}

TEST(Random, FixedSeedRepeatsTheSameNumbers) {
    eng::Random::setFixedSeed(1234u);
    EXPECT_EQ(eng::Random::seedForLevel(), 1234u);
    std::vector<int> first;
    for (int i = 0; i < 5; ++i) first.push_back(eng::Random::next());
    // With a fixed seed set, this call starts the sequence over, which is why the next five
    // numbers match the first five.
    eng::Random::seedForLevel();
    std::vector<int> second;
    for (int i = 0; i < 5; ++i) second.push_back(eng::Random::next());
    EXPECT_EQ(first, second);
    for (int v : first) EXPECT_GE(v, 0);
    // Clears the fixed seed so that later tests in the same process do not inherit it.
    eng::Random::setFixedSeed(std::nullopt);
    EXPECT_FALSE(eng::Random::fixedSeed().has_value());
}

// A view without a window, which holds just the frame size that the coordinate mapping needs.
class FixedView : public eng::View {
public:
    explicit FixedView(eng::Size frame) : frame_(frame) {}
    const std::string& getName() const override { return name_; }
    eng::Size getFrameSize() const override { return frame_; }
    void setFrameSize(const eng::Size& s) override { frame_ = s; }
    bool isHeadless() const override { return true; }
    void setFullscreen(bool) override {}
    bool isFullscreen() const override { return false; }

private:
    std::string name_ = "fixed";
    eng::Size frame_;
};

// Window y grows downwards from the top and design y upwards from the bottom, so y is flipped as
// well as scaled. For a 1600x960 window, pixel (400, 240) gives x = 400 * 800 / 1600 = 200 and y =
// 480 - 240 * 480 / 960 = 360.
TEST(View, WindowPixelsStretchToTheDesignAreaOnEachAxis) {
    const struct {
        eng::Size frame;
        eng::Vec2 pixel, design;
    } cases[] = {
        {{800, 480}, {0, 0}, {0, 480}},
        {{800, 480}, {800, 480}, {800, 0}},
        {{1600, 960}, {400, 240}, {200, 360}},
        {{1000, 480}, {500, 240}, {400, 240}},  // wider window: x squeezed, y untouched
        {{800, 600}, {400, 600}, {400, 0}},
    };
    for (const auto& c : cases) {
        FixedView v(c.frame);
        // ExactFit scales each axis on its own, without borders, so the corners of the window map
        // to the corners of the design area.
        v.setDesignResolutionSize(800, 480, eng::ResolutionPolicy::ExactFit);
        const eng::Vec2 p = v.windowToDesign(c.pixel);
        EXPECT_FLOAT_EQ(p.x, c.design.x) << c.frame.width << "x" << c.frame.height;
        EXPECT_FLOAT_EQ(p.y, c.design.y) << c.frame.width << "x" << c.frame.height;
    }
}

}  // namespace
