/*
 * Keeps a pretend playback state in step with the commands it gets, without making a sound. Each
 * command appends a Call to calls_, while the const queries and takePlayedEffects leave no entry
 * there. Music is one MusicState, and every change here leaves at most one of playing and paused
 * set. Effects go to two lists: played_ gathers the file of each started effect until
 * takePlayedEffects empties it, and effects_ holds the looping ones until they are stopped.
 */
#include "engine/audio/null/NullAudio.h"

#include <algorithm>

namespace eng {

namespace {
float clamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }
}  // namespace

void NullAudio::playBackgroundMusic(const std::string& file, bool loop) {
    calls_.push_back({"playBackgroundMusic", file, 0, loop, 0.f});
    music_.file = file;
    music_.loop = loop;
    // An empty name counts as no tune: nothing plays, and a later pause or resume changes no
    // state.
    music_.playing = !file.empty();
    music_.paused = false;
}

void NullAudio::stopBackgroundMusic() {
    calls_.push_back({"stopBackgroundMusic", music_.file, 0, false, 0.f});
    music_.playing = false;
    music_.paused = false;
}

void NullAudio::pauseBackgroundMusic() {
    calls_.push_back({"pauseBackgroundMusic", music_.file, 0, false, 0.f});
    if (music_.playing) {
        music_.playing = false;
        music_.paused = true;
    }
}

void NullAudio::resumeBackgroundMusic() {
    calls_.push_back({"resumeBackgroundMusic", music_.file, 0, false, 0.f});
    if (music_.paused) {
        music_.paused = false;
        music_.playing = true;
    }
}

bool NullAudio::isBackgroundMusicPlaying() const { return music_.playing; }

void NullAudio::setBackgroundMusicVolume(float v) {
    // Clamped before it is logged, so the entry holds the stored level: a request for 1.5 is
    // recorded as 1.
    musicVolume_ = clamp01(v);
    calls_.push_back({"setBackgroundMusicVolume", "", 0, false, musicVolume_});
}

float NullAudio::getBackgroundMusicVolume() const { return musicVolume_; }

unsigned NullAudio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    (void)pitch;
    (void)pan;
    (void)gain;
    if (file.empty()) {
        calls_.push_back({"playEffect", file, INVALID_ID, loop, 0.f});
        return INVALID_ID;
    }
    unsigned id = nextId_++;
    // The counter skips INVALID_ID and starts again at 1, so a started effect never gets the value
    // that means failure.
    if (nextId_ == INVALID_ID) nextId_ = 1;
    calls_.push_back({"playEffect", file, id, loop, 0.f});
    played_.push_back(file);
    // One-shot effects end at once here; only looping ones stay until stopped.
    if (loop) effects_.push_back({id, file, loop, false});
    return id;
}

void NullAudio::stopEffect(unsigned id) {
    std::string file;
    auto it = std::find_if(effects_.begin(), effects_.end(), [id](const Effect& e) { return e.id == id; });
    if (it != effects_.end()) {
        // Copied out before the erase destroys it. An id that is not looping, such as that of a
        // one-shot, is still logged, but with an empty file name.
        file = it->file;
        effects_.erase(it);
    }
    calls_.push_back({"stopEffect", file, id, false, 0.f});
}

void NullAudio::stopAllEffects() {
    calls_.push_back({"stopAllEffects", "", 0, false, 0.f});
    effects_.clear();
}

void NullAudio::pauseAllEffects() {
    calls_.push_back({"pauseAllEffects", "", 0, false, 0.f});
    for (auto& e : effects_) e.paused = true;
}

void NullAudio::resumeAllEffects() {
    calls_.push_back({"resumeAllEffects", "", 0, false, 0.f});
    for (auto& e : effects_) e.paused = false;
}

void NullAudio::setEffectsVolume(float v) {
    effectsVolume_ = clamp01(v);
    calls_.push_back({"setEffectsVolume", "", 0, false, effectsVolume_});
}

float NullAudio::getEffectsVolume() const { return effectsVolume_; }

void NullAudio::preloadEffect(const std::string& file) { calls_.push_back({"preloadEffect", file, 0, false, 0.f}); }

Audio::MusicState NullAudio::musicState() const { return music_; }

std::vector<std::string> NullAudio::takePlayedEffects() {
    std::vector<std::string> out;
    out.swap(played_);
    return out;
}

std::vector<std::string> NullAudio::loopingEffects() const {
    std::vector<std::string> out;
    for (const auto& e : effects_) out.push_back(e.file);
    return out;
}

}  // namespace eng
