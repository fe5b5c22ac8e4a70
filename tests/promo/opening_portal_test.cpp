// The app-portal list against a portal server of the test's own on
// 127.0.0.1: the grid of cards, the icons, the download buttons, the back
// button, the menu preload, and every way the portal can answer badly.
#include <gtest/gtest.h>
#include <httplib.h>

#include <SDL.h>
#include <SDL_image.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/system/Files.h"
#include "engine/system/Json.h"
#include "shell/GameScene.h"
#include "shell/Settings.h"
#include "shell/SharedState.h"
#include "tests/support/headless_game.h"
#include "tests/support/local_server.h"
#include "tests/support/pictures.h"
#include "tests/support/stand_in_opener.h"

namespace tb {
std::unique_ptr<Scene> makeOpening();
}

using namespace tb;
namespace fs = std::filesystem;

namespace {

std::string pngBytes(int w, int h) { return testsupport::pngBytes(w, h, 30, 160, 90); }

// The portal: the list's answer is set by each test; icons under /icons/.
class Portal {
public:
    Portal() : png_(pngBytes(96, 80)), huge_(pngBytes(1100, 1000)) {
        httplib::Server& svr = srv_.server();
        svr.Get("/apps/apportal.php/get_list", [this](const httplib::Request& rq, httplib::Response& r) {
            ++listRequests_;
            {
                std::lock_guard<std::mutex> lk(m_);
                sawBody_ = !rq.body.empty();
            }
            // A slow or silent portal: wait, unless the test is over first.
            for (int i = 0; i < delayMs_ / 10 && !srv_.quitting(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::lock_guard<std::mutex> lk(m_);
            r.status = status_;
            r.set_content(body_, "application/json");
        });
        svr.Get("/icons/ok.png", [this](const httplib::Request&, httplib::Response& r) {
            r.set_content(png_, "image/png");
        });
        svr.Get("/icons/missing.png", [](const httplib::Request&, httplib::Response& r) {
            r.status = 404;
            r.set_content("gone", "text/plain");
        });
        svr.Get("/icons/huge.png", [this](const httplib::Request&, httplib::Response& r) {
            r.set_content(huge_, "image/png");
        });
        svr.Get("/icons/page.png", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("<html>not a picture</html>", "image/png");
        });
        svr.Get("/icons/big.svg", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(testsupport::svgBytes(3000, 3000), "image/svg+xml");
        });
        // An icon host that says nothing until the test lets it.
        svr.Get("/icons/held.png", [this](const httplib::Request&, httplib::Response& r) {
            held.wait(srv_);
            r.set_content(png_, "image/png");
        });
        srv_.start();
    }
    void answer(const std::string& body, int status = 200, int delayMs = 0) {
        std::lock_guard<std::mutex> lk(m_);
        body_ = body;
        status_ = status;
        delayMs_ = delayMs;
    }
    std::string base() const { return srv_.url("/apps/"); }
    std::string icon(const std::string& name) const { return srv_.url("/icons/" + name); }
    int listRequests() const { return listRequests_; }
    bool sawBody() {
        std::lock_guard<std::mutex> lk(m_);
        return sawBody_;
    }

