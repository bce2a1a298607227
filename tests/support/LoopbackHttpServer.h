#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for network tests: answers GET requests from a
// table of scripted responses (status, body, delay, redirect, no answer at all) and
// records every request it receives. One thread accepts; each connection gets its own
// thread so that a slow or silent answer never holds up the others.
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace dtest {

class LoopbackHttpServer {
public:
    struct Response {
        int status = 200;
        std::string body;
        int delayMs = 0;            // wait before answering
        bool neverAnswer = false;   // read the request, then stay silent until stop()
        std::string location;       // sent as a Location header when not empty
        bool sendLength = true;     // false: no Content-Length, the body ends with the connection
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();   // stops
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // Binds an ephemeral port; false when it cannot listen. A restart after stop()
    // forgets the routes and the requests.
    bool start();
    void stop();
    int port() const { return port_; }
    // "http://127.0.0.1:PORT" + path
    std::string url(const std::string& path) const;

    // Scripted answer for a path (without the query). Unknown paths get 404.
    void route(const std::string& path, const Response& response);
    // Request targets received so far (path with query), in arrival order.
    std::vector<std::string> requests() const;
    int requestCount(const std::string& path) const;   // by path without query

private:
    void acceptLoop();
    void serve(int fd);

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptThread_;
    mutable std::mutex mutex_;
    std::condition_variable stopCv_;
    std::vector<std::thread> workers_;
    std::map<std::string, Response> routes_;
    std::vector<std::string> requests_;
};

}  // namespace dtest
