// The shipped asset tree: every sheet loads through the engine and holds every frame
// name the game looks up; pictures have the sizes their screens scale them by;
// animations really move; images, sounds, music and fonts load; the tree stays small.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/text/Label.h"

namespace {

namespace fs = std::filesystem;

// The engine and the mixer are given the built tree; the byte-level readers and the size check
// work on the source tree.
const std::string kBuiltAssets = DELVER_BUILD_ASSETS;
const std::string kSourceAssets = std::string(DELVER_SOURCE_DIR) + "/assets";

// The sheets in the order the application loads them.
const std::vector<std::string> kSheets = {"GameUI.plist",      "environment.plist", "evnExplosion.plist",
                                          "mainPlayer.plist",  "enemy.plist",       "powerUpAndOthers.plist",
                                          "menuPlayer.plist"};

// A file that cannot be opened gives an empty string, which readWav and mp3Seconds turn into a
// failed result.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Both ends are included: ("stone", 1, 5) gives "stone1.png" to "stone5.png".
std::vector<std::string> numbered(const std::string& prefix, int from, int to, const std::string& suffix = ".png") {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) out.push_back(prefix + std::to_string(i) + suffix);
    return out;
}

void append(std::vector<std::string>& to, const std::vector<std::string>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// Every frame name the game looks up.
std::vector<std::string> gameFrameNames() {
    std::vector<std::string> n = {
        // tiles
        "empty.png", "ladder.png", "chain.png",
        // pickups, gold, door, shield, coffins, black holes
        "main_game_gold.png", "door_closed.png", "door_open.png", "pu_coin_1.png", "increase_coffin.png",
        "increase_drill.png", "pu_coffin.png", "pu_coffin_empty.png", "pu_drill.png", "pu_shield.png",
        // single poses
        "Player_Dig.png", "enemy_1_fall_1.png",
        // HUD
        "PauseButton.png", "btn_zoom.png", "btn_dig_left.png", "btn_dig_right.png", "btn_coffin.png", "btn_drill.png",
        "labelBg.png",
        // direction pad
        "FourButtonBg.png", "button_right.png", "button_up.png", "button_left.png", "button_down.png",
        "button_right_on.png", "button_up_on.png", "button_left_on.png", "button_down_on.png",
        // title menu
        "button_play.png", "btn_exit_game.png", "btn_setting.png", "btn_rateGame.png", "btn_leaderBoard.png",
        // level selection
        "btn_back.png", "btn_store.png", "button_playnow.png", "LevelUnlocked.png", "LevelSelect.png", "LevelLock.png",
        "item_on.png", "item_off.png",
        // popups (the cancel button's name has a space in it)
        "menu_table.png", "replay.png", "resume_play.png", "pause_sound.png", "pause_sound_off.png",
        "pause_music.png", "pause_music_off.png", "btn_help.png", "btn_bg.png", "btn_cancel .png",
        "btn_livesRewarded.png",
        // store
        "GoldLabelFrame.png", "btn_getMoreGold.png", "StoreContainerBg.png", "MeassageBg.png", "puBg.png",
        "puSelected.png", "PuPriceBg.png", "PowerUpSummaryBg.png",
        // notices
        "NotificationBg.png", "btn_viewAd.png"};
    // Prefixes must match the sheets letter for letter, with or without the underscore: "brick"
    // gives "brick1.png", "breakRecover_" gives "breakRecover_1.png".
    append(n, numbered("brick", 1, 5));
    append(n, numbered("stone", 1, 5));
    append(n, numbered("breakRecover_", 1, 6));
    append(n, numbered("env_expolsion_", 1, 5));
    append(n, numbered("coffinExplode_", 1, 7));
    append(n, numbered("Player_Walk_", 1, 10));
    append(n, numbered("Player_Climb_", 1, 10));
    append(n, numbered("Player_Fall_", 1, 10));
    append(n, numbered("Player_Idle_", 1, 10));
    append(n, numbered("Player_Hang_", 1, 3));
    append(n, numbered("Player_Drill_", 1, 4));
    append(n, numbered("Player_Die_", 1, 10));
    append(n, numbered("enemy_1_walk_", 1, 4));
    append(n, numbered("enemy_1_climb_", 1, 4));
    append(n, numbered("enemy_Hang_", 1, 3));
    append(n, numbered("enemy_recover_", 1, 4));
    append(n, numbered("bh_in_", 1, 4));
    append(n, numbered("bh_out_", 1, 4));
    append(n, numbered("Player_menu_", 1, 10));
    append(n, numbered("currentLevelIndicator", 1, 6));
    return n;
}

// Points the engine at the built tree for one test and undoes it afterwards. The frame and texture
// caches are shared by the process, so each test loads what it needs and the tear-down empties
// them.
class ShippedAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedRoot_ = eng::FileUtils::getInstance()->getAssetRoot();
        eng::FileUtils::getInstance()->setAssetRoot(kBuiltAssets);
    }
    void TearDown() override {
        // Caches are dropped and the pool drained while the test's root is still in place, so
        // nothing loaded from it is left for the next test.
        eng::SpriteFrameCache::destroyInstance();
        eng::TextureCache::destroyInstance();
        eng::Label::purgeCaches();
        eng::AutoreleasePool::current().drain();
        eng::FileUtils::getInstance()->setAssetRoot(savedRoot_);
    }
    eng::SpriteFrameCache* loadAllSheets() {
        auto* cache = eng::SpriteFrameCache::getInstance();
        for (const std::string& s : kSheets) EXPECT_TRUE(cache->addSpriteFramesWithFile(s)) << s;
        return cache;
    }
    eng::Size sizeOf(const std::string& frame) {
        eng::SpriteFrame* f = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
        // ASSERT cannot be used in a function that returns a value, so a missing frame fails here
        // and an empty size lets the caller go on.
        EXPECT_NE(f, nullptr) << frame;
        return f ? f->getOriginalSize() : eng::Size();
    }
    std::string savedRoot_;
};

