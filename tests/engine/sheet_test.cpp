// Sprite sheets: frame lists, their textures, lookups by name and malformed input.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "MediaFixture.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"

namespace {

using mtest::MediaTest;

// A frame list with one entry whose dictionary is `entry`.
std::string oneFrame(const std::string& name, const std::string& entry) {
    // Name and entry are pasted in without escaping, so callers can pass broken content. There is
    // no metadata section, so the texture has to be handed to addSpriteFramesWithData.
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict><key>" + name +
           "</key><dict>" + entry + "</dict></dict></dict></plist>";
}

// The defaults describe an unrotated, untrimmed-offset-free 16x16 frame. Values are not checked,
// which lets a malformed case spoil one field and keep the others valid.
std::string goodEntry(const std::string& frame, const std::string& offset = "{0,0}",
                      const std::string& source = "{16,16}") {
    return "<key>frame</key><string>" + frame + "</string><key>offset</key><string>" + offset +
           "</string><key>rotated</key><false/><key>sourceSize</key><string>" + source + "</string>";
}

class SheetTest : public MediaTest {};

TEST_F(SheetTest, FramesKeepTheirRectangleUntrimmedSizeAndOffset) {
    auto* cache = eng::SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("two_frames.plist"));

    eng::SpriteFrame* red = cache->getSpriteFrameByName("red.png");
    eng::SpriteFrame* green = cache->getSpriteFrameByName("green.png");
    ASSERT_NE(red, nullptr);
    ASSERT_NE(green, nullptr);

    EXPECT_TRUE(red->getRect().equals(eng::Rect(0, 0, 32, 32)));
    EXPECT_EQ(red->getOriginalSize(), eng::Size(32, 32));
    EXPECT_EQ(red->getOffset(), eng::Vec2(0, 0));

    // Green is a trimmed frame: 16x16 pixels in the sheet stand for a 32x32 picture, and the
    // offset (4, -4) is kept with its sign.
    EXPECT_TRUE(green->getRect().equals(eng::Rect(32, 8, 16, 16)));
    EXPECT_EQ(green->getOriginalSize(), eng::Size(32, 32));
    EXPECT_EQ(green->getOffset(), eng::Vec2(4, -4));
    EXPECT_FALSE(green->isRotated());

    // Both frames share the sheet's one texture, decoded at its real size.
    ASSERT_NE(red->getTexture(), nullptr);
    // Compares pointers: the sheet must not load its picture once per frame.
    EXPECT_EQ(red->getTexture(), green->getTexture());
    EXPECT_EQ(red->getTexture()->getPixelsWide(), 64);
    EXPECT_EQ(red->getTexture()->getPixelsHigh(), 32);
}

TEST_F(SheetTest, MissingFrameAnswersNullptrAndIsLoggedOnce) {
    auto* cache = eng::SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("two_frames.plist"));
    // Cleared after loading, so only lines caused by the lookups are counted.
    eng::clearLoggedLines();
    EXPECT_EQ(cache->getSpriteFrameByName("no-such-frame.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("no-such-frame.png"), nullptr);
    EXPECT_FALSE(cache->hasFrame("no-such-frame.png"));
    EXPECT_TRUE(cache->hasFrame("red.png"));
    int mentions = 0;
    // Each comparison adds 1 for a line that mentions the name and 0 otherwise. Two failed lookups
    // and one hasFrame call must leave a single mention.
    for (const auto& line : eng::loggedLines()) mentions += line.find("no-such-frame.png") != std::string::npos;
    EXPECT_EQ(mentions, 1);
}

TEST_F(SheetTest, TextureNameIsRelativeToTheSheetsFolder) {
    std::filesystem::create_directories(path("sub"));
    std::filesystem::rename(path("two_frames.plist"), path("sub/two_frames.plist"));
    // The picture moves along with the list, so loading succeeds only if the texture name is
    // resolved against sub and not against the media root.
    std::filesystem::rename(path("two_frames.png"), path("sub/two_frames.png"));
    auto* cache = eng::SpriteFrameCache::getInstance();
    EXPECT_TRUE(cache->addSpriteFramesWithFile("sub/two_frames.plist"));
    EXPECT_NE(cache->getSpriteFrameByName("green.png"), nullptr);
}

TEST_F(SheetTest, MissingSheetOrTextureFailsAndKeepsEarlierFrames) {
    auto* cache = eng::SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("two_frames.plist"));

    EXPECT_FALSE(cache->addSpriteFramesWithFile("absent.plist"));

    // A frame list whose texture is not there adds nothing.
    mtest::writeFile(path("orphan.plist"),
                     "<plist><dict><key>frames</key><dict><key>orphan.png</key><dict>" +
                         goodEntry("{{0,0},{4,4}}") +
                         "</dict></dict><key>metadata</key><dict><key>textureFileName</key>"
                         "<string>absent.png</string></dict></dict></plist>");
    // The frame entry itself is valid; the absent texture alone makes the whole sheet fail.
    EXPECT_FALSE(cache->addSpriteFramesWithFile("orphan.plist"));
    EXPECT_FALSE(cache->hasFrame("orphan.png"));

    // Neither failed load may disturb the frames registered before it.
    EXPECT_TRUE(cache->hasFrame("red.png"));
    EXPECT_TRUE(cache->hasFrame("green.png"));
}

