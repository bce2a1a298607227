/*
 * Runs the engine one frame at a time, on an SDL window or on the null backends. Starting sets up
 * assets, settings and the seed, then the renderer and audio, then the application, and only then
 * lets frames run. Input from SDL and input injected by callers meet in one pending queue, which
 * each frame swaps out and hands to the observer, then to the dispatcher or the application,
 * before the director advances. Real audio and gamepads wait until one frame has completed.
 * Teardown releases scenes first, then the caches and backends they relied on, and the window near
 * the end.
 */
#include "engine/app/Host.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/app/Application.h"
#include "engine/assets/FileUtils.h"
#include "engine/audio/Audio.h"
#include "engine/audio/null/NullAudio.h"
#include "engine/bridge/MessageBridge.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/director/ViewBackend.h"
#include "engine/net/HttpClient.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/storage/Settings.h"
#include "engine/text/Label.h"

#include "engine/audio/sdl/SdlAudio.h"

namespace eng {

namespace {

// Headless and fixed-step runs advance by this amount whatever the clock says, so the same input
// gives the same frames.
constexpr float kHeadlessDt = 1.0f / 60.0f;
// Caps measured time: after a 200 ms stall the game advances by about 33 ms instead of jumping.
constexpr float kMaxWindowedDt = 1.0f / 30.0f;

// The kind decides which fields count: a touch uses phase, id and pos, a key uses key and pressed,
// and the two lifecycle kinds use nothing else.
struct PendingInput {
    enum class Kind { Touch, Key, Background, Foreground };
    Kind kind = Kind::Touch;
    TouchPhase phase = TouchPhase::Began;
    int id = 0;
    Vec2 pos;
    KeyCode key = KeyCode::Unknown;
    bool pressed = false;
};

// Keys without an entry become Unknown, which the event loop drops before the input hook or the
// queue sees them.
KeyCode mapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_AC_BACK: return KeyCode::Back;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Enter;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_LEFT: return KeyCode::Left;
        case SDLK_RIGHT: return KeyCode::Right;
        case SDLK_UP: return KeyCode::Up;
        case SDLK_DOWN: return KeyCode::Down;
        case SDLK_a: return KeyCode::A;
        case SDLK_b: return KeyCode::B;
        case SDLK_c: return KeyCode::C;
        case SDLK_d: return KeyCode::D;
        case SDLK_s: return KeyCode::S;
        case SDLK_v: return KeyCode::V;
        case SDLK_w: return KeyCode::W;
        case SDLK_x: return KeyCode::X;
        case SDLK_z: return KeyCode::Z;
        case SDLK_F11: return KeyCode::F11;
        case SDLK_MENU: case SDLK_APPLICATION: return KeyCode::Menu;
        default: return KeyCode::Unknown;
    }
}

// The SDL sound backend when a device opens, else SDL's silent "dummy" driver, else
// the null backend. Logged once when it falls back.
Audio* openAudio() {
    // Subsystem starts are counted by SDL, so a start that yields no backend is paired with a quit
    // before the next driver is tried.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        if (Audio* a = createSdlAudio()) return a;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // Override priority makes the hint win even over a driver chosen through the environment.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        if (Audio* a = createSdlAudio()) {
            logOnce("audio-fallback", "no sound device: playing through the silent audio driver");
            // The driver is already chosen by now; resetting the hint keeps it from steering a
            // later audio start.
            SDL_ResetHint(SDL_HINT_AUDIODRIVER);
            return a;
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    logOnce("audio-fallback", "no sound device: sound is off");
    return new NullAudio();
}

}  // namespace

struct Host::Impl {
    bool started = false;
    // Set once SDL_Init succeeds; the destructor shuts subsystems down only when this is true.
    bool sdlStarted = false;
    // Last lifecycle state reported to the application, used to drop repeated background or
    // foreground requests.
    bool backgrounded = false;
    // True between an accepted left press and its release; mouse motion counts as a touch only in
    // that span.
    bool mouseDown = false;
    bool padsStarted = false;
    bool audioPending = false;
    SDL_Window* window = nullptr;
    // Owned here; the director gets only a raw pointer.
    std::unique_ptr<Renderer> renderer;
    std::vector<SDL_GameController*> pads;
    // New input goes to pending while dispatching is being walked, so a listener that queues input
    // cannot invalidate the loop's iterators.
    std::vector<PendingInput> pending, dispatching;
    // Frames completed so far; it also gates the deferred audio and gamepad start.
    uint64_t frames = 0;
    uint64_t lastCounter = 0;

