// Sound effects and music, synthesized sample by sample.
//
// Effects are 16-bit mono WAV at 22050 Hz. The three looping effects are made
// seamless by cross-fading their tail into their head. Music is rendered into a
// circular buffer of exactly the loop's length (notes that ring past the end wrap
// to the start), written as WAV and encoded to MP3 with lame.
#include "Sound.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "Sheet.h"

// Renders a fixed set of sound effects and music tracks in memory and writes them out under a root
// folder. An effect function fills a buffer from phase accumulators, seeded noise, filters and
// envelopes, then sets its peak level. A music function schedules notes on a Mixer, which adds
// their samples into one buffer, and then clips and normalizes the sum. writeSounds runs the
// functions one after another, saves the results and returns one record per file with length, loop
// flag and success. Noise comes from constant seeds or from ones derived from note positions, so a
// rerun makes the same samples.
extern char** environ;

namespace art {

namespace {

constexpr double kTau = 6.283185307179586;
using Buf = std::vector<float>;

// Xorshift generator with its whole state in s. The sequence depends only on the seed, so an extra
// next() call in an effect changes the noise from there on.
struct Noise {
    uint32_t s;
    // A zero state would stay zero through the shifts and xors, so seed 0 is replaced by 1.
    explicit Noise(uint32_t seed) : s(seed ? seed : 1) {}
    float next() {  // white noise in [-1, 1)
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return float(s) / 2147483648.0f - 1.0f;
    }
};

// State-variable filter: low, band and high pass from one state.
struct Svf {
    // Filter memory carried from sample to sample. A voice needs its own Svf, since sharing one
    // would mix the histories of two signals.
    double low = 0, band = 0;
    // Advances the filter by one sample and returns low pass for mode 0, band pass for 1 and high
    // pass for anything else. q is the damping: a smaller value gives a narrower, more ringing
    // peak. Call it once per sample, because each call moves the state.
    double step(double in, double cutoff, double q, int rate, int mode) {
        // The cutoff is capped at 0.22 of the rate, which is 4851 Hz at 22050, so f stays below
        // about 1.28. This type of filter becomes unstable when the coefficient grows too large.
        double f = 2 * std::sin(3.14159265 * std::min(cutoff, rate * 0.22) / rate);
        // The order matters: high uses the low value just updated and the band value from the
        // previous sample, and band is then fed from high.
        low += f * band;
        double high = in - low - q * band;
        band += f * high;
        return mode == 0 ? low : mode == 1 ? band : high;
    }
};

// Gain at t seconds after the onset: 0 before it, a straight rise to 1 at the end of the attack,
// then a fall to about 0.37 after each further decay seconds. It never quite reaches 0, so callers
// limit the length or fade the edge.
double env(double t, double attack, double decay) {  // fast attack, exponential decay
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// Scales the buffer so that its largest absolute sample equals peak. With a maximum of 2 and a
// peak of 0.5, every sample is multiplied by 0.25.
void normalize(Buf& b, double peak) {
    double m = 0;
    for (float v : b) m = std::max(m, double(std::fabs(v)));
    // An all-zero or empty buffer is left alone, which avoids dividing by zero.
    if (m <= 0) return;
    for (float& v : b) v = float(v * peak / m);
}

// Linear ramps that bring the first and the last sample to exactly 0, so playback starts and stops
// without a click. A ramp of zero samples skips its loop and so never divides by zero.
void fadeEdges(Buf& b, int rate, double inSec, double outSec) {
    int ni = int(inSec * rate), no = int(outSec * rate);
    for (int i = 0; i < ni && i < int(b.size()); ++i) b[i] *= float(i) / ni;
    for (int i = 0; i < no && i < int(b.size()); ++i) b[b.size() - 1 - i] *= float(i) / no;
}

// Folds the last `fade` samples over the start with an equal-power cross-fade, so
// the result loops without a seam.
Buf makeLoop(const Buf& b, int fade) {
    // The result is shorter than the input by fade samples, so callers render the loop length plus
    // the fade. The input must hold at least twice fade samples, or the loop below would write
    // past the end of out.
    int n = int(b.size()) - fade;
    Buf out(b.begin(), b.begin() + n);
    for (int i = 0; i < fade; ++i) {
        double t = double(i) / fade;
        // At i = 0 this is purely b[n], the sample that followed b[n - 1] in the original. When
        // playback wraps from the last output sample to the first, it therefore continues the same
        // waveform, and the head takes over gradually.
        out[i] = float(b[i] * std::sin(t * kTau / 4) + b[n + i] * std::cos(t * kTau / 4));
    }
    return out;
}

// Tanh curve scaled so that 1 maps to 1. Quiet samples gain a factor of about 1.44 and loud ones
// are squeezed: 2 becomes about 1.18. Results can still exceed 1, so callers normalize afterwards.
void softClip(Buf& b) {
    for (float& v : b) v = float(std::tanh(v * 1.2) / std::tanh(1.2));
}

// Writes a 44-byte header followed by the samples and returns the state of the stream, so a file
// that could not be opened gives false. Integers go out in the byte order of the machine, and WAV
// expects little-endian.
bool writeWav(const Buf& b, int rate, const std::string& path) {
    makeParentDirs(path);
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t bytes = uint32_t(b.size() * 2);
    f.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte prefix: 44 header bytes minus 8 is 36, plus the
    // sample data.
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(uint32_t(rate));
    // Bytes per second: one channel of two-byte samples.
    u32(uint32_t(rate * 2));
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    for (float v : b) {
        // Clamping comes before scaling, so an overshoot flattens at plus or minus 32767 instead
        // of wrapping round in the 16-bit cast.
        int s = int(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767));
        u16(uint16_t(int16_t(s)));
    }
    return bool(f);
}

// Runs lame, found through PATH, and blocks until it ends. Only a normal exit with code 0 counts
// as success; a non-zero code or death by a signal gives false.
bool encodeMp3(const std::string& wav, const std::string& mp3) {
    // lame with an argument vector, no shell; -V 5 keeps the music small
    const char* argv[] = {"lame", "--quiet", "-V", "5", "--noreplaygain", wav.c_str(), mp3.c_str(), nullptr};
    pid_t pid;
    // The cast is needed because the spawn interface takes non-const pointers. The strings behind
    // argv belong to the caller and to literals, so they outlive the call.
    if (posix_spawnp(&pid, "lame", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
        std::fprintf(stderr, "assetgen: cannot run lame (install the lame package)\n");
        return false;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// ---- effects (22050 Hz) -----------------------------------------------------------

constexpr int kFx = 22050;

// A zeroed buffer of sec seconds, with the sample count truncated to a whole number. Effects add
// to it or overwrite it.
Buf silence(double sec, int rate = kFx) { return Buf(size_t(sec * rate), 0.f); }

// Two soft footsteps in half a second: one walk cycle.
Buf sfxMove() {
    Buf b = silence(0.5);
    // One generator serves both steps, so the second scuff gets different noise from the first.
    Noise n(7);
    for (int step = 0; step < 2; ++step) {
        double t0 = 0.02 + step * 0.25;
        double pitch = step ? 150 : 175;
        // Filter and phase restart for each step, so nothing rings over from the previous one.
        Svf f;
        double ph = 0;
        for (int i = 0; i < int(0.12 * kFx); ++i) {
            double t = i / double(kFx);
            size_t k = size_t((t0 + t) * kFx);
            if (k >= b.size()) break;
            double thump = std::sin(ph) * env(t, 0.002, 0.035);
            // The pitch sinks during the step, to 76% of its start after 0.12 s. Adding up the
            // phase keeps the sine continuous while the frequency moves, which computing
            // sin(frequency * t) directly would not.
            ph += kTau * pitch * (1 - t * 2) / kFx;
            double scuff = f.step(n.next(), 1400, 0.8, kFx, 1) * env(t, 0.001, 0.025);
            b[k] += float(0.8 * thump + 0.9 * scuff);
        }
    }
    normalize(b, 0.55);
    return b;  // starts and ends in silence, so it loops cleanly as it is
}

// An endlessly falling glide (each partial drops an octave per loop) over wind.
Buf sfxFall() {
    // The render is longer than the loop by fade, and makeLoop folds that surplus back to leave T
    // seconds. The glide and the wind sweep both have period T, so the tail lies at the same point
    // of the cycle as the head it is blended with.
    const double T = 1.2, fade = 0.2;
    Buf b = silence(T + fade);
    Noise n(11);
    Svf wind;
    const int partials = 6;
    double ph[partials] = {0};
    for (size_t i = 0; i < b.size(); ++i) {
        double t = i / double(kFx);
        double pos = std::fmod(t / T, 1.0);
        double s = 0;
        for (int k = 0; k < partials; ++k) {
            // When pos wraps from 1 to 0, partial k jumps from octave k back to k + 1, the place
            // partial k + 1 has just reached. The set of pitches is therefore unchanged and the
            // fall seems to go on.
            double oct = k + 1 - pos;  // 0..partials, falling
            double f = 110 * std::pow(2.0, oct);
            double x = (oct - partials / 2.0) / 1.4;
            // Bell-shaped loudness centred on octave 3, or 880 Hz. At octaves 0 and 6 the gain is
            // only about 0.01, which hides the lowest partial dropping out and a new one entering
            // at the top.
            double a = std::exp(-x * x);
            ph[k] += kTau * f / kFx;
            s += a * std::sin(ph[k]);
        }
        double w = wind.step(n.next(), 450 + 200 * std::sin(t * kTau / T), 0.9, kFx, 0);
        b[i] = float(0.3 * s + 0.45 * w);
    }
    Buf l = makeLoop(b, int(fade * kFx));
    normalize(l, 0.5);
    return l;
}

// A drill motor grinding on stone.
Buf sfxDrill() {
    // The modulations fit T a whole number of times: 5 Hz gives 3 cycles, 30 Hz gives 18 and 15 Hz
    // gives 9. The motor averages 95 Hz, which is 57 cycles. Changing T or one of these rates
    // alone would put the tail out of step with the head.
    const double T = 0.6, fade = 0.12;
    Buf b = silence(T + fade);
    Noise n(3);
    Svf grind, body;
    double ph = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = i / double(kFx);
        double f = 95 + 4 * std::sin(kTau * 5 * t);
        ph += kTau * f / kFx;
        double saw = std::fmod(ph / kTau, 1.0) * 2 - 1;
        double motor = body.step(saw + 0.5 * std::sin(2 * ph), 1200, 0.7, kFx, 0);
        double chatter = 0.6 + 0.4 * std::sin(kTau * 30 * t);
        double g = grind.step(n.next(), 2600, 0.5, kFx, 1) * (0.5 + 0.5 * std::fabs(std::sin(kTau * 15 * t)));
        b[i] = float(0.9 * motor * chatter + 0.3 * g);
    }
    Buf l = makeLoop(b, int(fade * kFx));
    // Clipping changes the peak, so the level is set after it.
    softClip(l);
    normalize(l, 0.55);
    return l;
}

// Layers filtered noise over a sinking low thud, then scatters 14 short noise grains on top.
Buf sfxTileBreak() {
    Buf b = silence(0.4);
    Noise n(19);
    Svf crunch, low;
    double ph = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = i / double(kFx);
        double c = crunch.step(n.next(), 1800 - 1200 * t, 0.9, kFx, 1) * env(t, 0.002, 0.07);
        double th = std::sin(ph) * env(t, 0.002, 0.06);
        ph += kTau * (110 - 60 * t) / kFx;
        b[i] = float(1.2 * c + 0.9 * th);
    }
    // falling grains of rubble
    Noise g(23);
    for (int k = 0; k < 14; ++k) {
        // Grains start 22 ms apart plus a random 0 to 16 ms. The generator that draws this offset
        // also supplies the grain's noise, so changing the grain length moves the later grains
        // too.
        double t0 = 0.04 + k * 0.022 + (g.next() + 1) * 0.008;
        // Later grains are quieter: 0.5 for the first, about 0.05 for the last.
        double amp = 0.5 * std::exp(-k * 0.18);
        Svf f;
        for (int i = 0; i < int(0.02 * kFx); ++i) {
            size_t idx = size_t(t0 * kFx) + i;
            if (idx >= b.size()) break;
            b[idx] += float(amp * f.step(g.next(), 3000, 0.7, kFx, 1) * env(i / double(kFx), 0.0005, 0.004));
        }
    }
    // The fade comes before normalize, so the final peak is measured on the faded sound.
    fadeEdges(b, kFx, 0.001, 0.05);
    normalize(b, 0.85);
    return b;
}

Buf sfxEnemyDie() {
    Buf b = silence(0.65);
    double ph = 0;
    Svf f;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = i / double(kFx);
        // Falls from 690 Hz towards 70 Hz, about 147 Hz at the end, with a wobble of 25 Hz either
        // way 18 times a second.
        double freq = 620 * std::exp(-t * 3.2) + 70 + 25 * std::sin(kTau * 18 * t);
        ph += kTau * freq / kFx;
        // The sign of the sine makes a square wave, whose harsh upper harmonics the low pass then
        // softens.
        double sq = std::sin(ph) > 0 ? 1 : -1;
        double v = f.step(sq, 2500, 0.8, kFx, 0);
        b[i] = float(v * env(t, 0.005, 0.28));
    }
    // a little pop at the start
    for (int i = 0; i < int(0.03 * kFx); ++i) b[i] += float(0.6 * std::sin(kTau * 900 * i / kFx) * env(i / double(kFx), 0.001, 0.008));
    fadeEdges(b, kFx, 0.002, 0.06);
    normalize(b, 0.8);
    return b;
}

// Noise under a closing low pass plus a sinking sine form the blast. Twenty high-passed ticks at
// random times between 0.05 and 0.65 s follow as debris.
Buf sfxCoffinExplode() {
    Buf b = silence(1.0);
    Noise n(31);
    Svf boom;
    double ph = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = i / double(kFx);
        // Starts at 2700 Hz and drops towards 200 Hz, so the noise goes from bright to dull faster
        // than it fades.
        double cutoff = 200 + 2500 * std::exp(-t * 9);
        double nz = boom.step(n.next(), cutoff, 0.7, kFx, 0) * env(t, 0.003, 0.25);
        double th = std::sin(ph) * env(t, 0.003, 0.18);
        ph += kTau * (70 * std::exp(-t * 2) + 35) / kFx;
        b[i] = float(1.4 * nz + 1.0 * th);
    }
    Noise g(37);
    for (int k = 0; k < 20; ++k) {
        double t0 = 0.05 + (g.next() + 1) * 0.3;
        Svf f;
        for (int i = 0; i < int(0.012 * kFx); ++i) {
            size_t idx = size_t(t0 * kFx) + i;
            if (idx >= b.size()) break;
            b[idx] += float(0.35 * f.step(g.next(), 4000, 0.6, kFx, 2) * env(i / double(kFx), 0.0005, 0.003));
        }
    }
    softClip(b);
    fadeEdges(b, kFx, 0.001, 0.15);
    normalize(b, 0.9);
    return b;
}

Buf sfxEatItem() {
    Buf b = silence(0.42);
    const double notes[2][2] = {{0.0, 987.77}, {0.07, 1318.5}};
    for (auto& nt : notes) {
        double ph = 0;
        for (size_t i = size_t(nt[0] * kFx); i < b.size(); ++i) {
            double t = i / double(kFx) - nt[0];
            ph += kTau * nt[1] / kFx;
            // The comparison with 0.3 gives a pulse that is high for about 40% of the cycle, mixed
            // with the sine and its third harmonic.
            double v = 0.6 * std::sin(ph) + 0.25 * (std::sin(ph) > 0.3 ? 1 : -1) + 0.15 * std::sin(3 * ph);
            b[i] += float(v * env(t, 0.002, nt[0] > 0 ? 0.12 : 0.05));
        }
    }
    fadeEdges(b, kFx, 0.001, 0.05);
    normalize(b, 0.7);
    return b;
}

Buf sfxDoorOpen() {
    Buf b = silence(1.2);
    Noise n(41);
    Svf creak;
    double ph = 0;
    // creak: a slowly wavering rasp
    for (size_t i = 0; i < size_t(0.5 * kFx); ++i) {
        double t = i / double(kFx);
        double f = 170 + 60 * t + 25 * std::sin(kTau * 7 * t);
        ph += kTau * f / kFx;
        double saw = std::fmod(ph / kTau, 1.0) * 2 - 1;
        double rasp = (saw + 0.3 * n.next()) * (0.6 + 0.4 * std::sin(kTau * 38 * t));
        double v = creak.step(rasp, 1400, 0.3, kFx, 1);
        // Trapezoid: up over 0.05 s, full until 0.4 s and down to 0 at 0.5 s. The creak thus ends
        // silently while the chime, which enters at 0.35 s, goes on.
        double e = std::min(1.0, t / 0.05) * std::min(1.0, (0.5 - t) / 0.1);
        b[i] += float(0.5 * v * e);
    }
    // a rising chime: the way out is open
    const double chime[4] = {1046.5, 1318.5, 1568.0, 2093.0};
    for (int k = 0; k < 4; ++k) {
        double t0 = 0.35 + k * 0.09;
        for (size_t i = size_t(t0 * kFx); i < b.size(); ++i) {
            double t = i / double(kFx) - t0;
            // The overtone at 2.76 times the pitch is not a harmonic, which gives a metallic
            // strike. Its own envelope removes it quickly and leaves the plain sine.
            double v = std::sin(kTau * chime[k] * t) + 0.3 * std::sin(kTau * chime[k] * 2.76 * t) * env(t, 0.001, 0.05);
            b[i] += float(0.35 * v * env(t, 0.003, 0.3));
        }
    }
    fadeEdges(b, kFx, 0.002, 0.1);
    normalize(b, 0.8);
    return b;
}

Buf sfxBlackHole() {
    Buf b = silence(1.0);
    Noise n(43);
    Svf swirl;
    double ph = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = i / double(kFx);
        // The band centre grows tenfold in one second, from 300 to 3000 Hz, with a swing of 200
        // Hz. The low damping of 0.25 in the next line makes the noise almost whistle at that
        // centre.
        double center = 300 * std::pow(10.0, t * 1.0) + 200 * std::sin(kTau * 6 * t);
        double w = swirl.step(n.next(), center, 0.25, kFx, 1);
        double f = 180 + 900 * t * t + 40 * std::sin(kTau * 9 * t);
        ph += kTau * f / kFx;
        double tone = std::sin(ph) * 0.35;
        // Half a sine arch: silent at both ends and loudest at 0.5 s.
        double e = std::sin(3.14159 * std::min(1.0, t / 1.0));
        b[i] = float((0.8 * w + tone) * e * (0.7 + 0.3 * std::sin(kTau * 12 * t)));
    }
    fadeEdges(b, kFx, 0.005, 0.05);
    normalize(b, 0.75);
    return b;
}