// One bad input: text is the complete frame list, and what only labels failure messages.
struct MalformedCase {
    const char* what;
    std::string text;
};

class MalformedSheetTest : public MediaTest, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedSheetTest, IsRejectedWithoutAddingTheBadFrame) {
    auto* cache = eng::SpriteFrameCache::getInstance();
    cache->removeAll();  // frames other tests left behind are not this test's concern
    // The size matters to the bounds case: a frame at x = 60 that is 8 wide ends at 68, past the
    // texture's 64.
    eng::Texture* tex = eng::Texture::createFromPixels(64, 32, mtest::sheetPixels().data());
    ASSERT_NE(tex, nullptr);
    EXPECT_FALSE(cache->addSpriteFramesWithData(GetParam().text, tex)) << GetParam().what;
    // This alone would miss the case with an empty frame name, which never uses "bad.png"; the
    // check that no names exist at all covers it.
    EXPECT_FALSE(cache->hasFrame("bad.png")) << GetParam().what;
    // And nothing else sneaks in.
    EXPECT_TRUE(cache->frameNames().empty()) << GetParam().what;
}

// Most cases spoil a single field of an otherwise valid entry, so a rejection points at that
// field. Test names are built from the index because gtest allows no spaces in them, and the
// descriptions contain some.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedSheetTest,
    ::testing::Values(
        MalformedCase{"empty text", ""},
        MalformedCase{"not XML", "{{0,0},{4,4}}"},
        MalformedCase{"unclosed tags", "<plist><dict><key>frames</key><dict>"},
        MalformedCase{"no plist root", "<dict><key>frames</key><dict/></dict>"},
        MalformedCase{"frames is not a dictionary",
                      "<plist><dict><key>frames</key><string>x</string></dict></plist>"},
        MalformedCase{"letters in the rectangle", oneFrame("bad.png", goodEntry("{{a,b},{c,d}}"))},
        MalformedCase{"three numbers in the rectangle", oneFrame("bad.png", goodEntry("{{0,0},{4}}"))},
        MalformedCase{"five numbers in the rectangle", oneFrame("bad.png", goodEntry("{{0,0},{4,4,4}}"))},
        MalformedCase{"negative width", oneFrame("bad.png", goodEntry("{{0,0},{-4,4}}"))},
        MalformedCase{"zero height", oneFrame("bad.png", goodEntry("{{0,0},{4,0}}"))},
        MalformedCase{"outside the texture", oneFrame("bad.png", goodEntry("{{60,0},{8,8}}"))},
        MalformedCase{"huge numbers", oneFrame("bad.png", goodEntry("{{0,0},{1e30,4}}"))},
        MalformedCase{"not a number", oneFrame("bad.png", goodEntry("{{0,0},{nan,4}}"))},
        MalformedCase{"bad offset", oneFrame("bad.png", goodEntry("{{0,0},{4,4}}", "{x}"))},
        MalformedCase{"zero source size", oneFrame("bad.png", goodEntry("{{0,0},{4,4}}", "{0,0}", "{0,0}"))},
        MalformedCase{"no frame rectangle", oneFrame("bad.png", "<key>offset</key><string>{0,0}</string>")},
        MalformedCase{"entry is not a dictionary",
                      "<plist><dict><key>frames</key><dict><key>bad.png</key><string>{{0,0},{4,4}}</string>"
                      "</dict></dict></plist>"},
        MalformedCase{"empty frame name", oneFrame("", goodEntry("{{0,0},{4,4}}"))}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(SheetTest, GoodEntriesOfAPartlyBadSheetStay) {
    auto* cache = eng::SpriteFrameCache::getInstance();
    // The valid entry is followed by one whose rectangle has only three numbers.
    const std::string text = "<plist><dict><key>frames</key><dict>"
                             "<key>good.png</key><dict>" + goodEntry("{{0,0},{4,4}}") + "</dict>"
                             "<key>bad.png</key><dict>" + goodEntry("{{0,0},{4}}") + "</dict>"
                             "</dict></dict></plist>";
    // False here means that some entry was refused, not that nothing was added. A caller that
    // retries or gives up on false must expect the valid frames to be in the cache already.
    EXPECT_FALSE(cache->addSpriteFramesWithData(text, nullptr));
    EXPECT_TRUE(cache->hasFrame("good.png"));
    EXPECT_FALSE(cache->hasFrame("bad.png"));
}

TEST_F(SheetTest, OlderKeyNamesAndDefaultsAreRead) {
    auto* cache = eng::SpriteFrameCache::getInstance();
    // textureRect, spriteOffset, spriteSourceSize and textureRotated are read as other spellings
    // of frame, offset, sourceSize and rotated. With a null texture the frames are still
    // registered.
    EXPECT_TRUE(cache->addSpriteFramesWithData(
        oneFrame("old.png",
                 "<key>textureRect</key><string>{{2,3},{10,12}}</string>"
                 "<key>spriteOffset</key><string>{1,2}</string>"
                 "<key>spriteSourceSize</key><string>{14,16}</string>"
                 "<key>textureRotated</key><true/>"),
        nullptr));
    EXPECT_TRUE(cache->addSpriteFramesWithData(
        oneFrame("plain.png", "<key>frame</key><string>{{0,0},{5,6}}</string>"), nullptr));

    eng::SpriteFrame* old = cache->getSpriteFrameByName("old.png");
    ASSERT_NE(old, nullptr);
    EXPECT_TRUE(old->getRect().equals(eng::Rect(2, 3, 10, 12)));
    EXPECT_EQ(old->getOffset(), eng::Vec2(1, 2));
    EXPECT_EQ(old->getOriginalSize(), eng::Size(14, 16));
    EXPECT_TRUE(old->isRotated());

    // Without offset and source size: no offset, untrimmed = the rectangle.
    eng::SpriteFrame* plain = cache->getSpriteFrameByName("plain.png");
    ASSERT_NE(plain, nullptr);
    // The entry gave only {{0,0},{5,6}}, so the original size falls back to 5x6.
    EXPECT_EQ(plain->getOffset(), eng::Vec2(0, 0));
    EXPECT_EQ(plain->getOriginalSize(), eng::Size(5, 6));
}

TEST_F(SheetTest, ALaterSheetReplacesAFrameOfTheSameName) {
    auto* cache = eng::SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithData(oneFrame("x.png", goodEntry("{{0,0},{4,4}}")), nullptr));
    // The RefPtr holds its own reference, so the frame outlives its replacement in the cache; a
    // raw pointer could be left dangling by the next call.
    eng::RefPtr<eng::SpriteFrame> first(cache->getSpriteFrameByName("x.png"));
    // Reusing a name from an earlier sheet is no error: the load succeeds and the newer rectangle
    // wins.
    ASSERT_TRUE(cache->addSpriteFramesWithData(oneFrame("x.png", goodEntry("{{1,1},{2,2}}")), nullptr));
    eng::SpriteFrame* second = cache->getSpriteFrameByName("x.png");
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->getRect().equals(eng::Rect(1, 1, 2, 2)));
    // A frame still held elsewhere stays valid.
    EXPECT_TRUE(first->getRect().equals(eng::Rect(0, 0, 4, 4)));
}

TEST_F(SheetTest, AnimationFromNamesSkipsMissingFrames) {
    auto* cache = eng::SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("two_frames.plist"));
    eng::Animation* a =
        eng::Animation::createWithFrameNames({"red.png", "missing.png", "green.png"}, 0.1f, 3);
    ASSERT_NE(a, nullptr);
    // The missing name is left out completely, without a null placeholder, so the frames after it
    // move up.
    ASSERT_EQ(a->getFrames().size(), 2u);
    // Pointer equality shows that the animation uses the cache's own frame objects and not copies.
    EXPECT_EQ(a->getFrames()[0], cache->getSpriteFrameByName("red.png"));
    EXPECT_EQ(a->getFrames()[1], cache->getSpriteFrameByName("green.png"));
    // 2 frames of 0.1 s played 3 times give 0.6 s. Counting the missing frame would give 0.9 s.
    EXPECT_FLOAT_EQ(a->getDuration(), 0.6f);
}

}  // namespace
