// The app-portal list's answer, any bytes, through the screen that turns it
// into cards: a portal server of our own on 127.0.0.1 sends the input as the
// list; every other address the list names (icons over http or https) is
// routed to the same server through a proxy, which sends a small picture for
// a ".png" path and nothing for the rest. The first cards' download buttons
// are tapped. The screen must build at most its card limit, each card whole.
#include <httplib.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

#include "engine/scroll/ScrollView.h"
#include "fuzz/fuzz_support.h"
#include "shell/GameScene.h"
#include "shell/Settings.h"
#include "shell/SharedState.h"
#include "support/local_server.h"

namespace tb {
std::unique_ptr<Scene> makeOpening();
}

using namespace tb;

namespace {

class Blank : public GameScene {};

struct Portal {
    std::mutex m;
    std::string list, png;
    testsupport::LocalServer srv;  // last: it stops before what its routes use goes
};

Portal* g_portal = nullptr;
Engine* g_engine = nullptr;

void settle(Engine& e) {
    for (int round = 0; round < 3; ++round) {
        e.http.waitIdle(5000);
        e.frame(false);
    }
}

ScrollView* cardList(Engine& e) {
    Scene* s = e.scenes.find("opening");
    Group* v = s ? s->view() : nullptr;
    ScrollView* last = nullptr;
    if (v)
        for (auto& c : v->children())
            if (auto* sv = dynamic_cast<ScrollView*>(c.get())) last = sv;
    return last;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static Portal portal;
    g_portal = &portal;
    portal.png = testsupport::pngBytes(24, 20, 200, 120, 40);
    portal.srv.server().Get(".*", [](const httplib::Request& rq, httplib::Response& r) {
        std::lock_guard<std::mutex> lk(g_portal->m);
        if (rq.path.find("apportal.php/get_list") != std::string::npos) {
            r.set_content(g_portal->list, "application/json");
        } else if (rq.path.size() > 4 && rq.path.compare(rq.path.size() - 4, 4, ".png") == 0) {
            r.set_content(g_portal->png, "image/png");
        } else {
            r.status = 404;
        }
    });
    portal.srv.start();
    // No address of the list leaves this machine.
    const std::string proxy = portal.srv.url("");
    for (const char* v : {"http_proxy", "https_proxy", "all_proxy", "HTTPS_PROXY", "ALL_PROXY"})
        setenv(v, proxy.c_str(), 1);
    for (const char* v : {"no_proxy", "NO_PROXY"}) unsetenv(v);
    setenv("TMPDIR", fuzz::scratch().c_str(), 1);

    testsupport::resetGameState();
    Settings s = defaultSettings();
    s.portalBase = portal.srv.url("/apps/");
    setSettings(s);
    static std::unique_ptr<Engine> e = fuzz::quietEngine(fuzz::scratch() + "docs/");
    g_engine = e.get();
    e->scenes.registerScene("opening", [] { return makeOpening(); });
    for (const char* n : {"page_1", "page_2", "elsewhere"})
        e->scenes.registerScene(n, [] { return std::make_unique<Blank>(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Engine& e = *g_engine;
    {
        std::lock_guard<std::mutex> lk(g_portal->m);
        g_portal->list.assign(reinterpret_cast<const char*>(data), size);
    }
    fuzz::require(e.scenes.gotoScene("opening"), "the screen does not open");
    settle(e);
    // The first row's download buttons, then the spinners' turn and the
    // icons' fade.
    for (double x : {414.0, 1022.0, 1630.0}) {
        e.input.tap(x, 659.5);
        e.frame(false);
    }
    e.advance(1200);
    settle(e);

    int cards = 0, buttons = 0, icons = 0;
    if (ScrollView* list = cardList(e))
        for (auto& c : list->children()) {
            const std::string& n = c->name;
            if (n.rfind("applist_btn_download_", 0) == 0)
                ++buttons;
            else if (n.rfind("applist_load_", 0) == 0)
                continue;
            else if (n.rfind("applist_", 0) == 0)
                ++cards;
            else if (n.rfind("app_", 0) == 0)
                ++icons;
        }
    fuzz::require(cards <= 100, "more cards than the screen builds");
    fuzz::require(buttons == cards, "a card without its download button");
    fuzz::require(icons <= cards, "more icons than cards");

    fuzz::require(e.scenes.gotoScene("elsewhere"), "cannot leave the screen");
    e.frame(false);
    e.scenes.purgeHidden();
    e.http.waitIdle(5000);
    e.frame(false);
    e.console.clear();
    e.system->openedURLs.clear();
    return 0;
}