// Two knocks 90 ms apart, the second at 0.55 of the first's level. Each combines a low sine with a
// much shorter noise click, and the first is still ringing when the second is added.
Buf sfxReleaseCoffin() {
    Buf b = silence(0.4);
    Noise n(47);
    for (int knock = 0; knock < 2; ++knock) {
        double t0 = knock * 0.09, amp = knock ? 0.55 : 1.0;
        Svf f;
        double ph = 0;
        for (size_t i = size_t(t0 * kFx); i < b.size(); ++i) {
            double t = i / double(kFx) - t0;
            ph += kTau * (230 - 120 * t) / kFx;
            double body = std::sin(ph) * env(t, 0.001, 0.06);
            double click = f.step(n.next(), 900, 0.5, kFx, 1) * env(t, 0.0005, 0.015);
            b[i] += float(amp * (body + 1.2 * click));
        }
    }
    fadeEdges(b, kFx, 0.001, 0.05);
    normalize(b, 0.8);
    return b;
}

// ---- music (44100 Hz) ---------------------------------------------------------------

constexpr int kMus = 44100;

// Turns a name such as "A4" or "Bb3" into equal-tempered hertz. "A4" gives 12 * 5 + 9 = 69 and so
// 440; "Bb3" gives 12 * 4 + 10 = 58, about 233.1. An unknown or lower-case letter, or a missing
// octave number, throws.
double noteHz(const std::string& name) {
    static const std::map<char, int> base = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    int semi = base.at(name[0]);
    size_t i = 1;
    if (i < name.size() && name[i] == '#') {
        ++semi;
        ++i;
    } else if (i < name.size() && name[i] == 'b') {
        --semi;
        ++i;
    }
    int octave = std::stoi(name.substr(i));
    int midi = 12 * (octave + 1) + semi;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Voices that Mixer::note can play. Kick, Snare, Hat and Shaker ignore the pitch argument, so
// callers pass 0 for it.
enum class Inst { Lead, SoftLead, Bass, Pluck, Pad, Kick, Snare, Hat, Shaker, Bell };

// Sums notes into one buffer. The circular flag decides what happens to samples past its end:
// wrapped to the start for loops, dropped for one-shot jingles.
struct Mixer {
    Buf buf;
    bool circular;
    explicit Mixer(double seconds, bool loop) : buf(size_t(seconds * kMus), 0.f), circular(loop) {}
    void add(size_t i, double v) {
        if (i >= buf.size()) {
            if (!circular) return;
            // The modulo also handles positions more than one length past the end. It needs a
            // buffer that is not empty.
            i %= buf.size();
        }
        buf[i] += float(v);
    }
    // One note: start and length in seconds.
    void note(Inst inst, double start, double len, double hz, double vel, uint32_t seed = 1) {
        size_t s0 = size_t(start * kMus);
        // Extra time for the release after len. The gate falls with a constant of 0.04 s, so after
        // 0.25 s it is near 0.002 and the cut cannot be heard.
        double tail = 0.25;
        int n = int((len + tail) * kMus);
        // Drums get a fixed 0.35 s whatever len says, since their own envelopes shape them.
        if (inst == Inst::Kick || inst == Inst::Snare || inst == Inst::Hat || inst == Inst::Shaker) n = int(0.35 * kMus);
        double ph = 0;
        // Mixing the start time in milliseconds into the seed gives hits with the same seed
        // different noise at different times.
        Noise nz(seed * 2654435761u + uint32_t(start * 1000));
        Svf f;
        for (int i = 0; i < n; ++i) {
            double t = double(i) / kMus;
            double gate = t < len ? 1.0 : std::exp(-(t - len) / 0.04);
            double v = 0;
            switch (inst) {
                case Inst::Lead: {
                    // The vibrato grows to its full depth of 0.6% over 0.2 s, so short notes stay
                    // nearly straight.
                    double vib = 1 + 0.006 * std::sin(kTau * 5.5 * t) * std::min(1.0, t / 0.2);
                    ph += kTau * hz * vib / kMus;
                    double x = std::fmod(ph / kTau, 1.0);
                    double pulse = x < 0.25 ? 1 : -1;
                    double a = std::min(1.0, t / 0.006) * (0.65 + 0.35 * std::exp(-t / 0.08));
                    v = f.step(pulse, 3800, 0.9, kMus, 0) * a * gate;
                    break;
                }
                case Inst::SoftLead: {
                    double vib = 1 + 0.005 * std::sin(kTau * 5 * t) * std::min(1.0, t / 0.3);
                    ph += kTau * hz * vib / kMus;
                    double x = std::fmod(ph / kTau, 1.0);
                    // Triangle wave: x = 0 gives 1, x = 0.5 gives -1, and it climbs back to 1 as x
                    // nears 1.
                    double tri = 4 * std::fabs(x - 0.5) - 1;
                    double a = std::min(1.0, t / 0.02) * (0.7 + 0.3 * std::exp(-t / 0.2));
                    v = (tri + 0.25 * std::sin(2 * ph)) * a * gate;
                    break;
                }
                case Inst::Bass: {
                    ph += kTau * hz / kMus;
                    double x = std::fmod(ph / kTau, 1.0);
                    double tri = 4 * std::fabs(x - 0.5) - 1;
                    double sq = x < 0.5 ? 1 : -1;
                    double a = std::min(1.0, t / 0.004) * (0.75 + 0.25 * std::exp(-t / 0.1));
                    v = f.step(0.8 * tri + 0.35 * sq, 900, 0.8, kMus, 0) * a * gate;
                    break;
                }
                case Inst::Pluck: {
                    ph += kTau * hz / kMus;
                    double x = std::fmod(ph / kTau, 1.0);
                    double sq = x < 0.125 ? 1 : -1;
                    v = f.step(sq, 2500, 0.9, kMus, 0) * env(t, 0.002, 0.07) * gate;
                    break;
                }
                case Inst::Pad: {
                    double s = 0;
                    // Three saws slightly apart, for example 438.2, 440 and 442.2 Hz, beat slowly
                    // against each other. The detuning is constant, so phase can come straight
                    // from t without accumulating.
                    for (double det : {-0.004, 0.0, 0.005}) {
                        double p = kTau * hz * (1 + det) * t;
                        s += std::fmod(p / kTau, 1.0) * 2 - 1;
                    }
                    double a = std::min(1.0, t / 0.09) * gate;
                    v = f.step(s / 3, 1100, 0.9, kMus, 0) * a;
                    break;
                }
                case Inst::Bell: {
                    // The bell does not use the gate: it rings by its envelope, and len only sets
                    // where rendering stops.
                    v = (std::sin(kTau * hz * t) + 0.4 * std::sin(kTau * hz * 2.0 * t) * std::exp(-t / 0.1)) *
                        env(t, 0.002, 0.35);
                    break;
                }
                case Inst::Kick: {
                    // The frequency drops from 160 Hz towards 50 Hz within a few hundredths of a
                    // second, which gives the drum its punch.
                    ph += kTau * (50 + 110 * std::exp(-t / 0.03)) / kMus;
                    v = std::sin(ph) * env(t, 0.001, 0.12);
                    break;
                }
                case Inst::Snare: {
                    ph += kTau * 190 / kMus;
                    double body = std::sin(ph) * env(t, 0.001, 0.05);
                    double rattle = f.step(nz.next(), 3500, 0.6, kMus, 1) * env(t, 0.001, 0.09);
                    v = 0.5 * body + 0.9 * rattle;
                    break;
                }
                case Inst::Hat: {
                    // Here len is only a switch: above 0.1 s the hat rings with a decay of 0.08,
                    // otherwise it is a tight tick of 0.025.
                    v = f.step(nz.next(), 7000, 0.5, kMus, 2) * env(t, 0.0005, len > 0.1 ? 0.08 : 0.025);
                    break;
                }
                case Inst::Shaker: {
                    double a = t < 0.02 ? t / 0.02 : std::exp(-(t - 0.02) / 0.04);
                    v = f.step(nz.next(), 6000, 0.7, kMus, 1) * a;
                    break;
                }
            }
            add(s0 + i, v * vel);
        }
    }
};

// A feedback echo. On a loop the repeats wrap round to the start (two passes settle
// the tail), so the echo of the last bar sounds over the first one.
void echo(Buf& b, double delaySec, double feedback, double wet, bool circular) {
    const size_t n = b.size(), d = size_t(delaySec * kMus);
    // A delay of zero would make a sample feed on itself, and one longer than the buffer would
    // underflow the index below. In either case the buffer stays dry.
    if (d == 0 || d >= n) return;
    Buf out = b;  // out[i] = in[i] + feedback * out[i - d]
    // On a loop, the first d samples of the first pass read a buffer end that has no echo yet. The
    // later passes feed the echoed end back in, and what is still missing shrinks by the feedback
    // factor each time round.
    for (int pass = 0; pass < (circular ? 3 : 1); ++pass) {
        for (size_t i = 0; i < n; ++i) {
            if (i < d && !circular) continue;
            out[i] = float(b[i] + feedback * out[(i + n - d) % n]);
        }
    }
    // out minus b is the echo alone, so the dry signal keeps its full level. With feedback and wet
    // both 0.35, the first repeat has a gain of about 0.12 and the second about 0.04.
    for (size_t i = 0; i < n; ++i) b[i] = float(b[i] + wet * (out[i] - b[i]));
}

void mixInto(Buf& dst, const Buf& src, double gain) {
    for (size_t i = 0; i < dst.size() && i < src.size(); ++i) dst[i] += float(src[i] * gain);
}

// Note names without an octave. Callers append the digit before passing them to noteHz.
struct Chord {
    std::vector<std::string> tones;  // e.g. C E G
    std::string root;                // e.g. C
};

// Looks up one of the seven chords listed; any other name throws, so a new chord in a song needs
// an entry here first.
Chord chord(const std::string& name) {
    static const std::map<std::string, Chord> table = {
        {"C", {{"C", "E", "G"}, "C"}},  {"Am", {{"A", "C", "E"}, "A"}}, {"F", {{"F", "A", "C"}, "F"}},
        {"G", {{"G", "B", "D"}, "G"}},  {"Em", {{"E", "G", "B"}, "E"}}, {"E", {{"E", "G#", "B"}, "E"}},
        {"Dm", {{"D", "F", "A"}, "D"}},
    };
    return table.at(name);
}

std::vector<std::string> tokens(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    std::string t;
    while (in >> t) out.push_back(t);
    return out;
}

// A melody line: one token per eighth note, "-" holds, "." rests.
void melody(Mixer& m, Inst inst, const std::vector<std::string>& bars, double eighth, double vel, double octaveShift = 0) {
    // Bars are joined before reading, so a hold can cross a bar line. A bar needs exactly eight
    // tokens, or everything after it shifts against the chords.
    std::vector<std::string> all;
    for (const std::string& b : bars)
        for (const std::string& t : tokens(b)) all.push_back(t);
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i] == "-" || all[i] == ".") continue;
        size_t j = i + 1;
        while (j < all.size() && all[j] == "-") ++j;
        double hz = noteHz(all[i]) * std::pow(2.0, octaveShift);
        // The note covers itself and its holds, with 8% left as a gap before the next. At 0.25 s
        // per eighth, "C6 -" lasts 2 * 0.25 * 0.92 = 0.46 s.
        m.note(inst, i * eighth, (j - i) * eighth * 0.92, hz, vel, uint32_t(i));
    }
}