TEST_F(ShippedAssetsTest, EverySheetLoadsAndHoldsEveryFrameTheGameUses) {
    auto* cache = loadAllSheets();
    // Missing names are gathered first, so one run reports them all.
    std::vector<std::string> missing;
    for (const std::string& name : gameFrameNames())
        if (!cache->hasFrame(name)) missing.push_back(name);
    std::string list;
    for (const std::string& m : missing) list += " \"" + m + "\"";
    EXPECT_TRUE(missing.empty()) << "frames missing from the sheets:" << list;
}

// Goes through the names the cache really holds, so frames the game does not look up are checked
// too.
TEST_F(ShippedAssetsTest, FramesLieInsideTexturesOfAtMost2048Pixels) {
    auto* cache = loadAllSheets();
    for (const std::string& name : cache->frameNames()) {
        eng::SpriteFrame* f = cache->getSpriteFrameByName(name);
        ASSERT_NE(f, nullptr) << name;
        ASSERT_NE(f->getTexture(), nullptr) << name;
        const int tw = f->getTexture()->getPixelsWide(), th = f->getTexture()->getPixelsHigh();
        EXPECT_LE(tw, 2048) << name;
        EXPECT_LE(th, 2048) << name;
        // The rectangle is in texture pixels: a 64-wide frame at x 1984 ends at 2048 and just fits
        // a 2048 texture.
        const eng::Rect& r = f->getRect();
        EXPECT_GE(r.getMinX(), 0) << name;
        EXPECT_GE(r.getMinY(), 0) << name;
        EXPECT_LE(r.getMaxX(), tw) << name;
        EXPECT_LE(r.getMaxY(), th) << name;
        // untrimmed: the frame is its whole picture
        EXPECT_EQ(r.size.width, f->getOriginalSize().width) << name;
        EXPECT_EQ(r.size.height, f->getOriginalSize().height) << name;
    }
}

