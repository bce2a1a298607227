// The entry the Android activity calls once the native library is loaded: the same
// game and engine as on desktop, full screen, with the platform layer on the Java side.
#ifdef __ANDROID__
#include "app/AppDelegate.h"
#include "app/PlatformEntry.h"
#include "engine/app/Host.h"

extern "C" int SDL_main(int, char**) {
    eng::HostOptions options;
    options.headless = false;
    options.fullscreen = true;
    eng::Host host(options);
    AppDelegate* app = app::platformEntry(new AppDelegate());
    if (!host.start(app)) return 1;
    const int status = host.runUntilQuit();
    app::releaseApplication();
    return status;
}
#endif