// Sixteen bars of 2 s make a 32 s loop. The chords and lead lists must stay equally long, because
// the chords set the buffer length and a surplus lead bar would wrap onto the first.
Buf musicMain() {
    const double bpm = 120, beat = 60 / bpm, eighth = beat / 2, sixteenth = beat / 4;
    const std::vector<std::string> chords = {"C", "Am", "F", "G", "C", "Am", "F", "G", "F", "G", "Em", "Am", "F", "G", "C", "G"};
    const std::vector<std::string> lead = {
        "E5 . G5 . C6 - B5 G5", "A5 - G5 E5 C5 . E5 .", "F5 . A5 . C6 - A5 F5",  "G5 - - . D5 E5 F5 G5",
        "E5 . G5 . C6 - D6 E6", "C6 - A5 . E5 . A5 B5", "C6 . A5 F5 G5 . A5 F5", "G5 - - - . . . .",
        "A5 . F5 . C6 . A5 .",  "B5 . G5 . D6 . B5 .",  "G5 . E5 . B5 - A5 G5",  "A5 - E5 . C5 . E5 .",
        "F5 G5 A5 . C6 . A5 .", "B5 C6 D6 . G5 . B5 .", "C6 - G5 E5 G5 - E5 C5", "D5 - G5 - B5 - D6 -"};
    const double bar = 4 * beat;
    Mixer m(chords.size() * bar, true);
    {
        // The lead has its own buffer so that the echo touches it alone and leaves bass and drums
        // dry.
        Mixer leadPart(chords.size() * bar, true);
        melody(leadPart, Inst::Lead, lead, eighth, 0.30);
        echo(leadPart.buf, 3 * sixteenth, 0.35, 0.35, true);
        mixInto(m.buf, leadPart.buf, 1.0);
    }
    for (size_t b = 0; b < chords.size(); ++b) {
        Chord c = chord(chords[b]);
        double t0 = b * bar;
        // bass: root and octave on eighths
        for (int k = 0; k < 8; ++k) {
            std::string n = c.root + (k % 2 ? "3" : "2");
            m.note(Inst::Bass, t0 + k * eighth, eighth * 0.8, noteHz(n), 0.42);
        }
        // arpeggio: chord tones on sixteenths, up and down
        const int order[8] = {0, 1, 2, 1, 0, 1, 2, 1};
        for (int k = 0; k < 16; ++k) {
            // Only the third chord tone of the second half of each group of eight moves up an
            // octave. Over C this gives C4 E4 G4 E4 C4 E4 G5 E4.
            std::string n = c.tones[order[k % 8]] + (k % 8 >= 4 && order[k % 8] == 2 ? "5" : "4");
            m.note(Inst::Pluck, t0 + k * sixteenth, sixteenth * 0.7, noteHz(n), 0.10);
        }
        // drums
        for (int k = 0; k < 16; ++k) {
            double t = t0 + k * sixteenth;
            // Kicks fall on beats 1 and 3, with an extra one a sixteenth-pair after beat 3 in
            // every second bar.
            if (k == 0 || k == 8 || (k == 10 && b % 2)) m.note(Inst::Kick, t, 0.1, 0, 0.75);
            if (k == 4 || k == 12) m.note(Inst::Snare, t, 0.1, 0, 0.35, uint32_t(b * 16 + k));
            // Hats between the beats are louder than those on them, and the last of the bar passes
            // 0.2 to get the longer ring.
            if (k % 2 == 0) m.note(Inst::Hat, t, k == 14 ? 0.2 : 0.05, 0, k % 4 == 2 ? 0.16 : 0.10, uint32_t(b * 16 + k));
        }
        if (b == 7 || b == 15) {  // a fill into the next phrase
            // Four snares on the last beat rise from 0.2 to 0.35, on top of the regular pattern.
            for (int k = 12; k < 16; ++k) m.note(Inst::Snare, t0 + k * sixteenth, 0.1, 0, 0.2 + 0.05 * (k - 12), uint32_t(k));
        }
    }
    softClip(m.buf);
    normalize(m.buf, 0.85);
    return m.buf;
}

