/*
 * Serves scripted HTTP answers on the loopback interface. acceptLoop() runs on its own thread and
 * gives each connection to a worker running serve(), which reads the request head, records the
 * target, looks up the route and answers. mutex_ guards the routes, the record and the worker
 * list, while stopping_ tells the loops and waits to end. Call start() before route() and url(),
 * since it clears the routes and picks the port.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace dtest {

namespace {

// send() may accept only part of the data, so the rest is offered again from off. MSG_NOSIGNAL
// turns a connection closed by the client into an error return instead of a SIGPIPE that would end
// the test process.
bool sendAll(int fd, const std::string& data) {
    size_t off = 0;
    while (off < data.size()) {
        const ssize_t n = ::send(fd, data.data() + off, data.size() - off, MSG_NOSIGNAL);
        if (n <= 0) return false;
        off += size_t(n);
    }
    return true;
}

const char* reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

// "/a?x=1" gives "/a"; without a question mark find() returns npos and the whole target is kept.
std::string pathOf(const std::string& target) { return target.substr(0, target.find('?')); }

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() = default;

LoopbackHttpServer::~LoopbackHttpServer() { stop(); }

bool LoopbackHttpServer::start() {
    if (listenFd_ >= 0) return false;
    // A restart begins with an empty script and an empty record.
    stopping_ = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        routes_.clear();
        requests_.clear();
    }
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) return false;
    int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, which getsockname() reads back below.
    addr.sin_port = 0;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 32) != 0) {
        ::close(listenFd_);
        listenFd_ = -1;
        return false;
    }
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started last, because the loop reads listenFd_ without a lock.
    acceptThread_ = std::thread([this] { acceptLoop(); });
    return true;
}

void LoopbackHttpServer::stop() {
    if (listenFd_ < 0) return;
    stopping_ = true;
    stopCv_.notify_all();
    // Joined before the workers are collected, so no new worker can be added after the swap.
    if (acceptThread_.joinable()) acceptThread_.join();
    std::vector<std::thread> workers;
    {
        // The list is taken under the lock but joined outside it: serve() locks mutex_ too, so
        // joining while holding it would deadlock.
        std::lock_guard<std::mutex> lock(mutex_);
        workers.swap(workers_);
    }
    stopCv_.notify_all();
    for (auto& t : workers) t.join();
    ::close(listenFd_);
    listenFd_ = -1;
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackHttpServer::route(const std::string& path, const Response& response) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[path] = response;
}

std::vector<std::string> LoopbackHttpServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

int LoopbackHttpServer::requestCount(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return int(std::count_if(requests_.begin(), requests_.end(),
                             [&](const std::string& t) { return pathOf(t) == path; }));
}

void LoopbackHttpServer::acceptLoop() {
    while (!stopping_) {
        pollfd p{listenFd_, POLLIN, 0};
        // The short timeout bounds how long stop() waits for this loop to see stopping_.
        if (::poll(&p, 1, 20) <= 0) continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard<std::mutex> lock(mutex_);
        workers_.emplace_back([this, fd] { serve(fd); });
    }
}

void LoopbackHttpServer::serve(int fd) {
    // Read the request head (GET has no body).
    std::string head;
    char buf[2048];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536 && !stopping_) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        head.append(buf, size_t(n));
    }
    std::string target;
    {
        const size_t sp1 = head.find(' ');
        // For "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, so the target is the 6 characters
        // from 4. A head without two spaces leaves it empty.
        const size_t sp2 = sp1 == std::string::npos ? sp1 : head.find(' ', sp1 + 1);
        if (sp2 != std::string::npos) target = head.substr(sp1 + 1, sp2 - sp1 - 1);
    }
    Response r;
    bool known = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Recorded before any delay, so a test can count a request that is still waiting for its
        // answer.
        if (!target.empty()) requests_.push_back(target);
        auto it = routes_.find(pathOf(target));
        if (it != routes_.end()) {
            // Copied, so the answer is sent without the lock and a later route() call does not
            // change it.
            r = it->second;
            known = true;
        }
    }
    if (!known) {
        r.status = 404;
        r.body = "not found";
    }
    // Sleeps up to ms, but returns early once stop() has set the flag and notified.
    auto waitOrStop = [this](int ms) {
        std::unique_lock<std::mutex> lock(mutex_);
        stopCv_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_.load(); });
    };
    if (r.neverAnswer) {
        while (!stopping_) waitOrStop(1000);
    } else {
        if (r.delayMs > 0) waitOrStop(r.delayMs);
        // A stop during the delay closes the connection with no answer.
        if (!stopping_) {
            std::string out = "HTTP/1.1 " + std::to_string(r.status) + " " + reason(r.status) + "\r\n";
            if (!r.location.empty()) out += "Location: " + r.location + "\r\n";
            if (r.sendLength) out += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
            out += "Connection: close\r\n\r\n";
            if (sendAll(fd, out)) sendAll(fd, r.body);
        }
    }
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}

}  // namespace dtest
