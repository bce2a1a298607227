/*
 * Plays a small level in the game harness while a loopback server answers the downloader, then
 * checks which scene is running and what was kept. The endpoint is set before the downloader's
 * instance exists, because creating the instance starts the requests.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/net/HttpClient.h"
#include "engine/render/Sprite.h"
#include "services/DownloadLinkImageGame.h"
#include "support/GameHarness.h"
#include "support/LoopbackHttpServer.h"

namespace {

using dtest::LoopbackHttpServer;

// Answers that arrive while a level is played: the update flag leaves the level for
// the new-version screen; the link and the image are kept for later screens.
TEST(FetcherInGameTest, AnswersArrivingDuringALevel) {
    const struct {
        const char* update;
        const char* sceneAfter;
    } cases[] = {{"true", "update"}, {"false", "level"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.update);
        LoopbackHttpServer server;
        ASSERT_TRUE(server.start());
        LoopbackHttpServer::Response r;
        r.body = "https://promo.example.com/\n";
        server.route("/LinkGame.txt", r);
        r.body = c.update;
        r.delayMs = 100;   // after the level has started
        server.route("/checkUpdateGame.txt", r);
        ASSERT_TRUE(DownloadLinkImageGame::setEndpoint(server.url("")));
        {
            // This scope ends the harness while the server is still running and before the
            // endpoint is cleared.
            dtest::GameHarness h;
            ASSERT_TRUE(h.startLevelJson(dtest::levelJson({"0 0 0 0 0 0", "0 0 0 0 0 0", "7 7 7 7 7 7"}, 0, 1)))
                << h.lastError();
            h.step(2);
            // Confirms the starting point: if the update screen were already up, the final check
            // would not show that a level was left.
            ASSERT_EQ(std::string(h.dumpJson()["scene"].GetString()), "level");
            DownloadLinkImageGame* d = DownloadLinkImageGame::getInstance();
            // Frames deliver the answers, while the sleep lets real time pass for the 100 ms
            // delay. The limit is 2000 rounds of 5 ms, so a stuck request ends the wait after 10
            // seconds or a little more.
            for (int i = 0; i < 2000 && eng::HttpClient::getInstance()->pending() > 0; ++i) {
                h.step(1);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            // Spare frames let a scene replaced by the last answer take over.
            h.step(2);
            EXPECT_EQ(std::string(h.dumpJson()["scene"].GetString()), c.sceneAfter);
            EXPECT_EQ(d->getLinkGame(), "https://promo.example.com/\n");
            EXPECT_EQ(d->getImageGame(), nullptr) << "no enable flag, no image";
            DownloadLinkImageGame::clearInstance();
        }
        DownloadLinkImageGame::setEndpoint("");
    }
}

}  // namespace
