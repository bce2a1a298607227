/*
 * Checks the message bridge in both directions. Outgoing messages go through send to a recording
 * channel, where their name, parameters and JSON envelope are inspected. Incoming replies go
 * through deliverReply, are parsed and queued, and reach the matching selector as an action of its
 * target node once a frame is run. Most reply tests therefore register a selector, deliver,
 * advance frames and then read the shared log. The rest pin down lifetime: a selector keeps its
 * target alive until it is removed or the bridge is destroyed.
 */
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/bridge/MessageBridge.h"

namespace {

using eng::BridgeParams;
using eng::MessageBridge;
using etest::EngineTest;
using etest::ProbeNode;

// One outgoing message as the channel received it, copied so that it can be checked after send
// returns.
struct Recorded {
    std::string name, params, envelope;
};

class RecordingChannel : public eng::PlatformChannel {
public:
    void onMessage(const std::string& name, const std::string& paramsJson, const std::string& envelope) override {
        got.push_back({name, paramsJson, envelope});
    }
    std::vector<Recorded> got;
};

class BridgeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        bridge()->setPlatform(&channel);
    }
    // The bridge holds references to target nodes and a pointer to the channel member. It is
    // destroyed while the engine and the fixture are still there.
    void TearDown() override {
        MessageBridge::destroyInstance();
        EngineTest::TearDown();
    }
    MessageBridge* bridge() { return MessageBridge::getInstance(); }
    // The scene owns the node, so the returned pointer is borrowed and valid for as long as the
    // node stays in the scene.
    eng::Node* addNode() {
        auto* n = eng::Node::create();
        scene->addChild(n);
        return n;
    }
    // A selector that logs "<tag>:<params>" when it runs.
    MessageBridge::Selector logTo(const std::string& tag) {
        // The tag is captured by value because the selector runs frames later. The log belongs to
        // the fixture, so the lambda must not run after the fixture is gone.
        return [this, tag](eng::Node*, const std::string& params) { log.push_back(tag + ":" + params); };
    }

    RecordingChannel channel;
    std::vector<std::string> log;
};

TEST_F(BridgeTest, EnvelopesAreWrittenByTheJsonWriter) {
    const struct {
        std::string name;
        BridgeParams params;
        std::string expected;
    } cases[] = {
        {"loadAdFullScreen", {}, R"({"calling_method_name":"loadAdFullScreen","calling_method_params":{}})"},
        {"submitHighScoreLeaderboard",
         {{"key_levelGame", "7"}},
         R"({"calling_method_name":"submitHighScoreLeaderboard","calling_method_params":{"key_levelGame":"7"}})"},
        {"moreGame",
         {{"IdMoreGame", "https://x.test/a?b=\"c\"\\d\n"}},
         R"({"calling_method_name":"moreGame","calling_method_params":{"IdMoreGame":"https://x.test/a?b=\"c\"\\d\n"}})"},
        {"two", {{"a", "1"}, {"b", "2"}}, R"({"calling_method_name":"two","calling_method_params":{"a":"1","b":"2"}})"},
        {"ctl", {{"k", std::string("\x01\t", 2)}}, R"({"calling_method_name":"ctl","calling_method_params":{"k":"\u0001\t"}})"},
        {"na\"me", {}, R"({"calling_method_name":"na\"me","calling_method_params":{}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MessageBridge::envelope(c.name, c.params), c.expected);
    }
}

TEST_F(BridgeTest, SendHandsNameParamsAndEnvelopeToThePlatform) {
    bridge()->send("rateGame");
    bridge()->send("moreGame", {{"IdMoreGame", "https://x.test/\n"}});
    ASSERT_EQ(channel.got.size(), 2u);
    EXPECT_EQ(channel.got[0].name, "rateGame");
    // A send without parameters still passes an empty JSON object, not an empty string.
    EXPECT_EQ(channel.got[0].params, "{}");
    EXPECT_EQ(channel.got[0].envelope, MessageBridge::envelope("rateGame", {}));
    EXPECT_EQ(channel.got[1].params, R"({"IdMoreGame":"https://x.test/\n"})");
}

TEST_F(BridgeTest, AnEmptyNameIsNotSentAndNoPlatformIsNoCrash) {
    bridge()->send("");
    bridge()->send("", {{"a", "b"}});
    EXPECT_TRUE(channel.got.empty());
    // With no platform set, a send must return quietly and leave the channel detached earlier
    // untouched.
    bridge()->setPlatform(nullptr);
    bridge()->send("loadAdFullScreen");
    EXPECT_TRUE(channel.got.empty());
}

TEST_F(BridgeTest, TextThatIsNotUtf8StillMakesAValidEnvelope) {
    // The byte 0xff cannot occur in UTF-8, and 0xc3 needs a continuation byte that "(" is not.
    // Each is replaced by U+FFFD, written EF BF BD, and the "(" is kept. The length is 9
    // characters of address plus 3 more, 12 in total.
    bridge()->send("moreGame", {{"IdMoreGame", std::string("http://x/\xff\xc3(", 12)}});
    ASSERT_EQ(channel.got.size(), 1u);
    rapidjson::Document d;
    // RapidJSON does not check the encoding of strings by default. The flag makes the parse fail
    // if a bad byte got through.
    d.Parse<rapidjson::kParseValidateEncodingFlag>(channel.got[0].envelope.c_str());
    ASSERT_FALSE(d.HasParseError());
    EXPECT_STREQ(d["calling_method_params"]["IdMoreGame"].GetString(), "http://x/\xEF\xBF\xBD\xEF\xBF\xBD(");
}

TEST_F(BridgeTest, AReplyRunsOnTheNextFrameAsAnActionOfItsTarget) {
    auto* target = addNode();
    eng::Node* seenTarget = nullptr;
    bridge()->addSelector("g", "getRewardFromAd", target, [&](eng::Node* t, const std::string&) {
        seenTarget = t;
        log.push_back("ran");
    });
    ASSERT_TRUE(bridge()->deliverReply(R"({"calling_method_name":"getRewardFromAd"})"));
    EXPECT_TRUE(log.empty()) << "never inside deliverReply";
    // The queued reply is turned into an action and run within this one frame.
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"ran"}));
    EXPECT_EQ(seenTarget, target);
    frames(3);
    EXPECT_EQ(log.size(), 1u) << "one reply, one call";
}

