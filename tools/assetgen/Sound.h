#pragma once
// Sound effects and music, synthesized from scratch: WAV for effects, MP3 (through
// the lame encoder) for music.
#include <string>
#include <vector>

namespace art {

struct SoundInfo {
    std::string path;  // relative to the asset root
    double seconds = 0;
    bool loops = false;
    bool ok = false;
};

std::vector<SoundInfo> writeSounds(const std::string& root);

}  // namespace art
