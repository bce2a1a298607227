#pragma once
// Background music and sound effects. Backends: sdl/ (SDL_mixer) and null/ (records
// every call). A machine without a sound device falls back to SDL's "dummy" driver or
// to the null backend, logged once.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class Audio {
public:
    static constexpr unsigned INVALID_ID = 0xffffffffu;

    // The active backend (set by the host; the null backend until then).
    static Audio* getInstance();
    static void setInstance(Audio* backend);  // takes ownership; nullptr restores the null backend
    virtual ~Audio() = default;

    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual void setBackgroundMusicVolume(float v) = 0;   // 0..1
    virtual float getBackgroundMusicVolume() const = 0;

    // Returns an id for stopEffect (INVALID_ID if the file cannot be played).
    virtual unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.f, float pan = 0.f,
                                float gain = 1.f) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float v) = 0;           // 0..1
    virtual float getEffectsVolume() const = 0;
    virtual void preloadEffect(const std::string& file) = 0;

    // What the game asked for, the same for every backend (the driver's dump reads it).
    struct MusicState {
        std::string file;
        bool playing = false;   // started and neither stopped nor paused nor finished
        bool paused = false;
        bool loop = false;
    };
    virtual MusicState musicState() const = 0;
    // Effects started since the last call (files, in order); clears the list.
    virtual std::vector<std::string> takePlayedEffects() = 0;
    // Looping effects currently playing (not stopped), by file.
    virtual std::vector<std::string> loopingEffects() const = 0;
};

}  // namespace eng
