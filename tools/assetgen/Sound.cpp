#include "Sound.h"
namespace art {
std::vector<SoundInfo> writeSounds(const std::string&) { return {}; }
}  // namespace art