// Pictures the board fits into one square cell must be square, or they are stretched.
TEST_F(ShippedAssetsTest, CellPicturesAreSquare) {
    loadAllSheets();
    std::vector<std::string> square = {"empty.png", "ladder.png", "chain.png", "pu_shield.png", "Player_Dig.png",
                                       "enemy_1_fall_1.png", "bh_in_1.png", "bh_out_1.png"};
    append(square, numbered("brick", 1, 5));
    append(square, numbered("stone", 1, 5));
    append(square, numbered("breakRecover_", 1, 6));
    append(square, numbered("env_expolsion_", 1, 5));
    for (const char* anim : {"Player_Walk_", "Player_Climb_", "Player_Fall_", "Player_Idle_", "Player_Die_"})
        append(square, numbered(anim, 1, 10));
    append(square, numbered("Player_Hang_", 1, 3));
    append(square, numbered("Player_Drill_", 1, 4));
    append(square, numbered("enemy_1_walk_", 1, 4));
    append(square, numbered("enemy_1_climb_", 1, 4));
    append(square, numbered("enemy_Hang_", 1, 3));
    append(square, numbered("enemy_recover_", 1, 4));
    for (const std::string& name : square) {
        eng::Size s = sizeOf(name);
        // Zero equals zero, so an empty picture would pass the square test without this.
        EXPECT_GT(s.width, 0) << name;
        EXPECT_EQ(s.width, s.height) << name;
    }
    // and every character frame is the same size, so animations do not jump
    eng::Size walk = sizeOf("Player_Walk_1.png");
    for (const std::string& name : numbered("Player_Die_", 1, 10)) EXPECT_EQ(sizeOf(name), walk) << name;
    eng::Size enemy = sizeOf("enemy_1_walk_1.png");
    for (const std::string& name : numbered("enemy_recover_", 1, 4)) EXPECT_EQ(sizeOf(name), enemy) << name;
}

// The HUD scales each button by a size divided by the pause button's width.
TEST_F(ShippedAssetsTest, HudButtonsShareThePauseButtonsWidth) {
    loadAllSheets();
    // Because the width is shared, one factor fits all the buttons: at 128 wide, a size of 64
    // gives 0.5 for each.
    const float W = sizeOf("PauseButton.png").width;
    ASSERT_GT(W, 0);
    for (const char* name : {"btn_zoom.png", "btn_dig_left.png", "btn_dig_right.png", "btn_coffin.png", "btn_drill.png"})
        EXPECT_EQ(sizeOf(name).width, W) << name;
}

// Frames drawn at fixed scales: the size each one ends up with on the 800 x 480 screen.
TEST_F(ShippedAssetsTest, ScaledPicturesLandAtSensibleScreenSizes) {
    loadAllSheets();
    struct Case {
        const char* frame;
        float scaleX, scaleY;
        // Inclusive bounds for the size after scaling, not for the picture's own pixels.
        float minW, maxW, minH, maxH;  // design units
    };
    // Read a row backwards to get the sizes allowed: button_play.png at 0.8 x 0.6 must be 275 to
    // 325 wide and 134 to 166 high.
    const Case cases[] = {
        // title menu
        {"button_play.png", 0.8f, 0.6f, 220, 260, 80, 100},
        {"btn_exit_game.png", 0.3f, 0.3f, 50, 62, 50, 62},
        {"btn_setting.png", 0.3f, 0.3f, 50, 62, 50, 62},
        {"btn_rateGame.png", 0.3f, 0.3f, 50, 62, 50, 62},
        {"btn_leaderBoard.png", 0.3f, 0.3f, 50, 62, 50, 62},
        // level selection: buttons must not overlap at 60 and 667 / 742
        {"btn_back.png", 0.3f, 0.3f, 45, 65, 45, 65},
        {"btn_store.png", 0.3f, 0.3f, 45, 65, 45, 65},
        {"button_playnow.png", 0.2f, 0.3f, 60, 90, 45, 65},
        // popups
        {"menu_table.png", 0.6f, 0.6f, 80, 100, 80, 100},
        {"replay.png", 0.6f, 0.6f, 80, 100, 80, 100},
        {"resume_play.png", 0.6f, 0.6f, 80, 100, 80, 100},
        {"btn_bg.png", 0.3f, 0.3f, 110, 130, 44, 56},
        {"pause_sound.png", 0.3f, 0.3f, 50, 72, 50, 72},
        {"pause_music.png", 0.3f, 0.3f, 50, 72, 50, 72},
        {"btn_help.png", 0.3f, 0.3f, 50, 72, 50, 72},
        {"btn_cancel .png", 0.25f, 0.25f, 30, 50, 30, 50},
        // store: the buy button reuses the item card at (0.4, 0.3) and must hold "BUY"
        {"puBg.png", 0.4f, 0.3f, 80, 110, 80, 110},
        {"puSelected.png", 0.25f, 0.5f, 75, 90, 100, 115},
    };
    for (const Case& c : cases) {
        eng::Size s = sizeOf(c.frame);
        // A 225 x 300 puBg.png comes out as 90 x 90 here, inside 80 to 110 both ways.
        const float w = s.width * c.scaleX, h = s.height * c.scaleY;
        EXPECT_GE(w, c.minW) << c.frame;
        EXPECT_LE(w, c.maxW) << c.frame;
        EXPECT_GE(h, c.minH) << c.frame;
        EXPECT_LE(h, c.maxH) << c.frame;
    }
    // stretched to 75 x 100 in the store: a 3 : 4 card
    eng::Size card = sizeOf("puBg.png");
    EXPECT_NEAR(card.width / card.height, 0.75f, 0.01f);
    // the coffin stands about 3 : 4 in its cell
    for (const char* name : {"pu_coffin.png", "pu_coffin_empty.png"}) {
        eng::Size s = sizeOf(name);
        EXPECT_NEAR(s.width / s.height, 0.75f, 0.05f) << name;
    }
}

