// The catalogue of other apps, driven headless: the tabs, the pictures and
// the addresses they open, the shared story window and the exit.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/audio/Audio.h"
#include "shell/GameScene.h"
#include "shell/Settings.h"
#include "shell/SharedState.h"
#include "tests/support/headless_game.h"

namespace tb {
std::unique_ptr<Scene> makeIklan();
}

using namespace tb;
namespace fs = std::filesystem;

namespace {

struct MenuCount {
    int created = 0, shown = 0;
};
MenuCount& menu() {
    static MenuCount m;
    return m;
}
class Menu : public GameScene {
protected:
    void onCreate(Group&) override { ++menu().created; }
    void onShow(Phase p) override {
        if (p == Phase::Did) ++menu().shown;
    }
};
class Splash : public GameScene {};

// Where an object's centre is on the canvas (the scene scales and turns
// none of its groups).
Point onCanvas(const DisplayObject& o) {
    Point p{o.x, o.y};
    for (const Group* g = o.parent(); g; g = g->parent()) {
        const Point off = g->childOrigin();
        p = {g->x + p.x + off.x, g->y + p.y + off.y};
    }
    return p;
}

struct Item {
    std::string tab;  // "story", "games", "apps"
    int i;
};
std::string layerOf(const Item& it) {
    return (it.tab == "story" ? "storybook" : it.tab) + std::to_string(it.i);
}

class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        menu() = MenuCount{};
        docs = testsupport::makeDocsDir("tb-iklan-");
        testsupport::resetGameState();
        // One address per place of the list, so that every tap tells which.
        Settings s = defaultSettings();
        for (std::size_t k = 0; k < s.catalogue.size(); ++k)
            s.catalogue[k] = "https://store.example/" + std::to_string(k + 1);
        setSettings(s);
        eng = testsupport::makeQuietEngine(testsupport::headlessOptions(docs));
        eng->scenes.registerScene("iklan", [] { return makeIklan(); });
        eng->scenes.registerScene("page_2", [] { return std::make_unique<Menu>(); });
        eng->scenes.registerScene("page_1", [] { return std::make_unique<Splash>(); });
        eng->system->urlHandler = [](const std::string&) { return true; };
    }
    void TearDown() override {
        eng.reset();
        setSettings(defaultSettings());
        std::error_code ec;
        fs::remove_all(docs, ec);
    }
    void show() { ASSERT_TRUE(eng->scenes.gotoScene("iklan")); }
    GameScene* scene() { return dynamic_cast<GameScene*>(eng->scenes.find("iklan")); }
    DisplayObject* layer(const std::string& n) { return scene()->layer(n).get(); }
    ScrollView* window() { return dynamic_cast<ScrollView*>(layer("scrollStory")); }
    NullAudio& audio() { return static_cast<NullAudio&>(*eng->audio); }
    int plays(const std::string& file) {
        return static_cast<int>(std::count_if(audio().calls.begin(), audio().calls.end(), [&](const AudioCall& c) {
            return c.op == "play" && c.file == file;
        }));
    }
    void tap(double x, double y) { eng->input.tap(x, y); }
    void tapLayer(const std::string& n) {
        Point p = onCanvas(*layer(n));
        tap(p.x, p.y);
    }
    void drag(double x, double fromY, double toY) {
        eng->input.touch(TouchPhase::Began, 1, x, fromY);
        for (int k = 1; k <= 10; ++k) eng->input.touch(TouchPhase::Moved, 1, x, fromY + (toY - fromY) * k / 10);
        eng->input.touch(TouchPhase::Ended, 1, x, toY);
    }
    std::string tabShown() {
        std::string shown;
        for (const char* g : {"gpStoryBook", "gpGames", "gpApps"})
            if (layer(g)->alpha > 0) shown += std::string(shown.empty() ? "" : "+") + g;
        return shown;
    }
    std::string selectedShown() {
        std::string shown;
        for (const char* g : {"storyhover", "gameshover", "apphover"})
            if (layer(g)->alpha > 0) shown += std::string(shown.empty() ? "" : "+") + g;
        return shown;
    }
    // Taps an item where it is on screen, scrolling the story window so
    // that its centre lies inside. Returns what that opened ("" for nothing).
    std::string tapItem(const Item& it) {
        const char* tabImage = it.tab == "story" ? "storypop" : it.tab == "games" ? "gamespop" : "appspop";
        tapLayer(tabImage);
        DisplayObject* o = layer(layerOf(it));
        if (!o) return "no layer";
        if (it.tab != "games") {
            window()->scrollTo(0);
            const Rect w = window()->window();
            const double y = onCanvas(*o).y;
            if (y > w.y + w.h - 20) window()->scrollTo(y - (w.y + w.h / 2));
        }
        const std::size_t before = eng->system->openedURLs.size();
        tapLayer(layerOf(it));
        if (eng->system->openedURLs.size() == before) return "";
        if (eng->system->openedURLs.size() > before + 1) return "more than one";
        return eng->system->openedURLs.back();
    }

    std::string docs;
    std::unique_ptr<Engine> eng;
};

