/*
 * Checks the messages that the native service facade sends to the platform. A recording channel is
 * plugged into the message bridge; a test calls a facade method, takes what was recorded and
 * compares names and JSON parameters exactly. Two messages also depend on other singletons: the
 * score reads a saved setting, and the more-games message carries the downloaded link. Those
 * singletons outlive a test, so the fixture resets them before and after each one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/bridge/MessageBridge.h"
#include "engine/storage/Settings.h"
#include "engine/net/HttpClient.h"
#include "services/CallBackNativeAd.h"
#include "services/DownloadLinkImageGame.h"

namespace {

// Equality and the stream operator below let EXPECT_EQ compare whole vectors of messages and print
// them readably on a mismatch.
struct Message {
    std::string name, params;
    bool operator==(const Message& o) const { return name == o.name && params == o.params; }
};

std::ostream& operator<<(std::ostream& os, const Message& m) { return os << m.name << " " << m.params; }

class Recorder : public eng::PlatformChannel {
public:
    // The third argument is dropped, so no test here says anything about it.
    void onMessage(const std::string& name, const std::string& params, const std::string&) override {
        got.push_back({name, params});
    }
    std::vector<Message> got;
};

class FacadeTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/delver-facade-XXXXXX";
        // A fatal failure here leaves SetUp before the settings are opened on an empty path.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        // Dropping the old instance first keeps values saved by an earlier test out of this one.
        eng::Settings::destroyInstance();
        eng::Settings::getInstance()->openIn(dir);
        // With an empty endpoint the downloader asks for nothing, so the link stays empty until a
        // test supplies one.
        DownloadLinkImageGame::setEndpoint("");
        DownloadLinkImageGame::clearInstance();
        eng::MessageBridge::getInstance()->setPlatform(&channel);
    }
    void TearDown() override {
        // The channel is a member of the fixture and dies with it, so the bridge must let go of
        // the pointer first.
        eng::MessageBridge::getInstance()->setPlatform(nullptr);
        DownloadLinkImageGame::clearInstance();
        eng::HttpClient::destroyInstance();
        eng::Settings::destroyInstance();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::vector<Message> take() {
        std::vector<Message> out;
        // Swapping empties the recorder, so each check sees just the messages sent since the last
        // take.
        out.swap(channel.got);
        return out;
    }
    Recorder channel;
    std::string dir;
};

TEST_F(FacadeTest, EveryServiceSendsItsMessage) {
    using Method = void (CallBackNativeAd::*)();
    // Pointers to members let one loop call every listed method. The score is "0" because no level
    // is saved yet, and the link is empty because nothing was fetched.
    const struct {
        Method method;
        Message expected;
    } cases[] = {
        {&CallBackNativeAd::loadAdFullScreen, {"loadAdFullScreen", "{}"}},
        {&CallBackNativeAd::showAdFullScreenWithNoCallBack, {"showAdFullScreenWithNoCallBack", "{}"}},
        {&CallBackNativeAd::hideAdBanner, {"hideAdBanner", "{}"}},
        {&CallBackNativeAd::loadAdBannerNow, {"loadAdBannerNow", "{}"}},
        {&CallBackNativeAd::showRewardedVideoAd, {"showRewardedVideoAd", "{}"}},
        {&CallBackNativeAd::topScore, {"submitHighScoreLeaderboard", R"({"key_levelGame":"0"})"}},
        {&CallBackNativeAd::rateGame, {"rateGame", "{}"}},
        {&CallBackNativeAd::moreGame, {"moreGame", R"({"IdMoreGame":""})"}},
        {&CallBackNativeAd::exitGame, {"exitGameNow", "{}"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.name);
        (CallBackNativeAd::getInstance()->*c.method)();
        // The whole vector is compared, so a missing message or an extra one fails too.
        EXPECT_EQ(take(), (std::vector<Message>{c.expected}));
    }
}

TEST_F(FacadeTest, TopScoreReadsTheSavedLevelAtTheCall) {
    const struct {
        bool set;
        int value;
        // The number travels as a JSON string: 37 is sent as "37". A missing key gives "0", and -5
        // goes out unchanged, with no clamping.
        const char* sent;
    } cases[] = {{false, 0, "0"}, {true, 1, "1"}, {true, 37, "37"}, {true, 100, "100"}, {true, -5, "-5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        auto* s = eng::Settings::getInstance();
        if (c.set) {
            s->setIntegerForKey("game_high_level", c.value);
        } else {
            s->deleteKey("game_high_level");
        }
        CallBackNativeAd::getInstance()->topScore();
        EXPECT_EQ(take(), (std::vector<Message>{{"submitHighScoreLeaderboard",
                                                  std::string(R"({"key_levelGame":")") + c.sent + "\"}"}}));
    }
}

TEST_F(FacadeTest, MoreGameSendsTheFetchedLinkAsItIs) {
    CallBackNativeAd::getInstance()->moreGame();
    EXPECT_EQ(take(), (std::vector<Message>{{"moreGame", R"({"IdMoreGame":""})"}}));
    eng::HttpResponse r;
    r.succeeded = true;
    // The quotes and the line break must survive as JSON escapes, not be trimmed or break the
    // message.
    const std::string link = "https://promo.test/app?id=\"7\"\n";
    r.body.assign(link.begin(), link.end());
    // The answer is handed straight to the download callback, so no server is needed. The next
    // moreGame call must pick it up, which shows that the link is read at each call.
    DownloadLinkImageGame::getInstance()->onFileTxtDownLoaded(eng::HttpClient::getInstance(), &r);
    CallBackNativeAd::getInstance()->moreGame();
    EXPECT_EQ(take(), (std::vector<Message>{{"moreGame", R"({"IdMoreGame":"https://promo.test/app?id=\"7\"\n"})"}}));
}

TEST_F(FacadeTest, TheInstanceIsMadeOnce) {
    CallBackNativeAd* a = CallBackNativeAd::getInstance();
    EXPECT_EQ(CallBackNativeAd::getInstance(), a);
    EXPECT_EQ(CallBackNativeAd::mInstance, a);
}

}  // namespace