// A sub-rectangle of a frame's texture, as RGBA bytes.
std::vector<uint8_t> framePixels(eng::SpriteFrame* f) {
    // Stays empty when the texture has no surface; callers must allow for that.
    std::vector<uint8_t> px;
    auto* s = static_cast<SDL_Surface*>(f->getTexture()->surface());
    if (!s) return px;
    const eng::Rect& r = f->getRect();
    // SDL asks for a lock around direct pixel access on some surfaces; each lock needs its unlock.
    SDL_LockSurface(s);
    for (int y = int(r.getMinY()); y < int(r.getMaxY()); ++y) {
        // Rows are stepped by pitch, which may be more than width x 4 when the surface pads its
        // rows.
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        // Four bytes per pixel are assumed. An 8 x 4 frame at (16, 32) copies bytes 64 to 95 of
        // rows 32 to 35, 128 bytes in all.
        px.insert(px.end(), row + int(r.getMinX()) * 4, row + int(r.getMaxX()) * 4);
    }
    SDL_UnlockSurface(s);
    return px;
}

// Share of pixels that differ noticeably between two frames of equal size.
double changedShare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    // Frames of unequal size count as unchanged, so such a pair fails the animation test instead
    // of being read out of range.
    if (a.size() != b.size() || a.empty()) return 0;
    size_t changed = 0;
    for (size_t i = 0; i < a.size(); i += 4) {
        int d = 0;
        // The largest difference of the four channels decides, alpha included, so a shape that
        // only fades is noticed.
        for (int k = 0; k < 4; ++k) d = std::max(d, std::abs(int(a[i + k]) - int(b[i + k])));
        // A difference of 24 is still ignored, 25 counts.
        if (d > 24) ++changed;
    }
    return double(changed) / double(a.size() / 4);
}

// An animation is not one picture shown again and again: each frame differs from the
// one before it, and no animation has a single picture in every slot.
TEST_F(ShippedAssetsTest, AnimationFramesReallyMove) {
    auto* cache = loadAllSheets();
    struct Anim {
        const char* prefix;
        int count;
    };
    const Anim anims[] = {{"Player_Walk_", 10}, {"Player_Climb_", 10}, {"Player_Fall_", 10}, {"Player_Idle_", 10},
                          {"Player_Hang_", 3},  {"Player_Drill_", 4},  {"Player_Die_", 10},  {"enemy_1_walk_", 4},
                          {"enemy_1_climb_", 4}, {"enemy_Hang_", 3},   {"enemy_recover_", 4}, {"bh_in_", 4},
                          {"bh_out_", 4},       {"breakRecover_", 6},  {"env_expolsion_", 5}, {"coffinExplode_", 7},
                          {"Player_menu_", 10}, {"currentLevelIndicator", 6}};
    for (const Anim& a : anims) {
        std::vector<std::vector<uint8_t>> frames;
        for (const std::string& name : numbered(a.prefix, 1, a.count)) {
            eng::SpriteFrame* f = cache->getSpriteFrameByName(name);
            ASSERT_NE(f, nullptr) << name;
            frames.push_back(framePixels(f));
            // An empty buffer would read as no change; stopping here names the real cause.
            ASSERT_FALSE(frames.back().empty()) << name;
        }
        // Only neighbours are compared, so 10 frames make 9 comparisons. More than 0.5 per cent
        // must change: in a 64 x 64 frame, at least 21 of 4096 pixels.
        for (int i = 1; i < a.count; ++i)
            EXPECT_GT(changedShare(frames[i - 1], frames[i]), 0.005)
                << a.prefix << i << " and " << a.prefix << i + 1 << " look the same";
    }
}