// ---- the screen as it comes up -------------------------------------------------

TEST_F(CatalogueTest, FirstShowIsTheAppsTab) {
    eng->scenes.load("page_1");
    eng->scenes.load("page_2");
    show();
    // Its neighbours lose their views.
    EXPECT_FALSE(eng->scenes.hasView("page_1"));
    EXPECT_FALSE(eng->scenes.hasView("page_2"));
    EXPECT_TRUE(eng->scenes.isHeld("page_2"));

    std::vector<std::string> order;
    for (auto& c : scene()->view()->children()) order.push_back(c->name);
    EXPECT_EQ(order, (std::vector<std::string>{"assets", "gamespop", "gameshover", "storypop", "storyhover", "appspop",
                                               "apphover", "exitpop", "gpGames", "scrollStory"}));
    ASSERT_EQ(window()->numChildren(), 2u);
    EXPECT_EQ(window()->children()[0]->name, "gpStoryBook");
    EXPECT_EQ(window()->children()[1]->name, "gpApps");
    EXPECT_EQ(static_cast<Group*>(layer("gpStoryBook"))->numChildren(), 27u);
    EXPECT_EQ(static_cast<Group*>(layer("gpGames"))->numChildren(), 10u);
    EXPECT_EQ(static_cast<Group*>(layer("gpApps"))->numChildren(), 16u);

    EXPECT_EQ(tabShown(), "gpApps");
    EXPECT_EQ(selectedShown(), "apphover");
    for (const char* n : {"apps1", "apps16", "apphover", "appspop", "storypop", "gamespop", "exitpop"})
        EXPECT_GT(layer(n)->worldAlpha(), 0) << n;
    for (const char* n : {"storybook1", "storybook27", "games1", "games10", "storyhover", "gameshover"})
        EXPECT_EQ(layer(n)->worldAlpha(), 0) << n;
    // Every group keeps oldAlpha 1 for showing it again.
    for (const char* g : {"gpStoryBook", "gpGames", "gpApps"}) EXPECT_EQ(layer(g)->oldAlpha, 1) << g;

    // The music, forever, fading in over 500 ms.
    auto play = std::find_if(audio().calls.begin(), audio().calls.end(),
                             [](const AudioCall& c) { return c.op == "play"; });
    ASSERT_NE(play, audio().calls.end());
    EXPECT_EQ(play->file, "audio/nabii.mp3");
    EXPECT_EQ(play->channel, 1);
    EXPECT_EQ(play->loops, -1);
    EXPECT_EQ(play->fadeMs, 500);
    EXPECT_EQ(play->volume, 1);
}

