#pragma once
// The driver's `dump`: one line of JSON describing what the game shows and holds now.
#include <string>
#include <vector>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace app {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// A message the game sent to the platform layer (recorded by the headless platform).
struct SentMessage {
    std::string name;
    std::string paramsJson;  // the params object as JSON text
};

// `sent` and the played effects are what happened since the previous dump; the
// caller passes the messages, the effects are taken from the audio engine.
std::string dumpState(const std::vector<SentMessage>& sent);

// "menu", "levels", "level", "transition", "update", or the running scene's name.
std::string runningSceneName();

}  // namespace app