// Tiles the player digs must not be transparent; the empty tile must be.
TEST_F(ShippedAssetsTest, BricksAndStonesAreSolidAndTheEmptyTileIsClear) {
    auto* cache = loadAllSheets();
    auto opaqueShare = [&](const std::string& name) {
        eng::SpriteFrame* f = cache->getSpriteFrameByName(name);
        EXPECT_NE(f, nullptr) << name;
        if (!f) return 0.0;
        std::vector<uint8_t> px = framePixels(f);
        size_t opaque = 0;
        // Alpha is the fourth byte of each pixel. Only 255 counts as opaque; 254 does not.
        for (size_t i = 3; i < px.size(); i += 4) opaque += px[i] == 255;
        // With no pixels this is 0 / 0, not a number, and each comparison below is then false.
        return double(opaque) / double(px.size() / 4);
    };
    std::vector<std::string> solid = numbered("brick", 1, 5);
    append(solid, numbered("stone", 1, 5));
    // In a 64 x 64 tile at most 40 pixels may be less than opaque.
    for (const std::string& name : solid) EXPECT_GT(opaqueShare(name), 0.99) << name;
    EXPECT_EQ(opaqueShare("empty.png"), 0.0);
    // ladders and chains let the background show through
    EXPECT_LT(opaqueShare("ladder.png"), 0.6);
    EXPECT_LT(opaqueShare("chain.png"), 0.4);
}

TEST_F(ShippedAssetsTest, ImagesDecodeAndFullScreenOnesAre800By480) {
    struct Case {
        const char* path;
        int w, h;  // 0: any size
    };
    const Case cases[] = {{"Images/BlackBg.jpg", 800, 480}, {"Images/GreenBg.jpg", 800, 480},
                          {"Images/MenuBg.jpg", 0, 0},      {"Images/NoticeBg.png", 0, 0},
                          {"Images/pause.png", 0, 0},       {"Area/Area_1.png", 0, 0},
                          {"Area/Area_2.png", 0, 0}};
    for (const Case& c : cases) {
        eng::Texture* t = eng::TextureCache::getInstance()->addImage(c.path);
        ASSERT_NE(t, nullptr) << c.path;
        EXPECT_GT(t->getPixelsWide(), 0) << c.path;
        if (c.w) {
            EXPECT_EQ(t->getPixelsWide(), c.w) << c.path;
            EXPECT_EQ(t->getPixelsHigh(), c.h) << c.path;
        }
    }
    // the dimming sheet must really be black, or every screen it darkens turns grey
    eng::Texture* black = eng::TextureCache::getInstance()->addImage("Images/BlackBg.jpg");
    ASSERT_NE(black, nullptr);
    auto* s = static_cast<SDL_Surface*>(black->surface());
    ASSERT_NE(s, nullptr);
    SDL_LockSurface(s);
    int brightest = 0;
    // Every seventh pixel of every seventh row is enough for a flat picture: 69 rows of 115
    // samples at 800 x 480.
    for (int y = 0; y < s->h; y += 7) {
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; x += 7)
            for (int k = 0; k < 3; ++k) brightest = std::max(brightest, int(row[x * 4 + k]));
    }
    SDL_UnlockSurface(s);
    // JPEG loses detail, so black may decode a little off 0; up to 8 of 255 is allowed.
    EXPECT_LE(brightest, 8);
    // the two areas are told apart
    eng::Texture* a1 = eng::TextureCache::getInstance()->addImage("Area/Area_1.png");
    eng::Texture* a2 = eng::TextureCache::getInstance()->addImage("Area/Area_2.png");
    ASSERT_NE(a1, nullptr);
    ASSERT_NE(a2, nullptr);
    // Loading shows only that both decode; comparing the file bytes shows that one is not a copy
    // of the other.
    EXPECT_NE(readBytes(kSourceAssets + "/Area/Area_1.png"), readBytes(kSourceAssets + "/Area/Area_2.png"));
}