// Replies run as actions of the target, so pausing the target holds them back. The reply must
// survive five paused frames and then run once after the resume.
TEST_F(BridgeTest, APausedTargetRunsTheReplyWhenItResumes) {
    auto* target = addNode();
    bridge()->addSelector("g", "r", target, logTo("r"));
    target->pause();
    bridge()->deliverReply("r", "{}");
    frames(5);
    EXPECT_TRUE(log.empty());
    target->resume();
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"r:{}"}));
}

// Two groups register "a", and only the earlier registration is called, so "second-a" must not
// appear. A reply nobody listens for is still well formed: deliverReply returns true for "c" and
// nothing runs.
TEST_F(BridgeTest, AReplyGoesToTheFirstRegisteredSelectorOfItsName) {
    const struct {
        const char* reply;
        const char* expected;   // "" = nobody
    } cases[] = {{"a", "first-a"}, {"b", "only-b"}, {"c", ""}};
    auto* n1 = addNode();
    auto* n2 = addNode();
    bridge()->addSelector("g1", "a", n1, logTo("first-a"));
    bridge()->addSelector("g2", "b", n2, logTo("only-b"));
    bridge()->addSelector("g2", "a", n2, logTo("second-a"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        log.clear();
        ASSERT_TRUE(bridge()->deliverReply(c.reply, "{}"));
        frames(1);
        if (*c.expected) {
            EXPECT_EQ(log, (std::vector<std::string>{std::string(c.expected) + ":{}"}));
        } else {
            EXPECT_TRUE(log.empty());
        }
    }
}

// The callback receives the value as JSON text, whatever its type, so a string keeps its quotes. A
// missing value arrives as "null". The last row shows that the text is written anew, since "{ }"
// becomes "{}", and that the order of the two keys does not matter.
TEST_F(BridgeTest, TheCallbackGetsTheParamsValueAsJson) {
    const struct {
        const char* envelope;
        const char* params;
    } cases[] = {
        {R"({"calling_method_name":"r"})", "null"},
        {R"({"calling_method_name":"r","calling_method_params":{"callbackRate":"remind"}})", R"({"callbackRate":"remind"})"},
        {R"({"calling_method_name":"r","calling_method_params":[1,2]})", "[1,2]"},
        {R"({"calling_method_name":"r","calling_method_params":"rate"})", R"("rate")"},
        {R"( { "calling_method_params" : { } , "calling_method_name" : "r" } )", "{}"},
    };
    bridge()->addSelector("g", "r", addNode(), logTo("r"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.envelope);
        log.clear();
        ASSERT_TRUE(bridge()->deliverReply(std::string(c.envelope)));
        frames(1);
        EXPECT_EQ(log, (std::vector<std::string>{std::string("r:") + c.params}));
    }
}

// A reply needs to be one complete JSON object with a non-empty string as its method name. Each
// row breaks one part of that, and deliverReply must return false.
TEST_F(BridgeTest, MalformedRepliesAreDropped) {
    bridge()->addSelector("g", "r", addNode(), logTo("r"));
    const char* cases[] = {
        "",
        "not json",
        "[]",
        R"("r")",
        "{}",
        R"({"calling_method_name":""})",
        R"({"calling_method_name":5})",
        R"({"calling_method_name":null})",
        R"({"calling_method_name":["r"]})",
        R"({"calling_method_name":"r"} trailing)",
        R"({"calling_method_name":"r")",
        R"({"calling_method_params":{}})",
    };
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        EXPECT_FALSE(bridge()->deliverReply(std::string(c)));
    }
    // The envelope itself is 27 characters, and the explicit length of 28 includes the NUL after
    // it. Without the length the string would end at the NUL and be a valid reply.
    EXPECT_FALSE(bridge()->deliverReply(std::string("{\"calling_method_name\":\"r\"}\0", 28)));
    // The convenience form: a params text that is not JSON, or no name.
    EXPECT_FALSE(bridge()->deliverReply("r", "{oops"));
    EXPECT_FALSE(bridge()->deliverReply("", "{}"));
    // Running frames shows that nothing was queued despite the false results.
    frames(2);
    EXPECT_TRUE(log.empty());
}

