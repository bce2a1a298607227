// TrueType labels: size follows the text, lines and alignment, the texture cache and
// a missing font.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "MediaFixture.h"
#include "engine/core/Log.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Texture.h"
#include "engine/text/Label.h"

namespace {

// The font the build lays out beside the program.
const std::string kFont = std::string(DELVER_BUILD_ASSETS) + "/fonts/BradBunR.ttf";

// Works with a real font file, since the sizes and pixels checked here come from rendered glyphs.
class LabelTest : public mtest::MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        // Checked up front so that a missing file is reported with its path instead of showing up
        // as odd sizes later.
        ASSERT_TRUE(eng::FileUtils::getInstance()->isFileExist(kFont)) << "the build lays out no font at " << kFont;
    }
    // Leftmost and rightmost columns with a visible pixel in the label's texture.
    static std::pair<int, int> inkColumns(eng::Label* l) {
        auto* s = static_cast<SDL_Surface*>(l->getTexture()->surface());
        // Both start outside the picture, so a texture without ink gives {width, -1}, where the
        // left bound is greater than the right one.
        int lo = s->w, hi = -1;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                if (mtest::pixelAt(s, x, y).a > 128) {
                    // Pixels with alpha 128 or less, such as the soft rim of a glyph, do not count
                    // as ink.
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
        return {lo, hi};
    }
};

TEST_F(LabelTest, ContentSizeFollowsTextAndFontSize) {
    eng::Label* l = eng::Label::createWithTTF("1", kFont, 24);
    ASSERT_NE(l, nullptr);
    const eng::Size one = l->getContentSize();
    EXPECT_GT(one.width, 0);
    EXPECT_GT(one.height, 0);

    l->setString("1000000");
    const eng::Size seven = l->getContentSize();
    // Seven characters against one: the factor 3 is a loose bound, because the glyphs of a font
    // need not be equally wide.
    EXPECT_GT(seven.width, one.width * 3);
    // The height comes from the font and the number of lines, not from how many characters a line
    // has.
    EXPECT_EQ(seven.height, one.height);

    l->setString("1000000\n1000000");
    const eng::Size twoLines = l->getContentSize();
    EXPECT_EQ(twoLines.width, seven.width);
    // A factor of 1.8 rather than 2 accepts a line step somewhat smaller than the height of a
    // single line.
    EXPECT_GT(twoLines.height, one.height * 1.8f);

    eng::Label* big = eng::Label::createWithTTF("1000000", kFont, 48);
    EXPECT_GT(big->getContentSize().height, seven.height * 1.5f);

    // The texture is the content, one pixel per design unit.
    EXPECT_EQ(big->getTexture()->getContentSize(), big->getContentSize());
}

// The ranges leave room for the width of the text. A centred line that starts at column 120 of 300
// is about 60 wide, and the bounds 100 and 150 allow widths from 100 down to 0.
TEST_F(LabelTest, LinesAreAlignedInsideAFixedWidth) {
    struct Case {
        eng::TextHAlignment align;
        int minLeft, maxLeft;   // where the ink starts in a 300-wide box
    };
    const Case cases[] = {
        {eng::TextHAlignment::Left, 0, 20},
        {eng::TextHAlignment::Center, 100, 150},
        {eng::TextHAlignment::Right, 220, 290},
    };
    for (const Case& c : cases) {
        eng::Label* l = eng::Label::createWithTTF("ab\nabcd", kFont, 20, eng::Size(300, 0), c.align);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->getContentSize().width, 300);
        // Takes the leftmost ink over both lines. For centred and right-aligned text the longer
        // line "abcd" starts further left, so that line decides.
        const auto ink = inkColumns(l);
        EXPECT_GE(ink.first, c.minLeft) << int(c.align);
        EXPECT_LE(ink.first, c.maxLeft) << int(c.align);
    }
}

// Compares texture pointers: labels with the same text, font, size, colour and outline share one
// texture, and a change in the look moves a label to another.
TEST_F(LabelTest, RenderedTexturesAreCachedByLook) {
    eng::Label* a = eng::Label::createWithTTF("Level 7", kFont, 30);
    eng::Label* b = eng::Label::createWithTTF("Level 7", kFont, 30);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->getTexture(), b->getTexture());

    b->setTextColor(eng::Color4B(255, 0, 0, 255));
    EXPECT_NE(a->getTexture(), b->getTexture());
    // White is the colour a label starts with, so this returns to the look of "a" and finds its
    // texture again.
    b->setTextColor(eng::Color4B::WHITE);
    EXPECT_EQ(a->getTexture(), b->getTexture());

    b->enableOutline(eng::Color4B::BLACK, 2);
    EXPECT_NE(a->getTexture(), b->getTexture());
    // An outline of 2 adds 2 pixels above and 2 below, hence 4.
    EXPECT_EQ(b->getContentSize().height, a->getContentSize().height + 4);  // outline on both sides

    // Taken off first, so that the text is the only remaining difference from "a".
    b->disableOutline();
    b->setString("Level 8");
    EXPECT_NE(a->getTexture(), b->getTexture());
}

TEST_F(LabelTest, ChangingTheTextChangesWhatIsDrawn) {
    eng::Label* l = eng::Label::createWithTTF("7", kFont, 30);
    l->setPosition(400, 240);
    eng::RenderQueue q;
    l->visit(q, eng::AffineTransform::IDENTITY, 255, false);
    ASSERT_EQ(q.size(), 1u);
    // Corner 0 is the left end of the bottom edge and corner 1 the right end, so the difference is
    // the drawn width.
    const float narrow = q.quads()[0].v[1].x - q.quads()[0].v[0].x;
    EXPECT_EQ(q.quads()[0].texture, l->getTexture());
    // Centred on its position.
    EXPECT_FLOAT_EQ((q.quads()[0].v[1].x + q.quads()[0].v[0].x) / 2, 400);

    l->setString("777");
    // visit() appends to the queue; without this the old quad would still be there and the size
    // would be 2.
    q.clear();
    l->visit(q, eng::AffineTransform::IDENTITY, 255, false);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_GT(q.quads()[0].v[1].x - q.quads()[0].v[0].x, narrow * 2);

    l->setString("");
    q.clear();
    l->visit(q, eng::AffineTransform::IDENTITY, 255, false);
    EXPECT_EQ(q.size(), 0u);
}

// A missing font is no failure of the factory: the label exists, but has no size, no texture and
// nothing to draw.
TEST_F(LabelTest, MissingFontDrawsNothingAndIsLoggedOnce) {
    // The log is shared by the whole program, so lines left from earlier work would spoil the
    // count.
    eng::clearLoggedLines();
    eng::Label* a = eng::Label::createWithTTF("text", "fonts/absent.ttf", 20);
    eng::Label* b = eng::Label::createWithTTF("more", "fonts/absent.ttf", 20);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->getContentSize(), eng::Size(0, 0));
    EXPECT_EQ(a->getTexture(), nullptr);
    eng::RenderQueue q;
    a->visit(q, eng::AffineTransform::IDENTITY, 255, false);
    EXPECT_EQ(q.size(), 0u);
    int mentions = 0;
    // Each comparison gives 0 or 1, so the sum is the number of lines that name the font. Two
    // labels asked for it, and one line is expected.
    for (const auto& line : eng::loggedLines()) mentions += line.find("absent.ttf") != std::string::npos;
    EXPECT_EQ(mentions, 1);
}

}  // namespace