// ---- sounds ------------------------------------------------------------------------

struct Wav {
    // Turns true only after a 16-bit data chunk has been read.
    bool ok = false;
    int rate = 0, channels = 0, bits = 0;
    std::vector<float> samples;  // first channel
};

// Least significant byte first: hex 44 AC 00 00 is 44100. The cast to uint8_t comes first because
// a signed char of 0x80 or more would spread its sign over the upper bits.
uint32_t le32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t le16(const std::string& b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }
// Most significant byte first, as the MP3 header tag stores its numbers: hex 00 00 04 B0 is 1200.
uint32_t be32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
           uint32_t(uint8_t(b[at + 3]));
}

// Walks the RIFF chunks and keeps the format and the first channel. A return before a data chunk
// has been read leaves ok false, so callers test that before the other fields.
Wav readWav(const std::string& path) {
    Wav w;
    std::string b = readBytes(path);
    // compare throws when its start lies past the end, so the length is tested first.
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return w;
    size_t at = 12;
    bool fmt = false;
    // Each chunk begins with a 4-byte name and a 4-byte length; fewer than 8 bytes left end the
    // walk.
    while (at + 8 <= b.size()) {
        std::string id = b.substr(at, 4);
        uint32_t len = le32(b, at + 4);
        size_t body = at + 8;
        // A chunk that claims more than the file holds is not read.
        if (body + len > b.size()) return w;
        if (id == "fmt ") {
            if (le16(b, body) != 1) return w;  // PCM only
            w.channels = le16(b, body + 2);
            w.rate = int(le32(b, body + 4));
            w.bits = le16(b, body + 14);
            // The data chunk cannot be understood without these values, so data before the format
            // is skipped.
            fmt = true;
        } else if (id == "data" && fmt && w.bits == 16 && w.channels > 0) {
            // One step covers one sample of every channel: 4 bytes in stereo, of which the first 2
            // are kept. The length of samples divided by the rate is therefore the time in
            // seconds, whatever the channel count. A sample of -32768 becomes -1.
            for (size_t i = body; i + 2 * w.channels <= body + len; i += 2 * w.channels)
                w.samples.push_back(int16_t(le16(b, i)) / 32768.0f);
            w.ok = true;
        }
        // Chunks are padded to an even length: 5 bytes of data take 6.
        at = body + len + (len & 1);
    }
    return w;
}

const std::vector<std::string> kEffects = {"move.wav",      "fall_down.wav",     "drill_stone.wav", "tile_break.wav",
                                           "enemy_die.wav", "coffin_explode.wav", "eat_item.wav",   "door_open.wav",
                                           "in_black_hole.wav", "release_coffin.wav"};

TEST(ShippedSoundsTest, EffectsAreAudiblePcmWavOfEffectLength) {
    for (const std::string& name : kEffects) {
        Wav w = readWav(kSourceAssets + "/Audio/" + name);
        // An unread file has a rate of 0, by which the lines below would divide.
        ASSERT_TRUE(w.ok) << name;
        EXPECT_GE(w.rate, 22050) << name;
        const double seconds = double(w.samples.size()) / w.rate;
        EXPECT_GT(seconds, 0.1) << name;
        EXPECT_LT(seconds, 3.0) << name;
        float peak = 0;
        for (float v : w.samples) peak = std::max(peak, std::fabs(v));
        // 0.2 is about 6554 of the 32768 steps of a 16-bit sample.
        EXPECT_GT(peak, 0.2f) << name << " is nearly silent";
    }
}