// Twelve slower bars, about 31 s in all, built like musicMain: lead with echo in its own buffer,
// then accompaniment added bar by bar.
Buf musicMenu() {
    const double bpm = 92, beat = 60 / bpm, eighth = beat / 2;
    const std::vector<std::string> chords = {"Am", "F", "C", "G", "Am", "F", "C", "E", "F", "G", "Am", "Am"};
    const std::vector<std::string> lead = {
        "E5 - - - A5 - C6 -", "B5 - A5 - F5 - - -", "G5 - - - E5 - G5 -", "D5 - - - - - . .",
        "E5 - - - A5 - C6 -", "D6 - C6 - A5 - - -", "G5 - E5 - C6 - B5 -", "G#5 - - - - - . .",
        "A5 - C6 - F6 - E6 -", "D6 - B5 - G5 - D6 -", "C6 - B5 - A5 - E5 -", "A5 - - - - - . ."};
    const double bar = 4 * beat;
    Mixer m(chords.size() * bar, true);
    {
        Mixer leadPart(chords.size() * bar, true);
        // The shift of -1 halves the frequencies, so the line sounds an octave below what is
        // written.
        melody(leadPart, Inst::SoftLead, lead, eighth, 0.26, -1);
        echo(leadPart.buf, 3 * eighth / 2, 0.4, 0.45, true);
        mixInto(m.buf, leadPart.buf, 1.0);
    }
    for (size_t b = 0; b < chords.size(); ++b) {
        Chord c = chord(chords[b]);
        double t0 = b * bar;
        // Pads last 0.08 s longer than the bar to overlap the next chord. The last one wraps into
        // the first bar.
        for (const std::string& tone : c.tones) m.note(Inst::Pad, t0, bar + 0.08, noteHz(tone + "4"), 0.07);
        m.note(Inst::Bass, t0, beat * 1.8, noteHz(c.root + "2"), 0.36);
        // Multiplying by 1.5 gives the fifth above the root without needing its name.
        m.note(Inst::Bass, t0 + 2 * beat, beat * 1.8, noteHz(c.root + "2") * 1.5, 0.30);
        for (int k = 0; k < 8; ++k) {
            double t = t0 + k * eighth;
            m.note(Inst::Shaker, t, 0.05, 0, k % 2 ? 0.07 : 0.11, uint32_t(b * 8 + k));
            // Picks odd eighths only: k = 1, 3, 5, 7 play chord tones 0, 1, 2, 0.
            if (k % 4 == 1 || k % 4 == 3) m.note(Inst::Pluck, t, eighth * 0.5, noteHz(c.tones[(k / 2) % 3] + "5"), 0.06);
        }
        m.note(Inst::Kick, t0, 0.1, 0, 0.45);
        m.note(Inst::Kick, t0 + 2.5 * beat, 0.1, 0, 0.3);
    }
    softClip(m.buf);
    normalize(m.buf, 0.8);
    return m.buf;
}

