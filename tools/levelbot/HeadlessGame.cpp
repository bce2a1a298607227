/*
 * Hosts one run of the game inside the calling process. The constructor only makes a temporary
 * folder; start() writes the level there, creates the host and the silent platform, and launches
 * the application, after which each step() advances the host and counts a frame. An object serves
 * one start, and step() and host() may be used only after it, since both dereference the host. The
 * destructor takes the pieces down in order and deletes the folder.
 */
#include "HeadlessGame.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/AppDelegate.h"
#include "app/PlatformEntry.h"
#include "engine/Engine.h"
#include "engine/app/Host.h"

namespace levelbot {

// The platform layer of a bot run: ads, ratings and the rest are not wanted; the game's
// messages go nowhere and nothing ever replies.
struct SilentPlatform : eng::PlatformChannel {
    void onMessage(const std::string&, const std::string&, const std::string&) override {}
};

HeadlessGame::HeadlessGame(const std::string& assetRoot, unsigned seed) : assetRoot_(assetRoot), seed_(seed) {
    // mkdtemp overwrites the X characters in place, so it needs a writable string. On failure
    // tempDir_ stays empty, which start() reports.
    std::string pattern = (std::filesystem::temp_directory_path() / "delver-bot-XXXXXX").string();
    if (const char* dir = mkdtemp(pattern.data())) tempDir_ = dir;
}

// The bridge lets go of the platform before platform_ is destroyed, so it never holds a dangling
// pointer. The error code keeps a failed deletion from throwing out of the destructor.
HeadlessGame::~HeadlessGame() {
    if (host_) eng::MessageBridge::getInstance()->setPlatform(nullptr);
    host_.reset();
    app::releaseApplication();
    platform_.reset();
    if (!tempDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(tempDir_, ec);
    }
}

bool HeadlessGame::start(const std::string& levelJson, int level) {
    if (host_) {
        error_ = "this game already runs a level";
        return false;
    }
    if (tempDir_.empty()) {
        error_ = "cannot make a temporary folder";
        return false;
    }
    const std::string storeDir = tempDir_ + "/store";
    const std::string levelPath = tempDir_ + "/level.json";
    ::mkdir(storeDir.c_str(), 0700);
    {
        // The inner scope closes the file, which flushes the text before the game opens it.
        std::ofstream out(levelPath, std::ios::binary);
        out << levelJson;
        if (!out) {
            error_ = "cannot write " + levelPath;
            return false;
        }
    }
    eng::HostOptions options;
    options.headless = true;
    options.assetRoot = assetRoot_;
    options.storeDir = storeDir;
    options.seed = seed_;
    host_ = std::make_unique<eng::Host>(options);
    platform_ = std::make_unique<SilentPlatform>();
    eng::MessageBridge::getInstance()->setPlatform(platform_.get());
    AppDelegate::LaunchOptions launch;
    launch.level = level;
    launch.levelFile = levelPath;
    AppDelegate* app = app::platformEntry(new AppDelegate(launch));
    // After a failed launch host_ remains set, so another try needs a new object.
    if (!host_->start(app)) {
        error_ = app->launchError().empty() ? "the game did not start" : app->launchError();
        return false;
    }
    return true;
}

void HeadlessGame::step() {
    host_->step();
    ++frames_;
}

}  // namespace levelbot
