#pragma once
// Every key the game keeps in the settings store. Each holds a 32-bit integer and reads
// as 0 when absent; every group of writes is followed at once by a flush.
namespace savekeys {

constexpr const char* kGoldQuantity = "gold_quantity";                   // coins owned
constexpr const char* kCoffinQuantity = "coffin_quantity";               // coffins for the next level
constexpr const char* kDrillQuantity = "drill_quantity";                 // drills for the next level
constexpr const char* kGameCurrentLevel = "game_current_level";          // level last started / next, 1..100
constexpr const char* kGameHighLevel = "game_high_level";                // highest unlocked level, 1..100
constexpr const char* kGameOverCounter = "game_over_counter";            // deaths towards the rating request
constexpr const char* kIsEnableShowRateGame = "is_enable_show_rate_game";  // 1: never ask to rate again
constexpr const char* kSoundEffectMute = "sound_effect_mute";            // 1: effects off
constexpr const char* kBackgroundMusicMute = "background_music_mute";    // 1: music off

constexpr const char* kAll[] = {
    kGoldQuantity,     kCoffinQuantity,  kDrillQuantity,        kGameCurrentLevel,    kGameHighLevel,
    kGameOverCounter,  kIsEnableShowRateGame, kSoundEffectMute, kBackgroundMusicMute,
};

}  // namespace savekeys