Buf jingleComplete() {
    Mixer m(3.6, false);
    const double s = 0.11;
    const char* run[] = {"C5", "E5", "G5", "C6", "E6", "G6"};
    for (int i = 0; i < 6; ++i) m.note(Inst::Lead, i * s, s * 0.9, noteHz(run[i]), 0.28);
    // Start of the second phrase, 0.71 s in. The closing chord, bass, kick and bells are timed
    // from t + 0.6, so moving t keeps them together.
    double t = 6 * s + 0.05;
    m.note(Inst::Lead, t, 0.18, noteHz("G5"), 0.3);
    m.note(Inst::Lead, t + 0.2, 0.18, noteHz("A5"), 0.3);
    m.note(Inst::Lead, t + 0.4, 0.18, noteHz("B5"), 0.3);
    m.note(Inst::Lead, t + 0.6, 1.4, noteHz("C6"), 0.34);
    for (const char* n : {"C4", "E4", "G4", "C5"}) m.note(Inst::Pad, t + 0.6, 1.6, noteHz(n), 0.09);
    m.note(Inst::Bass, t + 0.6, 1.4, noteHz("C2"), 0.45);
    // Eight hits 75 ms apart span exactly 0.6 s, growing louder until the kick and final chord
    // land.
    for (int k = 0; k < 8; ++k) m.note(Inst::Snare, t + k * 0.075, 0.1, 0, 0.12 + 0.03 * k, uint32_t(k));
    m.note(Inst::Kick, t + 0.6, 0.1, 0, 0.8);
    for (int k = 0; k < 4; ++k) m.note(Inst::Bell, t + 0.6 + k * 0.12, 0.5, noteHz("C7") * (k % 2 ? 1.25 : 1), 0.12);
    softClip(m.buf);
    normalize(m.buf, 0.85);
    // The fade follows normalize here. It can only lower samples, so the peak cannot rise above
    // the level just set.
    fadeEdges(m.buf, kMus, 0.001, 0.3);
    return m.buf;
}

