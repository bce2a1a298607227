/*
 * Runs the game inside the test process, one game per harness object. The constructor makes a
 * scratch folder; the start methods all go through launch(), which creates the host, connects a
 * recording channel to the message bridge and starts the application. After a successful start,
 * tests drive frames, touches and keys through the host, and messages pile up in the channel until
 * sent() or a dump takes them. presetStore() has an effect only before the start, because launch()
 * writes those values.
 */
#include "support/GameHarness.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/AppDelegate.h"
#include "app/PlatformEntry.h"

namespace dtest {

// Stands in for the platform layer: records what the game sends, answers nothing.
struct RecordingChannel : eng::PlatformChannel {
    std::vector<app::SentMessage> sent;
    void onMessage(const std::string& name, const std::string& paramsJson, const std::string&) override {
        sent.push_back({name, paramsJson});
    }
};

GameHarness::GameHarness(unsigned seed) : seed_(seed) {
    // mkdtemp() fills in the X characters in place, so this must be a writable array and not a
    // string literal.
    char tmpl[] = "/tmp/delver-test-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    if (!dir) throw std::runtime_error("cannot make a temporary folder");
    tempDir_ = dir;
    storeDir_ = tempDir_ + "/store";
    ::mkdir(storeDir_.c_str(), 0700);
}

GameHarness::~GameHarness() {
    // The order matters: the bridge was given a bare pointer to the channel, so the channel
    // outlives both the host and the application.
    host_.reset();
    app::releaseApplication();
    platform_.reset();
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(tempDir_, ec);
}

void GameHarness::presetStore(const std::string& key, int value) { preset_.emplace_back(key, value); }

bool GameHarness::launch(int level, const std::string& levelFile) {
    if (started_) {
        error_ = "the harness already started a game";
        return false;
    }
    // Set before anything can fail, so a harness whose launch failed cannot be started again
    // either.
    started_ = true;
    eng::HostOptions opt;
    opt.headless = true;
    opt.assetRoot = DELVER_BUILD_ASSETS;
    opt.storeDir = storeDir_;
    opt.seed = seed_;
    if (!preset_.empty()) {
        // Write the preset values through a store opened on the same folder.
        auto* s = eng::Settings::getInstance();
        s->openIn(storeDir_);
        for (auto& kv : preset_) s->setIntegerForKey(kv.first, kv.second);
        s->flush();
        // Flushed first, then destroyed, so the instance used for the presets does not live on
        // into the game's run.
        eng::Settings::destroyInstance();
    }
    host_ = std::make_unique<eng::Host>(opt);
    platform_ = std::make_unique<RecordingChannel>();
    // Connected before start(), so messages sent while the game is starting are recorded too.
    eng::MessageBridge::getInstance()->setPlatform(platform_.get());
    AppDelegate::LaunchOptions launch;
    launch.level = level;
    launch.levelFile = levelFile;
    AppDelegate* app = app::platformEntry(new AppDelegate(launch));
    if (!host_->start(app)) {
        error_ = app->launchError().empty() ? "the game did not start" : app->launchError();
        return false;
    }
    return true;
}

bool GameHarness::startLevelJson(const std::string& json, int level) {
    return launch(level, writeTempFile("level.json", json));
}

bool GameHarness::startLevel(int level) { return launch(level, ""); }

bool GameHarness::startMenu() { return launch(0, ""); }

void GameHarness::step(int frames) {
    for (int i = 0; i < frames; ++i) host_->step();
}
void GameHarness::down(int id, float x, float y) { host_->touchDown(id, x, y); }
void GameHarness::move(int id, float x, float y) { host_->touchMove(id, x, y); }
void GameHarness::up(int id, float x, float y) { host_->touchUp(id, x, y); }
// Uses touch id 0, so a finger held down during a tap needs another id.
void GameHarness::tap(float x, float y) {
    host_->touchDown(0, x, y);
    host_->step();
    host_->touchUp(0, x, y);
}
// Unlike tap(), no frame runs between press and release.
void GameHarness::key(eng::KeyCode k) {
    host_->key(k, true);
    host_->key(k, false);
}
void GameHarness::reply(const std::string& name, const std::string& paramsJson) {
    eng::MessageBridge::getInstance()->deliverReply(name, paramsJson);
}
void GameHarness::background() { host_->enterBackground(); }
void GameHarness::foreground() { host_->enterForeground(); }
bool GameHarness::screenshot(const std::string& path) { return host_->screenshot(path); }

// Moving the vector out empties the record, so the next call returns only newer messages.
std::vector<app::SentMessage> GameHarness::sent() { return std::move(platform_->sent); }

std::string GameHarness::dump() { return app::dumpState(sent()); }

rapidjson::Document GameHarness::dumpJson() {
    rapidjson::Document d;
    const std::string text = dump();
    d.Parse(text.c_str(), text.size());
    return d;
}

eng::NullAudio& GameHarness::audio() {
    // The cast gives null for any other backend, which turns a wrong setup into a clear exception.
    auto* a = dynamic_cast<eng::NullAudio*>(eng::Audio::getInstance());
    if (!a) throw std::runtime_error("the harness runs with the null audio backend");
    return *a;
}

eng::Settings& GameHarness::store() { return *eng::Settings::getInstance(); }

std::string GameHarness::writeTempFile(const std::string& name, const std::string& content) {
    const std::string path = tempDir_ + "/" + name;
    std::ofstream out(path, std::ios::binary);
    out << content;
    return path;
}

std::string levelJson(const std::vector<std::string>& rows, int playerCol, int playerRow, int enemies) {
    std::vector<std::vector<int>> grid;
    for (const auto& row : rows) {
        std::vector<int> codes;
        std::string token;
        // The added space ends the last number of the row; repeated separators add nothing,
        // because empty tokens are skipped.
        for (char ch : row + " ") {
            if (ch == ' ' || ch == ',' || ch == '\t') {
                if (!token.empty()) codes.push_back(std::atoi(token.c_str()));
                token.clear();
            } else {
                token += ch;
            }
        }
        grid.push_back(codes);
    }
    const int rowsN = int(grid.size());
    // The width comes from the first row alone, so all rows need the same number of codes.
    const int cols = rowsN ? int(grid[0].size()) : 0;
    std::ostringstream out;
    out << "{\"colno\": " << cols << ", \"rowno\": " << rowsN << ", \"pposx\": " << playerCol
        << ", \"pposy\": " << playerRow << ", \"eneqty\": " << enemies << ", \"tilarr\": [";
    bool first = true;
    // The rows "1 2" and "3 4" become tilarr [3, 4, 1, 2]; the player's column and row are written
    // as given.
    for (int r = rowsN - 1; r >= 0; --r) {   // the file lists the bottom row first
        for (int c : grid[r]) {
            out << (first ? "" : ", ") << c;
            first = false;
        }
    }
    out << "]}";
    return out.str();
}

}  // namespace dtest