    // Without a view it assumes a window 480 high and flips y to point up: window y 0 becomes 480,
    // and 480 becomes 0.
    Vec2 toDesign(float windowX, float windowY) const {
        if (View* v = Director::getInstance()->getView()) return v->windowToDesign(Vec2(windowX, windowY));
        return Vec2(windowX, 480.f - windowY);
    }
    // Used to scale SDL's normalised finger coordinates to window units before the design
    // conversion.
    Size windowSize() const {
        if (View* v = Director::getInstance()->getView()) return v->getFrameSize();
        return Size(800, 480);
    }
    void queueTouch(TouchPhase phase, int id, const Vec2& p) {
        PendingInput in;
        in.kind = PendingInput::Kind::Touch;
        in.phase = phase;
        in.id = id;
        in.pos = p;
        pending.push_back(in);
    }
    void queueKey(KeyCode k, bool pressed) {
        PendingInput in;
        in.kind = PendingInput::Kind::Key;
        in.key = k;
        in.pressed = pressed;
        pending.push_back(in);
    }
    void queueLifecycle(bool toBackground) {
        PendingInput in;
        in.kind = toBackground ? PendingInput::Kind::Background : PendingInput::Kind::Foreground;
        pending.push_back(in);
    }
    // Takes a device index, valid for opening only; a joystick that SDL does not know as a game
    // controller is ignored.
    void openPad(int index) {
        if (!SDL_IsGameController(index)) return;
        if (SDL_GameController* c = SDL_GameControllerOpen(index)) pads.push_back(c);
    }
    // Takes an instance id, unlike openPad, so each open pad is asked for its own. It returns
    // straight after the erase, which invalidates the iterator.
    void closePad(SDL_JoystickID id) {
        for (auto it = pads.begin(); it != pads.end(); ++it) {
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == id) {
                SDL_GameControllerClose(*it);
                pads.erase(it);
                return;
            }
        }
    }
};

Host::Host(const HostOptions& options) : impl_(new Impl), options_(options) {}

Host::~Host() {
    // Scenes first (they hold sprites, labels and listeners), then what they used.
    Director::destroyInstance();
    // Objects autoreleased during scene teardown are let go here, while the caches still exist.
    AutoreleasePool::current().drain();
    SpriteFrameCache::destroyInstance();
    TextureCache::destroyInstance();
    Label::purgeCaches();
    // Drained again for whatever emptying the caches put in the pool.
    AutoreleasePool::current().drain();
    MessageBridge::destroyInstance();
    HttpClient::destroyInstance();
    Settings::destroyInstance();
    // Destroys the current backend while SDL's audio subsystem is still up.
    Audio::setInstance(nullptr);
    // The SDL renderer was built on the window, so it has to go before the window is destroyed.
    impl_->renderer.reset();
    for (SDL_GameController* c : impl_->pads) SDL_GameControllerClose(c);
    impl_->pads.clear();
    // Drops the window pointer held by the view backend before that window is destroyed.
    setViewBackend(ViewBackend{});
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    FileUtils::getInstance()->clearOverrides();
    if (Director::peekInstance()) Director::destroyInstance();  // in case a teardown above asked for it
    // Only what this host started, so another host in the process keeps its own.
    if (impl_->sdlStarted) {
        if (!options_.headless) SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_GAMECONTROLLER | SDL_INIT_VIDEO);
    }
    delete impl_;
}

// SDL's base path already ends in a separator, so the folder name is appended directly. If SDL
// cannot tell the path, the result is relative to the working directory.
std::string Host::defaultAssetRoot() {
    std::string root = "assets";
    if (char* base = SDL_GetBasePath()) {
        root = std::string(base) + "assets";
        SDL_free(base);
    }
    return root;
}