Buf jingleFail() {
    Mixer m(3.2, false);
    const char* run[] = {"G4", "F#4", "F4", "E4"};
    for (int i = 0; i < 4; ++i) {
        double len = i == 3 ? 1.2 : 0.3;
        m.note(Inst::Lead, i * 0.34, len, noteHz(run[i]), 0.3);
        // A quarter of the frequency puts the bass two octaves below the lead.
        m.note(Inst::Bass, i * 0.34, len, noteHz(run[i]) / 4, 0.35);
    }
    // 1.02 is 3 * 0.34, the start of the fourth and longest lead note, so chord and kick land with
    // it.
    for (const char* n : {"E3", "G3", "Bb3"}) m.note(Inst::Pad, 1.02, 1.7, noteHz(n), 0.1);
    m.note(Inst::Kick, 1.02, 0.1, 0, 0.6);
    // a sad slide down at the end
    {
        double ph = 0;
        for (int i = 0; i < int(0.9 * kMus); ++i) {
            double t = double(i) / kMus;
            // Halves the pitch from 330 to 165 Hz over 0.9 s. The slide begins at 2.0 s and ends
            // at 2.9 s, just where the final fade of this 3.2 s jingle starts.
            ph += kTau * (330 * std::pow(0.5, t / 0.9)) / kMus;
            m.add(size_t((2.0 + t) * kMus), 0.12 * std::sin(ph) * std::exp(-t / 0.5));
        }
    }
    softClip(m.buf);
    normalize(m.buf, 0.8);
    fadeEdges(m.buf, kMus, 0.001, 0.3);
    return m.buf;
}

}  // namespace