TEST_F(BridgeTest, RemovingAGroupRemovesOnlyItsSelectors) {
    auto* n = addNode();
    bridge()->addSelector("popup", "getRewardFromAd", n, logTo("popup"));
    bridge()->addSelector("popup", "other", n, logTo("popup-other"));
    bridge()->addSelector("rate", "getRewardFromAd", n, logTo("rate"));
    // "popup" registered getRewardFromAd first and would have received the reply. With that group
    // gone, the "rate" selector is next in line and gets it.
    bridge()->removeSelectorsByGroup("popup");
    EXPECT_FALSE(bridge()->hasSelector("other"));
    EXPECT_TRUE(bridge()->hasSelector("getRewardFromAd"));
    bridge()->deliverReply("getRewardFromAd", "{}");
    bridge()->deliverReply("other", "{}");
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"rate:{}"}));
}

TEST_F(BridgeTest, ASelectorKeepsItsTargetAliveUntilItIsRemoved) {
    bool destroyed = false;
    auto* n = ProbeNode::create(nullptr, "popup", &destroyed);
    scene->addChild(n);
    bridge()->addSelector("popup", "getRewardFromAd", n, logTo("popup"));
    // The scene lets go of the node here, so the selector is what keeps it alive through the next
    // frames.
    n->removeFromParentAndCleanup(true);
    frames(2);
    EXPECT_FALSE(destroyed);
    // The reply becomes an action on a node out of the scene (so it waits there), and
    // then the node goes: nothing may run and nothing may crash.
    bridge()->deliverReply("getRewardFromAd", "{}");
    frames(1);
    // Removing the group drops the last reference. The action still waiting on the node must go
    // with it and not run.
    bridge()->removeSelectorsByGroup("popup");
    EXPECT_TRUE(destroyed);
    frames(2);
    EXPECT_TRUE(log.empty());
}

TEST_F(BridgeTest, RemovingSelectorsOfATargetAndTearingDownReleaseTargets) {
    bool d1 = false, d2 = false;
    auto* n1 = ProbeNode::create(nullptr, "n1", &d1);
    auto* n2 = ProbeNode::create(nullptr, "n2", &d2);
    bridge()->addSelector("g", "a", n1, logTo("a"));
    bridge()->addSelector("g", "b", n2, logTo("b"));
    // The nodes were not added to a scene, so once the pool has released them the bridge is their
    // sole owner.
    eng::AutoreleasePool::current().drain();
    EXPECT_FALSE(d1);
    bridge()->removeSelectorsForTarget(n1);
    EXPECT_TRUE(d1);
    EXPECT_FALSE(bridge()->hasSelector("a"));
    EXPECT_TRUE(bridge()->hasSelector("b"));
    bridge()->deliverReply("b", "{}");
    // The reply to "b" is still queued at this point. Destroying the bridge must release n2 and
    // discard the reply, so the frame below has nothing to run.
    MessageBridge::destroyInstance();
    EXPECT_TRUE(d2);
    frames(1);
    EXPECT_TRUE(log.empty()) << "queued replies go with the bridge";
}

TEST_F(BridgeTest, AReplyDeliveredByACallbackWaitsForTheFrameAfter) {
    auto* n = addNode();
    bridge()->addSelector("g", "ping", n, [&](eng::Node*, const std::string&) {
        log.push_back("ping");
        // This reply is delivered while a reply is being handled. Holding it until the next frame
        // means that callbacks answering each other cannot loop within one frame.
        bridge()->deliverReply("pong", "{}");
    });
    bridge()->addSelector("g", "pong", n, logTo("pong"));
    bridge()->deliverReply("ping", "{}");
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"ping"}));
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"ping", "pong:{}"}));
}

TEST_F(BridgeTest, ACallbackMayRemoveItsOwnGroup) {
    bool destroyed = false;
    auto* n = ProbeNode::create(nullptr, "layer", &destroyed);
    scene->addChild(n);
    bridge()->addSelector("RateGameSelectors", "callBackRequestGame", n, [&](eng::Node*, const std::string& p) {
        log.push_back(p);
        // This removes the selector whose callback is running. The callable and its captures must
        // stay valid until it returns, so the bridge cannot destroy them under it.
        bridge()->removeSelectorsByGroup("RateGameSelectors");
    });
    bridge()->deliverReply("callBackRequestGame", R"({"callbackRate":"rate"})");
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{R"({"callbackRate":"rate"})"}));
    EXPECT_FALSE(bridge()->hasSelector("callBackRequestGame"));
    EXPECT_FALSE(destroyed) << "still a child of the scene";
    // No selector is left for this name, so the second reply leaves the log at one entry.
    bridge()->deliverReply("callBackRequestGame", "{}");
    frames(1);
    EXPECT_EQ(log.size(), 1u);
}

}  // namespace
