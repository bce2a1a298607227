#pragma once
// Fetches the promotion link, the new-version flag, the image-enable flag and the
// promotion image from the configured endpoint, once per run. Every fetch is silent:
// a failure leaves its feature off.
//
// The endpoint is a setting (the desktop program's --endpoint or DELVER_ENDPOINT).
// Without one no request is made. It is https unless it is given explicitly as
// "http://..."; a bare host gets https.
#include <string>

#include "engine/core/Node.h"

namespace eng {
class HttpClient;
class Sprite;
struct HttpResponse;
}  // namespace eng

class DownloadLinkImageGame : public eng::Node {
public:
    static constexpr std::size_t kMaxTextBytes = 64 * 1024;
    static constexpr std::size_t kMaxImageBytes = 4 * 1024 * 1024;

    static DownloadLinkImageGame* getInstance();
    static DownloadLinkImageGame* create();

    // The endpoint the four files are fetched from ("" = none). Answers false (and
    // keeps none) for an address that is not http(s), has a query or a fragment.
    static bool setEndpoint(const std::string& url);
    static const std::string& getEndpoint();
    // The full address of one remote file: endpoint + "/" + name + "?dl=1".
    static std::string resourceUrl(const std::string& fileName);
    // Connect and total timeouts of every fetch (5 s and 15 s unless changed).
    static void setTimeouts(long connectMs, long totalMs);
    // Lets the instance go (the app's end, or a test starting afresh). Answers that
    // are still on their way reach nobody.
    static void clearInstance();

    ~DownloadLinkImageGame() override;

    eng::Sprite* getImageGame() const { return imageGame; }
    std::string getLinkGame() const { return linkGame; }

    void initDownloadFileTxt();
    void initCheckUpdateGame();
    void initCheckEnableDownload();
    void initDownloadImage();

    void onFileTxtDownLoaded(eng::HttpClient* client, const eng::HttpResponse* response);
    void onFileTxtUpdateGame(eng::HttpClient* client, const eng::HttpResponse* response);
    void onFileTxtCheckEnableDownload(eng::HttpClient* client, const eng::HttpResponse* response);
    void onImageDownLoaded(eng::HttpClient* client, const eng::HttpResponse* response);

    static DownloadLinkImageGame* instance;

private:
    DownloadLinkImageGame() = default;
    using Handler = void (DownloadLinkImageGame::*)(eng::HttpClient*, const eng::HttpResponse*);
    // Sends one GET; false when no endpoint is set or the file was asked for already.
    bool request(const char* fileName, std::size_t maxBytes, Handler handler, bool& sent);

    eng::Sprite* imageGame = nullptr;   // retained
    std::string linkGame;
    bool linkRequested_ = false, updateRequested_ = false, enableRequested_ = false, imageRequested_ = false;
};
