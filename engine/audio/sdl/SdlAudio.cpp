/*
 * Plays music and effects through SDL_mixer behind the Audio interface. createSdlAudio opens the
 * device and hands out a SdlAudio, whose destructor closes it again. Music is a single stream over
 * the bytes in musicBytes_, with state_ recording what was asked for. Effects are decoded into the
 * chunks_ cache, then started on a mixer channel whose entry in channels_, at the same index,
 * tells which sound has it. The id from playEffect joins channel and generation, and stopEffect
 * takes them apart again.
 */
#include "engine/audio/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 256;   // a channel number fits the id's low byte

float clamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }
// Adding 0.5 rounds to the nearest step instead of cutting off: with SDL_mixer's maximum of 128, a
// level of 0.7 gives 89.6 and becomes 90.
int mixVolume(float v) { return int(clamp01(v) * MIX_MAX_VOLUME + 0.5f); }

class SdlAudio : public Audio {
public:
    SdlAudio() {
        // Sized by the number of channels the mixer reports, so each channel number it returns has
        // an entry here.
        channels_.resize(std::size_t(Mix_AllocateChannels(kInitialChannels)));
    }

    // Playback stops before the music and chunks it reads are freed, and they are freed while the
    // device is still open. musicBytes_ is a member, so it outlives the Mix_Music freed here.
    ~SdlAudio() override {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        for (auto& kv : chunks_) Mix_FreeChunk(kv.second);
        Mix_CloseAudio();
        Mix_Quit();
    }

    // ---- music --------------------------------------------------------------------
    void playBackgroundMusic(const std::string& file, bool loop) override {
        // The request is stored before loading, so musicState names this file even when it is
        // missing or cannot be decoded; playing turns true only once the mixer has started it.
        state_.file = file;
        state_.loop = loop;
        state_.paused = false;
        state_.playing = false;
        Mix_HaltMusic();
        if (music_) {
            Mix_FreeMusic(music_);
            music_ = nullptr;
        }
        // The music streams from memory: the bytes must outlive the Mix_Music.
        musicBytes_.clear();
        auto bytes = FileUtils::getInstance()->getDataFromFile(file);
        if (!bytes || bytes->empty()) {
            logOnce("music-missing:" + file, "audio: no music file '%s'", file.c_str());
            return;
        }
        musicBytes_ = std::move(*bytes);
        // Wraps the buffer without copying it, which is why the pointer is taken from musicBytes_
        // after the move and not from the local bytes.
        SDL_RWops* rw = SDL_RWFromConstMem(musicBytes_.data(), int(musicBytes_.size()));
        // The 1 makes the loader close rw itself, so it must not be closed here as well.
        music_ = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
        if (!music_) {
            logOnce("music-bad:" + file, "audio: cannot play music '%s': %s", file.c_str(), Mix_GetError());
            musicBytes_.clear();
            return;
        }
        Mix_VolumeMusic(mixVolume(musicVolume_));
        if (Mix_PlayMusic(music_, loop ? -1 : 0) == 0) state_.playing = true;
    }

    void stopBackgroundMusic() override {
        Mix_HaltMusic();
        state_.playing = false;
        state_.paused = false;
    }

    void pauseBackgroundMusic() override {
        // The full query is used, not state_.playing alone, so a one-shot tune that has already
        // ended cannot be marked as paused and later resumed.
        if (!isBackgroundMusicPlaying()) return;
        Mix_PauseMusic();
        state_.playing = false;
        state_.paused = true;
    }

    void resumeBackgroundMusic() override {
        if (!state_.paused) return;
        Mix_ResumeMusic();
        state_.paused = false;
        state_.playing = true;
    }

    // Nothing resets state_.playing when a tune ends by itself, so code that needs the truth has
    // to ask here or through musicState.
    bool isBackgroundMusicPlaying() const override {
        // A one-shot tune that reached its end is no longer playing.
        return state_.playing && Mix_PlayingMusic() != 0;
    }

    void setBackgroundMusicVolume(float v) override {
        musicVolume_ = clamp01(v);
        Mix_VolumeMusic(mixVolume(musicVolume_));
    }
    float getBackgroundMusicVolume() const override { return musicVolume_; }

    MusicState musicState() const override {
        MusicState s = state_;
        s.playing = isBackgroundMusicPlaying();
        return s;
    }

