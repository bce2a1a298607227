/*
 * Keeps the one application object in a function-local static, built on first use, so a pointer
 * handed out stays valid only until the next platformEntry or releaseApplication call.
 */
#include "app/PlatformEntry.h"

#include <memory>

#include "app/AppDelegate.h"
#include "engine/core/Log.h"

namespace {
std::unique_ptr<AppDelegate>& owner() {
    static std::unique_ptr<AppDelegate> app;
    return app;
}
}  // namespace

namespace app {

AppDelegate* platformEntry(AppDelegate* created) {
    eng::logDebug("main", "native library loaded: creating the application");
    owner().reset(created);
    return owner().get();
}

AppDelegate* currentApplication() { return owner().get(); }

void releaseApplication() { owner().reset(); }

}  // namespace app
