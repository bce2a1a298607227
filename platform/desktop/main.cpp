// The desktop program: the game in a window, or headless under a script.
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "app/AppDelegate.h"
#include "app/PlatformEntry.h"
#include "desktop/DesktopInput.h"
#include "desktop/DesktopPlatform.h"
#include "desktop/Driver.h"
#include "desktop/Options.h"
#include "desktop/Script.h"
#include "engine/Engine.h"
#include "services/DownloadLinkImageGame.h"

namespace {

// "-" reads standard input to its end, so a script piped in must be complete before the game
// starts. An empty file succeeds with empty text.
bool readAll(const std::string& path, std::string& out) {
    if (path == "-") {
        out.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return true;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// Joins the arguments with single blanks and no quoting; it serves as the recording's header
// comment, not as a command to run again.
std::string commandLine(int argc, char** argv) {
    std::string s;
    for (int i = 0; i < argc; ++i) {
        if (i) s += ' ';
        s += argv[i];
    }
    return s;
}

}  // namespace

// Returns 2 when the command line, script, level file or recording file is unusable, and 1 when
// the host cannot start. Otherwise the result is the status of the script or window run, so a
// failed screenshot in a script also ends in 1.
int main(int argc, char** argv) {
    const auto parsed = desktop::parseOptions(argc, argv);
    if (!parsed.ok()) {
        std::fprintf(stderr, "delver: %s\n%s", parsed.error.c_str(), desktop::usage());
        return 2;
    }
    const desktop::Options& opt = parsed.options;
    if (opt.help) {
        std::fputs(desktop::usage(), stdout);
        return 0;
    }

    // The script is read and checked whole before anything starts.
    std::vector<desktop::ScriptCommand> script;
    if (!opt.script.empty()) {
        std::string text;
        if (!readAll(opt.script, text)) {
            std::fprintf(stderr, "delver: cannot read script '%s'\n", opt.script.c_str());
            return 2;
        }
        auto result = desktop::parseScript(text);
        if (!result.ok()) {
            std::fprintf(stderr, "delver: %s: %s\n", opt.script.c_str(), result.error.c_str());
            return 2;
        }
        script = std::move(result.commands);
    }
    if (!opt.levelFile.empty()) {
        // Opened only to report an unreadable path early; the contents are not checked here.
        std::ifstream probe(opt.levelFile);
        if (!probe) {
            std::fprintf(stderr, "delver: cannot read level file '%s'\n", opt.levelFile.c_str());
            return 2;
        }
    }

    eng::HostOptions hostOptions;
    hostOptions.headless = opt.headless;
    hostOptions.assetRoot = opt.assets;
    hostOptions.storeDir = opt.store;
    hostOptions.windowWidth = opt.windowWidth;
    hostOptions.windowHeight = opt.windowHeight;
    hostOptions.fullscreen = opt.fullscreen;
    // A recording measures time in frames alone, so the recorded run asks for fixed steps.
    hostOptions.fixedStep = !opt.record.empty();
    // A recording replays exactly only with a known seed: pick one now if none was given.
    hostOptions.seed = opt.seed;
    // recorder.open below dereferences the seed, so it must be set whenever a recording is
    // requested.
    if (!opt.record.empty() && !hostOptions.seed) hostOptions.seed = unsigned(std::time(nullptr));

    eng::Host host(hostOptions);
    std::string ratingUrl = opt.ratingUrl;
    // The flag wins over the environment variable, and an empty flag value counts as not given.
    if (ratingUrl.empty()) {
        if (const char* env = std::getenv("DELVER_RATING_URL")) ratingUrl = env;
    }
    // The quit callback holds a reference to host, and the bridge gets a raw pointer to this
    // local. Declaring host first means it outlives the platform.
    desktop::DesktopPlatform platform(opt.headless, [&host] { host.requestQuit(); }, ratingUrl);
    eng::MessageBridge::getInstance()->setPlatform(&platform);
    desktop::DesktopInput input(host);
    host.setInputHook(&input);

    desktop::Recorder recorder;
    if (!opt.record.empty()) {
        // Opened before host.start, so the observers are in place for events during startup and a
        // bad path ends the run before the app is created.
        if (!recorder.open(opt.record, *hostOptions.seed, commandLine(argc, argv))) {
            std::fprintf(stderr, "delver: cannot write recording '%s'\n", opt.record.c_str());
            return 2;
        }
        host.setInputObserver(&recorder);
        platform.setReplyObserver(
            [&](const std::string& name, const std::string& json) { recorder.onReply(name, json, host.frame()); });
    }

    std::string endpoint = opt.endpoint;
    if (endpoint.empty()) {
        if (const char* env = std::getenv("DELVER_ENDPOINT")) endpoint = env;
    }
    // An empty endpoint is passed on too but gives no message. A refused address is only reported,
    // and the game still starts.
    if (!DownloadLinkImageGame::setEndpoint(endpoint) && !endpoint.empty()) {
        std::fprintf(stderr, "delver: the endpoint '%s' is not an http(s) address; no remote check\n",
                     endpoint.c_str());
    }

    AppDelegate::LaunchOptions launch;
    launch.level = opt.level;
    launch.levelFile = opt.levelFile;
    AppDelegate* app = app::platformEntry(new AppDelegate(launch));
    if (!host.start(app)) {
        // The error text belongs to the app, so it is printed before releaseApplication.
        if (!app->launchError().empty())
            std::fprintf(stderr, "delver: cannot start the level: %s\n", app->launchError().c_str());
        app::releaseApplication();
        return 1;
    }

    int status = 0;
    desktop::Driver driver(host, [&platform] { return platform.takeSent(); });
    // Replies and seeds from a script do not pass through the input observer, so this hook is what
    // puts them in the recording.
    if (!opt.record.empty())
        driver.setCommandHook([&](const desktop::ScriptCommand& c) { recorder.onScript(c, host.frame()); });
    // A script comes first, then a frame limit, then the open-ended window loop. A script holding
    // only comments parses to no commands and counts as none; headless with neither script nor
    // limit runs no frames here.
    if (!script.empty()) {
        status = driver.run(script);
    } else if (opt.frames >= 0) {
        for (long i = 0; i < opt.frames && !host.quitRequested(); ++i) host.step();
    } else if (!opt.headless) {
        status = host.runUntilQuit();
    }
    // With both flags the limit counts extra frames after the script: "wait 10" with --frames 5
    // steps 15 frames unless a quit is requested.
    if (opt.frames >= 0 && !script.empty()) {
        for (long i = 0; i < opt.frames && !host.quitRequested(); ++i) host.step();
    }
    // Comes after the last step so that the closing wait covers the frames run since the last
    // event.
    recorder.finish(host.frame());
    eng::Settings::getInstance()->flush();
    app::releaseApplication();
    return status;
}