// A looping effect restarts from its first sample after its last: the jump between
// them must be no bigger than the steps the sound itself takes near its two ends.
TEST(ShippedSoundsTest, LoopingEffectsJoinWithoutAClick) {
    for (const char* name : {"move.wav", "fall_down.wav", "drill_stone.wav"}) {
        Wav w = readWav(kSourceAssets + "/Audio/" + name);
        ASSERT_TRUE(w.ok) << name;
        const auto& x = w.samples;
        const size_t edge = size_t(w.rate / 50);  // 20 ms at each end
        // At 44100 a second edge is 882, so 3528 samples are too few. This keeps the two ends
        // apart and the subtractions below from passing under zero.
        ASSERT_GT(x.size(), 4 * edge) << name;
        float localStep = 0;
        for (size_t i = 1; i < edge; ++i) localStep = std::max(localStep, std::fabs(x[i] - x[i - 1]));
        for (size_t i = x.size() - edge; i < x.size(); ++i) localStep = std::max(localStep, std::fabs(x[i] - x[i - 1]));
        // An end at 0.10 and a start at 0.12 give 0.02, which passes if some step near the ends is
        // that large.
        const float seam = std::fabs(x.front() - x.back());
        // The extra 0.0001 is about three 16-bit steps, room for rounding.
        EXPECT_LE(seam, localStep + 1e-4f) << name << ": seam " << seam << " against steps of " << localStep;
    }
}