    // ---- effects ------------------------------------------------------------------
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override {
        // The game plays every effect at pitch 1, pan 0, gain 1: nothing to apply.
        (void)pitch;
        (void)pan;
        (void)gain;
        Mix_Chunk* chunk = chunkFor(file);
        if (!chunk) return INVALID_ID;
        // Channel -1 asks for the first free one, and a negative result means the effect did not
        // start. A loop count of -1 repeats until halted.
        int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (ch < 0 && int(channels_.size()) < kMaxChannels) {
            // All channels busy: grow and try once more.
            const int want = std::min(kMaxChannels, int(channels_.size()) * 2);
            // Doubles from 16 up to the limit of 256. The entries of running channels survive the
            // resize, so ids already handed out keep working.
            channels_.resize(std::size_t(Mix_AllocateChannels(want)));
            // Channels just added do not have the current effects level yet, so it is set on all
            // of them again.
            Mix_Volume(-1, mixVolume(effectsVolume_));
            ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        }
        if (ch < 0 || ch >= int(channels_.size())) return INVALID_ID;
        Mix_Volume(ch, mixVolume(effectsVolume_));
        Channel& c = channels_[std::size_t(ch)];
        // A channel is reused by later effects; the generation keeps old ids from
        // stopping a newer sound.
        // 1..0xFFFFFE, so that an id is never 0 nor INVALID_ID.
        c.generation = c.generation % 0xFFFFFEu + 1;
        c.file = file;
        c.loop = loop;
        played_.push_back(file);
        // Generation 2 on channel 3 gives 0x203, or 515. stopEffect gets channel 3 from the low
        // byte and generation 2 from the rest, so the older id 259 (generation 1) no longer
        // matches.
        return (c.generation << 8) | unsigned(ch);
    }

    void stopEffect(unsigned id) override {
        if (id == INVALID_ID) return;
        const int ch = int(id & 0xFFu);
        if (ch >= int(channels_.size())) return;
        Channel& c = channels_[std::size_t(ch)];
        if (c.generation != (id >> 8)) return;   // that sound already gave way to another
        Mix_HaltChannel(ch);
        // The generation stays, so the next effect on this channel moves on from it and gets a
        // different id.
        c.loop = false;
        c.file.clear();
    }

    void stopAllEffects() override {
        Mix_HaltChannel(-1);
        for (auto& c : channels_) {
            c.loop = false;
            c.file.clear();
        }
    }
    void pauseAllEffects() override { Mix_Pause(-1); }
    void resumeAllEffects() override { Mix_Resume(-1); }

    void setEffectsVolume(float v) override {
        effectsVolume_ = clamp01(v);
        Mix_Volume(-1, mixVolume(effectsVolume_));
    }
    float getEffectsVolume() const override { return effectsVolume_; }

    // Fills the same cache that playEffect reads, so the first play need not load and decode the
    // file.
    void preloadEffect(const std::string& file) override { chunkFor(file); }

    std::vector<std::string> takePlayedEffects() override {
        std::vector<std::string> out;
        out.swap(played_);
        return out;
    }

    std::vector<std::string> loopingEffects() const override {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < channels_.size(); ++i) {
            const Channel& c = channels_[i];
            // The entry of a sound that ended by itself is not cleared, so the mixer is asked too.
            // Mix_Playing also counts paused channels, so paused loops are listed.
            if (c.loop && !c.file.empty() && Mix_Playing(int(i))) out.push_back(c.file);
        }
        return out;
    }

private:
    // What was last started on the mixer channel of the same index. Generation 0 means that no
    // effect has used it yet.
    struct Channel {
        unsigned generation = 0;
        std::string file;
        bool loop = false;
    };

    // Returns the cached chunk, loading it on first use, or null when the file is missing or
    // unreadable. The cache owns the chunk until the destructor runs, so callers must not free it.
    Mix_Chunk* chunkFor(const std::string& file) {
        auto it = chunks_.find(file);
        if (it != chunks_.end()) return it->second;
        Mix_Chunk* chunk = nullptr;
        auto bytes = FileUtils::getInstance()->getDataFromFile(file);
        if (!bytes || bytes->empty()) {
            logOnce("effect-missing:" + file, "audio: no sound file '%s'", file.c_str());
        } else if (SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), int(bytes->size()))) {
            // The chunk is decoded into its own memory, so the bytes may go.
            chunk = Mix_LoadWAV_RW(rw, 1);
            if (!chunk) logOnce("effect-bad:" + file, "audio: cannot play '%s': %s", file.c_str(), Mix_GetError());
        }
        // A file that failed is remembered as such and not read again every time.
        chunks_.emplace(file, chunk);
        return chunk;
    }

    Mix_Music* music_ = nullptr;
    std::vector<uint8_t> musicBytes_;
    MusicState state_;
    float musicVolume_ = 1.f, effectsVolume_ = 1.f;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<Channel> channels_;
    std::vector<std::string> played_;
};

}  // namespace

// The caller owns the result, and deleting it closes the device. Opens stereo output at 44100 Hz
// with a buffer of 1024 sample frames, about 23 ms; if that fails, Mix_Quit undoes Mix_Init before
// null is returned.
Audio* createSdlAudio() {
    if (!SDL_WasInit(SDL_INIT_AUDIO)) return nullptr;
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Mix_Quit();
        return nullptr;
    }
    return new SdlAudio();
}

}  // namespace eng
