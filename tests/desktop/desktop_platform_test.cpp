#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "desktop/DesktopPlatform.h"
#include "engine/bridge/MessageBridge.h"
#include "engine/storage/Settings.h"

namespace {

using desktop::DesktopPlatform;

// Stands in for the dialogs and the browser: answers from a script, records the rest.
class FakeUi : public DesktopPlatform::Ui {
public:
    int ask(const std::string& title, const std::string& message, const std::vector<std::string>& buttons) override {
        (void)title;
        asked.push_back(message);
        lastButtons = buttons;
        return answer;
    }
    void tell(const std::string&, const std::string& message) override { told.push_back(message); }
    bool open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    int answer = 0;
    std::vector<std::string> asked, told, opened, lastButtons;
};

class DesktopPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/delver-desktop-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        eng::Settings::destroyInstance();
        eng::Settings::getInstance()->openIn(dir);
        eng::MessageBridge::destroyInstance();
        // Replies are caught by selectors without a target: they run while the queue
        // is dispatched.
        for (const char* name : {"getRewardFromAd", "callBackRequestGame"}) {
            eng::MessageBridge::getInstance()->addSelector("test", name, nullptr,
                                                           [this, name](eng::Node*, const std::string& p) {
                                                               replies.push_back(std::string(name) + " " + p);
                                                           });
        }
    }
    void TearDown() override {
        eng::MessageBridge::destroyInstance();
        eng::Settings::destroyInstance();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // A windowed platform with the fake dialogs.
    std::unique_ptr<DesktopPlatform> windowed(const std::string& ratingUrl = "") {
        auto p = std::make_unique<DesktopPlatform>(false, [this] { ++quits; }, ratingUrl);
        auto fake = std::make_unique<FakeUi>();
        ui = fake.get();
        p->setUi(std::move(fake));
        p->setReplyObserver([this](const std::string& n, const std::string& j) { observed.push_back(n + " " + j); });
        return p;
    }
    std::vector<std::string> dispatched() {
        eng::MessageBridge::getInstance()->dispatchQueuedReplies();
        std::vector<std::string> out;
        out.swap(replies);
        return out;
    }
    static void send(DesktopPlatform& p, const std::string& name, const eng::BridgeParams& params = {}) {
        eng::MessageBridge::getInstance()->setPlatform(&p);
        eng::MessageBridge::getInstance()->send(name, params);
        eng::MessageBridge::getInstance()->setPlatform(nullptr);
    }

    std::string dir;
    FakeUi* ui = nullptr;
    int quits = 0;
    std::vector<std::string> replies, observed;
};