// Refuses a null application or a second start. The application is not owned and must outlive its
// use by the frames. Any failure leaves started false, so step does nothing and the destructor
// releases what was set up.
bool Host::start(Application* app) {
    if (impl_->started || !app) return false;
    app_ = app;

    FileUtils::getInstance()->setAssetRoot(options_.assetRoot.empty() ? defaultAssetRoot() : options_.assetRoot);
    std::string store = options_.storeDir;
    if (store.empty()) {
        if (char* pref = SDL_GetPrefPath("Delver", "Delver")) {
            store = pref;
            SDL_free(pref);
        } else {
            store = ".";
        }
    }
    // Settings and the random seed are in place before any application code runs, so the launch
    // can already use both.
    Settings::getInstance()->openIn(store);
    Random::setFixedSeed(options_.seed);

    // Starts no subsystem by itself; video, audio and controllers are added separately, so a
    // headless run needs no display.
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "delver: SDL cannot start: %s\n", SDL_GetError());
        return false;
    }
    impl_->sdlStarted = true;

    // Must come before the attributes are read below, since this is the application's chance to
    // set them.
    app->initGLContextAttrs();
    if (options_.headless) {
        setViewBackend(ViewBackend{});
        impl_->renderer = std::make_unique<NullRenderer>();
        Audio::setInstance(new NullAudio());
    } else {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr,
                         "delver: cannot open a window (%s). Is there a display? "
                         "Run with --headless to play without one.\n",
                         SDL_GetError());
            return false;
        }
        const SurfaceAttributes& a = View::getSurfaceAttributes();
        // SDL applies these attributes when a window is created, so setting them after
        // SDL_CreateWindow would not affect it.
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.red);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.green);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blue);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alpha);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencil);
        // A sample count of 4 asks for one multisample buffer with 4 samples; 0 turns both off.
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, a.multisampling > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, a.multisampling);

        // A zero or negative size is raised to 1.
        const int w = std::max(1, options_.windowWidth), h = std::max(1, options_.windowHeight);
        Uint32 flags = SDL_WINDOW_RESIZABLE;
        if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        impl_->window = SDL_CreateWindow("Delver", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (!impl_->window) {
            std::fprintf(stderr,
                         "delver: cannot open a window (%s). Is there a display? "
                         "Run with --headless to play without one.\n",
                         SDL_GetError());
            return false;
        }
        // Held locally until it reports ok; on failure it is destroyed on return and the director
        // never sees it.
        auto sdlRenderer = std::make_unique<SdlRenderer>(impl_->window);
        if (!sdlRenderer->ok()) {
            std::fprintf(stderr, "delver: cannot draw into the window: %s\n", SDL_GetError());
            return false;
        }
        impl_->renderer = std::move(sdlRenderer);
        setViewBackend(ViewBackend{impl_->window});
        // The sound device is slow to open and nothing needs it before the first frame:
        // record what the launch asks of audio and open the device once that frame is up.
        Audio::setInstance(new NullAudio());
        impl_->audioPending = true;
    }
    Director* director = Director::getInstance();
    // Set before the launch so that application code can already reach a renderer through the
    // director.
    director->setRenderer(impl_->renderer.get());

    if (!app->applicationDidFinishLaunching()) return false;
    // An application that set no view of its own gets an 800 by 480 one at scale 1.
    if (!director->getView()) {
        director->setView(View::createWithRect("Delver", Rect(0, 0, 800, 480), 1.0f));
    }
    impl_->started = true;
    // Restarts the clock so that time spent launching is not counted in the first frame's step.
    impl_->lastCounter = SDL_GetPerformanceCounter();
    return true;
}

// Opens the real sound device and carries over what the launch set on the stand-in:
// both volumes and the background music (started again, paused if it was paused).
static void openDeferredAudio() {
    // The old backend must stay alive while its state is copied out; setInstance at the end
    // destroys it. Effects started during the launch are not carried over.
    Audio* before = Audio::getInstance();
    const float effects = before->getEffectsVolume();
    const float music = before->getBackgroundMusicVolume();
    const Audio::MusicState state = before->musicState();
    Audio* real = openAudio();
    real->setEffectsVolume(effects);
    real->setBackgroundMusicVolume(music);
    // Stopped or finished music has both flags false and stays silent. Paused music is started and
    // paused at once, so a later resume has something to continue.
    if (!state.file.empty() && (state.playing || state.paused)) {
        real->playBackgroundMusic(state.file, state.loop);
        if (state.paused) real->pauseBackgroundMusic();
    }
    Audio::setInstance(real);
}

