// The host: headless and windowed starts, teardown, the input phase, lifecycle,
// frame times and screenshots.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "MediaFixture.h"
#include "engine/app/Application.h"
#include "engine/audio/null/NullAudio.h"
#include "engine/app/Host.h"
#include "engine/core/Node.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/input/Input.h"
#include "engine/storage/Settings.h"

namespace {

using mtest::Rgba;

// A scene with a blue lower half, a node that logs each frame's update and listeners
// that log input, all into one list.
class TinyApp : public eng::Application {
public:
    // Updates and input share one list so that a test can check their order within a frame, not
    // just that they happened.
    std::vector<std::string> log;
    std::vector<float> dts;

    bool applicationDidFinishLaunching() override {
        auto* director = eng::Director::getInstance();
        // A view that the director already has is kept; one of 800x480 is made only when there is
        // none.
        if (!director->getView()) director->setView(eng::View::createWithRect("Delver", eng::Rect(0, 0, 800, 480)));
        // ExactFit stretches each axis on its own. In a 1600x480 window, x is halved on the way to
        // design coordinates while y keeps its scale.
        director->getView()->setDesignResolutionSize(800, 480, eng::ResolutionPolicy::ExactFit);
        eng::Scene* scene = eng::Scene::create();
        // The layer covers design y 0 to 240. Nothing is drawn above it, so the upper half shows
        // the black background that the screenshot test looks for.
        scene->addChild(eng::LayerColor::create(eng::Color4B(0, 0, 255, 255), 800, 240));
        eng::Node* ticker = eng::Node::create();
        // This callback and the listeners below capture the app itself, so the app must outlive
        // the host that runs them. The tests declare the app before the host, which destroys it
        // last.
        ticker->schedule([this](float dt) { dts.push_back(dt); log.push_back("update"); }, "tick");
        scene->addChild(ticker);

        auto* touches = eng::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](eng::Touch* t, eng::Event*) {
            log.push_back("began " + std::to_string(t->getId()) + " " + point(t->getLocation()));
            return true;
        };
        touches->onTouchMoved = [this](eng::Touch* t, eng::Event*) { log.push_back("moved " + point(t->getLocation())); };
        touches->onTouchEnded = [this](eng::Touch* t, eng::Event*) { log.push_back("ended " + point(t->getLocation())); };
        director->getEventDispatcher()->addEventListenerWithFixedPriority(touches, 0);
        auto* keys = eng::EventListenerKeyboard::create();
        // Only presses are logged; a key release leaves no trace in the log.
        keys->onKeyPressed = [this](eng::KeyCode k, eng::Event*) { log.push_back(std::string("key ") + eng::keyCodeName(k)); };
        director->getEventDispatcher()->addEventListenerWithFixedPriority(keys, 0);
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {
        log.push_back("background");
        // Stopping the director is what keeps "update" out of the log while in the background. The
        // host goes on stepping.
        eng::Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        log.push_back("foreground");
        eng::Director::getInstance()->startAnimation();
    }
    static std::string point(const eng::Vec2& p) {
        // Rounding to whole numbers keeps the expected strings stable when mapping to design
        // coordinates leaves a small float error: 99.9999 is logged as 100, where a plain cast
        // would give 99.
        return std::to_string(int(std::lround(p.x))) + "," + std::to_string(int(std::lround(p.y)));
    }
};

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/delver-host-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload reports a failed removal through ec instead of throwing out of
        // the teardown.
        std::filesystem::remove_all(dir, ec);
    }
    // Settings and assets both point into the test's own temporary folder. The windowed tests
    // start from these options too and only switch headless off, so they keep their stored files
    // there as well.
    eng::HostOptions headless() const {
        eng::HostOptions o;
        o.headless = true;
        o.storeDir = dir;
        o.assetRoot = dir;
        return o;
    }
    std::string dir;
};

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    // The old value is copied into a string because setenv may invalidate the pointer that getenv
    // returned. The name is kept as a bare pointer and must outlive the object; the tests pass
    // literals.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        // had_ tells a variable that was unset from one that was set to an empty string, so each
        // is put back as it was. The tests declare these objects before the host, so the value
        // still holds while the host is torn down.
        if (had_) setenv(name_, old_.c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST_F(HostTest, HeadlessHostsCanBeBuiltAndTornDownOneAfterAnother) {
    // The second round fails if the first leaves global state behind that a new host cannot start
    // over.
    for (int round = 0; round < 2; ++round) {
        TinyApp app;
        {
            // The host lives in an inner block so that it is gone before the checks below, while
            // the app and its log are still there to be read.
            eng::Host host(headless());
            ASSERT_TRUE(host.start(&app)) << "round " << round;
            for (int i = 0; i < 3; ++i) host.step();
            EXPECT_EQ(host.frame(), 3u);
            eng::View* view = eng::Director::getInstance()->getView();
            ASSERT_NE(view, nullptr);
            EXPECT_TRUE(view->isHeadless());
            EXPECT_EQ(view->getName(), "Delver");
            EXPECT_EQ(eng::FileUtils::getInstance()->getAssetRoot(), dir);
            EXPECT_EQ(eng::Settings::getInstance()->filePath(), dir + "/settings.json");
            EXPECT_TRUE(host.screenshot(dir + "/shot.png"));
        }
        // Destroying the host must take the director singleton with it, or the next round would
        // begin with the old one.
        EXPECT_EQ(eng::Director::peekInstance(), nullptr) << "round " << round;
        EXPECT_EQ(std::count(app.log.begin(), app.log.end(), "update"), 3);
    }
}

TEST_F(HostTest, HeadlessFramesLastExactlyOneSixtieth) {
    TinyApp app;
    eng::Host host(headless());
    ASSERT_TRUE(host.start(&app));
    for (int i = 0; i < 5; ++i) host.step();
    ASSERT_EQ(app.dts.size(), 5u);
    // Exact float equality holds only because a headless frame uses a fixed step and no measured
    // time. That makes headless runs repeatable.
    for (float dt : app.dts) EXPECT_EQ(dt, 1.0f / 60.0f);
}

TEST_F(HostTest, InjectedInputWaitsForTheNextFramesInputPhase) {
    TinyApp app;
    eng::Host host(headless());
    ASSERT_TRUE(host.start(&app));
    host.step();
    // Drops the first frame's "update", so the list compared below starts with the injected input.
    app.log.clear();

    host.touchDown(3, 100, 200);
    host.key(eng::KeyCode::Back, true);
    // Injected input is only queued; no listener may run before the next step.
    EXPECT_TRUE(app.log.empty());
    host.step();
    host.touchMove(3, 110, 210);
    host.touchUp(3, 120, 220);
    host.step();
    // Input keeps the order in which it was injected and comes before the update of the same
    // frame. The move and the lift both arrive in the second step, ahead of its single update.
    const std::vector<std::string> expected = {
        "began 3 100,200", "key BACK", "update", "moved 110,210", "ended 120,220", "update",
    };
    EXPECT_EQ(app.log, expected);
}

class RecordingObserver : public eng::InputObserver {
public:
    std::vector<std::string> seen;
    void onTouch(eng::TouchPhase phase, int id, const eng::Vec2& p, uint64_t frame) override {
        // The phase is written as its enum number, so these strings depend on the order of
        // TouchPhase. In "touch 0 0 5,5 @3" the first 0 is the phase, the second the touch id, and
        // 3 the host's frame count.
        seen.push_back("touch " + std::to_string(int(phase)) + " " + std::to_string(id) + " " +
                       TinyApp::point(p) + " @" + std::to_string(frame));
    }
    void onKey(eng::KeyCode k, bool pressed, uint64_t frame) override {
        seen.push_back(std::string("key ") + eng::keyCodeName(k) + (pressed ? " down" : " up") + " @" +
                       std::to_string(frame));
    }
    void onLifecycle(bool toBackground, uint64_t frame) override {
        seen.push_back(std::string(toBackground ? "background" : "foreground") + " @" + std::to_string(frame));
    }
};

TEST_F(HostTest, BackgroundAndForegroundReachTheApplicationOncePerChange) {
    TinyApp app;
    RecordingObserver observer;
    eng::Host host(headless());
    host.setInputObserver(&observer);
    ASSERT_TRUE(host.start(&app));
    host.step();
    app.log.clear();

    // One frame has run, so the observer sees the change at frame 1. Two background steps then
    // raise the count to 3, which is the frame noted for the return and for the touch.
    host.enterBackground();
    host.enterBackground();  // already there: nothing more
    host.step();
    host.step();             // the director is stopped: no update
    host.enterForeground();
    host.touchDown(0, 5, 5);
    host.step();
    host.enterForeground();  // already back
    host.step();
    // Four steps follow the clear but only two updates: the two background frames run none. The
    // repeated background and foreground calls add nothing either.
    const std::vector<std::string> expected = {
        "background", "foreground", "began 0 5,5", "update", "update",
    };
    EXPECT_EQ(app.log, expected);
    const std::vector<std::string> observed = {"background @1", "foreground @3", "touch 0 0 5,5 @3"};
    EXPECT_EQ(observer.seen, observed);
    // Frames spent in the background still count: one step before, two during and two after make
    // 5.
    EXPECT_EQ(host.frame(), 5u);
}

TEST_F(HostTest, ScreenshotIsAn800x480PngOfTheRunningScene) {
    TinyApp app;
    eng::Host host(headless());
    ASSERT_TRUE(host.start(&app));
    host.step();
    const std::string png = dir + "/frame.png";
    ASSERT_TRUE(host.screenshot(png));
    SDL_Surface* img = IMG_Load(png.c_str());
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->w, 800);
    EXPECT_EQ(img->h, 480);
    // Image rows run downwards while design y runs upwards, so the layer fills rows 240 to 479.
    // The probes at rows 245 and 235 sit on either side of that border and would catch a flipped
    // image or a wrong height.
    EXPECT_EQ(mtest::pixelAt(img, 5, 475), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(mtest::pixelAt(img, 795, 245), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(mtest::pixelAt(img, 5, 5), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(mtest::pixelAt(img, 400, 235), (Rgba{0, 0, 0, 255}));
    SDL_FreeSurface(img);
    // A missing folder is reported as false; the screenshot call is not expected to create it.
    EXPECT_FALSE(host.screenshot(dir + "/no/such/folder/frame.png"));
}

TEST_F(HostTest, WindowedStartWithoutADisplayPointsToHeadless) {
    // SDL fails to start video when the driver it is told to use does not exist, which stands in
    // for a machine without a display.
    ScopedEnv video("SDL_VIDEODRIVER", "no-such-display");
    TinyApp app;
    eng::HostOptions o = headless();
    o.headless = false;
    eng::Host host(o);
    // Capturing has to begin before start, since the message is printed during that call.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(host.start(&app));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("--headless"), std::string::npos) << err;
    host.step();  // harmless after a failed start
    EXPECT_EQ(host.frame(), 0u);
}

class KeyHook : public eng::InputHook {
public:
    std::vector<std::string> seen;
    // The hook sees each key before the application does. Returning true consumes it, so Z shows
    // up in the hook's list but not in the app's log.
    bool onKey(eng::KeyCode k, bool pressed) override {
        seen.push_back(std::string(eng::keyCodeName(k)) + (pressed ? " down" : " up"));
        return k == eng::KeyCode::Z;  // Z is the hook's; other keys pass on
    }
};

void pushKey(SDL_Keycode sym, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    // SDL copies the event into its queue, so a local variable is enough here and in pushMouse.
    SDL_PushEvent(&e);
}

void pushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so the coordinates must go into the member that matches the type:
    // motion for moves, button for presses and releases.
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

TEST_F(HostTest, WindowedHostTurnsSdlEventsIntoTouchesKeysAndLifecycle) {
    ScopedEnv video("SDL_VIDEODRIVER", "dummy");
    ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
    TinyApp app;
    KeyHook hook;
    eng::HostOptions o = headless();
    o.headless = false;
    // The window is twice as wide as the design but just as high, so a mapping that mixed up the
    // two axes or used one scale for both would show.
    o.windowWidth = 1600;
    o.windowHeight = 480;
    eng::Host host(o);
    host.setInputHook(&hook);
    ASSERT_TRUE(host.start(&app));
    eng::View* view = eng::Director::getInstance()->getView();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->isHeadless());
    EXPECT_EQ(view->getFrameSize(), eng::Size(1600, 480));
    host.step();
    app.log.clear();

    // Design x is window x times 800/1600 and design y is 480 minus window y. So (800,240) becomes
    // 400,240, then (1600,0) becomes 800,480 and (0,480) becomes 0,0.
    pushMouse(SDL_MOUSEBUTTONDOWN, 800, 240);   // window pixels: the design centre
    pushMouse(SDL_MOUSEMOTION, 1600, 0);
    pushMouse(SDL_MOUSEBUTTONUP, 0, 480);
    pushMouse(SDL_MOUSEMOTION, 10, 10);         // no button held: no touch
    pushKey(SDLK_AC_BACK, true);
    pushKey(SDLK_z, true);
    host.step();
    const std::vector<std::string> expected = {
        "began 0 400,240", "moved 800,480", "ended 0,0", "key BACK", "update",
    };
    EXPECT_EQ(app.log, expected);
    // Both keys reach the hook, but the app's log above holds only BACK.
    EXPECT_EQ(hook.seen, (std::vector<std::string>{"BACK down", "Z down"}));

    app.log.clear();
    SDL_Event bg{};
    bg.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_PushEvent(&bg);
    host.step();
    SDL_Event fg{};
    fg.type = SDL_APP_DIDENTERFOREGROUND;
    SDL_PushEvent(&fg);
    host.step();
    // The frame that takes in the background event runs no update, while the one that takes in the
    // foreground event already does. Hence one update in two steps.
    EXPECT_EQ(app.log, (std::vector<std::string>{"background", "foreground", "update"}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    host.step();
    // A quit event only raises a flag; leaving the loop is up to whoever calls step.
    EXPECT_TRUE(host.quitRequested());
}

TEST_F(HostTest, WindowedFramesNeverLastMoreThanOneThirtieth) {
    ScopedEnv video("SDL_VIDEODRIVER", "dummy");
    ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
    TinyApp app;
    eng::HostOptions o = headless();
    o.headless = false;
    eng::Host host(o);
    ASSERT_TRUE(host.start(&app));
    // The pause is about three times the limit. Without the cap the frame would report some 0.1
    // seconds instead of 1/30.
    SDL_Delay(100);  // a hitch
    host.step();
    ASSERT_EQ(app.dts.size(), 1u);
    EXPECT_FLOAT_EQ(app.dts[0], 1.0f / 30.0f);
}

// The sound device opens once the first frame is on screen; what the launch asked of
// audio before that (volumes, the music) carries over to the real device.
TEST_F(HostTest, WindowedAudioOpensAfterTheFirstFrameKeepingWhatTheLaunchSet) {
    ScopedEnv video("SDL_VIDEODRIVER", "dummy");
    ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
    // The base launch runs first to set up the scene. The audio calls after it are made while no
    // device is open, so they have to be remembered and handed over later.
    struct MusicApp : TinyApp {
        bool applicationDidFinishLaunching() override {
            if (!TinyApp::applicationDidFinishLaunching()) return false;
            eng::Audio::getInstance()->setEffectsVolume(0.25f);
            eng::Audio::getInstance()->setBackgroundMusicVolume(0.5f);
            eng::Audio::getInstance()->playBackgroundMusic("Audio/bg_music_main.mp3", true);
            return true;
        }
    } app;
    eng::HostOptions o = headless();
    o.headless = false;
    // The temporary folder holds no music, so assets come from the build's asset folder. The store
    // stays in the temporary one.
    o.assetRoot = DELVER_BUILD_ASSETS;
    eng::Host host(o);
    ASSERT_TRUE(host.start(&app));
    EXPECT_NE(dynamic_cast<eng::NullAudio*>(eng::Audio::getInstance()), nullptr) << "no device before the first frame";
    // The device may open during either of these two steps, but it must be there once the second
    // has returned.
    host.step();
    host.step();
    // The instance is fetched anew because the null object has been replaced by another one; a
    // pointer kept from before the steps would be stale.
    eng::Audio* a = eng::Audio::getInstance();
    EXPECT_EQ(dynamic_cast<eng::NullAudio*>(a), nullptr) << "the real device after it";
    EXPECT_FLOAT_EQ(a->getEffectsVolume(), 0.25f);
    EXPECT_FLOAT_EQ(a->getBackgroundMusicVolume(), 0.5f);
    const auto music = a->musicState();
    EXPECT_EQ(music.file, "Audio/bg_music_main.mp3");
    EXPECT_TRUE(music.playing);
    EXPECT_TRUE(music.loop);
}

}  // namespace
