// HTTP GET and downloads against a server of the test's own on 127.0.0.1.
#include <gtest/gtest.h>
#include <httplib.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/Http.h"
#include "engine/system/Files.h"
#include "tests/support/local_server.h"
#include "tests/support/pictures.h"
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
        svr.Get(R"(/files/(.+))", [this](const httplib::Request& rq, httplib::Response& r) {
            std::lock_guard<std::mutex> lk(m_);
            auto it = files_.find(rq.matches[1].str());
            if (it == files_.end()) {
                r.status = 404;
                return;
            }
            r.set_content(it->second, "application/octet-stream");
        });
        // Held until the test lets it go; "/held/a?n=3" is the third request
        // to gate a, as the test numbers them.
        svr.Get(R"(/held/(a|b))", [this](const httplib::Request& rq, httplib::Response& r) {
            {
                std::lock_guard<std::mutex> lk(m_);
                arrivals_.push_back(rq.get_param_value("n"));
            }
            (rq.matches[1].str() == "a" ? a : b).wait(srv_);
            r.set_content("held", "text/plain");
        });
        srv_.start();
    }
    std::string url(const std::string& path) const { return srv_.url(path); }
    const std::string& png() const { return png_; }
    // Answers "/files/<name>" with these bytes.
    void serve(const std::string& name, const std::string& bytes) {
        std::lock_guard<std::mutex> lk(m_);
        files_[name] = bytes;
    }
    // The n of each held request, in the order they reached the server.
    std::vector<std::string> arrivals() {
        std::lock_guard<std::mutex> lk(m_);
        return arrivals_;
    }

    testsupport::Gate a, b;

private:
    std::string png_;
    std::mutex m_;
    std::map<std::string, std::string> files_;
    std::vector<std::string> arrivals_;
    testsupport::LocalServer srv_;  // last: it stops before what its routes use goes
};

