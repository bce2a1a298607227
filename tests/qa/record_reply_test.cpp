// A recording made while a script drives the game replays to the same state, also when
// the script answers for the platform (a rewarded video's reply) or sets the seed of
// the next level starts.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <rapidjson/document.h>

#include "support/ProgramRunner.h"

namespace {

using testsupport::slurp;

class RecordReply : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/delver-record-XXXXXX";
        dir_ = mkdtemp(tmpl);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    void write(const std::string& name, const std::string& text) const { std::ofstream(path(name)) << text; }
    // Runs the program headless on the level file with a fresh store; the last output line.
    std::string run(const std::string& store, const std::string& args, const std::string& script) const {
        write("script.txt", script);
        std::filesystem::create_directories(path(store));
        const testsupport::ProgramRun r = testsupport::runDelver(
            path(store),
            "--headless --level-file '" + path("level.json") + "' " + args + " --script '" + path("script.txt") + "'",
            "", path("out.txt"), path("err.txt"));
        EXPECT_TRUE(WIFEXITED(r.waitStatus) && WEXITSTATUS(r.waitStatus) == 0) << r.err;
        return r.out;
    }
    // Plays the script with a recording, then the recording with a dump before its end;
    // the two dumps.
    void playAndReplay(const std::string& script, rapidjson::Document& played, rapidjson::Document& replayed) {
        const std::string rec = path("rec.txt");
        const std::string first = run("store1", "--seed 3 --record '" + rec + "'", script);
        std::string replay = slurp(rec);
        const auto quitAt = replay.rfind("quit");
        ASSERT_NE(quitAt, std::string::npos) << replay;
        replay.insert(quitAt, "dump\n");
        const std::string second = run("store2", "", replay);
        played.Parse(first.c_str());
        replayed.Parse(second.c_str());
        ASSERT_TRUE(played.IsObject() && replayed.IsObject()) << first << "\n" << second << "\n" << replay;
    }
    std::string dir_;
};

TEST_F(RecordReply, AScriptedRewardReplyIsRecordedAndReplayed) {
    // One open column: the enemy spawns on the player, who dies at once; the reply then
    // continues the level.
    write("level.json",
          "{\"colno\": 3, \"rowno\": 4, \"pposx\": 1, \"pposy\": 2, \"eneqty\": 1,"
          " \"tilarr\": [7, 7, 7, 7, 0, 7, 7, 0, 7, 7, 7, 7]}");
    rapidjson::Document a, b;
    playAndReplay("wait 80\nreply getRewardFromAd {}\nwait 30\ndump\n", a, b);
    ASSERT_FALSE(a["player"]["dead"].GetBool());  // the continue happened in the scripted run
    EXPECT_EQ(a["frame"].GetUint64(), b["frame"].GetUint64());
    EXPECT_EQ(a["player"]["dead"].GetBool(), b["player"]["dead"].GetBool());
    EXPECT_EQ(a["popups"].Size(), b["popups"].Size());
    EXPECT_EQ(a["player"]["shield"].GetBool(), b["player"]["shield"].GetBool());
}

TEST_F(RecordReply, AScriptedSeedIsRecordedAndReplayed) {
    // A replay from the pause popup starts the level again with the seed the script set,
    // which decides where the enemies spawn.
    write("level.json",
          "{\"colno\": 10, \"rowno\": 5, \"pposx\": 1, \"pposy\": 2, \"eneqty\": 3, \"tilarr\": ["
          "7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 2, 2, 2, 2, 2, 2, 2, 2, 7, 7, 0, 0, 0, 0, 0, 0, 0, 0, 7,"
          " 7, 0, 0, 0, 0, 0, 0, 0, 0, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7]}");
    rapidjson::Document a, b;
    playAndReplay("wait 5\nseed 5\ntap 760 450\nwait 60\ntap 400 190\nwait 30\ndump\n", a, b);
    ASSERT_EQ(std::string(a["scene"].GetString()), "level");
    ASSERT_EQ(std::string(b["scene"].GetString()), "level");
    ASSERT_EQ(a["enemies"].Size(), b["enemies"].Size());
    for (rapidjson::SizeType i = 0; i < a["enemies"].Size(); ++i) {
        EXPECT_EQ(a["enemies"][i]["x"].GetDouble(), b["enemies"][i]["x"].GetDouble()) << "enemy " << i;
        EXPECT_EQ(a["enemies"][i]["y"].GetDouble(), b["enemies"][i]["y"].GetDouble()) << "enemy " << i;
    }
}

}  // namespace
