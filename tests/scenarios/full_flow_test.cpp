// A new player's whole road, played by the real program from a fresh store: title, level
// selection, the store (coins from a rewarded video, a coffin bought), level 1, pause, replay,
// a death, the continue, the level finished and level 2 unlocked, then a relaunch that keeps
// the progress. The road is tests/scenarios/full_flow.script; each launch's dumps are named
// by the "# step:" comment before them and checked here by name.
//
// Screenshots go to a temporary folder, or to $DELVER_FLOW_SHOTS when it is set (that is how
// docs/screenshots/flow_*.png are made).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "support/ProgramRunner.h"

namespace {

// The small level used for the death and the finish: a corridor over a brick floor, the gold
// at its left end, the door at its right end, the player in the middle and no enemy.
//   row 4  S S S S S S S S S
//   row 3  S . . . . . . . S      spawn row after the continue
//   row 2  S G . . P . . D S
//   row 1  S B B B B B B B S
//   row 0  S S S S S S S S S
const char* kFixtureLevel =
    "{\"colno\": 9, \"rowno\": 5, \"pposx\": 4, \"pposy\": 2, \"eneqty\": 0, \"tilarr\": ["
    "7, 7, 7, 7, 7, 7, 7, 7, 7,"
    "7, 2, 2, 2, 2, 2, 2, 2, 7,"
    "7, 15, 0, 0, 0, 0, 0, 14, 7,"
    "7, 0, 0, 0, 0, 0, 0, 0, 7,"
    "7, 7, 7, 7, 7, 7, 7, 7, 7]}";
constexpr int kFixtureCols = 9;

using testsupport::slurp;

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (auto at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}

struct Launch {
    std::string args;                // extra program arguments
    std::string script;              // the commands, fed on standard input
    std::vector<std::string> steps;  // names of its dumps, in order
};

// Splits the road into launches at "#> ARGS" lines and collects the "# step: NAME" labels.
std::vector<Launch> readRoad(const std::string& text) {
    std::vector<Launch> launches;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("#> ", 0) == 0) {
            launches.push_back({line.substr(3), "", {}});
            continue;
        }
        if (launches.empty()) continue;
        if (line.rfind("# step: ", 0) == 0) launches.back().steps.push_back(line.substr(8));
        launches.back().script += line + "\n";
    }
    return launches;
}

bool hasMember(const rapidjson::Value& v, const char* name) { return v.IsObject() && v.HasMember(name); }

std::string text(const rapidjson::Value& v, const char* name) {
    return hasMember(v, name) && v[name].IsString() ? v[name].GetString() : "";
}

// Members read without tripping over a missing one: a fault in the game shows as a failed
// expectation, not as a crash of the test binary.
const rapidjson::Value& member(const rapidjson::Value& v, const char* name) {
    static const rapidjson::Value none(rapidjson::kObjectType);
    return hasMember(v, name) ? v[name] : none;
}
int intOf(const rapidjson::Value& v, const char* name) {
    return hasMember(v, name) && v[name].IsInt() ? v[name].GetInt() : -999;
}
float floatOf(const rapidjson::Value& v, const char* name) {
    return hasMember(v, name) && v[name].IsNumber() ? v[name].GetFloat() : -999.0f;
}
// 1 for true, 0 for false, -1 when absent.
int boolOf(const rapidjson::Value& v, const char* name) {
    return hasMember(v, name) && v[name].IsBool() ? int(v[name].GetBool()) : -1;
}
int tileAt(const rapidjson::Value& dump, int cell) {
    const auto& tiles = member(member(dump, "board"), "tiles");
    return tiles.IsArray() && cell < int(tiles.Size()) ? tiles[cell].GetInt() : -999;
}

// The saved key, or -1 when the store does not hold it.
int storeKey(const rapidjson::Value& dump, const char* key) {
    const auto& store = member(dump, "store");
    return store.HasMember(key) && store[key].IsInt() ? store[key].GetInt() : -1;
}

std::vector<int> ints(const rapidjson::Value& dump, const char* name) {
    std::vector<int> out;
    if (!hasMember(dump, name) || !dump[name].IsArray()) return out;
    for (const auto& v : dump[name].GetArray()) out.push_back(v.IsInt() ? v.GetInt() : -999);
    return out;
}