TEST_F(DesktopPlatformTest, HeadlessRecordsEveryMessageAndAnswersNothing) {
    DesktopPlatform p(true, [this] { ++quits; }, "https://rate.example.com");
    auto fake = std::make_unique<FakeUi>();
    FakeUi* f = fake.get();
    p.setUi(std::move(fake));
    const std::vector<std::pair<std::string, eng::BridgeParams>> messages = {
        {"loadAdFullScreen", {}},
        {"showRewardedVideoAd", {}},
        {"requestRateGame", {}},
        {"submitHighScoreLeaderboard", {{"key_levelGame", "3"}}},
        {"rateGame", {}},
        {"moreGame", {{"IdMoreGame", "https://promo.example.com/\n"}}},
    };
    for (const auto& m : messages) send(p, m.first, m.second);
    const auto sent = p.takeSent();
    ASSERT_EQ(sent.size(), messages.size());
    EXPECT_EQ(sent[3].name, "submitHighScoreLeaderboard");
    EXPECT_EQ(sent[3].paramsJson, R"({"key_levelGame":"3"})");
    EXPECT_EQ(sent[5].paramsJson, R"({"IdMoreGame":"https://promo.example.com/\n"})");
    EXPECT_TRUE(p.takeSent().empty()) << "taken once";
    EXPECT_TRUE(f->asked.empty());
    EXPECT_TRUE(f->told.empty());
    EXPECT_TRUE(f->opened.empty());
    EXPECT_TRUE(dispatched().empty());
    EXPECT_EQ(quits, 0);
}

TEST_F(DesktopPlatformTest, ExitFlushesTheSettingsAndAsksToQuit) {
    for (bool headless : {true, false}) {
        SCOPED_TRACE(headless);
        std::filesystem::remove(dir + "/settings.json");
        quits = 0;
        DesktopPlatform p(headless, [this] { ++quits; });
        p.setUi(std::make_unique<FakeUi>());
        eng::Settings::getInstance()->setIntegerForKey("gold_quantity", 12);
        send(p, "exitGameNow");
        EXPECT_EQ(quits, 1);
        std::ifstream in(dir + "/settings.json");
        std::stringstream ss;
        ss << in.rdbuf();
        EXPECT_EQ(ss.str(), R"({"gold_quantity":12})");
    }
}

TEST_F(DesktopPlatformTest, TheRewardDialogRepliesOnlyOnYes) {
    const struct {
        int button;
        bool rewarded;
    } cases[] = {{0, true}, {1, false}, {-1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        auto p = windowed();
        ui->answer = c.button;
        observed.clear();
        send(*p, "showRewardedVideoAd");
        EXPECT_EQ(ui->asked.size(), 1u);
        const auto got = dispatched();
        if (c.rewarded) {
            EXPECT_EQ(got, (std::vector<std::string>{"getRewardFromAd {}"}));
            EXPECT_EQ(observed, (std::vector<std::string>{"getRewardFromAd {}"}));
        } else {
            EXPECT_TRUE(got.empty());
            EXPECT_TRUE(observed.empty());
        }
    }
}

TEST_F(DesktopPlatformTest, TheRatingDialogAnswersRateRemindOrCancel) {
    const struct {
        int button;
        const char* answer;
    } cases[] = {{0, "rate"}, {1, "remind"}, {2, "cancel"}, {-1, "remind"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        auto p = windowed();
        ui->answer = c.button;
        send(*p, "requestRateGame");
        EXPECT_EQ(ui->lastButtons, (std::vector<std::string>{"Rate", "Remind me later", "No, thanks"}));
        EXPECT_EQ(dispatched(), (std::vector<std::string>{std::string("callBackRequestGame {\"callbackRate\":\"") +
                                                          c.answer + "\"}"}));
        EXPECT_TRUE(ui->opened.empty()) << "the game decides what a rate answer does";
    }
}

TEST_F(DesktopPlatformTest, TheLeaderboardShowsTheHighestLevel) {
    const struct {
        const char* sent;
        const char* shown;
    } cases[] = {{"7", "7"}, {"100", "100"}, {"", "0"}, {"-3", "0"}, {"<b>9</b>", "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        auto p = windowed();
        send(*p, "submitHighScoreLeaderboard", {{"key_levelGame", c.sent}});
        EXPECT_EQ(ui->told, (std::vector<std::string>{std::string("Highest level reached: ") + c.shown}));
    }
}

TEST_F(DesktopPlatformTest, LinksOpenOnlyWhenTheyAreWebAddresses) {
    const struct {
        std::string link;
        std::string opened;   // "" = refused
    } cases[] = {
        {"https://promo.example.com/app?id=7", "https://promo.example.com/app?id=7"},
        {"https://promo.example.com/app\n", "https://promo.example.com/app"},
        {"http://promo.example.com", "http://promo.example.com"},
        {"", ""},
        {"promo.example.com", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"https://promo.example.com/a b", ""},
        {"https://promo.example.com/a\nb", ""},
        {"--help", ""},
        {"https://evil.example.com@promo.example.com/", ""},
        {"$(reboot)", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        auto p = windowed();
        send(*p, "moreGame", {{"IdMoreGame", c.link}});
        if (c.opened.empty()) {
            EXPECT_TRUE(ui->opened.empty());
        } else {
            EXPECT_EQ(ui->opened, (std::vector<std::string>{c.opened}));
        }
    }
}

TEST_F(DesktopPlatformTest, TheRatingPageIsASettingOfThisLayer) {
    const struct {
        const char* page;
        bool opened;
    } cases[] = {{"https://rate.example.com/delver", true}, {"", false}, {"ftp://rate.example.com", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        auto p = windowed(c.page);
        send(*p, "rateGame");
        EXPECT_EQ(ui->opened.size(), c.opened ? 1u : 0u);
    }
}

TEST_F(DesktopPlatformTest, AdsAreOnlyLogged) {
    auto p = windowed();
    for (const char* ad : {"loadAdFullScreen", "showAdFullScreenWithNoCallBack", "hideAdBanner", "loadAdBannerNow"})
        send(*p, ad);
    EXPECT_TRUE(ui->asked.empty());
    EXPECT_TRUE(ui->told.empty());
    EXPECT_TRUE(ui->opened.empty());
    EXPECT_TRUE(dispatched().empty());
    EXPECT_EQ(p->takeSent().size(), 4u);
}

TEST(DesktopUrlTest, WebAddressesAreRecognisedStrictly) {
    const struct {
        std::string url;
        bool web;
    } cases[] = {
        {"https://example.com", true},
        {"http://example.com/", true},
        {"HTTPS://Example.COM/Path?q=1&r=2#frag", true},
        {"https://example.com:8443/a%20b", true},
        {"http://127.0.0.1:8080/x", true},
        {"https://[::1]/x", true},
        {"https://sub-domain.example.co.uk/a/b;c=d", true},
        {"https://example.com.", true},
        {"", false},
        {"https://", false},
        {"https:///x", false},
        {"https://:80/", false},
        {"https://example.com:0/", false},
        {"https://example.com:65536/", false},
        {"https://example.com:/", false},
        {"https://exa mple.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n", false},
        {" https://example.com", false},
        {"https://example.com/%zz", false},
        {"https://example.com/%2", false},
        {"https://example.com/<script>", false},
        {"https://example.com/a\"b", false},
        {"https://example.com/a\\b", false},
        {"https://user:pass@example.com/", false},
        {"https://-example.com/", false},
        {"https://exa..mple.com/", false},
        {"https://exa_mple.com/", false},
        {"https://example.com/\xc3\xa9", false},
        {"ftp://example.com", false},
        {"file:///etc/passwd", false},
        {"mailto:a@example.com", false},
        {"javascript:alert(1)", false},
        {"httpx://example.com", false},
        {"//example.com", false},
        {"https://" + std::string(3000, 'a') + ".com", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(DesktopPlatform::isWebUrl(c.url), c.web);
    }
}

// The real opener is started with an argument vector: the address reaches it as one
// argument, however many shell characters it holds.
TEST(DesktopOpenerTest, TheOpenerGetsTheAddressAsOneArgument) {
    char tmpl[] = "/tmp/delver-opener-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    const std::string script = dir + "/opener.sh";
    const std::string out = dir + "/args.txt";
    {
        std::ofstream s(script);
        s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << out << ".part\" && mv \"" << out << ".part\" \"" << out
          << "\"\n";
    }
    ::chmod(script.c_str(), 0700);
    auto ui = DesktopPlatform::makeNativeUi(script);
    const std::string url = "https://x.example.com/a;touch$IFS" + dir + "/pwned&b=$(id)&c='d'";
    ASSERT_TRUE(DesktopPlatform::isWebUrl(url));
    ASSERT_TRUE(ui->open(url));
    std::string text;
    for (int i = 0; i < 400 && text.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(out);
        std::stringstream ss;
        ss << in.rdbuf();
        text = ss.str();
    }
    EXPECT_EQ(text, "1\n" + url + "\n");
    struct stat st;
    EXPECT_NE(::stat((dir + "/pwned").c_str(), &st), 0);
    ui.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
