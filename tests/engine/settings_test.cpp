/*
 * Checks the settings store first as text, through the static parse and serialize, and then as a
 * file, through the shared instance. File tests open the instance on a temporary folder, set
 * values and flush. To prove what reached the disk they destroy the instance and open a new one,
 * or parse the file themselves. The last test kills a writing child process again and again and
 * checks that the file is whole each time.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/Settings.h"

namespace {

using eng::Settings;
using Values = std::map<std::string, int32_t>;

// Gives each test its own folder and destroys the shared instance on both sides, so no values
// carry over from one test to the next.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to
        // a literal.
        char tmpl[] = "/tmp/delver-settings-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        Settings::destroyInstance();
    }
    void TearDown() override {
        Settings::destroyInstance();
        std::error_code ec;
        // The error_code overload keeps a failed clean-up from throwing out of TearDown.
        std::filesystem::remove_all(dir, ec);
    }
    std::string file() const { return dir + "/settings.json"; }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    void write(const std::string& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    static bool exists(const std::string& path) {
        struct stat st;
        return ::stat(path.c_str(), &st) == 0;
    }
    std::string dir;
};

TEST_F(SettingsTest, ParseAcceptsWellFormedFiles) {
    const struct {
        std::string text;
        Values expected;
    } cases[] = {
        {"{}", {}},
        {" \n{ }\n ", {}},
        {R"({"gold_quantity":10})", {{"gold_quantity", 10}}},
        {R"({"a":-2147483648,"b":2147483647,"c":0})", {{"a", INT32_MIN}, {"b", INT32_MAX}, {"c", 0}}},
        {R"({"":1})", {{"", 1}}},
        {R"({"k\"ey\\":3,"\u00e9":4})", {{"k\"ey\\", 3}, {"\xc3\xa9", 4}}},
        {R"({"n\u0000ul":5})", {{std::string("n\0ul", 4), 5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The leftover entry shows that parse replaces the contents of the map and does not merge
        // into them.
        Values out{{"stale", 1}};
        EXPECT_TRUE(Settings::parse(c.text, out));
        EXPECT_EQ(out, c.expected);
    }
}

TEST_F(SettingsTest, ParseRejectsAnythingMalformed) {
    // Numbers must be plain integers, so 1.0 and 1e2 fail although their values are whole, and the
    // two range cases are one past each int32 limit. Duplicate keys, bytes that are not UTF-8 and
    // unpaired surrogates fail too. The last text is 7 valid characters plus a zero byte, 8 in
    // all, and that extra byte alone must reject it.
    const std::string cases[] = {
        "",
        "   ",
        "[]",
        "5",
        "null",
        R"("text")",
        "{",
        R"({"a":1)",
        R"({"a":1,})",
        R"({"a":1} {"b":2})",
        R"({"a":1} x)",
        R"({"a":"1"})",
        R"({"a":1.5})",
        R"({"a":1.0})",
        R"({"a":1e2})",
        R"({"a":true})",
        R"({"a":null})",
        R"({"a":[1]})",
        R"({"a":{"b":1}})",
        R"({"a":2147483648})",
        R"({"a":-2147483649})",
        R"({"a":1,"a":2})",
        R"({a:1})",
        R"({'a':1})",
        R"({"a":01})",
        "{\"a\":1 /* c */}",
        std::string("{\"\xff\":1}"),
        R"({"\udddd":0})",
        R"({"\ud800":0})",
        R"({"a\ud800\u0041":0})",
        std::string("{\"a\":1}\0", 8),
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text);
        Values out{{"stale", 1}};
        EXPECT_FALSE(Settings::parse(text, out));
        // A failed parse also clears the map, so callers never see old or half-read values.
        EXPECT_TRUE(out.empty());
    }
}

TEST_F(SettingsTest, SerializeRoundTripsAndLeavesOutUnwritableKeys) {
    // The keys cover what needs escaping (quote, backslash, newline, tab, zero byte), the empty
    // key and a three-byte UTF-8 character.
    const Values values{{"gold_quantity", 10}, {"", -1}, {"q\"\\\n\t", INT32_MIN},
                        {std::string("z\0z", 3), INT32_MAX}, {"\xe2\x82\xac", 7}};
    Values back;
    ASSERT_TRUE(Settings::parse(Settings::serialize(values), back));
    EXPECT_EQ(back, values);

    Values withBad = values;
    // The byte FF cannot occur in UTF-8, and parse would refuse a file holding it. Serialize drops
    // this one entry, so the rest still reads back.
    withBad["bad\xff"] = 3;
    ASSERT_TRUE(Settings::parse(Settings::serialize(withBad), back));
    EXPECT_EQ(back, values);
}

TEST_F(SettingsTest, AbsentKeysReadTheDefaultAndValuesSurviveAReopen) {
    auto* s = Settings::getInstance();
    s->openIn(dir);
    EXPECT_EQ(s->getIntegerForKey("gold_quantity"), 0);
    EXPECT_EQ(s->getIntegerForKey("gold_quantity", 9), 9);
    // Reading with a default must not store that default.
    EXPECT_FALSE(s->hasKey("gold_quantity"));
    s->setIntegerForKey("gold_quantity", 30);
    s->setIntegerForKey("game_high_level", 4);
    s->setIntegerForKey("gone", 1);
    s->deleteKey("gone");
    ASSERT_TRUE(s->flush());
    // After a successful flush no temporary file may remain beside the real one.
    EXPECT_FALSE(exists(file() + ".tmp"));

    Settings::destroyInstance();
    s = Settings::getInstance();
    s->openIn(dir);
    EXPECT_EQ(s->entries(), (Values{{"gold_quantity", 30}, {"game_high_level", 4}}));
}

