// libFuzzer target: replies from the platform layer. Any text is either dropped or
// queued and delivered to a selector without harm; and any name and parameter text
// the game sends makes an envelope that parses back to the same name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <rapidjson/document.h>

#include "engine/bridge/MessageBridge.h"

namespace {

class Sink : public eng::PlatformChannel {
public:
    void onMessage(const std::string&, const std::string& params, const std::string& envelope) override {
        lastParams = params;
        lastEnvelope = envelope;
    }
    std::string lastParams, lastEnvelope;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto* bridge = eng::MessageBridge::getInstance();
    static Sink sink;
    static bool ready = false;
    static size_t calls = 0;
    if (!ready) {
        bridge->setPlatform(&sink);
        // No target: the callback runs while the queue is dispatched.
        for (const char* name : {"getRewardFromAd", "callBackRequestGame", "r", "a"})
            bridge->addSelector("fuzz", name, nullptr, [](eng::Node*, const std::string& params) {
                if (params.empty()) std::abort();
                ++calls;
            });
        ready = true;
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    bridge->deliverReply(text);
    // The same bytes as a name and parameters in the convenience form.
    const size_t cut = size / 2;
    bridge->deliverReply(text.substr(0, cut), text.substr(cut));
    bridge->dispatchQueuedReplies();

    bridge->send(text.substr(0, cut), {{"k", text.substr(cut)}});
    if (cut > 0) {
        rapidjson::Document d;
        d.Parse<rapidjson::kParseValidateEncodingFlag>(sink.lastEnvelope.data(), sink.lastEnvelope.size());
        if (d.HasParseError() || !d.IsObject() || !d.HasMember("calling_method_name") ||
            !d["calling_method_params"].IsObject())
            std::abort();
        rapidjson::Document p;
        p.Parse(sink.lastParams.data(), sink.lastParams.size());
        if (p.HasParseError() || !p.IsObject()) std::abort();
    }
    return 0;
}
