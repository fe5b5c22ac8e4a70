#pragma once
// A web server of the test's own on 127.0.0.1, on a port it picks itself.
// The test adds its routes to server(), then calls start(). Keep it the last
// member of the class that owns it, so that whatever its routes use is still
// there while it stops.
#include <httplib.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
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
    LocalServer() = default;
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
        thread_ = std::thread([this] { svr_.listen_after_bind(); });
        for (int i = 0; i < 2000 && !svr_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // True once the test is over: a route that waits gives up then.
    bool quitting() const { return quit_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server svr_;
    int port_ = 0;
    std::atomic<bool> quit_{false};
    std::thread thread_;
};

}  // namespace tb::testsupport
