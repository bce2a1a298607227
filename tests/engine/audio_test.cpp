/*
 * Checks two audio backends through the Audio interface. The null backend plays no sound but
 * tracks music state, looping effects and a list of calls, which the tests compare with scripted
 * sequences. The SDL backend runs on SDL's dummy driver with small WAV files generated for each
 * test, so real loading and channel use are exercised without a sound device. Between the two, the
 * instance tests count destructor runs to pin down who owns the active backend. Effect ids tie the
 * calls together: playEffect returns one, and stopEffect must act on that sound alone.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/null/NullAudio.h"
#include "engine/audio/sdl/SdlAudio.h"

namespace {

using eng::Audio;
using eng::NullAudio;

// ---- the null backend ---------------------------------------------------------------

TEST(NullAudioTest, MusicStateFollowsTheCalls) {
    enum Op { Play, PlayOnce, Pause, Resume, Stop };
    // Each row gives a sequence of calls and the state expected after the last of them. The loop
    // flag belongs to the latest play call and survives a stop, so {Play, Stop} still expects loop
    // to be true. Pause has an effect only on playing music, and resume only on paused music.
    const struct {
        const char* name;
        std::vector<Op> ops;
        bool playing, paused, loop;
    } cases[] = {
        {"play looping", {Play}, true, false, true},
        {"play once", {PlayOnce}, true, false, false},
        {"pause", {Play, Pause}, false, true, true},
        {"pause then resume", {Play, Pause, Resume}, true, false, true},
        {"stop", {Play, Stop}, false, false, true},
        {"pause after stop is not a pause", {Play, Stop, Pause}, false, false, true},
        {"resume after stop does not start", {Play, Stop, Resume}, false, false, true},
        {"resume without pause", {Play, Resume}, true, false, true},
        {"pause while paused, one resume", {Play, Pause, Pause, Resume}, true, false, true},
        {"a new tune after pause plays", {Play, Pause, PlayOnce}, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh backend per row keeps the state of one sequence out of the next.
        NullAudio a;
        for (Op op : c.ops) {
            switch (op) {
                case Play: a.playBackgroundMusic("Audio/m.mp3", true); break;
                case PlayOnce: a.playBackgroundMusic("Audio/m.mp3", false); break;
                case Pause: a.pauseBackgroundMusic(); break;
                case Resume: a.resumeBackgroundMusic(); break;
                case Stop: a.stopBackgroundMusic(); break;
            }
        }
        const Audio::MusicState s = a.musicState();
        // The file name stays in the state after a stop, so this check holds for every row.
        EXPECT_EQ(s.file, "Audio/m.mp3");
        EXPECT_EQ(s.playing, c.playing);
        EXPECT_EQ(s.paused, c.paused);
        EXPECT_EQ(s.loop, c.loop);
        EXPECT_EQ(a.isBackgroundMusicPlaying(), c.playing);
    }
}

TEST(NullAudioTest, EffectsGetDistinctIdsAndLoopingOnesStayUntilStopped) {
    NullAudio a;
    const unsigned walk = a.playEffect("Audio/walk.wav", true, 1.f, 0.f, 1.f);
    const unsigned fall = a.playEffect("Audio/fall.wav", true, 1.f, 0.f, 1.f);
    const unsigned gold = a.playEffect("Audio/gold.wav", false, 1.f, 0.f, 1.f);
    // A set drops duplicates, so a size of 3 proves that the three ids differ.
    const std::set<unsigned> ids{walk, fall, gold};
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids.count(Audio::INVALID_ID), 0u);
    // The list keeps the order in which the loops were started. The gold sound is absent because
    // it was not played as a loop.
    EXPECT_EQ(a.loopingEffects(), (std::vector<std::string>{"Audio/walk.wav", "Audio/fall.wav"}));
    a.stopEffect(gold);   // already over: changes nothing
    a.stopEffect(walk);
    EXPECT_EQ(a.loopingEffects(), (std::vector<std::string>{"Audio/fall.wav"}));
    a.stopEffect(walk);   // twice is harmless
    a.pauseAllEffects();
    EXPECT_EQ(a.loopingEffects(), (std::vector<std::string>{"Audio/fall.wav"})) << "paused is not stopped";
    a.resumeAllEffects();
    a.stopAllEffects();
    EXPECT_TRUE(a.loopingEffects().empty());
    // An empty file name yields INVALID_ID instead of a usable id.
    EXPECT_EQ(a.playEffect("", false, 1.f, 0.f, 1.f), Audio::INVALID_ID);
}

TEST(NullAudioTest, PlayedEffectsAreTakenInOrderOnce) {
    NullAudio a;
    a.playEffect("a.wav", false, 1.f, 0.f, 1.f);
    a.playEffect("b.wav", true, 1.f, 0.f, 1.f);
    a.playEffect("a.wav", false, 1.f, 0.f, 1.f);
    // Looping and one-shot effects are both listed, and a repeated name is kept twice. Taking the
    // list also empties it, so the next call returns nothing.
    EXPECT_EQ(a.takePlayedEffects(), (std::vector<std::string>{"a.wav", "b.wav", "a.wav"}));
    EXPECT_TRUE(a.takePlayedEffects().empty());
}

TEST(NullAudioTest, EveryCallIsRecordedAndVolumesStayInRange) {
    NullAudio a;
    a.playBackgroundMusic("m.mp3", true);
    // Volumes are clamped to the range 0 to 1: 1.5 is read back as 1 and -0.5 as 0.
    a.setBackgroundMusicVolume(1.5f);
    a.setEffectsVolume(-0.5f);
    const unsigned id = a.playEffect("e.wav", true, 1.f, 0.f, 1.f);
    a.stopEffect(id);
    a.preloadEffect("p.wav");
    a.pauseBackgroundMusic();
    a.resumeBackgroundMusic();
    a.stopBackgroundMusic();
    a.pauseAllEffects();
    a.resumeAllEffects();
    a.stopAllEffects();
    EXPECT_FLOAT_EQ(a.getBackgroundMusicVolume(), 1.f);
    EXPECT_FLOAT_EQ(a.getEffectsVolume(), 0.f);
    std::vector<std::string> ops;
    // Only the operation names are compared here. The getters called just above must leave no
    // entry, or the list would be longer than expected.
    for (const auto& c : a.calls()) ops.push_back(c.op);
    EXPECT_EQ(ops, (std::vector<std::string>{"playBackgroundMusic", "setBackgroundMusicVolume", "setEffectsVolume",
                                             "playEffect", "stopEffect", "preloadEffect", "pauseBackgroundMusic",
                                             "resumeBackgroundMusic", "stopBackgroundMusic", "pauseAllEffects",
                                             "resumeAllEffects", "stopAllEffects"}));
    // Entries count from zero in call order, so index 3 is the playEffect call and index 4 the
    // stopEffect call. The stop entry carries the file name too, although the caller passed just
    // the id.
    EXPECT_EQ(a.calls()[3].file, "e.wav");
    EXPECT_TRUE(a.calls()[3].loop);
    EXPECT_EQ(a.calls()[4].id, id);
    EXPECT_EQ(a.calls()[4].file, "e.wav");
}

// A null backend that raises a counter when it is destroyed, which makes the moment of deletion
// visible to the test. The counter is borrowed and must outlive the object.
class CountedAudio : public NullAudio {
public:
    explicit CountedAudio(int* deaths) : deaths_(deaths) {}
    ~CountedAudio() override { ++*deaths_; }

private:
    int* deaths_;
};

// setInstance takes ownership, so replacing a backend deletes the previous one. The counter
// therefore goes 0, 1, 2: no deletion when the same pointer is set again, one when a second
// backend replaces the first, and one when null is passed. That last step also frees the object
// before the local counter goes out of scope.
TEST(AudioInstanceTest, TheActiveBackendIsOwnedAndNullRestoresTheNullBackend) {
    int deaths = 0;
    Audio::setInstance(new CountedAudio(&deaths));
    EXPECT_NE(dynamic_cast<CountedAudio*>(Audio::getInstance()), nullptr);
    Audio::setInstance(Audio::getInstance());   // the same one again: kept, not freed
    EXPECT_EQ(deaths, 0);
    Audio::setInstance(new CountedAudio(&deaths));
    EXPECT_EQ(deaths, 1);
    Audio::setInstance(nullptr);
    EXPECT_EQ(deaths, 2);
    EXPECT_NE(dynamic_cast<NullAudio*>(Audio::getInstance()), nullptr);
    // CountedAudio derives from NullAudio, so the cast above would succeed for it as well. This
    // one proves that a plain null backend is in place.
    EXPECT_EQ(dynamic_cast<CountedAudio*>(Audio::getInstance()), nullptr);
}

// ---- the SDL_mixer backend, through SDL's silent driver ---------------------------

// A short mono 16-bit PCM tone as a WAV file.
std::string writeWav(const std::string& path, int samples) {
    // WAV fields are little-endian, so the lowest byte goes first whatever the byte order of the
    // host.
    auto put32 = [](std::string& s, uint32_t v) {
        for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xff);
    };
    auto put16 = [](std::string& s, uint16_t v) {
        s += char(v & 0xff);
        s += char(v >> 8);
    };
    std::string d;
    d += "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 bytes for "WAVE", 24 for the format chunk
    // and 8 for the data header make 36, plus 2 bytes per sample. For 22050 samples that is 36 +
    // 44100 = 44136.
    put32(d, uint32_t(36 + samples * 2));
    d += "WAVEfmt ";
    put32(d, 16);
    // Format 1 is uncompressed PCM, followed by one channel, the sample rate, the bytes per second
    // (22050 * 2 = 44100), 2 bytes per frame and 16 bits per sample. These fields must agree with
    // the samples written below.
    put16(d, 1);
    put16(d, 1);
    put32(d, 22050);
    put32(d, 22050 * 2);
    put16(d, 2);
    put16(d, 16);
    d += "data";
    put32(d, uint32_t(samples * 2));
    // A square wave with a period of 50 samples, which is 22050 / 50 = 441 Hz. The cast to
    // unsigned keeps the two's complement bits of -3000, as signed 16-bit samples need.
    for (int i = 0; i < samples; ++i) put16(d, uint16_t((i % 50 < 25) ? 3000 : -3000));
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        std::fwrite(d.data(), 1, d.size(), f);
        std::fclose(f);
    }
    return path;
}

// Gives each test its own SDL backend and a temporary directory with two tones. The dummy driver
// has to be chosen before the audio subsystem starts, because SDL reads the hint during
// initialisation.
class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        audio.reset(eng::createSdlAudio());
        ASSERT_NE(audio, nullptr);
        // mkdtemp writes the generated name into its argument, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/delver-audio-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        // At 22050 samples per second this tone lasts one second and the next one half a second.
        tone = writeWav(dir + "/tone.wav", 22050);
        other = writeWav(dir + "/other.wav", 11025);
    }
    void TearDown() override {
        // The backend is destroyed while SDL audio is still running, since it may need the
        // subsystem for its own cleanup.
        audio.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // rmdir removes only an empty directory, so the files have to go first.
        std::remove(tone.c_str());
        std::remove(other.c_str());
        ::rmdir(dir.c_str());
    }
    std::unique_ptr<Audio> audio;
    std::string dir, tone, other;
};

TEST_F(SdlAudioTest, AnOldIdNeverStopsTheSoundThatReusedItsChannel) {
    const unsigned first = audio->playEffect(tone, true, 1.f, 0.f, 1.f);
    ASSERT_NE(first, Audio::INVALID_ID);
    audio->stopEffect(first);
    EXPECT_TRUE(audio->loopingEffects().empty());
    const unsigned second = audio->playEffect(other, true, 1.f, 0.f, 1.f);
    ASSERT_NE(second, Audio::INVALID_ID);
    EXPECT_NE(second, first);
    // The first id is stale by now. If ids were plain channel numbers, this call could silence the
    // second sound, which may sit on the same channel.
    audio->stopEffect(first);
    EXPECT_EQ(audio->loopingEffects(), (std::vector<std::string>{other}));
    audio->stopEffect(second);
    EXPECT_TRUE(audio->loopingEffects().empty());
}

TEST_F(SdlAudioTest, ManyEffectsAtOnceKeepDistinctIds) {
    std::set<unsigned> ids;
    // SDL_mixer starts with 8 mixing channels, so 40 sounds at once need the backend to provide
    // more. They loop so that none ends and frees its channel during the test.
    for (int i = 0; i < 40; ++i) ids.insert(audio->playEffect(tone, true, 1.f, 0.f, 1.f));
    EXPECT_EQ(ids.count(Audio::INVALID_ID), 0u);
    EXPECT_EQ(ids.size(), 40u);
    EXPECT_EQ(audio->loopingEffects().size(), 40u);
    EXPECT_EQ(audio->takePlayedEffects().size(), 40u);
    audio->stopAllEffects();
    EXPECT_TRUE(audio->loopingEffects().empty());
}

TEST_F(SdlAudioTest, MissingOrBrokenFilesPlayNothing) {
    const std::string junk = dir + "/junk.wav";
    std::FILE* f = std::fopen(junk.c_str(), "wb");
    // The file exists but has no valid header, so this covers a decoding failure, while none.wav
    // covers a failed open.
    std::fputs("not a sound", f);
    std::fclose(f);
    EXPECT_EQ(audio->playEffect(dir + "/none.wav", false, 1.f, 0.f, 1.f), Audio::INVALID_ID);
    EXPECT_EQ(audio->playEffect(junk, false, 1.f, 0.f, 1.f), Audio::INVALID_ID);
    audio->playBackgroundMusic(dir + "/none.mp3", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // Failed attempts must not show up in the list of played effects.
    EXPECT_TRUE(audio->takePlayedEffects().empty());
    std::remove(junk.c_str());
}

TEST_F(SdlAudioTest, MusicPlaysPausesResumesAndStops) {
    // The music loops so that the one-second tone cannot run out while the states are being
    // checked.
    audio->playBackgroundMusic(tone, true);
    EXPECT_TRUE(audio->musicState().playing);
    EXPECT_TRUE(audio->musicState().loop);
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->musicState().playing);
    EXPECT_TRUE(audio->musicState().paused);
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->setBackgroundMusicVolume(0.25f);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.25f);
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // The state still names the last tune after a stop, as it does in the null backend.
    EXPECT_EQ(audio->musicState().file, tone);
}

}  // namespace
