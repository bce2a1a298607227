#pragma once
// Runs a script against the running game: input, replies, lifecycle, dumps and
// screenshots, frame by frame.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/StateDump.h"
#include "desktop/Script.h"
#include "engine/app/Host.h"

namespace desktop {

class Driver {
public:
    using SentSource = std::function<std::vector<app::SentMessage>()>;
    Driver(eng::Host& host, SentSource takeSent, std::FILE* out = stdout);

    // Runs every command; stops early at `quit` or when the host wants to quit.
    // Returns 0, or 1 with a message on stderr (for example a screenshot that failed).
    int run(const std::vector<ScriptCommand>& commands);
    // One command; false when the script must stop (quit).
    bool execute(const ScriptCommand& c);
    int exitCode() const { return exitCode_; }
    // Told about the script's commands that the host's input observer never sees (a
    // reply, a seed), after each has run, so that a recording can keep them too.
    using CommandHook = std::function<void(const ScriptCommand&)>;
    void setCommandHook(CommandHook hook) { commandHook_ = std::move(hook); }
    // The dump line (also used by tests).
    std::string dump();

private:
    eng::Host& host_;
    SentSource takeSent_;
    CommandHook commandHook_;
    std::FILE* out_;
    int exitCode_ = 0;
};

// Writes every input event the host dispatches as a script (the --record file).
class Recorder : public eng::InputObserver {
public:
    bool open(const std::string& path, unsigned seed, const std::string& header);
    ~Recorder() override;
    void onTouch(eng::TouchPhase phase, int id, const eng::Vec2& p, uint64_t frame) override;
    void onKey(eng::KeyCode key, bool pressed, uint64_t frame) override;
    void onLifecycle(bool toBackground, uint64_t frame) override;
    void onReply(const std::string& name, const std::string& json, uint64_t frame);
    // A script command the input observer does not see (a reply, a seed).
    void onScript(const ScriptCommand& c, uint64_t frame);
    // Writes the frames run since the last event and closes the file.
    void finish(uint64_t frame);

private:
    void waitUntil(uint64_t frame);
    void line(const std::string& s);
    std::FILE* file_ = nullptr;
    uint64_t lastFrame_ = 0;
};

}  // namespace desktop
