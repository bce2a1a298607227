/*
 * Answers the game's platform messages on a desktop: quitting, reward and rating prompts, a score
 * box and links opened in an outside program. onMessage records the message and handles quitting;
 * unless headless, it then shows dialogs through ui_ or hands links to openLink, which trims and
 * checks them before a process is started. Answers go back through reply(), first to the message
 * bridge and then to the observer. The native dialogs block until they are closed, so a reply is
 * sent from within onMessage.
 */
#include "desktop/DesktopPlatform.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/core/Log.h"
#include "engine/storage/Settings.h"
#include "services/PlatformMessages.h"

// POSIX leaves this declaration to the program; open() passes it on so that the opener inherits
// the game's environment.
extern char** environ;

namespace desktop {

namespace {

constexpr const char* kTag = "platform";
constexpr size_t kMaxUrlLength = 2048;

std::string trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r\n");
    // A blank string stops here, since substr() would throw on npos. Otherwise " ab\n" gives a = 1
    // and a last index of 2, so two characters are kept.
    if (a == std::string::npos) return std::string();
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// The string value of a key of a params object, or "" when absent or not a string.
std::string stringParam(const std::string& paramsJson, const char* key) {
    rapidjson::Document d;
    d.Parse(paramsJson.data(), paramsJson.size());
    // FindMember may only be called on an object, so broken JSON and other kinds of value leave
    // first.
    if (d.HasParseError() || !d.IsObject()) return std::string();
    auto it = d.FindMember(key);
    if (it == d.MemberEnd() || !it->value.IsString()) return std::string();
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

// The cast matters for bytes above 127: with a signed char they would be negative, which isxdigit
// does not accept.
bool isHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

bool isHostChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.'; }

// The characters a URL's path, query and fragment may hold (RFC 3986), '%' checked apart.
bool isUrlChar(char c) {
    if (std::isalnum(static_cast<unsigned char>(c))) return true;
    // strchr also finds the terminating zero of its list, so a zero byte has to be refused by
    // itself.
    return c != '\0' && std::strchr("-._~!$&'()*+,;=:@/?#", c) != nullptr;
}

bool validHost(const std::string& host) {
    if (host.empty() || host.size() > 253) return false;
    if (host.front() == '[') {   // an IPv6 literal
        if (host.back() != ']' || host.size() < 4) return false;
        // Inside the brackets the characters are checked, not their grouping; "[::]" is the
        // shortest form that can pass.
        for (size_t i = 1; i + 1 < host.size(); ++i) {
            const char c = host[i];
            if (!isHexDigit(c) && c != ':' && c != '.') return false;
        }
        return true;
    }
    // label counts the characters since the last dot. "a..b" fails at the second dot with label at
    // 0, while a single dot at the end passes, as no check follows the loop.
    size_t label = 0;
    for (size_t i = 0; i < host.size(); ++i) {
        const char c = host[i];
        if (!isHostChar(c)) return false;
        if (c == '.') {
            if (label == 0) return false;   // empty label
            label = 0;
        } else {
            if (label == 0 && c == '-') return false;
            if (++label > 63) return false;
        }
    }
    return true;
}

class NativeUi : public DesktopPlatform::Ui {
public:
    explicit NativeUi(std::string opener) : opener_(std::move(opener)) {}
    ~NativeUi() override { reap(); }

    int ask(const std::string& title, const std::string& message, const std::vector<std::string>& buttons) override {
        std::vector<SDL_MessageBoxButtonData> data;
        for (size_t i = 0; i < buttons.size(); ++i) {
            SDL_MessageBoxButtonData b{};
            // The id is the index in buttons, so the caller can compare the answer with its own
            // list. Return picks the first button and Escape the last; a single button gets both.
            b.buttonid = int(i);
            b.text = buttons[i].c_str();
            if (i == 0) b.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
            if (i + 1 == buttons.size()) b.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
            data.push_back(b);
        }
        SDL_MessageBoxData box{};
        box.flags = SDL_MESSAGEBOX_INFORMATION;
        box.window = SDL_GetKeyboardFocus();
        box.title = title.c_str();
        box.message = message.c_str();
        box.numbuttons = int(data.size());
        box.buttons = data.data();
        int chosen = -1;
        if (SDL_ShowMessageBox(&box, &chosen) != 0) {
            eng::logError(kTag, "cannot show a dialog: %s", SDL_GetError());
            return -1;
        }
        return chosen;
    }

    void tell(const std::string& title, const std::string& message) override {
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(),
                                     SDL_GetKeyboardFocus()) != 0)
            eng::logError(kTag, "cannot show a dialog: %s", SDL_GetError());
    }