void Host::step() {
    if (!impl_->started) return;
    Director* director = Director::getInstance();
    EventDispatcher* dispatcher = director->getEventDispatcher();

    // Gamepads are optional and slow to look for: they start once the first frame is
    // on screen. Pads already plugged in then arrive as "device added" events.
    if (!options_.headless && !impl_->padsStarted && impl_->frames > 0) {
        impl_->padsStarted = true;
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    if (impl_->audioPending && impl_->frames > 0) {
        // Cleared before the attempt, so the device is opened at most once, whatever backend
        // results.
        impl_->audioPending = false;
        openDeferredAudio();
    }

    // 1. Platform events (windowed), then every queued input in arrival order.
    if (!options_.headless) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                // Only sets a flag: the current frame still runs to its end, and runUntilQuit
                // leaves its loop afterwards.
                case SDL_QUIT: requestQuit(); break;
                case SDL_APP_WILLENTERBACKGROUND: impl_->queueLifecycle(true); break;
                case SDL_APP_DIDENTERFOREGROUND: impl_->queueLifecycle(false); break;
                case SDL_WINDOWEVENT:
                    // Minimising and the platform's own background event may both arrive; the
                    // repeat is dropped at dispatch.
                    if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) impl_->queueLifecycle(true);
                    else if (e.window.event == SDL_WINDOWEVENT_RESTORED) impl_->queueLifecycle(false);
                    break;  // a resize needs nothing: the view reads the window's size
                case SDL_MOUSEBUTTONDOWN:
                    // SDL can synthesise mouse events from fingers. They are skipped because the
                    // finger events below already produce those touches.
                    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                    impl_->mouseDown = true;
                    // The mouse always acts as touch id 0.
                    impl_->queueTouch(TouchPhase::Began, 0, impl_->toDesign(float(e.button.x), float(e.button.y)));
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.which == SDL_TOUCH_MOUSEID || !impl_->mouseDown) break;
                    impl_->queueTouch(TouchPhase::Moved, 0, impl_->toDesign(float(e.motion.x), float(e.motion.y)));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                    if (!impl_->mouseDown) break;
                    impl_->mouseDown = false;
                    impl_->queueTouch(TouchPhase::Ended, 0, impl_->toDesign(float(e.button.x), float(e.button.y)));
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    const Size s = impl_->windowSize();
                    // Finger positions run from 0 to 1: x 0.5 in a window 800 wide becomes 400
                    // before the design conversion.
                    const Vec2 p = impl_->toDesign(e.tfinger.x * s.width, e.tfinger.y * s.height);
                    const TouchPhase phase = e.type == SDL_FINGERDOWN   ? TouchPhase::Began
                                             : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                                      : TouchPhase::Moved;
                    impl_->queueTouch(phase, int(e.tfinger.fingerId), p);
                    break;
                }
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    // Holding a key gives one press and one release, without auto-repeat.
                    if (e.key.repeat) break;
                    const bool pressed = e.type == SDL_KEYDOWN;
                    const KeyCode k = mapKey(e.key.keysym.sym);
                    if (k == KeyCode::Unknown) break;
                    // F11 toggles fullscreen on press; its release is swallowed too, so neither
                    // reaches the hook or the queue.
                    if (k == KeyCode::F11) {
                        if (pressed) {
                            if (View* v = director->getView()) v->setFullscreen(!v->isFullscreen());
                        }
                        break;
                    }
                    // The hook sees keys as they are polled, ahead of this frame's queued input. A
                    // key it consumes reaches neither the observer nor the dispatcher.
                    if (hook_ && hook_->onKey(k, pressed)) break;
                    impl_->queueKey(k, pressed);
                    break;
                }
                // SDL puts a device index in this field when a pad is added, but an instance id
                // when it is removed.
                case SDL_CONTROLLERDEVICEADDED: impl_->openPad(e.cdevice.which); break;
                case SDL_CONTROLLERDEVICEREMOVED: impl_->closePad(e.cdevice.which); break;
                case SDL_CONTROLLERAXISMOTION:
                    // Scales the signed 16-bit value so that full positive deflection, 32767,
                    // gives exactly 1.
                    if (hook_) hook_->onGamepadAxis(e.caxis.axis, float(e.caxis.value) / 32767.f);
                    break;
                case SDL_CONTROLLERBUTTONDOWN:
                case SDL_CONTROLLERBUTTONUP:
                    if (hook_) hook_->onGamepadButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
                    break;
                default: break;
            }
        }
    }

    // Input queued while dispatching (by a listener or the hook) waits for the next frame.
    impl_->dispatching.swap(impl_->pending);
    impl_->pending.clear();
    for (const PendingInput& in : impl_->dispatching) {
        switch (in.kind) {
            case PendingInput::Kind::Touch:
                // Told before dispatch, with the count of frames already finished: input handled
                // in the very first frame is reported as frame 0.
                if (observer_) observer_->onTouch(in.phase, in.id, in.pos, impl_->frames);
                dispatcher->dispatchTouch(in.phase, in.id, in.pos);
                break;
            case PendingInput::Kind::Key:
                if (observer_) observer_->onKey(in.key, in.pressed, impl_->frames);
                dispatcher->dispatchKey(in.key, in.pressed);
                break;
            case PendingInput::Kind::Background:
                // A repeated request is dropped before the observer and the application hear of
                // it, so their calls strictly alternate.
                if (impl_->backgrounded) break;
                impl_->backgrounded = true;
                if (observer_) observer_->onLifecycle(true, impl_->frames);
                if (app_) app_->applicationDidEnterBackground();
                break;
            case PendingInput::Kind::Foreground:
                if (!impl_->backgrounded) break;
                impl_->backgrounded = false;
                if (observer_) observer_->onLifecycle(false, impl_->frames);
                if (app_) app_->applicationWillEnterForeground();
                break;
        }
    }
    impl_->dispatching.clear();

    // 2..7. The director's frame.
    float dt = kHeadlessDt;
    const uint64_t now = SDL_GetPerformanceCounter();
    if (!options_.headless && !options_.fixedStep) {
        // With measured time, 10 ms since the last step gives 0.01, while 50 ms is cut to about
        // 0.033. A negative difference counts as zero.
        const double elapsed = double(now - impl_->lastCounter) / double(SDL_GetPerformanceFrequency());
        dt = float(std::min<double>(std::max(elapsed, 0.0), kMaxWindowedDt));
    }
    impl_->lastCounter = now;
    director->mainLoop(dt);
    ++impl_->frames;

}