// Duration of an MP3 from its Xing/Info header (frames x samples per frame / rate).
double mp3Seconds(const std::string& path) {
    // Each way out without a usable header returns -1, which the test's lower bounds turn into a
    // failure.
    std::string b = readBytes(path);
    size_t at = 0;
    // An ID3 tag may come before the sound. Its size has 7 useful bits per byte and leaves out the
    // 10-byte header: 00 00 02 01 is 257, so the search starts at 267.
    if (b.size() > 10 && b.compare(0, 3, "ID3") == 0)
        at = 10 + ((uint8_t(b[6]) & 0x7f) << 21 | (uint8_t(b[7]) & 0x7f) << 14 | (uint8_t(b[8]) & 0x7f) << 7 |
                   (uint8_t(b[9]) & 0x7f));
    while (at + 4 < b.size() && !(uint8_t(b[at]) == 0xff && (uint8_t(b[at + 1]) & 0xe0) == 0xe0)) ++at;
    // The furthest read below ends 48 bytes past the frame's start, so 200 covers it.
    if (at + 200 > b.size()) return -1;
    const uint8_t h1 = uint8_t(b[at + 1]), h2 = uint8_t(b[at + 2]), h3 = uint8_t(b[at + 3]);
    const int version = (h1 >> 3) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    const int layer = (h1 >> 1) & 3;    // 1: layer III
    if (layer != 1 || version == 1) return -1;
    static const int rates[3][3] = {{11025, 12000, 8000}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    const int rateIndex = (h2 >> 2) & 3;
    // Rate code 3 is reserved and would read past the row.
    if (rateIndex == 3) return -1;
    // Maps the version code to a row: 3 to the last, 2 to the middle, 0 to the first.
    const int rate = rates[version == 3 ? 2 : (version == 2 ? 1 : 0)][rateIndex];
    const bool mono = ((h3 >> 6) & 3) == 3;
    // The tag sits after the 4-byte frame header and the side information, whose length depends on
    // version and channels: 32 bytes for MPEG-1 stereo puts it 36 bytes in.
    const size_t side = version == 3 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    const size_t tag = at + 4 + side;
    if (b.compare(tag, 4, "Xing") != 0 && b.compare(tag, 4, "Info") != 0) return -1;
    const uint32_t flags = be32(b, tag + 4);
    // Bit 0 says that the frame count is present; without it the next four bytes mean something
    // else.
    if (!(flags & 1)) return -1;
    const uint32_t frames = be32(b, tag + 8);
    const int perFrame = version == 3 ? 1152 : 576;
    // 1500 frames x 1152 / 44100 make about 39.2 s.
    return double(frames) * perFrame / rate;
}

TEST(ShippedSoundsTest, MusicLoopsLastAtLeastThirtySecondsAndJinglesAreShort) {
    struct Case {
        const char* name;
        double minSec, maxSec;
    };
    const Case cases[] = {{"bg_music_main.mp3", 30, 120},
                          {"bg_music_menu_table.mp3", 30, 120},
                          {"bg_music_level_fail.mp3", 1, 10},
                          {"bg_music_level_complete.mp3", 1, 10}};
    for (const Case& c : cases) {
        const double s = mp3Seconds(kSourceAssets + "/Audio/" + c.name);
        EXPECT_GE(s, c.minSec) << c.name;
        EXPECT_LE(s, c.maxSec) << c.name;
    }
}

// The library the game plays sound through decodes every effect and every track.
TEST(ShippedSoundsTest, TheMixerDecodesEveryEffectAndTrack) {
    // The last 0 keeps a driver the caller has already chosen; otherwise the dummy driver lets the
    // test run without a sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_MP3);
    // Mix_LoadWAV converts to the format of the opened device, so the device must be opened before
    // the effects are loaded.
    ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
    for (const std::string& name : kEffects) {
        Mix_Chunk* c = Mix_LoadWAV((kBuiltAssets + "/Audio/" + name).c_str());
        EXPECT_NE(c, nullptr) << name << ": " << Mix_GetError();
        if (c) Mix_FreeChunk(c);
    }
    for (const char* name : {"bg_music_main.mp3", "bg_music_menu_table.mp3", "bg_music_level_fail.mp3",
                             "bg_music_level_complete.mp3"}) {
        Mix_Music* m = Mix_LoadMUS((kBuiltAssets + "/Audio/" + name).c_str());
        EXPECT_NE(m, nullptr) << name << ": " << Mix_GetError();
        if (m) Mix_FreeMusic(m);
    }
    // The music loops, decoded whole: at least 30 s, and sound right up to both ends.
    // Silence at either end (an encoder's padding left in) would be a gap at every
    // restart of the loop.
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // Asks what was really opened: the device may differ from the request, and the sums below need
    // its values.
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
    // The buffer is read as int16_t below, which is right only for 16-bit samples.
    ASSERT_EQ(SDL_AUDIO_BITSIZE(format), 16);
    for (const char* name : {"bg_music_main.mp3", "bg_music_menu_table.mp3"}) {
        Mix_Chunk* c = Mix_LoadWAV((kBuiltAssets + "/Audio/" + name).c_str());
        ASSERT_NE(c, nullptr) << name << ": " << Mix_GetError();
        const auto* s = reinterpret_cast<const int16_t*>(c->abuf);
        // alen is in bytes, and n counts the samples of all channels together. In stereo at 44100,
        // edge is 882 samples, 441 for each channel.
        const size_t n = c->alen / 2, edge = size_t(rate * channels / 100);  // 10 ms
        // 2646000 samples / 2 channels / 44100 are exactly 30 s.
        EXPECT_GE(double(n) / channels / rate, 30.0) << name;
        int head = 0, tail = 0;
        for (size_t i = 0; i < edge && i < n; ++i) head = std::max(head, std::abs(int(s[i])));
        // n is unsigned, so n - edge on a shorter track would wrap to a huge number.
        for (size_t i = n > edge ? n - edge : 0; i < n; ++i) tail = std::max(tail, std::abs(int(s[i])));
        // About 1 per cent of full scale: quiet music passes, silent padding does not.
        EXPECT_GT(head, 300) << name << " starts with silence";
        EXPECT_GT(tail, 300) << name << " ends with silence";
        Mix_FreeChunk(c);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// ---- fonts and the size of the tree ------------------------------------------------

TEST_F(ShippedAssetsTest, BothFontsAreLaidOutAndRenderText) {
    for (const char* font : {"fonts/HoboStd.ttf", "fonts/BradBunR.ttf"}) {
        ASSERT_TRUE(fs::exists(kBuiltAssets + "/" + font)) << font;
        eng::Label* l = eng::Label::createWithTTF("Level 7", font, 20);
        ASSERT_NE(l, nullptr) << font;
        // An object alone proves little: it must have a picture and a width.
        EXPECT_NE(l->getTexture(), nullptr) << font;
        EXPECT_GT(l->getContentSize().width, 0) << font;
    }
}

TEST(ShippedTreeTest, NoFontFileIsCommittedAndTheTreeStaysUnderTenMegabytes) {
    uintmax_t total = 0;
    for (const auto& e : fs::recursive_directory_iterator(kSourceAssets)) {
        if (!e.is_regular_file()) continue;
        total += e.file_size();
        std::string ext = e.path().extension().string();
        // Lowered so that .TTF is caught as well; the unsigned char keeps tolower defined for
        // bytes above 0x7f.
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
        EXPECT_TRUE(ext != ".ttf" && ext != ".otf") << e.path() << " is a font file";
    }
    EXPECT_LT(total, 10u * 1024u * 1024u);
}

}  // namespace