TEST_F(CatalogueTest, StoryWindowAndWherePicturesShow) {
    show();
    const Rect w = window()->window();
    EXPECT_EQ(w.x, 540);
    EXPECT_EQ(w.y, 625);
    EXPECT_EQ(w.w, 982);
    EXPECT_EQ(w.h, 488);
    EXPECT_EQ(window()->scrollHeight, 1288);
    EXPECT_EQ(layer("gpStoryBook")->x, 486);
    EXPECT_EQ(layer("gpStoryBook")->y, 639);

    // Story pictures show 29 below their canvas places, the apps 2 left and
    // 33 below; the games stay where they were made.
    const struct {
        const char* layer;
        double x, y;
    } places[] = {
        {"storybook1", 663, 709}, {"storybook17", 624, 1554}, {"storybook27", 663, 1349}, {"apps1", 661, 709},
        {"apps16", 1023, 1613},   {"games1", 660, 673},       {"games10", 912, 1008},      {"exitpop", 1675, 283},
    };
    for (const auto& p : places) {
        Point c = onCanvas(*layer(p.layer));
        EXPECT_DOUBLE_EQ(c.x, p.x) << p.layer;
        EXPECT_DOUBLE_EQ(c.y, p.y) << p.layer;
    }
    // The window shows its content only inside itself: apps16 lies below it.
    EXPECT_EQ(eng->stage.hitTap(1023, 1400), nullptr);
}

// ---- tabs ------------------------------------------------------------------------

TEST_F(CatalogueTest, TabsSwitchAtOnce) {
    show();
    const struct {
        const char* tap;
        const char* group;
        const char* selected;
    } steps[] = {
        {"storypop", "gpStoryBook", "storyhover"}, {"storypop", "gpStoryBook", "storyhover"},
        {"gamespop", "gpGames", "gameshover"},     {"appspop", "gpApps", "apphover"},
        {"appspop", "gpApps", "apphover"},         {"gamespop", "gpGames", "gameshover"},
        {"storypop", "gpStoryBook", "storyhover"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.tap);
        tapLayer(s.tap);  // no frame between: the switch is at once
        EXPECT_EQ(tabShown(), s.group);
        EXPECT_EQ(selectedShown(), s.selected);
    }
    EXPECT_EQ(plays("audio/iwe.mp3"), 0);  // a tab plays no sound
    EXPECT_EQ(plays("audio/nabii.mp3"), 1);
    EXPECT_TRUE(eng->system->openedURLs.empty());
}

TEST_F(CatalogueTest, SelectedImagePassesTapsToItsTab) {
    show();
    const struct {
        const char* tab;
        const char* selected;
    } tabs[] = {{"appspop", "apphover"}, {"storypop", "storyhover"}, {"gamespop", "gameshover"}};
    for (const auto& t : tabs) {
        SCOPED_TRACE(t.selected);
        tapLayer(t.tab);
        ASSERT_GT(layer(t.selected)->worldAlpha(), 0);
        Point c = onCanvas(*layer(t.selected));
        EXPECT_EQ(eng->stage.hitTap(c.x, c.y), layer(t.tab));
        EXPECT_FALSE(layer(t.selected)->hasTapListener());
    }
    // A tap on the story tab's selected image, drawn over its tab, works the tab.
    tapLayer("gamespop");
    tapLayer("storyhover");
    EXPECT_EQ(tabShown(), "gpStoryBook");
}

// ---- pictures and their addresses ------------------------------------------------

TEST_F(CatalogueTest, EveryLinkedPictureOpensItsPage) {
    show();
    std::map<std::string, std::string> opened;  // layer -> address
    const struct {
        const char* tab;
        int linked;
    } shelves[] = {{"story", 23}, {"games", 10}, {"apps", 15}};
    for (const auto& s : shelves)
        for (int i = 1; i <= s.linked; ++i) {
            Item it{s.tab, i};
            opened[layerOf(it)] = tapItem(it);
            EXPECT_FALSE(opened[layerOf(it)].empty()) << layerOf(it);
        }
    ASSERT_EQ(opened.size(), 48u);
    std::set<std::string> distinct;
    for (auto& [l, a] : opened) distinct.insert(a);
    EXPECT_EQ(distinct.size(), 35u);

    // The pages that pictures share.
    EXPECT_EQ(opened["storybook2"], opened["storybook3"]);
    EXPECT_EQ(opened["storybook5"], opened["storybook6"]);
    EXPECT_EQ(opened["storybook7"], opened["storybook8"]);
    EXPECT_EQ(opened["games6"], opened["apps10"]);
    const std::string developer = opened["storybook9"];
    for (int i : {10, 11, 12, 17, 19, 20, 21, 22, 23}) EXPECT_EQ(opened["storybook" + std::to_string(i)], developer) << i;
    // The developer page is the maker's one: every other picture opens a page of its own.
    std::map<std::string, int> uses;
    for (auto& [l, a] : opened) ++uses[a];
    EXPECT_EQ(uses[developer], 10);
    int shared = 0;
    for (auto& [a, n] : uses)
        if (a != developer && n > 1) ++shared;
    EXPECT_EQ(shared, 4);  // 2-3, 5-6, 7-8, games 6 with apps 10
    // Each address as the settings hold it, in the order the settings list them.
    EXPECT_EQ(opened["storybook1"], "https://store.example/1");
    EXPECT_EQ(developer, "https://store.example/11");
    EXPECT_EQ(opened["games1"], "https://store.example/12");
    EXPECT_EQ(opened["apps15"], "https://store.example/35");
}