TEST_F(SettingsTest, AnUnreadableFileIsSetAsideAndTheStoreStartsEmpty) {
    const std::string cases[] = {"", "{\"gold_quantity\":", "garbage", "{\"gold_quantity\":\"10\"}"};
    for (const auto& text : cases) {
        SCOPED_TRACE(text);
        // Clears the copy set aside by the previous case, so the check below can only see this
        // one's.
        std::filesystem::remove(file() + ".corrupt");
        write(file(), text);
        eng::clearLoggedLines();
        Settings::destroyInstance();
        auto* s = Settings::getInstance();
        s->openIn(dir);
        EXPECT_TRUE(s->entries().empty());
        EXPECT_FALSE(exists(file()));
        EXPECT_EQ(read(file() + ".corrupt"), text) << "kept aside as it was";
        EXPECT_EQ(eng::loggedLines().size(), 1u);
        // The next flush writes a sound file again.
        s->setIntegerForKey("gold_quantity", 5);
        ASSERT_TRUE(s->flush());
        Values back;
        EXPECT_TRUE(Settings::parse(read(file()), back));
        EXPECT_EQ(back, (Values{{"gold_quantity", 5}}));
    }
}

TEST_F(SettingsTest, AFolderThatIsMissingIsMadeAndAFileInItsWayFailsTheFlush) {
    auto* s = Settings::getInstance();
    s->openIn(dir + "/new/deeper");
    s->setIntegerForKey("a", 1);
    EXPECT_TRUE(s->flush());
    EXPECT_TRUE(exists(dir + "/new/deeper/settings.json"));

    write(dir + "/plainfile", "x");
    Settings::destroyInstance();
    s = Settings::getInstance();
    s->openIn(dir + "/plainfile");
    s->setIntegerForKey("a", 1);
    // The path given as a folder is a plain file, so nothing can be created beneath it and the
    // flush has to report failure.
    EXPECT_FALSE(s->flush());
    EXPECT_EQ(s->getIntegerForKey("a"), 1) << "the values stay in memory";
}

// A writer process flushes generation after generation; it is killed at many
// different moments. Every time, the file must parse and hold one whole generation:
// the old one or a newer one, never a mix, never empty.
TEST_F(SettingsTest, AKilledWriterLeavesTheOldOrTheNewCompleteSet) {
    // Generation g writes "gen" = g and keys k0..k(n-1) = g, with n depending on g, so
    // a torn or mixed file shows as a wrong key set or mismatching values.
    auto keysFor = [](int32_t g) { return 3 + int(g % 7); };
    {
        auto* s = Settings::getInstance();
        s->openIn(dir);
        s->setIntegerForKey("gen", 0);
        for (int k = 0; k < keysFor(0); ++k) s->setIntegerForKey("k" + std::to_string(k), 0);
        ASSERT_TRUE(s->flush());
        // Destroyed before the first fork, so each child builds its own instance and reads the
        // file from disk.
        Settings::destroyInstance();
    }
    int32_t lastGen = 0;
    int advanced = 0;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            auto* s = Settings::getInstance();
            s->openIn(dir);
            // Continues from the generation on disk, which is why the parent can demand that gen
            // never goes down between rounds.
            int32_t g = s->getIntegerForKey("gen");
            for (;;) {
                ++g;
                // Clears every key a generation can have; the largest has 9. Without this, going
                // from generation 6 with 9 keys to 7 with 3 would leave k3 to k8 behind and look
                // like a torn file.
                for (int k = 0; k < 10; ++k) s->deleteKey("k" + std::to_string(k));
                s->setIntegerForKey("gen", g);
                for (int k = 0; k < keysFor(g); ++k) s->setIntegerForKey("k" + std::to_string(k), g);
                s->flush();
            }
        }
        // Vary the moment of the kill: from at once to several flushes in.
        ::usleep(useconds_t((round * 733) % 9000));
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        int status = 0;
        // Waiting until the child is gone ensures nothing is still writing when the file is read.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);

        Values v;
        ASSERT_TRUE(Settings::parse(read(file()), v)) << "file: " << read(file());
        ASSERT_EQ(v.count("gen"), 1u);
        const int32_t g = v["gen"];
        EXPECT_GE(g, lastGen);
        if (g > lastGen) ++advanced;
        lastGen = g;
        // One for gen plus that generation's keys: generation 6 must hold 10 entries. The size is
        // checked before the loop because v[...] would insert a missing key as 0.
        EXPECT_EQ(int(v.size()), 1 + keysFor(g));
        for (int k = 0; k < keysFor(g); ++k) EXPECT_EQ(v["k" + std::to_string(k)], g) << "k" << k;
    }
    // The rounds did write: the check above was not only ever reading generation 0.
    EXPECT_GT(advanced, 0);
}

}  // namespace
