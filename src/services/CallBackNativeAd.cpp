/*
 * Turns each request of a screen into one named message for the platform layer. The methods pass
 * through the local send helper; only the score and the promotion link carry a parameter. No
 * method waits for an answer or returns one.
 */
#include "services/CallBackNativeAd.h"

#include <cstdio>

#include "app/SaveKeys.h"
#include "engine/bridge/MessageBridge.h"
#include "engine/storage/Settings.h"
#include "services/DownloadLinkImageGame.h"
#include "services/PlatformMessages.h"

CallBackNativeAd* CallBackNativeAd::mInstance = nullptr;

CallBackNativeAd* CallBackNativeAd::getInstance() {
    if (!mInstance) {
        // Nothing here releases the reference from new, which is what keeps the object alive.
        mInstance = new CallBackNativeAd();
        mInstance->init();
    }
    return mInstance;
}

namespace {
void send(const char* name, const eng::BridgeParams& params = {}) {
    eng::MessageBridge::getInstance()->send(name, params);
}
}  // namespace

void CallBackNativeAd::loadAdFullScreen() { send(platformmsg::kLoadAdFullScreen); }

void CallBackNativeAd::showAdFullScreenWithNoCallBack() { send(platformmsg::kShowAdFullScreenWithNoCallBack); }

void CallBackNativeAd::hideAdBanner() { send(platformmsg::kHideAdBanner); }

void CallBackNativeAd::loadAdBannerNow() { send(platformmsg::kLoadAdBannerNow); }

void CallBackNativeAd::showRewardedVideoAd() { send(platformmsg::kShowRewardedVideoAd); }

void CallBackNativeAd::topScore() {
    const int level = eng::Settings::getInstance()->getIntegerForKey(savekeys::kGameHighLevel, 0);
    // The longest int, -2147483648, takes 11 characters and the end mark, so 16 are enough.
    char text[16];
    std::snprintf(text, sizeof text, "%i", level);
    send(platformmsg::kSubmitHighScoreLeaderboard, {{platformmsg::kKeyLevelGame, text}});
}

void CallBackNativeAd::rateGame() { send(platformmsg::kRateGame); }

void CallBackNativeAd::moreGame() {
    // The first use of the fetcher here also starts its downloads when an endpoint is set.
    send(platformmsg::kMoreGame, {{platformmsg::kIdMoreGame, DownloadLinkImageGame::getInstance()->getLinkGame()}});
}

void CallBackNativeAd::exitGame() { send(platformmsg::kExitGameNow); }
