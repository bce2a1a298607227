/*
 * Collects the scene name, menu, level, settings, sent messages and audio state into one JSON
 * object and returns it as text. dumpState opens and closes the object, and the helpers add keys
 * to it through the same writer, so each must close whatever it opens. A dump is not a pure read,
 * since it takes the list of played effects from the audio engine.
 */
#include "app/StateDump.h"

#include "app/SaveKeys.h"
#include "engine/Engine.h"
#include "level/LevelDump.h"
#include "menus/MenuDump.h"

namespace app {

std::string runningSceneName() {
    auto* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene) return "none";
    // Tested before the name, so that a dump made during a scene change says so even when the
    // transition scene has a name.
    if (scene->isTransition()) return "transition";
    return scene->getName().empty() ? "unknown" : scene->getName();
}

namespace {

void writeRawJson(JsonWriter& w, const std::string& json) {
    // Params were written by a JSON writer already; fall back to {} if empty.
    const std::string& text = json.empty() ? std::string("{}") : json;
    // RawValue copies the text without parsing it, and the type argument only tells the writer
    // what kind of value it is. The params must therefore be complete JSON on their own, or the
    // whole dump stops being valid.
    w.RawValue(text.c_str(), text.size(), rapidjson::kObjectType);
}

void writeStore(JsonWriter& w) {
    w.Key("store");
    w.StartObject();
    for (const auto& kv : eng::Settings::getInstance()->entries()) {
        w.Key(kv.first.c_str());
        w.Int(kv.second);
    }
    w.EndObject();
}

void writeAudio(JsonWriter& w) {
    auto* audio = eng::Audio::getInstance();
    w.Key("effects");
    w.StartArray();
    for (const auto& file : audio->takePlayedEffects()) w.String(file.c_str());
    w.EndArray();
    const auto music = audio->musicState();
    w.Key("music");
    w.StartObject();
    w.Key("file");
    w.String(music.file.c_str());
    w.Key("playing");
    w.Bool(music.playing);
    w.Key("loop");
    w.Bool(music.loop);
    w.Key("volume");
    w.Double(audio->getBackgroundMusicVolume());
    w.EndObject();
    w.Key("effectsVolume");
    w.Double(audio->getEffectsVolume());
}

}  // namespace

std::string dumpState(const std::vector<SentMessage>& sent) {
    rapidjson::StringBuffer buffer;
    JsonWriter w(buffer);
    w.StartObject();
    w.Key("frame");
    w.Uint64(eng::Director::getInstance()->getTotalFrames());
    w.Key("scene");
    const std::string scene = runningSceneName();
    w.String(scene.c_str());
    writeMenuDump(w);
    writeLevelDump(w);
    writeStore(w);
    w.Key("sent");
    w.StartArray();
    for (const auto& m : sent) {
        w.StartObject();
        w.Key("name");
        w.String(m.name.c_str());
        w.Key("params");
        writeRawJson(w, m.paramsJson);
        w.EndObject();
    }
    w.EndArray();
    writeAudio(w);
    w.EndObject();
    return buffer.GetString();
}

}  // namespace app
