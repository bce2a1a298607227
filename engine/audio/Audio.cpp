#include "engine/audio/Audio.h"

#include <memory>

#include "engine/audio/null/NullAudio.h"

namespace eng {

namespace {
std::unique_ptr<Audio>& active() {
    static std::unique_ptr<Audio> backend;
    return backend;
}
}  // namespace

Audio* Audio::getInstance() {
    auto& a = active();
    if (!a) a = std::make_unique<NullAudio>();
    return a.get();
}

void Audio::setInstance(Audio* backend) {
    auto& a = active();
    if (a.get() == backend) return;
    a.reset(backend);   // nullptr: the next getInstance makes a fresh null backend
}

}  // namespace eng
