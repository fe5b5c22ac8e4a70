// HTTP GET and downloads against a server of the test's own on 127.0.0.1.
#include <gtest/gtest.h>
#include <httplib.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "engine/net/Http.h"
#include "engine/system/Files.h"
#include "tests/support/local_server.h"
#include "tests/support/scratch_dir.h"

using namespace tb;
namespace fs = std::filesystem;

namespace {

// A small picture, made here so the test needs no asset.
std::string pngBytes() { return testsupport::pngBytes(8, 6, 240, 120, 30); }

class Server {
public:
    Server() : png_(pngBytes()) {
        httplib::Server& svr = srv_.server();
        svr.Get("/ok", [](const httplib::Request&, httplib::Response& r) { r.set_content("hello", "text/plain"); });
        svr.Get("/missing", [](const httplib::Request&, httplib::Response& r) {
            r.status = 404;
            r.set_content("nope", "text/plain");
        });
        svr.Get("/slow", [this](const httplib::Request&, httplib::Response& r) {
            // Answers after 3 s, unless the test is over first.
            for (int i = 0; i < 300 && !srv_.quitting(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            r.set_content("late", "text/plain");
        });
        svr.Get("/hang", [this](const httplib::Request&, httplib::Response& r) {
            // Never answers while the test runs (30 s at the most).
            for (int i = 0; i < 3000 && !srv_.quitting(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            r.set_content("too late", "text/plain");
        });
        svr.Get("/big", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(std::string(2 * 1024 * 1024, 'x'), "text/plain");
        });
        svr.Get("/big-chunked", [](const httplib::Request&, httplib::Response& r) {
            // No length up front: the cap has to catch it while it streams.
            r.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= 2 * 1024 * 1024) {
                    sink.done();
                    return true;
                }
                std::string block(64 * 1024, 'y');
                return sink.write(block.data(), block.size());
            });
        });
        svr.Get("/hop", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/ok"); });
        svr.Get("/loop", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/loop"); });
        svr.Get("/to-file", [](const httplib::Request&, httplib::Response& r) {
            r.set_redirect("file:///etc/passwd");
        });
        svr.Get("/icon.png", [this](const httplib::Request&, httplib::Response& r) {
            r.set_content(png_, "image/png");
        });
        svr.Get("/fake.png", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("<html>not a picture</html>", "image/png");
        });
        srv_.start();
    }
    std::string url(const std::string& path) const { return srv_.url(path); }
    const std::string& png() const { return png_; }

private:
    std::string png_;
    testsupport::LocalServer srv_;  // last: it stops before what its routes use goes
};

// Runs one GET to the end on this thread.
HttpResponse fetch(Http& http, const std::string& url, HttpOptions opt = {}) {
    HttpResponse got;
    bool done = false;
    http.get(url, [&](const HttpResponse& r) {
        got = r;
        done = true;
    }, opt);
    http.waitIdle(20000);
    http.pump();
    EXPECT_TRUE(done) << url;
    return got;
}

struct Scratch : testsupport::ScratchDir {
    Scratch() : ScratchDir("tb-http-") {}
};

}  // namespace

TEST(Http, AnswersSuccessErrorsAndLimits) {
    Server srv;
    Http http;
    HttpOptions tight;
    tight.totalTimeoutMs = 300;
    tight.maxBodyBytes = 1024 * 1024;
    HttpOptions stay;
    stay.maxRedirects = 0;
    struct Case {
        const char* path;
        HttpOptions opt;
        bool ok, isError;
        long status;
        std::string body, error;  // error: "" = any
    } cases[] = {
        {"/ok", {}, true, false, 200, "hello", ""},
        {"/missing", {}, false, false, 404, "nope", ""},
        {"/slow", tight, false, true, 0, "", ""},
        {"/big", tight, false, true, 200, "", "too large"},
        {"/big-chunked", tight, false, true, 200, "", "too large"},
        {"/hop", {}, true, false, 200, "hello", ""},
        {"/hop", stay, false, false, 302, "", ""},  // not followed: the answer as it came
        {"/loop", {}, false, true, 0, "", ""},
        {"/to-file", {}, false, true, 0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        HttpResponse r = fetch(http, srv.url(c.path), c.opt);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.isError, c.isError);
        if (c.status) {
            EXPECT_EQ(r.status, c.status);
        }
        EXPECT_EQ(r.body, c.body);
        if (!c.error.empty()) {
            EXPECT_EQ(r.error, c.error);
        }
        if (!c.ok) {
            EXPECT_FALSE(r.error.empty());
        }
    }
}

TEST(Http, OnlyWebAddressesAreFetched) {
    Scratch s;
    writeTextFileAtomic(s.dir + "secret.txt", "local");
    Http http;
    for (std::string url : {"file://" + s.dir + "secret.txt", std::string("ftp://127.0.0.1:1/x"),
                            std::string("gopher://127.0.0.1:1/")}) {
        SCOPED_TRACE(url);
        HttpResponse r = fetch(http, url);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.isError);
        EXPECT_EQ(r.body, "");
    }
}