    bool open(const std::string& url) override {
        reap();
        // An argument vector, no shell: the address is one argument whatever it holds.
        std::vector<char> prog(opener_.begin(), opener_.end());
        prog.push_back('\0');
        std::vector<char> arg(url.begin(), url.end());
        arg.push_back('\0');
        char* argv[] = {prog.data(), arg.data(), nullptr};
        pid_t pid = 0;
        const int rc = posix_spawnp(&pid, prog.data(), nullptr, nullptr, argv, environ);
        // posix_spawnp returns its error number instead of setting errno, so rc itself goes to
        // strerror.
        if (rc != 0) {
            eng::logError(kTag, "cannot start '%s': %s", opener_.c_str(), std::strerror(rc));
            return false;
        }
        // The pid is kept so that reap() can collect the finished child; without that it would
        // stay a zombie while the game runs.
        children_.push_back(pid);
        return true;
    }

private:
    // Collects openers that have finished, without waiting for the others.
    void reap() {
        for (auto it = children_.begin(); it != children_.end();) {
            int status = 0;
            // waitpid gives 0 while the child still runs, its pid once collected and -1 on an
            // error; the last two both end the entry.
            if (::waitpid(*it, &status, WNOHANG) != 0) {
                it = children_.erase(it);
            } else {
                ++it;
            }
        }
    }
    std::string opener_;
    std::vector<pid_t> children_;
};

}  // namespace

std::unique_ptr<DesktopPlatform::Ui> DesktopPlatform::makeNativeUi(const std::string& openerProgram) {
    return std::make_unique<NativeUi>(openerProgram);
}

DesktopPlatform::DesktopPlatform(bool headless, std::function<void()> requestQuit, std::string ratingUrl)
    : headless_(headless), requestQuit_(std::move(requestQuit)), ratingUrl_(std::move(ratingUrl)) {
    if (!headless_) ui_ = makeNativeUi();
}

DesktopPlatform::~DesktopPlatform() = default;

void DesktopPlatform::setUi(std::unique_ptr<Ui> ui) { ui_ = std::move(ui); }

void DesktopPlatform::setReplyObserver(std::function<void(const std::string&, const std::string&)> observer) {
    observer_ = std::move(observer);
}

std::vector<DesktopPlatform::Sent> DesktopPlatform::takeSent() {
    std::vector<Sent> out;
    // The swap leaves sent_ empty, so a message is handed out once.
    out.swap(sent_);
    return out;
}

