/*
 * Runs the downloader against a loopback HTTP server and checks the link, the image and the scene
 * it leaves behind. A test registers its routes, creates the instance, which starts the requests,
 * and then runs frames until the HTTP client has nothing pending. The link and the two flags are
 * asked for straight away; the image is asked for only after a positive enable flag. Routes,
 * endpoint and timeouts therefore have to be in place before getInstance. The last test needs no
 * server and checks how endpoints are cleaned up or refused.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Sprite.h"
#include "services/DownloadLinkImageGame.h"
#include "support/LoopbackHttpServer.h"

namespace {

using dtest::LoopbackHttpServer;
using Response = LoopbackHttpServer::Response;

// A small picture as BMP bytes (any format the image decoder reads will do).
std::string imageBytes(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 40, 255));
    // Four bytes a pixel plus 1024 spare for the headers: 12 x 8 gives 384 + 1024 = 1408 bytes.
    std::vector<char> buf(size_t(w) * size_t(h) * 4 + 1024);
    SDL_RWops* rw = SDL_RWFromMem(buf.data(), int(buf.size()));
    // The final 0 keeps the stream open, because its position is read next to learn how many bytes
    // were written.
    SDL_SaveBMP_RW(s, rw, 0);
    const Sint64 size = SDL_RWtell(rw);
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    // SDL_RWtell returns a negative value on error, which becomes an empty string here instead of
    // a huge size.
    return std::string(buf.data(), size_t(size > 0 ? size : 0));
}

Response ok(const std::string& body, int delayMs = 0) {
    Response r;
    r.body = body;
    r.delayMs = delayMs;
    return r;
}

// The body is not empty on purpose: code that ignored the 404 status would keep "no" as the link
// and fail the tests.
Response missing() {
    Response r;
    r.status = 404;
    r.body = "no";
    return r;
}

constexpr const char* kLink = "/LinkGame.txt";
constexpr const char* kUpdate = "/checkUpdateGame.txt";
constexpr const char* kEnable = "/EnableDownload.txt";
constexpr const char* kImage = "/Image_Game.jpg";

// Puts a fresh server, downloader and scene under each test. Table tests call TearDown and SetUp
// again for every case, so the two must stay exact opposites that can be repeated.
class FetcherTest : public etest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The name marks the scene that was running before any answer, so sceneName tells whether
        // the update screen replaced it.
        scene->setName("start");
        DownloadLinkImageGame::clearInstance();
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(DownloadLinkImageGame::setEndpoint(server.url("/files")));
        DownloadLinkImageGame::setTimeouts(2000, 4000);
    }
    void TearDown() override {
        // The instance goes first and the client next, so no request is left in flight when the
        // server stops.
        DownloadLinkImageGame::clearInstance();
        eng::HttpClient::destroyInstance();
        DownloadLinkImageGame::setEndpoint("");
        DownloadLinkImageGame::setTimeouts(0, 0);
        server.stop();
        EngineTest::TearDown();
    }
    void serve(const char* file, const Response& r) { server.route(std::string("/files") + file, r); }
    // Counts by path alone, while requests() also shows the "?dl=1" query.
    int asked(const char* file) const { return server.requestCount(std::string("/files") + file); }
    // Runs frames (the director polls the HTTP client) until nothing is on its way.
    void settle() {
        // The count is read after the frame, so an image request made by the enable flag's answer
        // in that frame is still waited for. The loop gives up after 2000 rounds of 5 ms, about 10
        // seconds.
        for (int i = 0; i < 2000; ++i) {
            frames(1);
            if (eng::HttpClient::getInstance()->pending() == 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        frames(1);   // a scene replaced by the last answer takes over
        // Reports a wait that ran out. A fatal failure in a helper leaves only the helper, so the
        // test goes on to its own checks.
        ASSERT_EQ(eng::HttpClient::getInstance()->pending(), 0u);
    }
    std::string sceneName() { return director()->getRunningScene()->getName(); }

    LoopbackHttpServer server;
    const std::string picture = imageBytes(12, 8);
};

TEST_F(FetcherTest, AllFourServedGiveLinkImageAndUpdateScreen) {
    serve(kLink, ok("https://promo.test/app"));
    serve(kUpdate, ok("true"));
    serve(kEnable, ok("true"));
    serve(kImage, ok(picture));
    DownloadLinkImageGame* d = DownloadLinkImageGame::getInstance();
    settle();
    EXPECT_EQ(d->getLinkGame(), "https://promo.test/app");
    ASSERT_NE(d->getImageGame(), nullptr);
    EXPECT_FLOAT_EQ(d->getImageGame()->getContentSize().width, 12.f);
    EXPECT_FLOAT_EQ(d->getImageGame()->getContentSize().height, 8.f);
    EXPECT_EQ(sceneName(), "update");
    std::vector<std::string> got = server.requests();
    // The requests may reach the server in any order, so they are sorted. Capitals sort before
    // small letters, which puts checkUpdateGame last.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"/files/EnableDownload.txt?dl=1", "/files/Image_Game.jpg?dl=1",
                                             "/files/LinkGame.txt?dl=1", "/files/checkUpdateGame.txt?dl=1"}));
}

TEST_F(FetcherTest, EachMissingFileTurnsOffOnlyItsFeature) {
    const struct {
        const char* missingFile;
        // The two image columns differ in one case: without the enable flag the image is never
        // asked for, but when the image itself is missing it is asked for once and not found.
        bool link, update, imageAsked, image;
    } cases[] = {
        {kLink, false, true, true, true},
        {kUpdate, true, false, true, true},
        {kEnable, true, true, false, false},
        {kImage, true, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missingFile);
        // Starts each case with zero request counts, no instance and the "start" scene. The
        // framework's own SetUp and TearDown still pair up around the loop.
        TearDown();
        SetUp();
        serve(kLink, ok("https://promo.test/app"));
        serve(kUpdate, ok("true"));
        serve(kEnable, ok("true"));
        serve(kImage, ok(picture));
        // Must follow the four good routes, since it overrides one of them.
        serve(c.missingFile, missing());
        DownloadLinkImageGame* d = DownloadLinkImageGame::getInstance();
        settle();
        EXPECT_EQ(d->getLinkGame(), c.link ? "https://promo.test/app" : "");
        EXPECT_EQ(sceneName(), c.update ? "update" : "start");
        EXPECT_EQ(asked(kImage), c.imageAsked ? 1 : 0);
        EXPECT_EQ(d->getImageGame() != nullptr, c.image);
    }
}

TEST_F(FetcherTest, OnlyExactlyTrueCountsForTheFlags) {
    const struct {
        const char* body;
        bool positive;
    } cases[] = {{"true", true},    {"true\n", false}, {"TRUE", false}, {" true", false}, {"True", false},
                 {"truex", false},  {"", false},       {"false", false}, {"1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        TearDown();
        SetUp();
        serve(kLink, missing());
        // Both flags get the same body, so each case checks the comparison for the update screen
        // and for the image.
        serve(kUpdate, ok(c.body));
        serve(kEnable, ok(c.body));
        serve(kImage, ok(picture));
        DownloadLinkImageGame* d = DownloadLinkImageGame::getInstance();
        settle();
        EXPECT_EQ(sceneName(), c.positive ? "update" : "start");
        EXPECT_EQ(asked(kImage), c.positive ? 1 : 0) << "the image is asked for only after a positive flag";
        EXPECT_EQ(d->getImageGame() != nullptr, c.positive);
    }
}

TEST_F(FetcherTest, BodiesAreTakenByteForByteWithinTheirCaps) {
    // Exactly kMaxTextBytes is accepted. One byte more gives an empty link, not a shortened one.
    const std::string nearCap(DownloadLinkImageGame::kMaxTextBytes, 'a');
    const struct {
        const char* name;
        std::string link;
        std::string expected;
    } cases[] = {
        {"trailing line break kept", "https://promo.test/app\n", "https://promo.test/app\n"},
        {"blanks kept", "  https://promo.test/x \r\n", "  https://promo.test/x \r\n"},
        {"at the cap", nearCap, nearCap},
        {"over the cap", nearCap + "a", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        serve(kLink, ok(c.link));
        DownloadLinkImageGame* d = DownloadLinkImageGame::getInstance();
        settle();
        EXPECT_EQ(d->getLinkGame(), c.expected);
    }
}

TEST_F(FetcherTest, AnImageThatDoesNotDecodeOrIsTooBigLeavesNoImage) {
    const struct {
        const char* name;
        std::string body;
    } cases[] = {
        {"not an image", "<html>surprise</html>"},
        {"truncated", picture.substr(0, picture.size() / 3)},
        {"empty", ""},
        {"over 4 MiB", picture + std::string(DownloadLinkImageGame::kMaxImageBytes, '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        serve(kEnable, ok("true"));
        serve(kImage, ok(c.body));
        DownloadLinkImageGame* d = DownloadLinkImageGame::getInstance();
        settle();
        // Shows that the image really was requested, so the null below comes from its content and
        // not from a skipped download.
        EXPECT_EQ(asked(kImage), 1);
        EXPECT_EQ(d->getImageGame(), nullptr);
    }
}

TEST_F(FetcherTest, AnswersInReverseOrderGiveTheSameResult) {
    // The enable flag answers at 150 ms and triggers the image, the update flag follows at 300 and
    // the link at 450. The link thus arrives after the update screen was called for and must still
    // be stored.
    serve(kLink, ok("https://promo.test/app", 450));
    serve(kUpdate, ok("true", 300));
    serve(kEnable, ok("true", 150));
    serve(kImage, ok(picture));
    DownloadLinkImageGame* d = DownloadLinkImageGame::getInstance();
    settle();
    EXPECT_EQ(d->getLinkGame(), "https://promo.test/app");
    EXPECT_NE(d->getImageGame(), nullptr);
    EXPECT_EQ(sceneName(), "update");
}

TEST_F(FetcherTest, ASilentServerTimesOutAndTheRestStillWorks) {
    // Replaces the longer timeouts from SetUp before the instance starts its requests, so the
    // silent ones are given up quickly and settle can finish.
    DownloadLinkImageGame::setTimeouts(200, 400);
    Response silent;
    silent.neverAnswer = true;
    serve(kLink, silent);
    serve(kUpdate, silent);
    serve(kEnable, ok("true"));
    serve(kImage, ok(picture));
    DownloadLinkImageGame* d = DownloadLinkImageGame::getInstance();
    settle();
    EXPECT_EQ(d->getLinkGame(), "");
    EXPECT_EQ(sceneName(), "start");
    EXPECT_NE(d->getImageGame(), nullptr);
}

TEST_F(FetcherTest, EachFileIsFetchedOncePerRun) {
    serve(kLink, ok("https://promo.test/app"));
    serve(kEnable, ok("true"));
    serve(kImage, ok(picture));
    DownloadLinkImageGame* d = DownloadLinkImageGame::getInstance();
    EXPECT_EQ(DownloadLinkImageGame::getInstance(), d);
    // No frame has run yet, so these calls repeat requests whose answers are still to be handled.
    // The pair after settle repeats requests that are finished. Neither may reach the server
    // again.
    d->initDownloadFileTxt();
    d->initCheckUpdateGame();
    settle();
    d->initCheckEnableDownload();
    d->initDownloadImage();
    settle();
    // The update file has no route in this test, yet its request is still counted.
    for (const char* f : {kLink, kUpdate, kEnable, kImage}) {
        SCOPED_TRACE(f);
        EXPECT_EQ(asked(f), 1);
    }
}

TEST_F(FetcherTest, WithoutAnEndpointNothingIsAsked) {
    // SetUp has already set a working endpoint, so it is cleared before the instance is made.
    DownloadLinkImageGame::setEndpoint("");
    DownloadLinkImageGame* d = DownloadLinkImageGame::getInstance();
    EXPECT_EQ(eng::HttpClient::getInstance()->pending(), 0u);
    settle();
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(d->getLinkGame(), "");
    EXPECT_EQ(d->getImageGame(), nullptr);
    EXPECT_EQ(sceneName(), "start");
}

TEST_F(FetcherTest, AnswersForAnInstanceLetGoReachNobody) {
    // The delay and the lack of any frame before clearInstance make sure that the answer comes
    // after the instance is gone.
    serve(kUpdate, ok("true", 100));
    DownloadLinkImageGame::getInstance();
    DownloadLinkImageGame::clearInstance();
    settle();
    // Proves that the request did go out, so the unchanged scene means its answer was dropped.
    EXPECT_EQ(asked(kUpdate), 1);
    EXPECT_EQ(sceneName(), "start");
}

// Covers trimming, the default scheme and refusals. For example, the entry in capitals with blanks
// around it is kept trimmed, with its scheme in small letters. A blank endpoint is accepted and
// means none, while a refused one returns false and also leaves none.
TEST(FetcherEndpointTest, OnlyWebEndpointsAreKeptAndHttpsIsTheDefault) {
    const struct {
        const char* given;
        bool accepted;
        const char* kept;
    } cases[] = {
        {"", true, ""},
        {"   ", true, ""},
        {"files.example.com/delver", true, "https://files.example.com/delver"},
        {"https://files.example.com/delver/", true, "https://files.example.com/delver"},
        {" HTTPS://files.example.com \n", true, "https://files.example.com"},
        {"http://127.0.0.1:8080/x", true, "http://127.0.0.1:8080/x"},
        {"ftp://files.example.com", false, ""},
        {"file:///etc", false, ""},
        {"https://files.example.com/?a=1", false, ""},
        {"https://files.example.com/#top", false, ""},
        {"https://user@files.example.com", false, ""},
        {"https://files example.com", false, ""},
        {"https://", false, ""},
        {"https:///path", false, ""},
        {"https://host:port", false, ""},
        {"javascript:alert(1)", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        // A known endpoint is set first, so an empty result after a refusal shows that the old one
        // was cleared and not kept.
        DownloadLinkImageGame::setEndpoint("https://before.example.com");
        EXPECT_EQ(DownloadLinkImageGame::setEndpoint(c.given), c.accepted);
        EXPECT_EQ(DownloadLinkImageGame::getEndpoint(), c.kept);
    }
    DownloadLinkImageGame::setEndpoint("https://files.example.com/a");
    // The file name and "?dl=1" are appended to the endpoint, which is why its trailing slash is
    // dropped and a query or fragment of its own would not fit.
    EXPECT_EQ(DownloadLinkImageGame::resourceUrl("LinkGame.txt"), "https://files.example.com/a/LinkGame.txt?dl=1");
    // Also leaves the shared endpoint empty for tests that run later in this process.
    DownloadLinkImageGame::setEndpoint("");
    EXPECT_EQ(DownloadLinkImageGame::resourceUrl("LinkGame.txt"), "");
}

}  // namespace