std::vector<std::string> sentNames(const rapidjson::Value& dump) {
    std::vector<std::string> out;
    const auto& list = member(dump, "sent");
    if (!list.IsArray()) return out;
    for (const auto& m : list.GetArray()) out.push_back(text(m, "name"));
    return out;
}

bool sent(const rapidjson::Value& dump, const std::string& name) {
    for (const auto& n : sentNames(dump))
        if (n == name) return true;
    return false;
}

class FullFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/delver-flow-XXXXXX";
        dir_ = mkdtemp(tmpl);
        store_ = dir_ + "/store";
        std::filesystem::create_directories(store_);
        const char* shots = std::getenv("DELVER_FLOW_SHOTS");
        shots_ = shots && *shots ? shots : dir_ + "/shots";
        std::filesystem::create_directories(shots_);
        fixture_ = dir_ + "/fixture.json";
        std::ofstream(fixture_) << kFixtureLevel;
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Plays every launch of the road against the one store; the dumps land in dumps_ by step.
    void playRoad() {
        const std::string road = slurp(std::string(DELVER_SOURCE_DIR) + "/tests/scenarios/full_flow.script");
        ASSERT_FALSE(road.empty()) << "the road script is missing";
        const auto launches = readRoad(road);
        ASSERT_FALSE(launches.empty());
        int n = 0;
        for (auto launch : launches) {
            ++n;
            replaceAll(launch.args, "{fixture}", fixture_);
            replaceAll(launch.script, "{shots}", shots_);
            const std::string in = dir_ + "/in" + std::to_string(n) + ".txt";
            const std::string out = dir_ + "/out" + std::to_string(n) + ".txt";
            const std::string err = dir_ + "/err" + std::to_string(n) + ".txt";
            std::ofstream(in) << launch.script;
            const testsupport::ProgramRun r =
                testsupport::runDelver(store_, "--headless " + launch.args + " --script -", in, out, err);
            ASSERT_TRUE(WIFEXITED(r.waitStatus) && WEXITSTATUS(r.waitStatus) == 0)
                << "launch " << n << " failed: " << r.err;

            std::istringstream lines(r.out);
            std::string line;
            std::size_t step = 0;
            while (std::getline(lines, line)) {
                if (line.empty() || line[0] != '{') continue;
                ASSERT_LT(step, launch.steps.size()) << "launch " << n << " printed more dumps than it names";
                auto doc = std::make_unique<rapidjson::Document>();
                doc->Parse(line.c_str());
                ASSERT_FALSE(doc->HasParseError()) << line;
                dumps_[launch.steps[step++]] = std::move(doc);
            }
            ASSERT_EQ(step, launch.steps.size()) << "launch " << n << " printed fewer dumps than it names";
        }
    }

    const rapidjson::Value& at(const std::string& step) {
        auto it = dumps_.find(step);
        if (it == dumps_.end()) {
            ADD_FAILURE() << "no dump for step " << step;
            static rapidjson::Document empty;
            empty.Parse("{\"scene\": \"\", \"store\": {}, \"sent\": []}");
            return empty;
        }
        return *it->second;
    }

    std::string dir_, store_, shots_, fixture_;
    std::map<std::string, std::unique_ptr<rapidjson::Document>> dumps_;
};

