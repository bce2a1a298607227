#include "engine/bridge/MessageBridge.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/actions/Action.h"
#include "engine/bridge/Utf8.h"
#include "engine/core/Node.h"

namespace eng {

namespace {

constexpr const char* kNameKey = "calling_method_name";
constexpr const char* kParamsKey = "calling_method_params";

MessageBridge* g_bridge = nullptr;

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void writeString(Writer& w, const std::string& s) {
    // Text from the network may hold any bytes; the envelope must stay valid JSON.
    const std::string clean = utf8::sanitized(s);
    w.String(clean.data(), rapidjson::SizeType(clean.size()));
}

void writeParams(Writer& w, const BridgeParams& params) {
    w.StartObject();
    for (const auto& kv : params) {
        writeString(w, kv.first);
        writeString(w, kv.second);
    }
    w.EndObject();
}

std::string toJson(const rapidjson::Value& v) {
    rapidjson::StringBuffer sb;
    Writer w(sb);
    v.Accept(w);
    return std::string(sb.GetString(), sb.GetSize());
}

}  // namespace

MessageBridge* MessageBridge::getInstance() {
    if (!g_bridge) g_bridge = new MessageBridge();
    return g_bridge;
}

void MessageBridge::destroyInstance() {
    if (!g_bridge) return;
    // Releasing a target can run its destructor, which calls back into the bridge
    // (removeSelectorsForTarget): let it find an empty list on a live instance.
    std::vector<Entry> entries;
    entries.swap(g_bridge->selectors_);
    entries.clear();
    g_bridge->queued_.clear();
    delete g_bridge;
    g_bridge = nullptr;
}

void MessageBridge::setPlatform(PlatformChannel* channel) { platform_ = channel; }

std::string MessageBridge::envelope(const std::string& name, const BridgeParams& params) {
    rapidjson::StringBuffer sb;
    Writer w(sb);
    w.StartObject();
    w.Key(kNameKey);
    writeString(w, name);
    w.Key(kParamsKey);
    writeParams(w, params);
    w.EndObject();
    return std::string(sb.GetString(), sb.GetSize());
}

void MessageBridge::send(const std::string& name, const BridgeParams& params) {
    if (name.empty()) return;
    rapidjson::StringBuffer sb;
    Writer w(sb);
    writeParams(w, params);
    const std::string paramsJson(sb.GetString(), sb.GetSize());
    const std::string text = envelope(name, params);
    if (platform_) platform_->onMessage(name, paramsJson, text);
}

void MessageBridge::addSelector(const std::string& group, const std::string& name, Node* target,
                                const Selector& cb) {
    if (name.empty() || !cb) return;
    Entry e;
    e.group = group;
    e.name = name;
    e.target = target;
    e.hold.reset(target);
    e.cb = cb;
    selectors_.push_back(std::move(e));
}

void MessageBridge::removeSelectorsByGroup(const std::string& group) {
    // Released only after the list is consistent again: a release may free the target,
    // and its destructor calls back into the bridge.
    std::vector<Entry> removed;
    for (auto it = selectors_.begin(); it != selectors_.end();) {
        if (it->group == group) {
            removed.push_back(std::move(*it));
            it = selectors_.erase(it);
        } else {
            ++it;
        }
    }
}

void MessageBridge::removeSelectorsForTarget(Node* target) {
    if (!target) return;
    std::vector<Entry> removed;
    for (auto it = selectors_.begin(); it != selectors_.end();) {
        if (it->target == target) {
            removed.push_back(std::move(*it));
            it = selectors_.erase(it);
        } else {
            ++it;
        }
    }
}

bool MessageBridge::hasSelector(const std::string& name) const {
    for (const auto& e : selectors_)
        if (e.name == name) return true;
    return false;
}

bool MessageBridge::deliverReply(const std::string& envelopeJson) {
    // The reader treats a NUL byte as the end of the text; JSON never holds a raw one.
    if (envelopeJson.find('\0') != std::string::npos) return false;
    rapidjson::Document doc;
    doc.Parse(envelopeJson.data(), envelopeJson.size());
    if (doc.HasParseError() || !doc.IsObject()) return false;
    auto name = doc.FindMember(kNameKey);
    if (name == doc.MemberEnd() || !name->value.IsString() || name->value.GetStringLength() == 0) return false;
    Reply r;
    r.name.assign(name->value.GetString(), name->value.GetStringLength());
    auto params = doc.FindMember(kParamsKey);
    r.params = params == doc.MemberEnd() ? std::string("null") : toJson(params->value);
    queued_.push_back(std::move(r));
    return true;
}

bool MessageBridge::deliverReply(const std::string& name, const std::string& paramsJson) {
    if (name.empty()) return false;
    rapidjson::Document params;
    const bool absent = paramsJson.find_first_not_of(" \t\r\n") == std::string::npos;
    if (!absent) {
        if (paramsJson.find('\0') != std::string::npos) return false;
        params.Parse(paramsJson.data(), paramsJson.size());
        if (params.HasParseError()) return false;
    }
    rapidjson::StringBuffer sb;
    Writer w(sb);
    w.StartObject();
    w.Key(kNameKey);
    writeString(w, name);
    if (!absent) {
        w.Key(kParamsKey);
        params.Accept(w);
    }
    w.EndObject();
    return deliverReply(std::string(sb.GetString(), sb.GetSize()));
}

void MessageBridge::dispatchQueuedReplies() {
    // Replies that arrive while these run wait for the next frame.
    std::vector<Reply> replies;
    replies.swap(queued_);
    for (const Reply& r : replies) {
        const Entry* chosen = nullptr;
        for (const auto& e : selectors_) {
            if (e.name == r.name) {
                chosen = &e;
                break;
            }
        }
        if (!chosen) continue;   // nobody listens: no effect
        Selector cb = chosen->cb;
        Node* target = chosen->target;
        const std::string params = r.params;
        if (!target) {
            cb(nullptr, params);
            continue;
        }
        // The action belongs to the target: it runs while the target lives and is
        // dropped with it, so the raw pointer is safe inside it.
        target->runAction(CallFunc::create([cb, target, params] { cb(target, params); }));
    }
}

}  // namespace eng
