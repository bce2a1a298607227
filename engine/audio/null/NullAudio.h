/*
 * Implements the Audio interface as an in-memory model that a test can drive and then inspect.
 * Commands change the music state, the effect lists and the volumes, and the interface's own
 * queries read them back. The calls() log stands beside that state and keeps the order in which
 * commands came.
 */
#pragma once
// Audio that plays nothing and records every call, for headless runs and tests.
#include <string>
#include <vector>

#include "engine/audio/Audio.h"

namespace eng {

class NullAudio : public Audio {
public:
    // One logged command. Fields that a command has no use for keep a neutral value; value carries
    // the level for the two volume setters and is 0 for playEffect, whatever gain was passed.
    struct Call {
        std::string op;    // "playEffect", "stopEffect", "playBackgroundMusic", ...
        std::string file;
        unsigned id = 0;
        bool loop = false;
        float value = 0.f;
    };
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float v) override;
    float getBackgroundMusicVolume() const override;
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float v) override;
    float getEffectsVolume() const override;
    void preloadEffect(const std::string& file) override;
    MusicState musicState() const override;
    std::vector<std::string> takePlayedEffects() override;
    std::vector<std::string> loopingEffects() const override;

    // Refers to the live log, so later commands show up in it and may move its elements; copy an
    // entry that has to last.
    const std::vector<Call>& calls() const { return calls_; }
    // Empties the log alone: music, looping effects, volumes and the played list stay as they are.
    void clearCalls() { calls_.clear(); }

private:
    struct Effect { unsigned id; std::string file; bool loop; bool paused; };
    std::vector<Call> calls_;
    std::vector<Effect> effects_;
    std::vector<std::string> played_;
    MusicState music_;
    float musicVolume_ = 1.f, effectsVolume_ = 1.f;
    unsigned nextId_ = 1;
};

}  // namespace eng
