// The desktop program's headless driver, run as a separate process the way the level
// bot and a reviewer run it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <rapidjson/document.h>

#include "support/ProgramRunner.h"

namespace {

using RunResult = testsupport::ProgramRun;
using testsupport::slurp;

// Gives each test its own temporary directory, which holds the script, the captured output and any
// files the program is told to write.
class DriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the X's in place, so the template has to be a writable array and not a
        // string literal.
        char tmpl[] = "/tmp/delver-driver-XXXXXX";
        dir_ = mkdtemp(tmpl);
    }
    void TearDown() override {
        // The error_code overload keeps a failed clean-up from throwing out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    void write(const std::string& name, const std::string& text) const {
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // the program starts.
        std::ofstream(path(name)) << text;
    }
    // Runs delver with the args; the script (if any) goes to standard input.
    RunResult run(const std::string& args, const std::string& stdinScript = "") const {
        // Written even when the script is empty, so the program meets end of input at once. A
        // second run in the same test overwrites this file.
        write("stdin.txt", stdinScript);
        return testsupport::runDelver(dir_, args, path("stdin.txt"), path("out.txt"), path("err.txt"));
    }
    std::string dir_;
};

TEST_F(DriverTest, DumpAndScreenshotFromStandardInput) {
    const std::string png = path("shot.png");
    const auto r = run("--headless --script -", "wait 10\ndump\nscreenshot " + png + "\nquit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    rapidjson::Document d;
    // rapidjson reports an error for text after the root value, so this also proves that the dump
    // is the one thing printed to standard output.
    d.Parse(r.out.c_str());
    ASSERT_FALSE(d.HasParseError()) << r.out;
    ASSERT_TRUE(d.IsObject());
    EXPECT_EQ(d["frame"].GetUint64(), 10u);
    EXPECT_TRUE(d.HasMember("scene"));
    EXPECT_TRUE(d["sent"].IsArray());

    // An 800 x 480 PNG: check the signature and the IHDR size fields.
    const std::string bytes = slurp(png);
    // A PNG has 8 signature bytes, then the IHDR length (4) and type (4), so the width sits at
    // bytes 16-19 and the height at 20-23.
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    // PNG integers are big-endian: 800 is stored as 0, 0, 3, 32, and 3 * 256 + 32 = 800. The cast
    // to uint8_t comes first because a signed char of 128 or more would otherwise widen to a
    // negative number.
    auto be32 = [&](std::size_t at) {
        return (unsigned(uint8_t(bytes[at])) << 24) | (unsigned(uint8_t(bytes[at + 1])) << 16) |
               (unsigned(uint8_t(bytes[at + 2])) << 8) | unsigned(uint8_t(bytes[at + 3]));
    };
    EXPECT_EQ(be32(16), 800u);
    EXPECT_EQ(be32(20), 480u);
}

TEST_F(DriverTest, RejectsBadInputWithAClearMessage) {
    struct Case {
        const char* what;
        std::string args;
        std::string script;
        const char* expectInErr;
    };
    const Case cases[] = {
        {"unknown flag", "--headless --bogus", "", "unknown flag"},
        {"flag without its value", "--headless --seed", "", "--seed"},
        {"level out of range", "--headless --level 101", "", "--level"},
        {"bad script line names its line", "--headless --script -", "wait 1\n# fine\nwiat 3\n", "line 3"},
        {"bad wait count", "--headless --script -", "wait -2\n", "line 1"},
        {"bad reply json", "--headless --script -", "reply getRewardFromAd {nope\n", "line 1"},
        {"unreadable script", "--headless --script /nonexistent/script.txt", "", "cannot read script"},
        {"unreadable level file", "--headless --level-file /nonexistent/level.json", "", "level file"},
    };
    for (const auto& c : cases) {
        const auto r = run(c.args, c.script);
        EXPECT_NE(r.status, 0) << c.what;
        EXPECT_NE(r.err.find(c.expectInErr), std::string::npos) << c.what << ": " << r.err;
    }
}

TEST_F(DriverTest, UnplayableLevelFileExitsNonZeroWithTheReason) {
    // A 4 x 3 board needs 12 tiles and this one lists 2.
    write("bad.json", "{\"colno\": 4, \"rowno\": 3, \"tilarr\": [2, 2]}");
    const auto r = run("--headless --level-file " + path("bad.json") + " --script -", "wait 1\nquit\n");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("level"), std::string::npos) << r.err;
}

TEST_F(DriverTest, RecordingReplaysToTheSameState) {
    const std::string rec = path("rec.txt");
    // The waits add up to 5 + 3 + 2 + 4 = 14 frames before the dump. The script has no quit of its
    // own.
    const std::string script = "wait 5\ndown 0 400 240\nwait 3\nmove 0 420 250\nwait 2\nup 0 420 250\nwait 4\ndump\n";
    const auto first = run("--headless --seed 7 --record " + rec + " --script -", script);
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string recorded = slurp(rec);
    EXPECT_NE(recorded.find("seed 7"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("down 0 400 240"), std::string::npos) << recorded;

    // Replaying the recording (with a dump added before its end) reaches the same frame.
    std::string replay = recorded;
    // The last "quit" is the end of the recording; inserting at its position puts the dump on a
    // line of its own before it.
    const auto quitAt = replay.rfind("quit");
    ASSERT_NE(quitAt, std::string::npos);
    replay.insert(quitAt, "dump\n");
    // No --seed here: the seed has to come from the recording's own "seed 7" line.
    const auto second = run("--headless --script -", replay);
    ASSERT_EQ(second.status, 0) << second.err;
    rapidjson::Document a, b;
    a.Parse(first.out.c_str());
    b.Parse(second.out.c_str());
    // A document whose parse failed stays null, so this check covers bad JSON as well.
    ASSERT_TRUE(a.IsObject() && b.IsObject()) << first.out << "\n" << second.out;
    EXPECT_EQ(a["frame"].GetUint64(), b["frame"].GetUint64());
    EXPECT_EQ(std::string(a["scene"].GetString()), std::string(b["scene"].GetString()));
}

}  // namespace