TEST_F(FullFlowTest, NewPlayerRoadFromTitleToLevelTwo) {
    playRoad();
    if (HasFatalFailure()) return;

    // The title menu of a fresh install asks for its full-screen advert and saves nothing.
    {
        const auto& d = at("title");
        EXPECT_EQ(text(d, "scene"), "menu");
        EXPECT_TRUE(ints(d, "popups").empty());
        EXPECT_EQ(member(d, "store").MemberCount(), 0u);
        EXPECT_TRUE(sent(d, "showAdFullScreenWithNoCallBack"));
        EXPECT_TRUE(sent(d, "loadAdFullScreen"));
    }
    // Level selection with its music; only level 1 open, so tapping level 2 stays here.
    {
        const auto& d = at("levels_fresh");
        EXPECT_EQ(text(d, "scene"), "levels");
        EXPECT_EQ(text(member(d, "music"), "file"), "Audio/bg_music_menu_table.mp3");
        EXPECT_EQ(storeKey(d, "game_high_level"), -1);
        const auto& locked = at("locked_level_2");
        EXPECT_EQ(text(locked, "scene"), "levels");
        EXPECT_FALSE(hasMember(locked, "level"));
        EXPECT_EQ(storeKey(locked, "game_current_level"), -1);
    }
    // The store over level selection; coins come from the more-gold notice's video.
    {
        EXPECT_EQ(ints(at("store_open"), "popups"), std::vector<int>{1});
        EXPECT_EQ(storeKey(at("store_open"), "gold_quantity"), -1);
        EXPECT_EQ(ints(at("more_gold"), "notices"), std::vector<int>{2});
        EXPECT_TRUE(sent(at("video_asked"), "showRewardedVideoAd"));
        const auto& coins = at("coins_received");
        EXPECT_EQ(storeKey(coins, "gold_quantity"), 20);
        EXPECT_EQ(ints(coins, "popups"), std::vector<int>{1}) << "the reward must stay in the store";
        EXPECT_EQ(ints(coins, "notices"), std::vector<int>{2});
        EXPECT_FALSE(hasMember(coins, "level")) << "a store reward must not start a level";
        EXPECT_TRUE(ints(at("notice_closed"), "notices").empty());
        EXPECT_EQ(ints(at("notice_closed"), "popups"), std::vector<int>{1});
    }
    // One coffin bought for the 20 coins, then the store closed.
    {
        const auto& d = at("bought");
        EXPECT_EQ(storeKey(d, "gold_quantity"), 0);
        EXPECT_EQ(storeKey(d, "coffin_quantity"), 1);
        EXPECT_EQ(storeKey(d, "drill_quantity"), -1);
        EXPECT_TRUE(ints(at("store_closed"), "popups").empty());
        EXPECT_EQ(text(at("store_closed"), "scene"), "levels");
    }
    // Level 1 from its button, holding the bought coffin.
    {
        const auto& d = at("level_1");
        EXPECT_EQ(text(d, "scene"), "level");
        ASSERT_TRUE(hasMember(d, "level"));
        EXPECT_EQ(intOf(d, "level"), 1);
        EXPECT_EQ(storeKey(d, "game_current_level"), 1);
        EXPECT_EQ(intOf(d, "coffins"), 1);
        EXPECT_EQ(boolOf(member(d, "hud"), "coffinButton"), 1);
        EXPECT_EQ(intOf(d, "goldLeft"), 3);
        EXPECT_EQ(boolOf(d, "playing"), 1);
        EXPECT_EQ(text(member(d, "music"), "file"), "Audio/bg_music_main.mp3");
    }
    // Pause, then replay through the black screen to a fresh build of the same level.
    {
        const auto& p = at("paused");
        EXPECT_EQ(ints(p, "popups"), std::vector<int>{0});
        EXPECT_EQ(boolOf(p, "paused"), 1);
        const auto& black = at("replay_black");
        EXPECT_EQ(text(black, "scene"), "transition");
        EXPECT_FALSE(hasMember(black, "level"));
        const auto& r = at("replayed");
        EXPECT_EQ(text(r, "scene"), "level");
        EXPECT_TRUE(ints(r, "popups").empty());
        EXPECT_EQ(boolOf(r, "paused"), 0);
        EXPECT_EQ(intOf(r, "level"), 1);
        EXPECT_EQ(intOf(r, "goldLeft"), 3);
        EXPECT_FLOAT_EQ(floatOf(member(r, "player"), "x"), 60.0f);
        EXPECT_FLOAT_EQ(floatOf(member(r, "player"), "y"), 60.0f);
    }
    // The fixture level: a hole dug down-left, the player in it, the brick coming back on him.
    {
        const auto& s = at("fixture_start");
        EXPECT_EQ(text(s, "scene"), "level");
        EXPECT_EQ(intOf(s, "goldLeft"), 1);
        EXPECT_FLOAT_EQ(floatOf(member(s, "player"), "x"), 180.0f);
        const int holeCell = 3 + kFixtureCols * 1;
        EXPECT_EQ(tileAt(at("dug"), holeCell), 1) << "the brick down-left should be dug";
        const auto& hole = at("in_hole");
        EXPECT_FLOAT_EQ(floatOf(member(hole, "player"), "x"), 140.0f);
        EXPECT_FLOAT_EQ(floatOf(member(hole, "player"), "y"), 60.0f);
        EXPECT_EQ(boolOf(member(hole, "player"), "dead"), 0);
    }
    // Buried: the game-over popup with the continue, the failure tune, one death counted.
    {
        const auto& d = at("game_over");
        EXPECT_EQ(ints(d, "popups"), std::vector<int>{6});
        EXPECT_EQ(boolOf(member(d, "player"), "dead"), 1);
        EXPECT_EQ(boolOf(d, "playing"), 0);
        EXPECT_EQ(tileAt(d, 3 + kFixtureCols), 2) << "the hole should have refilled";
        EXPECT_EQ(storeKey(d, "game_over_counter"), 1);
        EXPECT_EQ(text(member(d, "music"), "file"), "Audio/bg_music_level_fail.mp3");
        EXPECT_TRUE(sent(d, "showAdFullScreenWithNoCallBack"));
        EXPECT_TRUE(sent(at("continue_asked"), "showRewardedVideoAd"));
        EXPECT_EQ(ints(at("continue_asked"), "popups"), std::vector<int>{6}) << "the popup waits for the reply";
    }
    // The video's reply continues the same level: alive, shielded, back in the corridor.
    {
        const auto& c = at("continued");
        EXPECT_TRUE(ints(c, "popups").empty());
        EXPECT_EQ(boolOf(c, "playing"), 1);
        EXPECT_EQ(boolOf(c, "paused"), 0);
        EXPECT_EQ(boolOf(member(c, "player"), "dead"), 0);
        EXPECT_EQ(boolOf(member(c, "player"), "shield"), 1);
        EXPECT_FLOAT_EQ(floatOf(member(c, "player"), "y"), 100.0f) << "fallen from the spawn row onto the floor";
        EXPECT_EQ(intOf(c, "goldLeft"), 1) << "a continue does not rebuild the board";
        EXPECT_EQ(text(member(c, "music"), "file"), "Audio/bg_music_main.mp3");
    }
    // The gold taken opens the door; the door finishes the level and level 2 is unlocked.
    {
        const auto& g = at("gold_taken");
        EXPECT_EQ(intOf(g, "goldLeft"), 0);
        EXPECT_EQ(boolOf(g, "doorOpen"), 1);
        const auto& d = at("completed");
        EXPECT_EQ(text(d, "scene"), "levels");
        EXPECT_EQ(storeKey(d, "game_high_level"), 2);
        EXPECT_EQ(storeKey(d, "game_current_level"), 2);
        EXPECT_TRUE(sent(d, "showAdFullScreenWithNoCallBack"));
    }
    // A later launch keeps the progress: level 2 now starts from its button.
    {
        const auto& l = at("relaunch_levels");
        EXPECT_EQ(text(l, "scene"), "levels");
        EXPECT_EQ(storeKey(l, "game_high_level"), 2);
        const auto& two = at("level_2");
        EXPECT_EQ(text(two, "scene"), "level");
        ASSERT_TRUE(hasMember(two, "level"));
        EXPECT_EQ(intOf(two, "level"), 2);
    }

    // Every screen of the road was written as an 800 x 480 picture.
    const char* shots[] = {"flow_01_title",         "flow_02_levels_fresh",   "flow_03_store_fresh",
                           "flow_04_coins_received", "flow_05_coffin_bought", "flow_06_level_1",
                           "flow_07_pause",         "flow_08_replay_black",   "flow_09_game_over",
                           "flow_10_continued_shield", "flow_11_level_2_unlocked"};
    for (const char* name : shots) {
        const std::string bytes = slurp(shots_ + "/" + name + ".png");
        ASSERT_GT(bytes.size(), 24u) << name;
        EXPECT_EQ(bytes.substr(1, 3), "PNG") << name;
        auto be32 = [&](std::size_t i) {
            return (unsigned(uint8_t(bytes[i])) << 24) | (unsigned(uint8_t(bytes[i + 1])) << 16) |
                   (unsigned(uint8_t(bytes[i + 2])) << 8) | unsigned(uint8_t(bytes[i + 3]));
        };
        EXPECT_EQ(be32(16), 800u) << name;
        EXPECT_EQ(be32(20), 480u) << name;
    }
}

}  // namespace