    testsupport::Gate held;

private:
    std::string png_, huge_;
    std::mutex m_;
    std::string body_ = "[]";
    int status_ = 200;
    std::atomic<int> delayMs_{0};
    std::atomic<int> listRequests_{0};
    bool sawBody_ = false;
    testsupport::LocalServer srv_;  // last: it stops before what its routes use goes
};

// The title menu as far as this screen cares: it counts what happens to it.
struct MenuLog {
    int made = 0, created = 0, shown = 0;
};
MenuLog& menuLog() {
    static MenuLog m;
    return m;
}
class StandInMenu : public GameScene {
public:
    StandInMenu() { ++menuLog().made; }

protected:
    void onCreate(Group&) override { ++menuLog().created; }
    void onShow(Phase p) override {
        if (p == Phase::Did) ++menuLog().shown;
    }
};
class Blank : public GameScene {};

// An entry of the list with the four keys the screen reads.
std::string entry(const std::string& icon, const std::string& scheme, const std::string& store,
                  const std::string& play) {
    return "{\"app_icon_url\":\"" + icon + "\",\"app_url_scheme\":\"" + scheme + "\",\"app_store_url\":\"" + store +
           "\",\"app_playstore_url\":\"" + play + "\",\"app_name\":\"ignored\"}";
}

class PortalTest : public ::testing::Test {
protected:
    void SetUp() override {
        menuLog() = MenuLog{};
        std::string t = (fs::temp_directory_path() / "tb-portal-XXXXXX").string();
        scratch = mkdtemp(t.data());
        scratch += "/";
        fs::create_directories(scratch + "docs");
        fs::create_directories(scratch + "tmp");
        // The icons' private folder lies under TMPDIR; each test has its own.
        const char* old = std::getenv("TMPDIR");
        oldTmp = old ? old : "";
        hadTmp = old != nullptr;
        setenv("TMPDIR", (scratch + "tmp").c_str(), 1);

        testsupport::resetGameState();
        Settings s = defaultSettings();
        s.portalBase = portal.base();
        setSettings(s);
        eng = testsupport::makeQuietEngine(testsupport::headlessOptions(scratch + "docs"));
        eng->scenes.registerScene("opening", [] { return makeOpening(); });
        eng->scenes.registerScene("page_2", [] { return std::make_unique<StandInMenu>(); });
        eng->scenes.registerScene("page_1", [] { return std::make_unique<Blank>(); });
        eng->scenes.registerScene("somewhere", [] { return std::make_unique<Blank>(); });
    }
    void TearDown() override {
        eng.reset();
        setSettings(defaultSettings());
        if (hadTmp)
            setenv("TMPDIR", oldTmp.c_str(), 1);
        else
            unsetenv("TMPDIR");
        std::error_code ec;
        fs::remove_all(scratch, ec);
    }