TEST_F(CatalogueTest, HiddenAndUnlinkedPicturesTakeNoTaps) {
    show();
    const struct {
        const char* what;
        const char* tab;
        double scroll;
        double x, y;
    } cases[] = {
        {"a story picture under the games tab", "gamespop", 0, 1147, 1027},
        {"an apps picture under the games tab", "gamespop", 0, 1146, 1040},
        {"storybook24", "storypop", 800, 1028, 985},
        {"storybook25", "storypop", 800, 1217, 983},
        {"storybook26", "storypop", 800, 1417, 984},
        {"storybook27", "storypop", 600, 663, 749},
        {"apps16", "appspop", 800, 1023, 900},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tapLayer(c.tab);
        window()->scrollTo(c.scroll);
        tap(c.x, c.y);
        EXPECT_TRUE(eng->system->openedURLs.empty());
    }
    // The places are right: with the apps tab the second one opens apps11.
    tapLayer("appspop");
    window()->scrollTo(0);
    tap(1146, 1040);
    EXPECT_EQ(eng->system->openedURLs, (std::vector<std::string>{catalogueAddress("apps", 11)}));
}

TEST_F(CatalogueTest, RefusedAddressChangesNothing) {
    eng->system->urlHandler = [](const std::string&) { return false; };
    show();
    tapLayer("apps1");
    EXPECT_EQ(eng->system->openedURLs.size(), 1u);
    EXPECT_EQ(tabShown(), "gpApps");
    EXPECT_EQ(eng->scenes.current(), "iklan");
}

// ---- the shared window -----------------------------------------------------------

TEST_F(CatalogueTest, StoryAndAppsShareOneScroll) {
    show();
    tapLayer("storypop");
    drag(1000, 1050, 750);
    eng->advance(300);
    const double scrolled = window()->scrollY();
    EXPECT_GT(scrolled, 250);
    tapLayer("appspop");
    EXPECT_EQ(window()->scrollY(), scrolled);
    // apps9, 1041 down before any scroll, is now where the finger left it.
    Point p = onCanvas(*layer("apps9"));
    EXPECT_DOUBLE_EQ(p.y, 1041 - scrolled);
    tap(p.x, p.y);
    EXPECT_EQ(eng->system->openedURLs, (std::vector<std::string>{catalogueAddress("apps", 9)}));

    // A drag under the games tab moves the hidden pictures, not the games.
    tapLayer("gamespop");
    window()->scrollTo(0);
    drag(1000, 1050, 850);
    eng->advance(300);
    EXPECT_GT(window()->scrollY(), 150);
    EXPECT_DOUBLE_EQ(onCanvas(*layer("games1")).y, 673);
    EXPECT_DOUBLE_EQ(onCanvas(*layer("storybook1")).y, 709 - window()->scrollY());
    tapLayer("games1");
    EXPECT_EQ(eng->system->openedURLs.back(), catalogueAddress("games", 1));
}

// ---- the exit ----------------------------------------------------------------------

