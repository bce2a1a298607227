#pragma once
// The one way the screens ask the app's platform layer for a service: each method
// sends one platform message through the message bridge and returns at once.
#include "engine/core/Node.h"

class CallBackNativeAd : public eng::Node {
public:
    // Created on first use; lives for the whole run.
    static CallBackNativeAd* getInstance();

    void loadAdFullScreen();
    void showAdFullScreenWithNoCallBack();
    void hideAdBanner();
    void loadAdBannerNow();
    void showRewardedVideoAd();
    void topScore();    // submits the saved "game_high_level"
    void rateGame();
    void moreGame();    // the promotion link held by the remote fetcher, "" until it came
    void exitGame();

    static CallBackNativeAd* mInstance;

private:
    CallBackNativeAd() = default;
};
