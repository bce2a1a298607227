/*
 * Plays one generated level headlessly and turns measured totals into per-frame figures. The level
 * file is written before the host starts, because the launch options carry only its path. Teardown
 * runs host, application, bridge, then folder.
 */
#include "BenchSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "app/AppDelegate.h"
#include "app/PlatformEntry.h"
#include "characters/MainPlayer.h"
#include "level/GameScene.h"

namespace benchsupport {

HeadlessLevel::HeadlessLevel(const char* dirPattern, const std::string& levelJson) {
    std::string pattern = dirPattern;
    // mkdtemp fills in the pattern's Xs in place, hence the writable copy.
    if (!mkdtemp(pattern.data())) std::abort();
    dir_ = pattern;
    const std::string level = dir_ + "/level.json";
    if (FILE* f = std::fopen(level.c_str(), "w")) {
        std::fwrite(levelJson.data(), 1, levelJson.size(), f);
        std::fclose(f);
    }
    eng::HostOptions opt;
    opt.headless = true;
    opt.assetRoot = DELVER_BUILD_ASSETS;
    opt.storeDir = dir_;
    opt.seed = 1;
    host_ = std::make_unique<eng::Host>(opt);
    eng::MessageBridge::getInstance()->setPlatform(&channel_);
    AppDelegate::LaunchOptions launch;
    launch.level = 1;
    launch.levelFile = level;
    AppDelegate* app = app::platformEntry(new AppDelegate(launch));
    // Short-circuiting keeps a failed start or absent scene from being dereferenced.
    started_ = host_->start(app) && GameScene::instance && GameScene::instance->getMainPlayer();
}

HeadlessLevel::~HeadlessLevel() {
    host_.reset();
    app::releaseApplication();
    // The bridge holds a pointer to channel_, which is destroyed after this body.
    eng::MessageBridge::getInstance()->setPlatform(nullptr);
    std::string cmd = "rm -rf '" + dir_ + "'";
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", dir_.c_str());
}

void HeadlessLevel::turnAtWall() {
    GameScene* level = GameScene::instance;
    if (!level->getMainPlayer()->getPlayerRunning()) {
        // heading_ starts at 0, so the first turn sends 180, the next 0.
        heading_ = heading_ == 0.f ? 180.f : 0.f;
        level->receiveJoystickCommand(heading_, true);
    }
}

void FrameMeter::report(benchmark::State& state, const char* countName) const {
    // 3000 frames in 1.5 s give 500 us, about 3 % of a frame; zero frames give 0.
    const double usPerFrame = frames_ ? seconds_ * 1e6 / double(frames_) : 0.0;
    state.counters["us_per_frame"] = usPerFrame;
    state.counters["share_of_16.67ms_pct"] = usPerFrame / 16667.0 * 100.0;
    state.counters[countName] = frames_ ? double(counted_) / double(frames_) : 0.0;
}

}  // namespace benchsupport
