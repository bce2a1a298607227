#pragma once
// The desktop platform layer: answers the game's platform messages the way a desktop
// player expects. No ads (logged only); the rewarded video and the rating request are
// native dialogs whose answers go back as replies; the leaderboard shows the highest
// level reached; links open in the browser only when they are http(s) addresses,
// through a spawned opener with an argument vector (never a shell); "exitGameNow"
// flushes the settings and asks the host to quit.
//
// Headless: every message is recorded (for the driver's dump), no dialog is shown,
// nothing is opened and nothing is replied unless a script says `reply`.
#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/StateDump.h"
#include "engine/bridge/MessageBridge.h"

namespace desktop {

class DesktopPlatform : public eng::PlatformChannel {
public:
    using Sent = app::SentMessage;

    // The native side: dialogs and the browser. Replaceable for tests.
    class Ui {
    public:
        virtual ~Ui() = default;
        // A question with buttons: the index of the chosen one, -1 when closed.
        virtual int ask(const std::string& title, const std::string& message,
                        const std::vector<std::string>& buttons) = 0;
        virtual void tell(const std::string& title, const std::string& message) = 0;
        // Opens an address already checked by isWebUrl.
        virtual bool open(const std::string& url) = 0;
    };

    DesktopPlatform(bool headless, std::function<void()> requestQuit, std::string ratingUrl = "");
    ~DesktopPlatform() override;

    void onMessage(const std::string& name, const std::string& paramsJson, const std::string& envelope) override;

    // Messages received since the last call, in order.
    std::vector<Sent> takeSent();
    // Told about every reply this layer sends on its own (the recorder writes them).
    void setReplyObserver(std::function<void(const std::string& name, const std::string& paramsJson)> observer);
    void setUi(std::unique_ptr<Ui> ui);
    // The page "rateGame" opens ("" = none; refused unless it is an http(s) address).
    void setRatingUrl(const std::string& url) { ratingUrl_ = url; }
    const std::string& ratingUrl() const { return ratingUrl_; }
    bool headless() const { return headless_; }

    // An absolute http or https address with a plain host name or IP address, an
    // optional port and only characters a URL may hold (no blanks, no controls, no
    // user name part). Surrounding blanks are not trimmed here.
    static bool isWebUrl(const std::string& url);

    // The default Ui: SDL message boxes and a spawned opener program ("xdg-open").
    static std::unique_ptr<Ui> makeNativeUi(const std::string& openerProgram = "xdg-open");

private:
    void reply(const std::string& name, const std::string& paramsJson);
    void openLink(const std::string& what, const std::string& url);

    bool headless_;
    std::function<void()> requestQuit_;
    std::string ratingUrl_;
    std::unique_ptr<Ui> ui_;
    std::function<void(const std::string&, const std::string&)> observer_;
    std::vector<Sent> sent_;
};

}  // namespace desktop
