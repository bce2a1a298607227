#pragma once
// Asynchronous HTTP GET over libcurl's multi interface, polled once per frame on the
// main thread (no thread, no lock); callbacks run inside poll(). TLS verification on,
// connect timeout 5 s, total 15 s, at most 3 redirects (never https -> http), body cap
// per request: a larger body is a failed response.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

struct HttpResponse {
    bool succeeded = false;      // transfer completed and status 200..299 and within the cap
    long status = 0;
    std::vector<uint8_t> body;
    std::string error;           // why it failed
    std::string tag;
};

struct HttpRequest {
    std::string url;
    std::string tag;
    std::size_t maxBodyBytes = 64 * 1024;
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
    long maxRedirects = 3;
    std::function<void(const HttpResponse&)> onResponse;
};

class HttpClient {
public:
    static HttpClient* getInstance();
    static void destroyInstance();   // cancels pending requests without calling back
    void send(const HttpRequest& request);
    // Drives transfers; runs the callbacks of finished requests.
    void poll();
    std::size_t pending() const;

private:
    HttpClient();
    ~HttpClient();
    struct Impl;
    Impl* impl_;
};

}  // namespace eng