// Pumps completions until done() holds; false when it never did.
bool pumpUntil(Http& http, const std::function<bool()>& done, int timeoutMs = 20000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        http.pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Waits for the server to see what the test expects of it.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 20000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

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
    auto check = [](const Case& c, const HttpResponse& r) {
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        check(c, fetch(http, srv.url(c.path), c.opt));
    }
    // All at once, more of them than run side by side: each keeps its own
    // limits.
    ASSERT_GT(std::size(cases), static_cast<std::size_t>(Http::kMaxTransfers));
    std::vector<HttpResponse> got(std::size(cases));
    std::vector<bool> done(std::size(cases), false);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        http.get(srv.url(cases[i].path), [&got, &done, i](const HttpResponse& r) {
            got[i] = r;
            done[i] = true;
        }, cases[i].opt);
    http.waitIdle(20000);
    http.pump();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(std::string("together: ") + cases[i].path);
        ASSERT_TRUE(done[i]);
        check(cases[i], got[i]);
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

// Both answers are in before either is handed over; whichever finished first
// cancels the other, which then never runs.
TEST(Http, CallbackMayCancelARequestThatAlsoArrived) {
    Server srv;
    Http http;
    int ran = 0, firstId = 0, secondId = 0;
    firstId = http.get(srv.url("/ok"), [&](const HttpResponse&) {
        ++ran;
        http.cancel(secondId);
    });
    secondId = http.get(srv.url("/ok"), [&](const HttpResponse&) {
        ++ran;
        http.cancel(firstId);
    });
    http.waitIdle(20000);
    EXPECT_EQ(http.pump(), 1);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(http.pending(), 0);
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

// ---- side by side -------------------------------------------------------------

// A held answer keeps no other waiting, and answers reach the event thread in
// the order they finished, not the order they were asked for.
TEST(Http, CompletionsComeInTheOrderTransfersFinish) {
    Server srv;
    Scratch s;
    Http http;
    HttpOptions patient;
    patient.totalTimeoutMs = 60000;
    std::vector<std::string> order;
    auto note = [&order](const std::string& what) { return [&order, what](const HttpResponse&) { order.push_back(what); }; };
    http.get(srv.url("/held/a?n=1"), note("held a"), patient);
    http.get(srv.url("/held/b?n=1"), note("held b"), patient);
    http.get(srv.url("/ok"), note("ok"));
    http.get(srv.url("/missing"), note("missing"));
    http.download(srv.url("/icon.png"), s.dir + "app_1.png", note("icon"));

    ASSERT_TRUE(pumpUntil(http, [&] { return order.size() == 3; }));
    std::vector<std::string> fast(order.begin(), order.end());
    std::sort(fast.begin(), fast.end());
    EXPECT_EQ(fast, (std::vector<std::string>{"icon", "missing", "ok"}));
    EXPECT_EQ(http.pending(), 2);

    srv.b.open();  // asked for second, answered first
    ASSERT_TRUE(pumpUntil(http, [&] { return order.size() == 4; }));
    EXPECT_EQ(order.back(), "held b");
    srv.a.open();
    ASSERT_TRUE(pumpUntil(http, [&] { return order.size() == 5; }));
    EXPECT_EQ(order.back(), "held a");
}

// Beyond the bound, requests wait their turn in the order they were made, and
// each one starts as soon as a place comes free.
TEST(Http, RequestsBeyondTheBoundWaitInOrder) {
    Server srv;
    Http http;
    HttpOptions patient;
    patient.totalTimeoutMs = 60000;
    const int n = Http::kMaxTransfers + 2;
    int answered = 0;
    for (int i = 1; i <= n; ++i)
        http.get(srv.url("/held/a?n=" + std::to_string(i)), [&](const HttpResponse& r) { answered += r.ok; },
                 patient);
    ASSERT_TRUE(waitFor([&] { return srv.a.arrived() == Http::kMaxTransfers; }));
    // No more than the bound reach the server while all are held.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    http.pump();
    EXPECT_EQ(srv.a.arrived(), Http::kMaxTransfers);
    EXPECT_EQ(answered, 0);

    for (int next = Http::kMaxTransfers + 1; next <= n; ++next) {
        srv.a.letOne();
        ASSERT_TRUE(waitFor([&] { return srv.a.arrived() == next; }));
        EXPECT_EQ(srv.arrivals().back(), std::to_string(next));
    }
    srv.a.open();
    ASSERT_TRUE(pumpUntil(http, [&] { return answered == n; }));
    EXPECT_EQ(http.pending(), 0);
}

// A cancelled transfer lets go of its place at once, though its server has
// not answered: the request waiting behind it runs.
TEST(Http, CancelFreesThePlaceAtOnce) {
    Server srv;
    Http http;
    HttpOptions patient;
    patient.totalTimeoutMs = 60000;
    std::vector<int> held;
    int heldAnswers = 0;
    for (int i = 1; i <= Http::kMaxTransfers; ++i)
        held.push_back(http.get(srv.url("/held/a?n=" + std::to_string(i)), [&](const HttpResponse&) { ++heldAnswers; },
                                patient));
    bool queued = false;
    http.get(srv.url("/ok"), [&](const HttpResponse& r) { queued = r.ok; });
    ASSERT_TRUE(waitFor([&] { return srv.a.arrived() == Http::kMaxTransfers; }));
    http.cancel(held[3]);
    ASSERT_TRUE(pumpUntil(http, [&] { return queued; }));
    EXPECT_EQ(heldAnswers, 0);
    EXPECT_EQ(http.pending(), Http::kMaxTransfers - 1);

    srv.a.open();
    ASSERT_TRUE(pumpUntil(http, [&] { return heldAnswers == Http::kMaxTransfers - 1; }));
    http.waitIdle(5000);
    http.pump();
    EXPECT_EQ(heldAnswers, Http::kMaxTransfers - 1);  // never the cancelled one
}

// ---- downloaded pictures ----------------------------------------------------------

// Only a PNG, GIF, JPEG or BMP is kept, decoded as what its header says it
// is, within the pixel cap. Everything else is refused before it is decoded,
// and leaves no file.
TEST(Http, DownloadKeepsOnlyCheckedPictures) {
    using namespace testsupport;
    const long long cap = 1024 * 1024;
    const std::string png = pngBytes();  // 8 x 6
    auto withPngSize = [&png](std::uint32_t w, std::uint32_t h) {
        return png.substr(0, 16) + be32Bytes(w) + be32Bytes(h) + png.substr(24);
    };
    std::string gifLies = gifBytes(2, 2, 1, 1);  // a 1 x 1 screen ...
    gifLies.replace(gifLies.find('\x2c') + 5, 4, le16Bytes(3000) + le16Bytes(2000));  // ... and a big frame
    const std::string jpeg = jpegBytes(16, 12);
    std::string svgInside = "<svg width=\"3000\" height=\"3000\"/>";
    svgInside.resize(0x140 - 2, ' ');
    const std::string jpegAndSvg = jpeg.substr(0, 2) + byteString({0xff, 0xe1, 0x01, 0x40}) + svgInside + jpeg.substr(2);
    // A first frame that the decoder passes over, and a large one behind it.
    auto behindABrokenFrame = [](const std::string& brokenFrame) {
        const std::string gif = gifBytes(2, 2);
        const std::size_t frame = gif.find('\x2c');
        std::string big = gif.substr(frame);
        big.replace(5, 4, le16Bytes(32000) + le16Bytes(472));
        return gif.substr(0, frame) + brokenFrame + big;
    };
    const std::string emptyFrame = byteString({0x2c, 0, 0, 0, 0, 0, 0, 1, 0, 0, 2, 2, 0x4c, 0x01, 0});
    const std::string wideCodes = byteString({0x2c, 0, 0, 0, 0, 1, 0, 1, 0, 0, 13, 2, 0x4c, 0x01, 0});
    std::string gifNoCodes = gifBytes(5, 4);
    gifNoCodes[gifNoCodes.find('\x2c') + 10] = 0;  // a code size the decoder cannot take
    // Found by fuzzing: codes that name entries not made yet, which once sent
    // the decoder past the end of its stack.
    const std::string gifLoops = byteString({
        0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x04, 0x00, 0x03, 0x00, 0x42, 0x4d, 0x00, 0x2c,
        0x00, 0x00, 0x04, 0x00, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03,
        0x03, 0x03, 0x03, 0x00, 0x1f, 0x3c, 0x73, 0x76, 0x67, 0x03, 0x03, 0x03, 0x03, 0x03,
        0x00, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03, 0x47, 0x49, 0x03, 0x03, 0x03,
        0x03, 0x03, 0x00, 0x1f, 0x00, 0x04, 0x02, 0x00});
    // Found by fuzzing: codes that a plain reading finds in order, which the
    // decoder's own reading (stale buffer bytes and all) takes otherwise, and
    // then writes past its memory.
    const std::string gifOverrun =
        readTextFile(std::string(TB_TEST_SOURCE) + "/tests/fuzz/corpus/icon/gif-decoder-overrun").value_or("");
    ASSERT_FALSE(gifOverrun.empty());
    std::string bmpLies = bmpBytes(8, 6);
    bmpLies.replace(18, 8, le32Bytes(2000) + le32Bytes(2000));
    const struct {
        const char* what;
        std::string bytes;
        const char* refused;  // nullptr: kept
        int w = 0, h = 0;
    } cases[] = {
        {"png", png, nullptr, 8, 6},
        {"gif", gifBytes(5, 4), nullptr, 5, 4},
        {"jpeg", jpeg, nullptr, 16, 12},
        {"bmp", bmpBytes(8, 6), nullptr, 8, 6},
        {"bmp with the old core header", coreBmpBytes(4, 3), nullptr, 4, 3},
        {"svg claiming 3000 x 3000", svgBytes(3000, 3000), "not an image"},
        {"small svg", svgBytes(8, 8), "not an image"},
        {"qoi", qoiBytes(8, 8), "not an image"},
        {"pnm", pnmBytes(8, 8), "not an image"},
        {"tga", tgaBytes(8, 8), "not an image"},
        {"xpm", xpmBytes(8, 8), "not an image"},
        {"a web page", "<html><body>moved</body></html>", "not an image"},
        {"nothing", "", "not an image"},
        {"png cut inside its header", png.substr(0, 20), "not an image"},
        {"png cut after its header", png.substr(0, 33), "not an image"},
        {"gif cut before its frame", gifBytes(5, 4).substr(0, 30), "not an image"},
        {"jpeg cut before its frame", jpeg.substr(0, 20), "not an image"},
        {"bmp cut inside its header", bmpBytes(8, 6).substr(0, 20), "not an image"},
        {"png header over an svg", png.substr(0, 33) + svgBytes(8, 8), "not an image"},
        {"png claiming 40000 x 40000", withPngSize(40000, 40000), "too large"},
        {"png claiming the largest size its header holds", withPngSize(0xffffffff, 0xffffffff), "too large"},
        {"gif whose frame is larger than its screen", gifLies, "too large"},
        {"bmp claiming 2000 x 2000", bmpLies, "too large"},
        {"gif with a code size of 0", gifNoCodes, "not an image"},
        {"gif whose codes name entries not made yet", gifLoops, "not an image"},
        {"gif whose codes are in order only to a plain reading", gifOverrun, "not an image"},
        {"gif whose empty first frame hides a large one", behindABrokenFrame(emptyFrame), "not an image"},
        {"gif whose first frame's codes are too wide, hiding a large one", behindABrokenFrame(wideCodes),
         "not an image"},
        {"jpeg that is an svg as well", jpegAndSvg, "not an image"},
    };
    Server srv;
    Scratch s;
    Http http;
    HttpOptions opt;
    opt.maxImagePixels = cap;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        srv.serve("icon", c.bytes);
        const std::string dest = s.dir + "app_1.png";
        ASSERT_TRUE(writeTextFileAtomic(dest, png));  // an icon from an earlier visit
        HttpResponse got;
        bool done = false;
        http.download(srv.url("/files/icon"), dest, [&](const HttpResponse& r) {
            got = r;
            done = true;
        }, opt);
        http.waitIdle(20000);
        http.pump();
        ASSERT_TRUE(done);
        EXPECT_EQ(got.ok, c.refused == nullptr);
        EXPECT_EQ(fileExists(dest), c.refused == nullptr);
        int others = 0;
        for (auto& e : fs::directory_iterator(s.dir)) others += e.path().filename() != "app_1.png";
        EXPECT_EQ(others, 0);
        // The check on its own, as a fuzzer calls it: no network, no window.
        EXPECT_EQ(pictureProblem(c.bytes, cap), c.refused ? c.refused : "");
        if (c.refused) {
            EXPECT_EQ(got.error, c.refused);
            continue;
        }
        // What was kept is what came, and the renderer's own guess decodes it
        // at the size its header gave.
        EXPECT_EQ(readTextFile(dest).value_or(""), c.bytes);
        SDL_Surface* img = IMG_Load(dest.c_str());
        ASSERT_NE(img, nullptr) << IMG_GetError();
        EXPECT_EQ(img->w, c.w);
        EXPECT_EQ(img->h, c.h);
        SDL_FreeSurface(img);
        long long w = 0, h = 0;
        ASSERT_TRUE(imageHeaderSize(c.bytes, w, h));
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    }
}
