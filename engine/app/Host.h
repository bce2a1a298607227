#pragma once
// Runs the engine for a program: picks the backends (a window with SDL, or headless
// with the null backends and a fixed 1/60 s step), sets the asset root, the settings
// folder and the random seed, starts the application and steps frames. Input can be
// injected (the headless driver, tests); windowed runs also take SDL's events.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/input/Input.h"

namespace eng {

class Application;

struct HostOptions {
    bool headless = true;
    std::string assetRoot;                 // default: "assets" beside the executable
    std::string storeDir;                  // default: SDL's per-user pref folder
    std::optional<unsigned> seed;
    int windowWidth = 800, windowHeight = 480;
    bool fullscreen = false;
    // Windowed runs step exactly 1/60 s a frame too (paced to the clock) instead of the
    // measured time, so a recorded play replays exactly in headless runs.
    bool fixedStep = false;
};

// Where the window backend hands desktop input it does not turn into touches itself
// (the desktop layer maps keys and gamepads to touches on the level's controls).
class InputHook {
public:
    virtual ~InputHook() = default;
    // Return true when consumed (not dispatched as a key).
    virtual bool onKey(KeyCode key, bool pressed) = 0;
    virtual void onGamepadAxis(int axis, float value) { (void)axis; (void)value; }
    virtual void onGamepadButton(int button, bool pressed) { (void)button; (void)pressed; }
};

// Sees every input event as the host dispatches it (the driver's --record writes them
// as a script that replays the run). `frame` is the number of frames completed before
// the frame whose input phase dispatches the event.
class InputObserver {
public:
    virtual ~InputObserver() = default;
    virtual void onTouch(TouchPhase phase, int id, const Vec2& designPos, uint64_t frame) = 0;
    virtual void onKey(KeyCode key, bool pressed, uint64_t frame) = 0;
    virtual void onLifecycle(bool toBackground, uint64_t frame) = 0;
};

class Host {
public:
    explicit Host(const HostOptions& options);
    ~Host();   // tears the engine down: scenes, caches, singletons

    // False with a message on stderr when the window or a backend cannot start
    // (for example no display: the message points to --headless).
    bool start(Application* app);
    // One frame: events (windowed), then Director::mainLoop with a fixed 1/60 s
    // (headless) or the measured time clamped to 1/30 s (windowed).
    void step();
    // Windowed: runs frames at the director's interval until quit is requested.
    int runUntilQuit();
    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    // Injected input, in design units; dispatched in the next step's input phase.
    void touchDown(int id, float x, float y);
    void touchMove(int id, float x, float y);
    void touchUp(int id, float x, float y);
    void key(KeyCode key, bool pressed);
    void enterBackground();
    void enterForeground();
    bool screenshot(const std::string& pngPath);

    void setInputHook(InputHook* hook) { hook_ = hook; }
    void setInputObserver(InputObserver* observer) { observer_ = observer; }
    uint64_t frame() const;
    bool isHeadless() const { return options_.headless; }
    const HostOptions& options() const { return options_; }
    static std::string defaultAssetRoot();

private:
    struct Impl;
    Impl* impl_;
    HostOptions options_;
    Application* app_ = nullptr;
    InputHook* hook_ = nullptr;
    InputObserver* observer_ = nullptr;
    bool quit_ = false;
};

}  // namespace eng
