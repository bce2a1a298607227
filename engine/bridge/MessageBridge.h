#pragma once
// The message bridge between the game and the app's platform layer.
//
// send(name, params) writes {"calling_method_name": name, "calling_method_params": {...}}
// with a JSON writer and hands the text to the platform layer; an empty name is not sent.
// Replies come back from the platform layer (on the main thread) as envelope text; each
// goes to the first registered selector of its name, and that selector's callback runs
// as an action on its target node during the next frame. Malformed replies are dropped.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace eng {

class Node;

// The platform side: whoever receives the game's messages.
class PlatformChannel {
public:
    virtual ~PlatformChannel() = default;
    // name and the params object as JSON text; envelope is the full JSON text sent.
    virtual void onMessage(const std::string& name, const std::string& paramsJson, const std::string& envelope) = 0;
};

// String parameters in order (every message of the game has string values or none).
using BridgeParams = std::vector<std::pair<std::string, std::string>>;

class MessageBridge {
public:
    static MessageBridge* getInstance();
    static void destroyInstance();

    void setPlatform(PlatformChannel* channel);   // not owned
    PlatformChannel* getPlatform() const { return platform_; }

    void send(const std::string& name, const BridgeParams& params = {});
    static std::string envelope(const std::string& name, const BridgeParams& params);

    // The callback gets the target and the reply's "calling_method_params" value as JSON
    // text ("null" when absent).
    using Selector = std::function<void(Node* target, const std::string& paramsJson)>;
    void addSelector(const std::string& group, const std::string& name, Node* target, const Selector& cb);
    void removeSelectorsByGroup(const std::string& group);
    // Removes every selector whose target is this node (a node that goes away).
    void removeSelectorsForTarget(Node* target);
    bool hasSelector(const std::string& name) const;

    // From the platform layer: an envelope text. Queued for the next frame; false (and
    // dropped) when it does not parse as an envelope with a non-empty name.
    bool deliverReply(const std::string& envelopeJson);
    // Convenience: builds the envelope from a name and params JSON text.
    bool deliverReply(const std::string& name, const std::string& paramsJson);
    // Called by the director at the start of a frame: starts the queued replies as actions.
    void dispatchQueuedReplies();

private:
    MessageBridge() = default;
    // `hold` keeps the target alive while its selector is registered, so a reply can
    // never reach a node that was freed.
    struct Entry { std::string group, name; Node* target; RefPtr<Ref> hold; Selector cb; };
    struct Reply { std::string name, params; };
    PlatformChannel* platform_ = nullptr;
    std::vector<Entry> selectors_;
    std::vector<Reply> queued_;
};

}  // namespace eng
