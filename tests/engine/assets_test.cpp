// Reading assets: the root, absolute paths, overrides, and missing files as empty values.
#include <gtest/gtest.h>

#include <filesystem>

#include "MediaFixture.h"
#include "engine/assets/FileUtils.h"

namespace {

class FileUtilsTest : public mtest::MediaTest {};

// The note is read once by its bare name and once by its absolute path, so both routes must reach
// the same file. Nothing here writes two_frames.png, so the fixture has to provide it.
TEST_F(FileUtilsTest, ReadsUnderTheRootAndAbsolutePathsAsGiven) {
    mtest::writeFile(path("note.txt"), "hello\nworld");
    std::filesystem::create_directories(path("GameConfig"));
    mtest::writeFile(path("GameConfig/a.json"), "{}");
    auto* fu = eng::FileUtils::getInstance();

    EXPECT_EQ(fu->fullPathForFilename("note.txt"), path("note.txt"));
    EXPECT_EQ(fu->getStringFromFile("note.txt").value_or("?"), "hello\nworld");
    EXPECT_EQ(fu->getStringFromFile("GameConfig/a.json").value_or("?"), "{}");
    EXPECT_EQ(fu->getStringFromFile(path("note.txt")).value_or("?"), "hello\nworld");
    auto bytes = fu->getDataFromFile("two_frames.png");
    ASSERT_TRUE(bytes.has_value());
    // A PNG signature is 8 bytes long, so a larger size shows there is content after it and makes
    // index 1 valid.
    EXPECT_GT(bytes->size(), 8u);
    EXPECT_EQ((*bytes)[1], 'P');  // PNG signature
}

TEST_F(FileUtilsTest, MissingFilesAreEmptyValues) {
    auto* fu = eng::FileUtils::getInstance();
    // The directory exists on disk, yet the lookup must report it as no file.
    std::filesystem::create_directories(path("folder"));
    mtest::writeFile(path("empty.txt"), "");
    struct Case { const char* name; bool exists; };
    const Case cases[] = {
        {"absent.txt", false}, {"", false}, {"folder", false}, {"/definitely/not/here.json", false},
        {"empty.txt", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fu->isFileExist(c.name), c.exists) << c.name;
        // has_value() tells a missing file from an empty one: empty.txt has a value of length
        // zero, absent.txt has none.
        EXPECT_EQ(fu->getStringFromFile(c.name).has_value(), c.exists) << c.name;
        EXPECT_EQ(fu->getDataFromFile(c.name).has_value(), c.exists) << c.name;
    }
    EXPECT_EQ(fu->getStringFromFile("empty.txt").value_or("?"), "");
}

TEST_F(FileUtilsTest, AnOverrideReplacesOneAssetName) {
    auto* fu = eng::FileUtils::getInstance();
    std::filesystem::create_directories(path("GameConfig"));
    mtest::writeFile(path("GameConfig/tile_layout_1.json"), "shipped");
    mtest::writeFile(path("mine.json"), "edited");
    fu->setOverride("GameConfig/tile_layout_1.json", path("mine.json"));
    EXPECT_EQ(fu->getStringFromFile("GameConfig/tile_layout_1.json").value_or("?"), "edited");
    // A second override for the same name replaces the first. The check shows just that "edited"
    // is gone.
    fu->setOverride("GameConfig/tile_layout_1.json", path("two_frames.plist"));
    EXPECT_NE(fu->getStringFromFile("GameConfig/tile_layout_1.json").value_or("?"), "edited");
    // The file at the original path was not touched by the overrides, so clearing them brings
    // "shipped" back.
    fu->clearOverrides();
    EXPECT_EQ(fu->getStringFromFile("GameConfig/tile_layout_1.json").value_or("?"), "shipped");
}

}  // namespace
