#pragma once
// The application object the engine drives: the launch steps, and pausing the frame
// loop and the music when the app goes to the background.
#include <string>

#include "engine/app/Application.h"

class AppDelegate : public eng::Application {
public:
    // How the first scene is chosen. By default the title menu; a level number (and
    // optionally a level file played as that level) starts the level directly, as level
    // selection would, built on the first frame without a fade.
    struct LaunchOptions {
        int level = 0;
        std::string levelFile;
    };

    AppDelegate() = default;
    explicit AppDelegate(const LaunchOptions& options) : options_(options) {}

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Empty, or why the level asked for at launch could not be started.
    const std::string& launchError() const { return launchError_; }

    // The seven sprite sheets, in the order they are loaded.
    static const char* const kSheets[7];

private:
    LaunchOptions options_;
    std::string launchError_;
};