TEST_F(CatalogueTest, ExitSoundPulseAndMenu) {
    show();
    tapLayer("exitpop");
    // The sound at once, on channel 4 at volume 1.
    EXPECT_EQ(plays("audio/iwe.mp3"), 1);
    EXPECT_EQ(audio().playing(4), "audio/iwe.mp3");
    EXPECT_EQ(audio().volume(4), 1);
    auto* exit = layer("exitpop");
    eng->advance(90);
    EXPECT_EQ(exit->xScale, 1);
    eng->advance(160);  // 250 ms in: half grown
    EXPECT_GT(exit->xScale, 1.05);
    EXPECT_LT(exit->xScale, 1.15);
    eng->advance(160);  // 410 ms
    EXPECT_DOUBLE_EQ(exit->xScale, 1.2);
    EXPECT_DOUBLE_EQ(exit->yScale, 1.2);
    EXPECT_EQ(eng->scenes.current(), "iklan");
    eng->advance(100);  // 510 ms
    EXPECT_EQ(eng->scenes.current(), "page_2");
    EXPECT_EQ(menu().shown, 1);
    EXPECT_FALSE(eng->scenes.fadeLook(eng->clock.nowMs()).active());  // a cut
    // The clean-up: the button unhooked, both channels quiet, both sounds gone.
    EXPECT_FALSE(exit->hasTapListener());
    EXPECT_FALSE(audio().isActive(1));
    EXPECT_FALSE(audio().isActive(4));
    for (const char* f : {"audio/nabii.mp3", "audio/iwe.mp3"})
        EXPECT_TRUE(std::any_of(audio().calls.begin(), audio().calls.end(),
                                [&](const AudioCall& c) { return c.op == "release" && c.file == f; }))
            << f;
    EXPECT_EQ(shared().timerStash.size(), 0u);
    EXPECT_EQ(shared().gt.size(), 0u);
}

TEST_F(CatalogueTest, SecondExitTapChangesSceneOnce) {
    show();
    tapLayer("exitpop");
    eng->advance(200);
    ASSERT_GT(layer("exitpop")->xScale, 1);
    tapLayer("exitpop");
    EXPECT_EQ(plays("audio/iwe.mp3"), 2);
    // The pulse starts again from the button's own size.
    EXPECT_EQ(layer("exitpop")->xScale, 1);
    eng->advance(90);
    EXPECT_EQ(layer("exitpop")->xScale, 1);
    eng->advance(220);  // 510 ms after the first tap
    EXPECT_EQ(eng->scenes.current(), "page_2");
    EXPECT_EQ(menu().shown, 1);
    eng->advance(2000);
    EXPECT_EQ(menu().shown, 1);
    EXPECT_EQ(menu().created, 1);
}

TEST_F(CatalogueTest, ShowAgainResetsTheExitButton) {
    show();
    tapLayer("exitpop");
    eng->advance(600);
    ASSERT_EQ(eng->scenes.current(), "page_2");
    ASSERT_EQ(layer("exitpop")->xScale, 1.2);  // the menu here keeps the screen's view
    tapLayer("storypop");                       // nothing: the screen is hidden
    show();
    EXPECT_EQ(layer("exitpop")->xScale, 1);
    EXPECT_EQ(layer("exitpop")->yScale, 1);
    EXPECT_EQ(tabShown(), "gpApps");
    // Its music went with the hide; only a create loads it again.
    EXPECT_EQ(plays("audio/nabii.mp3"), 1);
    // It works again.
    tapLayer("exitpop");
    eng->advance(600);
    EXPECT_EQ(eng->scenes.current(), "page_2");
    EXPECT_EQ(menu().shown, 2);
}

// Show resets only the exit button: the tab that was chosen and the story
// window's scroll are as they were left.
TEST_F(CatalogueTest, ShowAgainKeepsTheTabAndTheScroll) {
    show();
    tapLayer("storypop");
    window()->scrollTo(300);
    tapLayer("exitpop");
    eng->advance(600);
    ASSERT_EQ(eng->scenes.current(), "page_2");
    show();
    EXPECT_EQ(tabShown(), "gpStoryBook");
    EXPECT_EQ(selectedShown(), "storyhover");
    EXPECT_EQ(window()->scrollY(), 300);
    const std::size_t before = eng->system->openedURLs.size();
    tapLayer("storybook13");
    ASSERT_EQ(eng->system->openedURLs.size(), before + 1);
    EXPECT_EQ(eng->system->openedURLs.back(), catalogueAddress("story", 13));
}

}  // namespace