bool DesktopPlatform::isWebUrl(const std::string& url) {
    if (url.size() > kMaxUrlLength) return false;
    size_t start;
    auto hasScheme = [&](const char* scheme) {
        const size_t n = std::strlen(scheme);
        if (url.size() < n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    if (hasScheme("https://")) {
        start = 8;
    } else if (hasScheme("http://")) {
        start = 7;
    } else {
        return false;
    }
    const size_t end = url.find_first_of("/?#", start);
    const std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (authority.find('@') != std::string::npos) return false;   // no user name part
    std::string host = authority;
    const size_t colon = authority.rfind(':');
    // A colon with a ']' after it belongs to an IPv6 literal and not to a port: "[a::b]" has no
    // port, while "[a::b]:80" gives the host "[a::b]" and the port "80".
    if (colon != std::string::npos && authority.find(']', colon) == std::string::npos) {
        const std::string port = authority.substr(colon + 1);
        host = authority.substr(0, colon);
        if (port.empty() || port.size() > 5) return false;
        for (char c : port)
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        // One to five digits reach stol, so it cannot throw or overflow; 65536 gets this far and
        // is refused by the range.
        const long p = std::stol(port);
        if (p < 1 || p > 65535) return false;
    }
    if (!validHost(host)) return false;
    if (end == std::string::npos) return true;
    for (size_t i = end; i < url.size(); ++i) {
        const char c = url[i];
        if (c == '%') {
            // Both hex digits must lie inside the string: in a URL of 20 characters a '%' at index
            // 17 has 18 and 19 after it, but one at 18 is refused.
            if (i + 2 >= url.size() || !isHexDigit(url[i + 1]) || !isHexDigit(url[i + 2])) return false;
            i += 2;
        } else if (!isUrlChar(c)) {
            return false;
        }
    }
    return true;
}

void DesktopPlatform::reply(const std::string& name, const std::string& paramsJson) {
    eng::MessageBridge::getInstance()->deliverReply(name, paramsJson);
    if (observer_) observer_(name, paramsJson);
}

void DesktopPlatform::openLink(const std::string& what, const std::string& url) {
    // A link may come from the network: only a web address is ever handed on, and a
    // line break around it (a text file's last line) is not part of it.
    const std::string u = trimmed(url);
    if (!isWebUrl(u)) {
        eng::logInfo(kTag, "%s: not an http(s) address, not opened", what.c_str());
        return;
    }
    if (ui_) ui_->open(u);
}

void DesktopPlatform::onMessage(const std::string& name, const std::string& paramsJson, const std::string&) {
    sent_.push_back({name, paramsJson});
    namespace m = platformmsg;

    if (name == m::kExitGameNow) {
        // Settings are flushed before the quit is asked for. This comes ahead of the headless
        // check, so quitting works there too.
        eng::Settings::getInstance()->flush();
        if (requestQuit_) requestQuit_();
        return;
    }
    if (headless_) return;

    if (name == m::kLoadAdFullScreen || name == m::kShowAdFullScreenWithNoCallBack || name == m::kHideAdBanner ||
        name == m::kLoadAdBannerNow) {
        eng::logInfo(kTag, "%s: no ads on desktop", name.c_str());
    } else if (name == m::kShowRewardedVideoAd) {
        // Button 0 is Yes. Any other result, including the -1 of a dialog that could not be shown,
        // sends no reply.
        if (ui_ && ui_->ask("Delver", "Claim the reward?", {"Yes", "No"}) == 0) reply(m::kGetRewardFromAd, "{}");
    } else if (name == m::kRequestRateGame) {
        if (!ui_) return;
        const int chosen =
            ui_->ask("Delver", "Enjoying Delver? Would you rate it?", {"Rate", "Remind me later", "No, thanks"});
        // Closing the dialog is no answer: ask again later.
        const char* answer = chosen == 0 ? m::kRateAnswerRate : chosen == 2 ? m::kRateAnswerCancel : m::kRateAnswerRemind;
        rapidjson::StringBuffer sb;
        rapidjson::Writer<rapidjson::StringBuffer> w(sb);
        w.StartObject();
        w.Key(m::kCallbackRate);
        w.String(answer);
        w.EndObject();
        reply(m::kCallBackRequestGame, std::string(sb.GetString(), sb.GetSize()));
    } else if (name == m::kSubmitHighScoreLeaderboard) {
        std::string level = stringParam(paramsJson, m::kKeyLevelGame);
        // Text other than 1 to 10 digits is shown as 0, and so is a level sent as a JSON number,
        // since stringParam accepts strings only.
        bool digits = !level.empty() && level.size() <= 10;
        for (char c : level) digits = digits && std::isdigit(static_cast<unsigned char>(c));
        if (ui_) ui_->tell("Delver", "Highest level reached: " + (digits ? level : std::string("0")));
    } else if (name == m::kRateGame) {
        if (ratingUrl_.empty()) {
            eng::logInfo(kTag, "rateGame: no rating page is set");
        } else {
            openLink("rateGame", ratingUrl_);
        }
    } else if (name == m::kMoreGame) {
        openLink("moreGame", stringParam(paramsJson, m::kIdMoreGame));
    } else {
        eng::logInfo(kTag, "%s: not handled on desktop", name.c_str());
    }
}

}  // namespace desktop