// Renders and saves the sounds in a fixed order. A failed write or encode is recorded in that
// file's entry and the remaining sounds are still produced, so the caller has to check the
// entries.
std::vector<SoundInfo> writeSounds(const std::string& root) {
    std::vector<SoundInfo> out;
    auto fx = [&](const std::string& name, const Buf& b, bool loops) {
        // The stored path is relative to root, while the file is written below it. Length follows
        // from the sample count, so it is right for shortened loops too.
        SoundInfo s{"Audio/" + name, double(b.size()) / kFx, loops, writeWav(b, kFx, root + "/Audio/" + name)};
        out.push_back(s);
    };
    fx("move.wav", sfxMove(), true);
    fx("fall_down.wav", sfxFall(), true);
    fx("drill_stone.wav", sfxDrill(), true);
    fx("tile_break.wav", sfxTileBreak(), false);
    fx("enemy_die.wav", sfxEnemyDie(), false);
    fx("coffin_explode.wav", sfxCoffinExplode(), false);
    fx("eat_item.wav", sfxEatItem(), false);
    fx("door_open.wav", sfxDoorOpen(), false);
    fx("in_black_hole.wav", sfxBlackHole(), false);
    fx("release_coffin.wav", sfxReleaseCoffin(), false);
    auto music = [&](const std::string& name, const Buf& b, bool loops) {
        // The process id keeps parallel runs from overwriting each other's temporary WAV. Tracks
        // within a run can share the name because each is encoded and removed before the next
        // begins.
        std::string tmp = (std::filesystem::temp_directory_path() / ("assetgen_" + std::to_string(getpid()) + ".wav")).string();
        bool ok = writeWav(b, kMus, tmp);
        std::string mp3 = root + "/Audio/" + name;
        makeParentDirs(mp3);
        // Encoding is skipped when the WAV failed, and the temporary file is removed either way.
        ok = ok && encodeMp3(tmp, mp3);
        std::filesystem::remove(tmp);
        out.push_back({"Audio/" + name, double(b.size()) / kMus, loops, ok});
    };
    music("bg_music_main.mp3", musicMain(), true);
    music("bg_music_menu_table.mp3", musicMenu(), true);
    music("bg_music_level_fail.mp3", jingleFail(), false);
    music("bg_music_level_complete.mp3", jingleComplete(), false);
    return out;
}

}  // namespace art
