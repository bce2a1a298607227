/*
 * Fetches three small texts and a picture over HTTP and keeps what is useful of them. Creating the
 * instance sends the three text requests; the picture is asked for only after the enable text has
 * come back as "true". All four go through request, which sends each file at most once per
 * instance and routes the answer to its handler, provided the instance is still the current one.
 * The endpoint and the timeouts are shared by the process, so they must be set before the first
 * getInstance.
 */
#include "services/DownloadLinkImageGame.h"

#include <cctype>

#include "engine/director/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "menus/MenuScene.h"

DownloadLinkImageGame* DownloadLinkImageGame::instance = nullptr;

namespace {

std::string g_endpoint;
long g_connectMs = 5000;
long g_totalMs = 15000;
constexpr long kMaxRedirects = 3;

constexpr const char* kLinkFile = "LinkGame.txt";
constexpr const char* kUpdateFile = "checkUpdateGame.txt";
constexpr const char* kEnableFile = "EnableDownload.txt";
constexpr const char* kImageFile = "Image_Game.jpg";

bool received(const eng::HttpResponse* r) { return r && r->succeeded; }

// Callers check received first, since the pointer is used unchecked.
std::string bodyText(const eng::HttpResponse* r) { return std::string(r->body.begin(), r->body.end()); }

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

bool DownloadLinkImageGame::setEndpoint(const std::string& url) {
    // Cleared first, so each refusal below leaves no endpoint, not the former one.
    g_endpoint.clear();
    // Surrounding blanks of a flag or an environment variable are not part of it.
    const size_t first = url.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return true;   // none: every feature stays off
    std::string e = url.substr(first, url.find_last_not_of(" \t\r\n") - first + 1);
    for (unsigned char c : e) {
        if (c <= 0x20 || c == 0x7f) return false;
    }
    // resourceUrl adds a file name and "?dl=1", which would land inside a query or fragment.
    if (e.find('?') != std::string::npos || e.find('#') != std::string::npos) return false;
    const size_t scheme = e.find("://");
    if (scheme == std::string::npos) {
        e = "https://" + e;   // a bare host: TLS by default
    } else {
        const std::string s = lower(e.substr(0, scheme));
        if (s != "https" && s != "http") return false;
        e = s + e.substr(scheme);
    }
    // host[:port], nothing else (no user name part)
    const size_t hostStart = e.find("://") + 3;
    // Without a slash, find gives npos and the length runs past the end, so substr takes the rest.
    const std::string authority = e.substr(hostStart, e.find('/', hostStart) - hostStart);
    // The last colon splits off the port, so "a:1:2" leaves the host "a:1", which the character
    // test refuses.
    const size_t colon = authority.rfind(':');
    const std::string host = authority.substr(0, colon);
    if (host.empty()) return false;
    for (unsigned char c : host) {
        if (!std::isalnum(c) && c != '.' && c != '-') return false;
    }
    if (colon != std::string::npos) {
        const std::string port = authority.substr(colon + 1);
        if (port.empty() || port.size() > 5) return false;
        for (unsigned char c : port) {
            if (!std::isdigit(c)) return false;
        }
    }
    while (!e.empty() && e.back() == '/') e.pop_back();
    g_endpoint = e;
    return true;
}

const std::string& DownloadLinkImageGame::getEndpoint() { return g_endpoint; }

std::string DownloadLinkImageGame::resourceUrl(const std::string& fileName) {
    if (g_endpoint.empty()) return std::string();
    return g_endpoint + "/" + fileName + "?dl=1";
}

void DownloadLinkImageGame::setTimeouts(long connectMs, long totalMs) {
    // Zero or less restores the default; requests already sent keep the limits they were given.
    g_connectMs = connectMs > 0 ? connectMs : 5000;
    g_totalMs = totalMs > 0 ? totalMs : 15000;
}

DownloadLinkImageGame* DownloadLinkImageGame::getInstance() {
    if (!instance) instance = create();
    return instance;
}

DownloadLinkImageGame* DownloadLinkImageGame::create() {
    auto* d = new DownloadLinkImageGame();
    d->init();
    d->autorelease();
    // Each request holds a reference to this object. The instance pointer is set only when create
    // returns, so an answer delivered inside send would be dropped.
    d->initDownloadFileTxt();
    d->initCheckUpdateGame();
    d->initCheckEnableDownload();
    // Outweighs the pending autorelease; clearInstance gives this reference back.
    d->retain();   // lives until the app ends
    return d;
}

void DownloadLinkImageGame::clearInstance() {
    DownloadLinkImageGame* d = instance;
    // Cleared before the release, because a request in flight may still hold the object and its
    // answer is judged by this pointer.
    instance = nullptr;
    if (d) d->release();
}

DownloadLinkImageGame::~DownloadLinkImageGame() {
    if (imageGame) imageGame->release();
    if (instance == this) instance = nullptr;
}

bool DownloadLinkImageGame::request(const char* fileName, std::size_t maxBytes, Handler handler, bool& sent) {
    // Without an endpoint the flag stays clear, so the same call can still send once one is set.
    if (sent || g_endpoint.empty()) return false;
    // Set before the answer is known: a failed fetch is not tried again.
    sent = true;
    eng::HttpRequest req;
    req.url = resourceUrl(fileName);
    req.tag = fileName;
    req.maxBodyBytes = maxBytes;
    req.connectTimeoutMs = g_connectMs;
    req.totalTimeoutMs = g_totalMs;
    req.maxRedirects = kMaxRedirects;
    // The answer keeps this object alive until it arrives or the client is torn down;
    // an answer for an instance that was let go reaches nobody.
    eng::RefPtr<DownloadLinkImageGame> self(this);
    req.onResponse = [self, handler](const eng::HttpResponse& r) {
        if (instance != self.get()) return;
        (self.get()->*handler)(eng::HttpClient::getInstance(), &r);
    };
    eng::HttpClient::getInstance()->send(req);
    return true;
}

void DownloadLinkImageGame::initDownloadFileTxt() {
    request(kLinkFile, kMaxTextBytes, &DownloadLinkImageGame::onFileTxtDownLoaded, linkRequested_);
}

void DownloadLinkImageGame::initCheckUpdateGame() {
    request(kUpdateFile, kMaxTextBytes, &DownloadLinkImageGame::onFileTxtUpdateGame, updateRequested_);
}

void DownloadLinkImageGame::initCheckEnableDownload() {
    request(kEnableFile, kMaxTextBytes, &DownloadLinkImageGame::onFileTxtCheckEnableDownload, enableRequested_);
}

void DownloadLinkImageGame::initDownloadImage() {
    request(kImageFile, kMaxImageBytes, &DownloadLinkImageGame::onImageDownLoaded, imageRequested_);
}

void DownloadLinkImageGame::onFileTxtDownLoaded(eng::HttpClient*, const eng::HttpResponse* response) {
    // The first non-empty link stays.
    if (!linkGame.empty() || !received(response)) return;
    // Byte for byte: a trailing line break stays; the platform layer decides what to open.
    linkGame = bodyText(response);
}

void DownloadLinkImageGame::onFileTxtUpdateGame(eng::HttpClient*, const eng::HttpResponse* response) {
    // The whole body must match: "true" with a line break after it does not count.
    if (!received(response) || bodyText(response) != "true") return;
    // Whatever scene is running at that moment gives way.
    if (eng::Scene* update = MenuScene::sceneUpdateGame()) eng::Director::getInstance()->replaceScene(update);
}

void DownloadLinkImageGame::onFileTxtCheckEnableDownload(eng::HttpClient*, const eng::HttpResponse* response) {
    if (!received(response) || bodyText(response) != "true") return;
    initDownloadImage();
}

void DownloadLinkImageGame::onImageDownLoaded(eng::HttpClient*, const eng::HttpResponse* response) {
    if (imageGame || !received(response)) return;
    // A body that does not decode leaves no image.
    eng::Texture* texture = eng::Texture::createFromBytes(response->body.data(), response->body.size());
    if (!texture) return;
    eng::Sprite* sprite = eng::Sprite::createWithTexture(texture);
    if (!sprite) return;
    // The destructor gives this reference back.
    sprite->retain();
    imageGame = sprite;
}
