/*
 * Plays a parsed script against the host one command at a time, and writes host events back out in
 * the same script language. In the driver only wait and tap step frames, so the other commands act
 * at the frame the script has reached. The recorder turns the frame numbers it is given into wait
 * commands, so events must arrive in frame order, after open and before finish.
 */
#include "desktop/Driver.h"

#include "engine/Engine.h"

namespace desktop {

Driver::Driver(eng::Host& host, SentSource takeSent, std::FILE* out)
    : host_(host), takeSent_(std::move(takeSent)), out_(out) {}

// Asks the source for messages on every call; with DesktopPlatform::takeSent behind it, a second
// dump lists only what arrived after the first.
std::string Driver::dump() {
    std::vector<app::SentMessage> sent;
    if (takeSent_) sent = takeSent_();
    return app::dumpState(sent);
}

bool Driver::execute(const ScriptCommand& c) {
    using K = ScriptCommand::Kind;
    switch (c.kind) {
        case K::Wait:
            // The quit test runs before each step, so a long wait ends right after the frame that
            // asked to quit.
            for (long i = 0; i < c.count && !host_.quitRequested(); ++i) host_.step();
            break;
        case K::Down: host_.touchDown(c.id, c.x, c.y); break;
        case K::Move: host_.touchMove(c.id, c.x, c.y); break;
        case K::Up: host_.touchUp(c.id, c.x, c.y); break;
        case K::Tap:
            // The step between press and release lets one frame run with the finger down, so a tap
            // costs one frame. It uses touch id 0, the same id a script may be holding with down.
            host_.touchDown(0, c.x, c.y);
            host_.step();
            host_.touchUp(0, c.x, c.y);
            break;
        case K::Key:
            // Press and release go out with no step between them, which is why Recorder::onKey can
            // drop the release.
            host_.key(c.key, true);
            host_.key(c.key, false);
            break;
        case K::Reply:
            eng::MessageBridge::getInstance()->deliverReply(c.name, c.text);
            if (commandHook_) commandHook_(c);
            break;
        case K::Background: host_.enterBackground(); break;
        case K::Foreground: host_.enterForeground(); break;
        case K::Dump: {
            const std::string line = dump();
            std::fprintf(out_, "%s\n", line.c_str());
            std::fflush(out_);
            break;
        }
        case K::Screenshot:
            if (!host_.screenshot(c.text)) {
                std::fprintf(stderr, "delver: line %d: could not write screenshot '%s'\n", c.line, c.text.c_str());
                // A failed screenshot does not stop the script; the 1 stays until run returns it.
                exitCode_ = 1;
            }
            break;
        case K::Seed:
            eng::Random::setFixedSeed(unsigned(c.count));
            if (commandHook_) commandHook_(c);
            break;
        case K::Quit: return false;
    }
    return !host_.quitRequested();
}

int Driver::run(const std::vector<ScriptCommand>& commands) {
    for (const auto& c : commands) {
        if (!execute(c)) break;
    }
    return exitCode_;
}

// ---- recording ---------------------------------------------------------------------

bool Recorder::open(const std::string& path, unsigned seed, const std::string& header) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) return false;
    line("# " + header);
    line("seed " + std::to_string(seed));
    return true;
}

Recorder::~Recorder() {
    if (file_) std::fclose(file_);
}

void Recorder::line(const std::string& s) {
    if (!file_) return;
    std::fputs(s.c_str(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
}

// `frame` is the number of frames completed before the one the event is dispatched in,
// which is exactly where a script injecting it would stand.
void Recorder::waitUntil(uint64_t frame) {
    // With lastFrame_ at 10, an event at frame 25 writes "wait 15"; a second event at frame 25
    // writes no wait.
    if (frame > lastFrame_) {
        line("wait " + std::to_string(frame - lastFrame_));
        lastFrame_ = frame;
    }
}

void Recorder::onTouch(eng::TouchPhase phase, int id, const eng::Vec2& p, uint64_t frame) {
    waitUntil(frame);
    ScriptCommand c;
    // A phase other than Began or Moved is recorded as up.
    c.kind = phase == eng::TouchPhase::Began   ? ScriptCommand::Kind::Down
             : phase == eng::TouchPhase::Moved ? ScriptCommand::Kind::Move
                                               : ScriptCommand::Kind::Up;
    c.id = id;
    c.x = p.x;
    c.y = p.y;
    line(formatCommand(c));
}

void Recorder::onKey(eng::KeyCode key, bool pressed, uint64_t frame) {
    if (!pressed) return;  // a script key is a press and release in one frame
    waitUntil(frame);
    ScriptCommand c;
    c.kind = ScriptCommand::Kind::Key;
    c.key = key;
    line(formatCommand(c));
}

void Recorder::onLifecycle(bool toBackground, uint64_t frame) {
    waitUntil(frame);
    line(toBackground ? "background" : "foreground");
}

void Recorder::onReply(const std::string& name, const std::string& json, uint64_t frame) {
    waitUntil(frame);
    line("reply " + name + " " + json);
}

void Recorder::onScript(const ScriptCommand& c, uint64_t frame) {
    waitUntil(frame);
    line(formatCommand(c));
}

void Recorder::finish(uint64_t frame) {
    // Returns at once when no recording is open, so main can call it on every run. Clearing file_
    // below keeps the destructor from closing the file twice.
    if (!file_) return;
    if (frame > lastFrame_) line("wait " + std::to_string(frame - lastFrame_));
    lastFrame_ = frame;
    line("quit");
    std::fclose(file_);
    file_ = nullptr;
}

}  // namespace desktop
