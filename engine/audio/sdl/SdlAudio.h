#pragma once
// The SDL_mixer sound backend. The audio subsystem must be initialised by the caller.
#include "engine/audio/Audio.h"

namespace eng {

// A backend playing through SDL_mixer, or nullptr when no device can be opened.
Audio* createSdlAudio();

}  // namespace eng
