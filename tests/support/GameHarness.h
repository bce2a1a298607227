#pragma once
// The real game, headless, in the test process: null backends, exact 1/60 s frames,
// a fresh settings folder per harness. Levels can be started from JSON text.
#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "app/StateDump.h"
#include "engine/Engine.h"
#include "engine/app/Host.h"
#include "engine/audio/null/NullAudio.h"

class AppDelegate;

namespace dtest {

struct RecordingChannel;

class GameHarness {
public:
    explicit GameHarness(unsigned seed = 1);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // Plays this JSON text as level `level` (like --level-file with --level): built on
    // the first frame, without a fade. False (with lastError()) when it cannot start.
    bool startLevelJson(const std::string& json, int level = 1);
    bool startLevel(int level);   // the shipped level file
    bool startMenu();             // the normal first scene
    const std::string& lastError() const { return error_; }

    void step(int frames = 1);
    void down(int id, float x, float y);
    void move(int id, float x, float y);
    void up(int id, float x, float y);
    void tap(float x, float y);   // down, one frame, up (the up is dispatched next step)
    void key(eng::KeyCode k);
    void reply(const std::string& name, const std::string& paramsJson);
    void background();
    void foreground();
    bool screenshot(const std::string& path);

    std::string dump();
    rapidjson::Document dumpJson();
    // Messages sent to the platform since the last call (or the last dump).
    std::vector<app::SentMessage> sent();

    eng::NullAudio& audio();
    eng::Settings& store();
    eng::Host& host() { return *host_; }
    const std::string& storeDir() const { return storeDir_; }
    // Writes a file into the harness's temporary folder and returns its path.
    std::string writeTempFile(const std::string& name, const std::string& content);

    // Settings to put in place before the game starts (a store from an earlier run).
    void presetStore(const std::string& key, int value);

private:
    bool launch(int level, const std::string& levelFile);
    std::string tempDir_, storeDir_, error_;
    std::unique_ptr<eng::Host> host_;
    std::unique_ptr<RecordingChannel> platform_;
    std::vector<std::pair<std::string, int>> preset_;
    unsigned seed_;
    bool started_ = false;
};

// A level file's JSON from rows drawn top to bottom, one code per cell separated by
// spaces or commas: e.g. level({"2 2 2", "2 0 2", "2 2 2"}, 1, 1).
std::string levelJson(const std::vector<std::string>& rowsTopToBottom, int playerCol, int playerRow,
                      int enemies = 0);

}  // namespace dtest
