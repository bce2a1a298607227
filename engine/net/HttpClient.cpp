/*
 * Runs HTTP GET requests through a libcurl multi handle without blocking the caller. Sending only
 * sets up a transfer, or queues a refusal; the work is done in poll(), which must be called
 * repeatedly. It moves data, turns finished transfers into responses and runs the callbacks at the
 * end. Each transfer's record is owned by the active map while curl holds raw pointers into it, so
 * it has to outlive its easy handle.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <cstring>
#include <map>
#include <memory>

#include "engine/core/Log.h"

namespace eng {

namespace {

HttpClient* g_client = nullptr;

bool startsWith(const std::string& s, const char* prefix) {
    const size_t n = std::strlen(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

struct Transfer {
    HttpRequest request;
    std::vector<uint8_t> body;
    bool overflow = false;
    char error[CURL_ERROR_SIZE] = {0};
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // The body never grows past the cap, so the subtraction cannot wrap. With a cap of 1000 and
    // 900 bytes held, a chunk of 100 is accepted and one of 101 aborts. This also covers responses
    // that declare no length.
    if (n > t->request.maxBodyBytes - t->body.size()) {
        // Returning less than was given aborts the transfer (CURLE_WRITE_ERROR).
        t->overflow = true;
        return 0;
    }
    t->body.insert(t->body.end(), data, data + n);
    return n;
}

}  // namespace

struct HttpClient::Impl {
    CURLM* multi = nullptr;
    std::map<CURL*, std::unique_ptr<Transfer>> active;
    // Requests refused before they started; answered (failed) in the next poll so that
    // every callback runs from poll(), never from inside send().
    std::vector<std::unique_ptr<Transfer>> refused;

    Impl() {
        static bool globalDone = false;
        if (!globalDone) {
            curl_global_init(CURL_GLOBAL_DEFAULT);
            globalDone = true;
        }
        multi = curl_multi_init();
    }

    ~Impl() {
        // Cancel without calling back.
        for (auto& kv : active) {
            // Each easy handle is detached from the multi handle before it is freed, and the
            // records curl points into are cleared only afterwards.
            curl_multi_remove_handle(multi, kv.first);
            curl_easy_cleanup(kv.first);
        }
        active.clear();
        refused.clear();
        if (multi) curl_multi_cleanup(multi);
    }

    void refuse(const HttpRequest& request, const char* why) {
        auto t = std::make_unique<Transfer>();
        t->request = request;
        // A reason longer than the buffer is cut short but still terminated.
        std::snprintf(t->error, sizeof t->error, "%s", why);
        refused.push_back(std::move(t));
    }
};

HttpClient::HttpClient() : impl_(new Impl) {}

HttpClient::~HttpClient() { delete impl_; }

HttpClient* HttpClient::getInstance() {
    if (!g_client) g_client = new HttpClient();
    return g_client;
}

void HttpClient::destroyInstance() {
    HttpClient* c = g_client;
    // The global is cleared first, so a later getInstance() builds a fresh client.
    g_client = nullptr;
    delete c;
}

void HttpClient::send(const HttpRequest& request) {
    const bool https = startsWith(request.url, "https://");
    const bool http = startsWith(request.url, "http://");
    if (!https && !http) {
        impl_->refuse(request, "only http and https addresses are fetched");
        return;
    }
    if (!impl_->multi) {
        impl_->refuse(request, "the network client could not start");
        return;
    }
    CURL* easy = curl_easy_init();
    if (!easy) {
        impl_->refuse(request, "the network client could not start a transfer");
        return;
    }
    auto t = std::make_unique<Transfer>();
    t->request = request;
    // Moving the unique_ptr into the map does not move the Transfer itself, so the addresses given
    // to curl below stay good.
    Transfer* tp = t.get();

    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    // Keeps curl from using signals for timeouts, which matters in a program with several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, tp->error);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, tp);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Delver");
    // Only web addresses, and a redirect may never leave TLS once it was used.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
    // Zero or a negative limit turns redirects off, so a 302 then ends as a failed response with
    // "HTTP status 302".
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, request.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, request.maxRedirects > 0 ? request.maxRedirects : 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 makes curl check that the certificate names the requested host.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs > 0 ? request.connectTimeoutMs : 5000L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, request.totalTimeoutMs > 0 ? request.totalTimeoutMs : 15000L);
    // A declared length over the cap fails before any byte is read.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.maxBodyBytes));

    if (curl_multi_add_handle(impl_->multi, easy) != CURLM_OK) {
        // The easy handle is freed while the record it points to still exists; the record goes
        // when the function returns.
        curl_easy_cleanup(easy);
        impl_->refuse(request, "the network client refused the transfer");
        return;
    }
    impl_->active.emplace(easy, std::move(t));
}

void HttpClient::poll() {
    // Keeps each record beside its response, because the callback lives in the request.
    std::vector<std::pair<std::unique_ptr<Transfer>, HttpResponse>> done;

    for (auto& t : impl_->refused) {
        HttpResponse r;
        r.tag = t->request.tag;
        r.error = t->error;
        done.emplace_back(std::move(t), std::move(r));
    }
    impl_->refused.clear();

    if (!impl_->active.empty()) {
        int running = 0;
        // Non-blocking: does what the sockets allow right now and returns.
        curl_multi_perform(impl_->multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            // Read now, because the message is no longer valid once the handle is removed from the
            // multi handle.
            const CURLcode result = msg->data.result;
            auto it = impl_->active.find(easy);
            if (it == impl_->active.end()) continue;
            std::unique_ptr<Transfer> t = std::move(it->second);
            impl_->active.erase(it);

            HttpResponse r;
            r.tag = t->request.tag;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.status);
            // Checked before the general error, since an abort from onBody would otherwise show up
            // as a plain write error.
            if (t->overflow || result == CURLE_FILESIZE_EXCEEDED) {
                r.error = "the body is larger than " + std::to_string(t->request.maxBodyBytes) + " bytes";
            } else if (result != CURLE_OK) {
                r.error = t->error[0] ? std::string(t->error) : std::string(curl_easy_strerror(result));
            } else if (r.status < 200 || r.status > 299) {
                r.error = "HTTP status " + std::to_string(r.status);
            } else {
                r.succeeded = true;
                r.body = std::move(t->body);
            }
            curl_multi_remove_handle(impl_->multi, easy);
            // Freed while `t` still owns the error buffer and body that curl was given.
            curl_easy_cleanup(easy);
            done.emplace_back(std::move(t), std::move(r));
        }
    }

    // Callbacks last: they may send new requests.
    for (auto& d : done) {
        if (d.first->request.onResponse) d.first->request.onResponse(d.second);
    }
}

// Includes refused requests, so a caller that polls until this reaches zero also gets their
// failure callbacks.
std::size_t HttpClient::pending() const { return impl_->active.size() + impl_->refused.size(); }

}  // namespace eng