    // Shows the screen and lets the list and the icon fetches arrive.
    void open() {
        ASSERT_TRUE(eng->scenes.gotoScene("opening"));
        settle();
    }
    void settle() {
        for (int round = 0; round < 3; ++round) {
            eng->http.waitIdle(30000);
            eng->frame(true);
        }
    }
    // Runs frames until done() holds, while the network takes its time;
    // false when it never did.
    bool framesUntil(const std::function<bool()>& done, int timeoutMs = 20000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            eng->frame(true);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    Group* view() { return eng->scenes.find("opening")->view(); }
    ScrollView* scroll() {
        ScrollView* last = nullptr;
        for (auto& c : view()->children())
            if (auto* s = dynamic_cast<ScrollView*>(c.get())) last = s;
        return last;
    }
    DisplayObject* inScroll(const std::string& name) {
        ScrollView* s = scroll();
        if (!s) return nullptr;
        for (auto& c : s->children())
            if (c->name == name) return c.get();
        return nullptr;
    }
    int cards() {
        int n = 0;
        if (ScrollView* s = scroll())
            for (auto& c : s->children())
                if (c->name.rfind("applist_", 0) == 0 && c->name.rfind("applist_load_", 0) != 0 &&
                    c->name.rfind("applist_btn_", 0) != 0)
                    ++n;
        return n;
    }
    const std::vector<std::string>& lines() { return eng->console.lines(); }
    bool printed(const std::string& line) {
        return std::find(lines().begin(), lines().end(), line) != lines().end();
    }
    int countOf(const std::string& line) { return static_cast<int>(std::count(lines().begin(), lines().end(), line)); }
    bool anyStartsWith(const std::string& head) {
        return std::any_of(lines().begin(), lines().end(), [&](const std::string& l) { return l.rfind(head, 0) == 0; });
    }
    // Taps the centre of an object of the scroll view at its place on screen.
    void tapInScroll(const std::string& name) {
        DisplayObject* o = inScroll(name);
        ASSERT_NE(o, nullptr) << name;
        eng->input.tap(o->x, o->y - scroll()->scrollY());
    }
    DisplayObject* back() { return eng->scenes.find("opening")->view() ? layerOf("buttonback") : nullptr; }
    DisplayObject* layerOf(const std::string& name) {
        auto* s = dynamic_cast<GameScene*>(eng->scenes.find("opening"));
        return s ? s->layer(name).get() : nullptr;
    }
    void tapBack() {
        DisplayObject* b = back();
        ASSERT_NE(b, nullptr);
        eng->input.tap(b->x, b->y);
    }
    std::string tempDir() { return eng->system->tempDir; }

    Portal portal;
    std::string scratch, oldTmp;
    bool hadTmp = false;
    std::unique_ptr<Engine> eng;
};

// ---- the grid --------------------------------------------------------------

TEST_F(PortalTest, SevenAppsGiveSevenCardsAtTheGridPlaces) {
    std::string body = "[";
    for (int i = 1; i <= 7; ++i) {
        if (i > 1) body += ",";
        body += entry(portal.icon("ok.png"), "tembara" + std::to_string(i) + "://open",
                      "https://store.example/app/" + std::to_string(i), "https://play.example/app/" + std::to_string(i));
    }
    portal.answer(body + "]");
    open();

    EXPECT_TRUE(printed("App data loaded"));
    EXPECT_TRUE(printed("data length: 7"));
    for (int i = 1; i <= 7; ++i) EXPECT_TRUE(printed("index: " + std::to_string(i) + " of 7")) << i;
    EXPECT_EQ(countOf("Icon loaded"), 7);
    EXPECT_EQ(cards(), 7);

    // The top-left corner of each cell: three columns, the fourth entry
    // opening the second row, the seventh a third row below the canvas.
    const struct { double x0, y0; } cells[7] = {{160, 120}, {768, 120}, {1376, 120}, {160, 846},
                                                {768, 846}, {1376, 846}, {160, 1572}};
    for (int i = 1; i <= 7; ++i) {
        SCOPED_TRACE(i);
        const std::string n = std::to_string(i);
        const double x0 = cells[i - 1].x0, y0 = cells[i - 1].y0;
        DisplayObject* card = inScroll("applist_" + n);
        DisplayObject* spin = inScroll("applist_load_" + n);
        DisplayObject* button = inScroll("applist_btn_download_" + n);
        DisplayObject* icon = inScroll("app_" + n);
        ASSERT_TRUE(card && spin && button && icon);
        EXPECT_EQ(card->x, x0 + 256);
        EXPECT_EQ(card->y, y0 + 315);
        EXPECT_EQ(card->width, 512);
        EXPECT_EQ(card->height, 630);
        EXPECT_EQ(spin->x, x0 + 256);
        EXPECT_EQ(spin->y, y0 + 315);
        EXPECT_EQ(spin->width, 128);
        EXPECT_EQ(button->x, x0 + 254);
        EXPECT_EQ(button->y, y0 + 539.5);
        EXPECT_EQ(button->width, 400);
        EXPECT_EQ(button->height, 83);
        // The icon at its own size, centred where the card wants it.
        EXPECT_EQ(icon->x, x0 + 260);
        EXPECT_EQ(icon->y, y0 + 260);
        EXPECT_EQ(icon->width, 96);
        EXPECT_EQ(icon->height, 80);
        EXPECT_TRUE(fileExists(tempDir() + "app_" + n + ".png"));
        EXPECT_EQ(static_cast<ImageObject*>(icon)->file, tempDir() + "app_" + n + ".png");
    }
    // Entry 4 opens the second row at 160, 846.
    EXPECT_EQ(inScroll("applist_4")->x - 256, 160);
    EXPECT_EQ(inScroll("applist_4")->y - 315, 846);

    // The icons fade in over 150 ms; the spinners make one turn, 100 ms in.
    for (int i = 1; i <= 7; ++i) EXPECT_LT(inScroll("app_" + std::to_string(i))->alpha, 0.5) << i;
    eng->advance(150);
    for (int i = 1; i <= 7; ++i) EXPECT_DOUBLE_EQ(inScroll("app_" + std::to_string(i))->alpha, 1) << i;
    eng->advance(1050);
    for (int i = 1; i <= 7; ++i) {
        EXPECT_DOUBLE_EQ(inScroll("app_" + std::to_string(i))->alpha, 1);
        EXPECT_DOUBLE_EQ(inScroll("applist_load_" + std::to_string(i))->rotation, 360);
    }
    // What the fetch stored, as the answer says it.
    EXPECT_TRUE(printed("event.response.fullPath: \t" + tempDir() + "app_1.png"));
    EXPECT_TRUE(printed("event.response.filename: \tapp_1.png"));
    EXPECT_TRUE(printed("event.response.baseDirectory: \t" + tempDir()));
    // The back button stays above the cards.
    EXPECT_EQ(view()->children().back()->name, "gpButton");
    // The request carries no body.
    EXPECT_FALSE(portal.sawBody());
}

TEST_F(PortalTest, ScreenBeforeAndAfterTheList) {
    shared().kBookmark = "1";
    portal.answer("[]");
    ASSERT_TRUE(eng->scenes.gotoScene("opening"));
    // The music, at 0.7 and without a fade-in.
    auto& calls = static_cast<NullAudio&>(*eng->audio).calls;
    auto play = std::find_if(calls.begin(), calls.end(), [](const AudioCall& c) { return c.op == "play"; });
    ASSERT_NE(play, calls.end());
    EXPECT_EQ(play->file, "audio/isi.mp3");
    EXPECT_EQ(play->channel, 1);
    EXPECT_EQ(play->loops, -1);
    EXPECT_EQ(play->fadeMs, 0);
    EXPECT_DOUBLE_EQ(play->volume, 0.7);
    EXPECT_EQ(readTextFile(eng->system->documentsDir + "book.txt").value_or(""), "18\n1");
    // The card scroll view covers the canvas; the background lies under it.
    ASSERT_NE(scroll(), nullptr);
    EXPECT_EQ(scroll()->window().w, 2048);
    EXPECT_EQ(scroll()->window().h, 1536);
    std::vector<std::string> order;
    for (auto& c : view()->children()) order.push_back(c->name);
    EXPECT_EQ(order, (std::vector<std::string>{"Layer_1", "scrollView", "gpButton"}));
    settle();
    EXPECT_TRUE(printed("App data loaded"));
    EXPECT_TRUE(printed("data length: 0"));
    EXPECT_FALSE(anyStartsWith("index: "));
    EXPECT_EQ(cards(), 0);
    EXPECT_EQ(scroll()->numChildren(), 0u);
}

// ---- bad answers -------------------------------------------------------------

// Whatever the portal sends, the screen keeps its background and a working
// back button; what it prints tells what came.
TEST_F(PortalTest, BadAnswersLeaveNoCardsAndTheBackButtonWorks) {
    const struct {
        const char* what;
        std::string body;
        int status;
        bool loaded;  // "App data loaded" (else "Network error!")
        std::string base = "";  // another portal address than the test's
    } cases[] = {
        {"malformed JSON", "[{\"app_icon_url\": ", 200, true},
        {"an object, not a list", "{\"app_icon_url\":\"x\"}", 200, true},
        {"a number", "42", 200, true},
        {"nested far too deep", "{\"a\":" + std::string(200000, '[') + std::string(200000, ']') + "}", 200, true},
        {"a list whose entry nests one level past the bound",
         "[{\"app_icon_url\":\"x\",\"more\":" + std::string(kMaxJsonDepth - 1, '[') +
             std::string(kMaxJsonDepth - 1, ']') + "}]",
         200, true},
        {"not found", "[]", 404, false},
        {"server error", "[{}]", 500, false},
        {"a body above the cap", "[" + std::string(600 * 1024, ' ') + "]", 200, false},
        {"no server there", "[]", 200, false, "http://127.0.0.1:1/apps/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        if (!c.base.empty()) {
            Settings s = settings();
            s.portalBase = c.base;
            setSettings(s);
        }
        portal.answer(c.body, c.status);
        open();
        EXPECT_EQ(printed("App data loaded"), c.loaded);
        EXPECT_EQ(printed("Network error!"), !c.loaded);
        EXPECT_FALSE(anyStartsWith("data length: "));
        EXPECT_EQ(cards(), 0);
        ASSERT_NE(layerOf("Layer_1"), nullptr);
        // The back button still leads to the menu, 900 ms on, with the fade.
        tapBack();
        eng->advance(850);
        EXPECT_EQ(eng->scenes.current(), "opening");
        eng->advance(100);
        EXPECT_EQ(eng->scenes.current(), "page_2");
        EXPECT_TRUE(eng->scenes.fadeLook(eng->clock.nowMs()).active());
    }
}

TEST_F(PortalTest, SilentPortalTimesOutWithNetworkError) {
    portal.answer("[]", 200, 30000);
    ASSERT_TRUE(eng->scenes.gotoScene("opening"));
    const auto start = std::chrono::steady_clock::now();
    eng->http.waitIdle(25000);
    const auto took = std::chrono::steady_clock::now() - start;
    eng->frame(true);
    EXPECT_TRUE(printed("Network error!"));
    EXPECT_FALSE(printed("App data loaded"));
    EXPECT_LT(took, std::chrono::seconds(20));
    // The screen is still there and still leaves.
    tapBack();
    eng->advance(950);
    EXPECT_EQ(eng->scenes.current(), "page_2");
}

TEST_F(PortalTest, SlowPortalStillFillsTheScreen) {
    portal.answer("[" + entry(portal.icon("ok.png"), "a://1", "https://s.example/1", "https://p.example/1") + "]",
                  200, 1500);
    ASSERT_TRUE(eng->scenes.gotoScene("opening"));
    eng->advance(100);
    EXPECT_EQ(cards(), 0);  // nothing yet, and the loop goes on meanwhile
    settle();
    EXPECT_TRUE(printed("data length: 1"));
    EXPECT_EQ(cards(), 1);
}

// Entries that lack keys, have keys that are not text, or are no object at
// all still get a card with a spinner and a button; only an icon address
// that is text is fetched.
TEST_F(PortalTest, EntriesMissingKeysGetCardsWithoutIcons) {
    portal.answer("[{\"app_store_url\":\"https://s.example/1\"}, 5, {\"app_icon_url\": 7, \"app_store_url\": []},"
                  " null]");
    open();
    EXPECT_TRUE(printed("data length: 4"));
    EXPECT_EQ(cards(), 4);
    EXPECT_FALSE(printed("Icon loaded"));
    EXPECT_FALSE(printed("Network error - download failed"));
    for (int i = 1; i <= 4; ++i) {
        EXPECT_NE(inScroll("applist_load_" + std::to_string(i)), nullptr);
        EXPECT_EQ(inScroll("app_" + std::to_string(i)), nullptr);
    }
    // The first has a store page to open; the others open nothing, and
    // none of this stops the screen.
    tapInScroll("applist_btn_download_1");
    EXPECT_EQ(eng->system->openedURLs, (std::vector<std::string>{"https://s.example/1"}));
    tapInScroll("applist_btn_download_2");
    tapInScroll("applist_btn_download_3");
    EXPECT_EQ(countOf("download application"), 3);
    EXPECT_EQ(eng->system->openedURLs.size(), 1u);
}

TEST_F(PortalTest, CardsStopAtOneHundred) {
    std::string body = "[";
    for (int i = 0; i < 150; ++i) body += i ? ",{}" : "{}";
    portal.answer(body + "]");
    open();
    EXPECT_TRUE(printed("data length: 150"));
    EXPECT_TRUE(printed("index: 100 of 150"));
    EXPECT_FALSE(printed("index: 101 of 150"));
    EXPECT_EQ(cards(), 100);
}

// ---- icons -------------------------------------------------------------------

TEST_F(PortalTest, FailedIconLeavesSpinnerAndWorkingButton) {
    const struct {
        const char* what;
        std::string url;
    } cases[] = {
        {"not found", portal.icon("missing.png")},
        {"not a picture", portal.icon("page.png")},
        {"more pixels than an icon needs", portal.icon("huge.png")},
        {"an svg, whose size is known only once decoded", portal.icon("big.svg")},
        {"no server there", "http://127.0.0.1:1/icon.png"},
        {"a local file", "file:///etc/hostname"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        eng->system->urlHandler = [](const std::string&) { return true; };
        portal.answer("[" + entry(c.url, "a://1", "https://s.example/1", "https://p.example/1") + "]");
        open();
        EXPECT_TRUE(printed("Network error - download failed"));
        EXPECT_FALSE(printed("Icon loaded"));
        EXPECT_TRUE(printed("event.response.fullPath: \t"));
        EXPECT_EQ(inScroll("app_1"), nullptr);
        EXPECT_FALSE(fileExists(tempDir() + "app_1.png"));
        eng->advance(1200);
        ASSERT_NE(inScroll("applist_load_1"), nullptr);
        EXPECT_DOUBLE_EQ(inScroll("applist_load_1")->rotation, 360);
        eng->advance(1000);
        EXPECT_DOUBLE_EQ(inScroll("applist_load_1")->rotation, 360);  // one turn only
        tapInScroll("applist_btn_download_1");
        EXPECT_TRUE(printed("download application"));
        EXPECT_EQ(eng->system->openedURLs, (std::vector<std::string>{"https://s.example/1"}));
    }
}

// Icons show up as their fetches complete: a silent icon host holds up no
// other card, and its icon goes on top of the others when it comes.
TEST_F(PortalTest, IconsShowUpAsTheirFetchesComplete) {
    portal.answer("[" + entry(portal.icon("held.png"), "", "", "") + "," + entry(portal.icon("ok.png"), "", "", "") +
                  "," + entry(portal.icon("ok.png"), "", "", "") + "]");
    ASSERT_TRUE(eng->scenes.gotoScene("opening"));
    ASSERT_TRUE(framesUntil([&] { return countOf("Icon loaded") == 2; }));
    EXPECT_EQ(inScroll("app_1"), nullptr);
    EXPECT_NE(inScroll("app_2"), nullptr);
    EXPECT_NE(inScroll("app_3"), nullptr);

    portal.held.open();
    ASSERT_TRUE(framesUntil([&] { return countOf("Icon loaded") == 3; }));
    ASSERT_NE(inScroll("app_1"), nullptr);
    EXPECT_EQ(scroll()->children().back()->name, "app_1");
    std::vector<std::string> stored;
    for (const std::string& l : lines())
        if (l.rfind("event.response.filename: \t", 0) == 0) stored.push_back(l.substr(l.find('\t') + 1));
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored.back(), "app_1.png");
}

// A second show's list comes while the first show's icon hosts are still
// silent.
TEST_F(PortalTest, ListDoesNotWaitBehindSilentIconHosts) {
    std::string body = "[";
    for (int i = 1; i <= 5; ++i) body += std::string(i > 1 ? "," : "") + entry(portal.icon("held.png"), "", "", "");
    portal.answer(body + "]");
    ASSERT_TRUE(eng->scenes.gotoScene("opening"));
    ASSERT_TRUE(framesUntil([&] { return portal.held.arrived() == 5; }));
    ASSERT_TRUE(eng->scenes.gotoScene("somewhere"));
    ASSERT_TRUE(eng->scenes.gotoScene("opening"));
    ASSERT_TRUE(framesUntil([&] { return countOf("data length: 5") == 2; }));
    EXPECT_EQ(portal.listRequests(), 2);
    EXPECT_EQ(cards(), 5);
    EXPECT_FALSE(printed("Icon loaded"));
    portal.held.open();
    ASSERT_TRUE(framesUntil([&] { return countOf("Icon loaded") == 10; }));
}

// The icons are stored under our own names in the private folder, whatever
// the address calls them.
TEST_F(PortalTest, IconsKeepTheirFixedNamesInThePrivateFolder) {
    portal.answer("[" + entry(portal.icon("ok.png?name=../../evil.png"), "", "", "") + "," +
                  entry(portal.icon("ok.png#/etc/passwd"), "", "", "") + "]");
    open();
    EXPECT_EQ(countOf("Icon loaded"), 2);
    std::vector<std::string> stored;
    for (auto& f : fs::directory_iterator(tempDir())) stored.push_back(f.path().filename().string());
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(stored, (std::vector<std::string>{"app_1.png", "app_2.png"}));
    EXPECT_FALSE(fileExists(scratch + "evil.png"));
    struct stat st{};
    ASSERT_EQ(::stat(tempDir().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// ---- the download button -----------------------------------------------------

TEST_F(PortalTest, DownloadButtonFollowsThePlatformTable) {
    const std::string scheme = "tembara-kisah://open", store = "https://store.example/kisah",
                      play = "https://play.example/kisah";
    const struct {
        const char* platform;
        bool firstOpens;
        std::vector<std::string> opened;
    } cases[] = {
        {"Android", true, {play}},
        {"Android", false, {play, play}},
        {"iPhone OS", true, {scheme}},
        {"iPhone OS", false, {scheme, store}},
        {"Linux", true, {store}},
        {"Linux", false, {store, scheme}},
        {"Windows", false, {store, scheme}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.platform) + (c.firstOpens ? " first opens" : " first refused"));
        TearDown();
        SetUp();
        eng->system->device.platformName = c.platform;
        const std::string first = c.opened.front();
        int asked = 0;
        const bool firstOpens = c.firstOpens;
        eng->system->urlHandler = [&asked, firstOpens](const std::string&) { return ++asked > 1 || firstOpens; };
        portal.answer("[" + entry(portal.icon("ok.png"), scheme, store, play) + "]");
        open();
        tapInScroll("applist_btn_download_1");
        EXPECT_EQ(countOf("download application"), 1);
        EXPECT_EQ(eng->system->openedURLs, c.opened);
    }
}

// Addresses from the portal are only handed to the system to open: a local
// file is refused there, and the other address is tried.
TEST_F(PortalTest, LocalFileAddressIsRefused) {
    eng->system->urlHandler = [](const std::string&) { return true; };
    portal.answer("[" + entry(portal.icon("ok.png"), "https://s.example/kisah", "file:///etc/passwd", "") + "]");
    open();
    tapInScroll("applist_btn_download_1");
    EXPECT_EQ(eng->system->openedURLs, (std::vector<std::string>{"https://s.example/kisah"}));
}

// A desktop run: the opener's own answer decides whether the second address
// is tried, and an address the system refuses never reaches the opener.
TEST_F(PortalTest, TheSecondAddressIsOpenedWhenTheOpenerCannotOpenTheFirst) {
    const std::string scheme = "tembara-kisah://open", store = "https://store.example/kisah";
    const struct {
        const char* what;
        std::string store, scheme;
        const char* opener;
        std::vector<std::string> handed;
    } cases[] = {
        {"the store page opens", store, scheme, "exit 0", {store}},
        {"the store page fails, the app opens", store, scheme, "case \"$1\" in https:*) exit 4;; esac", {store, scheme}},
        {"nothing opens either", store, scheme, "exit 3", {store, scheme}},
        {"a script address is refused, the app opens", "javascript:alert(1)", scheme, "exit 0", {scheme}},
        {"a share and inline content are refused", "smb://server/share", "data:text/html,<b>x</b>", "exit 0", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        testsupport::StandInOpener opener(scratch, c.opener);
        eng->system->opener = opener.program;
        portal.answer("[" + entry(portal.icon("ok.png"), c.scheme, c.store, "") + "]");
        open();
        tapInScroll("applist_btn_download_1");
        EXPECT_EQ(countOf("download application"), 1);
        std::vector<std::vector<std::string>> want;
        for (const auto& u : c.handed) want.push_back({u});
        EXPECT_EQ(opener.runs(), want);
    }
}

// ---- leaving -------------------------------------------------------------------

TEST_F(PortalTest, BackGoesToTheMenuWithTheFade) {
    portal.answer("[]");
    open();
    ASSERT_TRUE(back()->hasTapListener());
    tapBack();
    eng->advance(850);
    EXPECT_EQ(eng->scenes.current(), "opening");
    eng->advance(60);
    EXPECT_EQ(eng->scenes.current(), "page_2");
    EXPECT_EQ(menuLog().shown, 1);
    // The portal screen's picture has just begun to darken.
    FadeLook look = eng->scenes.fadeLook(eng->clock.nowMs());
    EXPECT_TRUE(look.oldPicture);
    EXPECT_LT(look.cover, 0.5);
    eng->advance(1000);
    EXPECT_FALSE(eng->scenes.fadeLook(eng->clock.nowMs()).active());
    // The button lost its listener; the screen let go of its music.
    EXPECT_FALSE(back()->hasTapListener());
    EXPECT_FALSE(eng->audio->isActive(1));
    auto& calls = static_cast<NullAudio&>(*eng->audio).calls;
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                            [](const AudioCall& c) { return c.op == "release" && c.file == "audio/isi.mp3"; }));
    eng->advance(5000);
    EXPECT_EQ(menuLog().shown, 1);
}

// A second tap on back while the first is pending: one change, 900 ms
// after the first tap.
TEST_F(PortalTest, SecondBackTapChangesSceneOnce) {
    portal.answer("[]");
    open();
    tapBack();
    eng->advance(400);
    tapBack();
    eng->advance(510);
    EXPECT_EQ(eng->scenes.current(), "page_2");
    eng->advance(2000);
    EXPECT_EQ(menuLog().shown, 1);
    EXPECT_EQ(menuLog().created, 1);
}

TEST_F(PortalTest, MenuPreloadCancelledWhenLeftEarly) {
    const struct {
        const char* what;
        double tapAtMs;
        int menuCreates;  // by the time the menu is on screen and 5 s later
    } cases[] = {
        {"left within 5000 ms", 1000, 1},
        {"left after the preload", 5200, 2},  // loaded in the background, then recycled and made again
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        portal.answer("[]");
        open();
        eng->advance(c.tapAtMs);
        EXPECT_EQ(menuLog().created, c.tapAtMs > 5000 ? 1 : 0);
        tapBack();
        eng->advance(950);
        EXPECT_EQ(eng->scenes.current(), "page_2");
        eng->advance(6000);
        EXPECT_EQ(menuLog().created, c.menuCreates);
        EXPECT_EQ(menuLog().shown, 1);
    }
}

// An answer that comes while the screen is hidden still fills its cards; one
// that comes after its view was dropped is let go.
TEST_F(PortalTest, AnswersAfterLeaving) {
    const std::string one =
        "[" + entry(portal.icon("ok.png"), "a://1", "https://s.example/1", "https://p.example/1") + "]";
    {
        SCOPED_TRACE("screen hidden, view kept");
        portal.answer(one, 200, 800);
        ASSERT_TRUE(eng->scenes.gotoScene("opening"));
        ASSERT_TRUE(eng->scenes.gotoScene("somewhere"));
        settle();
        EXPECT_TRUE(printed("data length: 1"));
        EXPECT_EQ(cards(), 1);
        EXPECT_TRUE(printed("Icon loaded"));
    }
    for (bool purge : {false, true}) {
        SCOPED_TRACE(purge ? "screen purged" : "screen recycled");
        TearDown();
        SetUp();
        portal.answer(one, 200, 800);
        ASSERT_TRUE(eng->scenes.gotoScene("opening"));
        ASSERT_TRUE(eng->scenes.gotoScene("somewhere"));
        if (purge)
            eng->scenes.purgeHidden();
        else
            eng->scenes.recycle("opening");
        settle();
        eng->advance(200);
        EXPECT_FALSE(printed("App data loaded"));
        EXPECT_FALSE(anyStartsWith("index: "));
        EXPECT_EQ(eng->scenes.current(), "somewhere");
    }
}

TEST_F(PortalTest, EveryShowAsksAgain) {
    std::string body = "[";
    for (int i = 1; i <= 7; ++i) body += std::string(i > 1 ? "," : "") + entry("", "", "", "");
    portal.answer(body + "]");
    open();
    ASSERT_TRUE(eng->scenes.gotoScene("somewhere"));
    open();
    EXPECT_EQ(portal.listRequests(), 2);
    EXPECT_EQ(countOf("data length: 7"), 2);
    // The new cards are in the new scroll view, under the back button, and
    // it is the new list that a drag scrolls.
    EXPECT_EQ(cards(), 7);
    EXPECT_EQ(view()->children().back()->name, "gpButton");
    eng->input.touch(TouchPhase::Began, 1, 1024, 1200);
    for (int k = 1; k <= 10; ++k) eng->input.touch(TouchPhase::Moved, 1, 1024, 1200 - 50 * k);
    eng->input.touch(TouchPhase::Ended, 1, 1024, 700);
    EXPECT_GT(scroll()->scrollY(), 400);
}

// ---- scrolling ---------------------------------------------------------------------

TEST_F(PortalTest, ScrollLimitsArePrinted) {
    std::string body = "[";
    for (int i = 1; i <= 7; ++i) body += std::string(i > 1 ? "," : "") + entry("", "", "", "");
    portal.answer(body + "]");
    open();
    ASSERT_EQ(cards(), 7);
    auto drag = [&](double fromY, double toY) {
        eng->input.touch(TouchPhase::Began, 1, 1024, fromY);
        for (int k = 1; k <= 10; ++k) eng->input.touch(TouchPhase::Moved, 1, 1024, fromY + (toY - fromY) * k / 10);
        eng->input.touch(TouchPhase::Ended, 1, 1024, toY);
        eng->advance(500);
    };
    drag(700, 900);  // pulls at the top
    EXPECT_EQ(countOf("Reached top limit"), 1);
    EXPECT_EQ(scroll()->scrollY(), 0);
    drag(1450, 50);  // far enough to reach the third row's end
    EXPECT_EQ(countOf("Reached bottom limit"), 1);
    drag(1450, 50);  // each push against the end says so once
    EXPECT_EQ(countOf("Reached bottom limit"), 2);
    // The third row can be scrolled fully into view.
    DisplayObject* last = inScroll("applist_7");
    EXPECT_LE(last->y + 315 - scroll()->scrollY(), 1536);
    EXPECT_FALSE(anyStartsWith("Reached left"));
}

}  // namespace
