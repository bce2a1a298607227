#pragma once
// Names shared with the app's platform layer: the messages the game sends, their
// parameter keys, the replies it listens for and the selector groups they sit in.

namespace platformmsg {

// Sent by the game.
constexpr const char* kLoadAdFullScreen = "loadAdFullScreen";
constexpr const char* kShowAdFullScreenWithNoCallBack = "showAdFullScreenWithNoCallBack";
constexpr const char* kHideAdBanner = "hideAdBanner";
constexpr const char* kLoadAdBannerNow = "loadAdBannerNow";
constexpr const char* kShowRewardedVideoAd = "showRewardedVideoAd";
constexpr const char* kSubmitHighScoreLeaderboard = "submitHighScoreLeaderboard";
constexpr const char* kRateGame = "rateGame";
constexpr const char* kMoreGame = "moreGame";
constexpr const char* kExitGameNow = "exitGameNow";
constexpr const char* kRequestRateGame = "requestRateGame";

// Parameter keys.
constexpr const char* kKeyLevelGame = "key_levelGame";   // submitHighScoreLeaderboard
constexpr const char* kIdMoreGame = "IdMoreGame";         // moreGame

// Replies from the platform layer and their selector groups.
constexpr const char* kGetRewardFromAd = "getRewardFromAd";
constexpr const char* kPopupSelectorGroup = "callNativeFromPopupLayer";
constexpr const char* kCallBackRequestGame = "callBackRequestGame";
constexpr const char* kRateSelectorGroup = "RateGameSelectors";

// The rating answer: {"callbackRate": "rate" | "remind" | "cancel"}.
constexpr const char* kCallbackRate = "callbackRate";
constexpr const char* kRateAnswerRate = "rate";
constexpr const char* kRateAnswerRemind = "remind";
constexpr const char* kRateAnswerCancel = "cancel";

}  // namespace platformmsg