// Returns 1 if the host never started, else 0 once quit is requested. Headless runs loop with no
// delay between frames.
int Host::runUntilQuit() {
    if (!impl_->started) return 1;
    const double freq = double(SDL_GetPerformanceFrequency());
    while (!quit_) {
        const uint64_t begin = SDL_GetPerformanceCounter();
        step();
        if (options_.headless) continue;
        const double interval = Director::getInstance()->getAnimationInterval();
        const double spent = double(SDL_GetPerformanceCounter() - begin) / freq;
        // Sleeps for what is left of the interval, cut to whole milliseconds: at 1/60 s with 6 ms
        // spent, 10.67 becomes 10. A frame that overran does not sleep.
        if (spent < interval) SDL_Delay(Uint32((interval - spent) * 1000.0));
    }
    return 0;
}

// Injected positions are already in design units, so they skip the window conversion that mouse
// and finger events go through.
void Host::touchDown(int id, float x, float y) { impl_->queueTouch(TouchPhase::Began, id, Vec2(x, y)); }
void Host::touchMove(int id, float x, float y) { impl_->queueTouch(TouchPhase::Moved, id, Vec2(x, y)); }
void Host::touchUp(int id, float x, float y) { impl_->queueTouch(TouchPhase::Ended, id, Vec2(x, y)); }
// Goes straight to the queue, past the input hook and the F11 handling, which apply only to SDL's
// key events.
void Host::key(KeyCode k, bool pressed) { impl_->queueKey(k, pressed); }
void Host::enterBackground() { impl_->queueLifecycle(true); }
void Host::enterForeground() { impl_->queueLifecycle(false); }

bool Host::screenshot(const std::string& pngPath) {
    if (!impl_->renderer) return false;
    Director* director = Director::getInstance();
    // Rebuilds the queue from the current scene, so the picture includes changes made since the
    // last step.
    director->buildRenderQueue();
    return impl_->renderer->screenshot(pngPath, director->getRenderQueue());
}

uint64_t Host::frame() const { return impl_->frames; }

}  // namespace eng
