#include "engine/audio/sdl/SdlAudio.h"

namespace eng {

Audio* createSdlAudio() { return nullptr; }

}  // namespace eng