TEST(Http, CompletionsRunOnlyFromPump) {
    Server srv;
    Http http;
    int calls = 0;
    std::thread::id where;
    http.get(srv.url("/ok"), [&](const HttpResponse&) {
        ++calls;
        where = std::this_thread::get_id();
    });
    http.waitIdle(20000);
    EXPECT_EQ(calls, 0);  // finished on the worker, not yet handed over
    EXPECT_EQ(http.pending(), 1);
    EXPECT_EQ(http.pump(), 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(where, std::this_thread::get_id());
    EXPECT_EQ(http.pump(), 0);
    EXPECT_EQ(http.pending(), 0);
}

TEST(Http, CancelDropsTheCallbackOnly) {
    Server srv;
    Http http;
    int first = 0, second = 0;
    int id = http.get(srv.url("/ok"), [&](const HttpResponse&) { ++first; });
    int other = http.get(srv.url("/ok"), [&](const HttpResponse&) { ++second; });
    EXPECT_NE(id, 0);
    EXPECT_NE(id, other);
    http.cancel(id);
    http.waitIdle(20000);
    http.pump();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    http.cancel(12345);  // unknown: harmless
}

// A cancelled request that hangs must not hold up the requests behind it on
// the one worker.
TEST(Http, CancelledHangingRequestFreesTheWorker) {
    Server srv;
    Http http;
    HttpOptions patient;
    patient.totalTimeoutMs = 60000;
    bool hung = false;
    int answered = 0;
    int id = http.get(srv.url("/hang"), [&](const HttpResponse&) { hung = true; }, patient);
    http.get(srv.url("/ok"), [&](const HttpResponse& r) { answered += r.ok ? 1 : 0; });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // let the first one start
    http.cancel(id);
    http.waitIdle(15000);
    http.pump();
    EXPECT_EQ(answered, 1);
    EXPECT_FALSE(hung);
}

TEST(Http, CallbackMayCancelARequestThatAlsoArrived) {
    Server srv;
    Http http;
    int second = 0, secondId = 0;
    http.get(srv.url("/ok"), [&](const HttpResponse&) { http.cancel(secondId); });
    secondId = http.get(srv.url("/ok"), [&](const HttpResponse&) { ++second; });
    http.waitIdle(20000);  // both done before either is handed over
    EXPECT_EQ(http.pump(), 1);
    EXPECT_EQ(second, 0);
}

TEST(Http, CallbackMayStartTheNextRequest) {
    Server srv;
    Http http;
    std::vector<std::string> bodies;
    http.get(srv.url("/ok"), [&](const HttpResponse& r) {
        bodies.push_back(r.body);
        http.get(srv.url("/missing"), [&](const HttpResponse& r2) { bodies.push_back(r2.body); });
    });
    for (int i = 0; i < 2; ++i) {
        http.waitIdle(20000);
        http.pump();
    }
    EXPECT_EQ(bodies, (std::vector<std::string>{"hello", "nope"}));
}

TEST(Http, DownloadKeepsOnlyPictures) {
    Server srv;
    Scratch s;
    Http http;
    struct Case {
        const char* path;
        bool ok;
    } cases[] = {{"/icon.png", true}, {"/fake.png", false}, {"/missing", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string dest = s.dir + "app_1.png";
        // A picture from an earlier visit sits there already.
        ASSERT_TRUE(writeTextFileAtomic(dest, srv.png()));
        HttpResponse got;
        bool done = false;
        http.download(srv.url(c.path), dest, [&](const HttpResponse& r) {
            got = r;
            done = true;
        });
        http.waitIdle(20000);
        http.pump();
        ASSERT_TRUE(done);
        EXPECT_EQ(got.ok, c.ok);
        EXPECT_EQ(fileExists(dest), c.ok);  // a failed fetch leaves no file behind
        if (c.ok) {
            EXPECT_EQ(readTextFile(dest).value(), srv.png());
            SDL_Surface* img = IMG_Load(dest.c_str());
            ASSERT_NE(img, nullptr);
            EXPECT_EQ(img->w, 8);
            SDL_FreeSurface(img);
            EXPECT_EQ(got.fullPath, dest);
            EXPECT_EQ(got.filename, "app_1.png");
            EXPECT_EQ(got.baseDirectory, s.dir);
        } else {
            EXPECT_FALSE(got.error.empty());
        }
        int others = 0;
        for (auto& e : fs::directory_iterator(s.dir)) others += e.path().filename() != "app_1.png";
        EXPECT_EQ(others, 0);  // no half-written file either
    }
}

TEST(Http, DownloadWithoutTheImageCheckStoresAnyBody) {
    Server srv;
    Scratch s;
    Http http;
    bool ok = false;
    http.download(srv.url("/ok"), s.dir + "list.txt", [&](const HttpResponse& r) { ok = r.ok; }, {}, false);
    http.waitIdle(20000);
    http.pump();
    EXPECT_TRUE(ok);
    EXPECT_EQ(readTextFile(s.dir + "list.txt").value_or(""), "hello");
}

// Leaving the game must not wait for a slow server.
TEST(Http, ShutdownCutsARunningTransferShort) {
    Server srv;
    bool called = false;
    auto t0 = std::chrono::steady_clock::now();
    {
        Http http;
        http.get(srv.url("/slow"), [&](const HttpResponse&) { called = true; });
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    auto took = std::chrono::steady_clock::now() - t0;
    EXPECT_LT(took, std::chrono::milliseconds(2500));
    EXPECT_FALSE(called);
}

TEST(Http, PictureSizeIsReadFromTheHeader) {
    auto bytes = [](std::initializer_list<int> v) {
        std::string s;
        for (int c : v) s += static_cast<char>(c);
        return s;
    };
    std::string gif = "GIF89a" + bytes({0x2c, 0x01, 0xc8, 0x00});  // 300 x 200
    std::string bmp = "BM" + std::string(16, '\0') + bytes({0x80, 0x02, 0, 0, 0x20, 0xfe, 0xff, 0xff});  // 640 x -480
    std::string jpeg = bytes({0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10}) + std::string("JFIF\0", 5) + std::string(9, '\0') +
                       bytes({0xff, 0xc4, 0x00, 0x04, 0, 0}) +                         // a table: skipped
                       bytes({0xff, 0xc0, 0x00, 0x11, 0x08, 0x04, 0x38, 0x07, 0x80});  // 1920 x 1080
    struct Case {
        const char* what;
        std::string data;
        bool known;
        long long w, h;
    } cases[] = {
        {"png", pngBytes(), true, 8, 6},
        {"gif", gif, true, 300, 200},
        {"bmp stored bottom up", bmp, true, 640, 480},
        {"jpeg", jpeg, true, 1920, 1080},
        {"png cut short", pngBytes().substr(0, 20), false, 0, 0},
        {"jpeg without a frame", jpeg.substr(0, 26), false, 0, 0},
        {"text", "<html></html>", false, 0, 0},
        {"nothing", "", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        long long w = 0, h = 0;
        EXPECT_EQ(imageHeaderSize(c.data, w, h), c.known);
        if (c.known) {
            EXPECT_EQ(w, c.w);
            EXPECT_EQ(h, c.h);
        }
    }
}

// A small file may claim a huge picture; it is refused before decoding.
TEST(Http, DownloadRefusesPicturesOverThePixelCap) {
    Server srv;
    Scratch s;
    Http http;
    for (long long cap : {40LL, 48LL}) {  // the picture has 8 x 6 = 48
        SCOPED_TRACE(cap);
        HttpOptions opt;
        opt.maxImagePixels = cap;
        HttpResponse got;
        http.download(srv.url("/icon.png"), s.dir + "app_2.png", [&](const HttpResponse& r) { got = r; }, opt);
        http.waitIdle(20000);
        http.pump();
        EXPECT_EQ(got.ok, cap >= 48);
        EXPECT_EQ(fileExists(s.dir + "app_2.png"), cap >= 48);
        if (cap < 48) {
            EXPECT_EQ(got.error, "too large");
        }
    }
}
