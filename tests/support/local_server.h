#pragma once
// A web server of the test's own on 127.0.0.1, on a port it picks itself.
// The test adds its routes to server(), then calls start(). Keep it the last
// member of the class that owns it, so that whatever its routes use is still
// there while it stops.
#include <httplib.h>

#include <SDL.h>
#include <SDL_image.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "engine/system/Files.h"

namespace tb::testsupport {

// A picture of one colour, made here so that a test needs no asset.
inline std::string pngBytes(int w, int h, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
    std::string t = (std::filesystem::temp_directory_path() / "tb-png-XXXXXX").string();
    int fd = mkstemp(t.data());
    close(fd);
    IMG_SavePNG(s, t.c_str());
    SDL_FreeSurface(s);
    std::string bytes = readTextFile(t).value_or("");
    std::filesystem::remove(t);
    return bytes;
}

class LocalServer {
public:
    // Enough threads that routes held open by a test never keep another
    // request waiting on the server's side.
    LocalServer() {
        svr_.new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
    }
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;
    ~LocalServer() {
        quit_ = true;
        svr_.stop();
        if (thread_.joinable()) thread_.join();
    }

    httplib::Server& server() { return svr_; }
    void start() {
        port_ = svr_.bind_to_any_port("127.0.0.1");
        widenBacklog();
        thread_ = std::thread([this] { svr_.listen_after_bind(); });
        for (int i = 0; i < 2000 && !svr_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // True once the test is over: a route that waits gives up then.
    bool quitting() const { return quit_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    static constexpr int kThreads = 32;

private:
    // The server library listens with a backlog of 5: a sixth connection made
    // at the same moment has its first packet dropped and tries again a
    // second later. Give the listening socket room for every thread.
    void widenBacklog() const {
        for (int fd = 0; fd < 1024; ++fd) {
            int listening = 0;
            socklen_t len = sizeof listening;
            sockaddr_in addr{};
            socklen_t alen = sizeof addr;
            if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &len) != 0 || !listening) continue;
            if (getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &alen) != 0 || addr.sin_family != AF_INET ||
                ntohs(addr.sin_port) != port_)
                continue;
            ::listen(fd, kThreads);
        }
    }

    httplib::Server svr_;
    int port_ = 0;
    std::atomic<bool> quit_{false};
    std::thread thread_;
};

// Holds the answers of a route until the test lets them go: one at a time,
// or all at once. A held answer gives up when the server stops.
class Gate {
public:
    // In the route: counts the request, then waits for its turn.
    void wait(const LocalServer& srv) {
        std::unique_lock<std::mutex> lk(m_);
        ++arrived_;
        while (!open_ && passes_ == 0 && !srv.quitting()) cv_.wait_for(lk, std::chrono::milliseconds(10));
        if (!open_ && passes_ > 0) --passes_;
    }
    void letOne() {
        std::lock_guard<std::mutex> lk(m_);
        ++passes_;
        cv_.notify_all();
    }
    void open() {
        std::lock_guard<std::mutex> lk(m_);
        open_ = true;
        cv_.notify_all();
    }
    // Requests that have reached the route so far.
    int arrived() const {
        std::lock_guard<std::mutex> lk(m_);
        return arrived_;
    }

private:
    mutable std::mutex m_;
    std::condition_variable cv_;
    int arrived_ = 0, passes_ = 0;
    bool open_ = false;
};

}  // namespace tb::testsupport
