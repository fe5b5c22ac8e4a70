// The credits screen: its layers, the rolling credits, the world with its
// bouncing bubbles, the music, home and the hide.
#include <cmath>
#include <filesystem>

#include "scenes/menu_harness.h"

namespace tb::menutest {
namespace {

class Credits : public ::testing::Test {
protected:
    void SetUp() override {
        run = std::make_unique<MenuRun>();
        run->go("page_2");
        run->tap(kCredits);
        run->advance(1000 + 2 * kFrameMs);
        ASSERT_EQ(run->current(), "page_3");
        shown = run->shownAt("page_3");
    }
    ObjectPtr l(const std::string& name) { return run->layerOf("page_3", name); }
    double sinceShow() const { return run->now() - shown; }

    std::unique_ptr<MenuRun> run;
    double shown = 0;
};

TEST_F(Credits, FourteenLayersInOrder) {
    const char* order[] = {"BG",      "credittt", "wqe",      "dualima", "duasatu",  "delapanbelas", "limabelas",
                           "tigabelas", "sebelas", "sepuluh", "sembilan", "satu", "buthome4",     "buthome43"};
    Group* view = run->scene("page_3")->view();
    ASSERT_NE(view, nullptr);
    std::vector<std::string> names;
    for (const auto& c : view->children())
        if (!c->name.empty()) names.push_back(c->name);
    EXPECT_EQ(names, std::vector<std::string>(std::begin(order), std::end(order)));
    EXPECT_EQ(l("wqe")->alpha, 0);
    EXPECT_DOUBLE_EQ(l("buthome43")->alpha, 0.50196078431373);
    EXPECT_FALSE(l("buthome43")->hasTapListener());
    EXPECT_TRUE(l("buthome4")->hasTapListener());
    // Four black walls after the layers.
    int walls = 0;
    for (const auto& c : view->children())
        if (c->kind() == DisplayObject::Kind::Rect) {
            ++walls;
            EXPECT_EQ(c->fill.r + c->fill.g + c->fill.b, 0);
        }
    EXPECT_EQ(walls, 4);
}

TEST_F(Credits, ConsoleLinesAndMusicOnShow) {
    std::vector<std::string> tail(run->lines().end() - 3, run->lines().end());
    EXPECT_EQ(tail, (std::vector<std::string>{"994", "1500", "750"}));
    auto music = run->plays("audio/credit.mp3", 1);
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].loops, -1);
    EXPECT_EQ(music[0].fadeMs, 500);
    EXPECT_EQ(run->audio().volume(1), 1);
}

// The world is the credits' own: the menu's bodies went with its view, the
// gravity is set again whatever the device did on the menu.
TEST(CreditsWorld, OwnBodiesAndGravity) {
    MenuRun run;
    run.go("page_2");
    run.orientation("portrait");
    ASSERT_NEAR(run.engine().physics.gravity().x, 50, 1e-6);
    for (int i = 0; i < 6; ++i) {
        run.tap(run.at("page_2", "tujuh"));
        run.frames(1);
    }
    ASSERT_EQ(run.current(), "page_3");
    run.frames(1);
    auto& physics = run.engine().physics;
    EXPECT_TRUE(physics.isRunning());
    EXPECT_EQ(physics.bodyCount(), 9 + 4);
    EXPECT_NEAR(physics.gravity().x, 0, 1e-6);
    EXPECT_NEAR(physics.gravity().y, 9.8, 1e-6);
    EXPECT_EQ(physics.scale(), 30);
    for (const char* n : {"delapanbelas", "dualima", "duasatu", "limabelas", "satu", "sebelas", "sembilan",
                          "sepuluh", "tigabelas"}) {
        auto o = run.layerOf("page_3", n);
        EXPECT_EQ(o->myName, n);
        EXPECT_NE(o->bodyTag, nullptr) << n;
    }
    for (const char* n : {"BG", "credittt", "wqe", "buthome4", "buthome43"})
        EXPECT_EQ(run.layerOf("page_3", n)->bodyTag, nullptr) << n;
}

// A tenth of the gravity: 0.98 m/s^2, 29.4 units/s^2. A bubble in the open
// falls about 14.7 units in its first second.
TEST_F(Credits, BubblesFallUnderWeakGravity) {
    auto bubble = l("sembilan");
    const double y0 = 723;
    run->advanceToAfterShow("page_3", 1000);
    const double t = sinceShow() / 1000;
    EXPECT_NEAR(bubble->y - y0, 0.5 * 29.4 * t * t, 1.5);
    EXPECT_NEAR(bubble->x, 930, 0.5);
}

// Bounce 1: the bubbles do not settle on the strip; after their first fall
// they rise again into the upper half of the canvas, and half a minute on
// they are still moving.
TEST_F(Credits, BubblesKeepBouncing) {
    const char* bubbles[] = {"delapanbelas", "dualima", "duasatu", "limabelas",
                             "sebelas",      "sembilan", "sepuluh", "tigabelas"};
    double topAfterFall = kCanvasH;  // the highest bubble, from 8 s to 20 s
    double slowest = 1e9;            // mean speed, sampled each second from 20 s to 40 s
    for (int sec = 1; sec <= 40; ++sec) {
        run->advanceToAfterShow("page_3", sec * 1000.0);
        double speed = 0, top = kCanvasH;
        for (const char* n : bubbles) {
            const Point v = run->engine().physics.velocity(*l(n));
            speed += std::hypot(v.x, v.y) / 8;
            top = std::min(top, l(n)->y);
        }
        if (sec >= 8 && sec <= 20) topAfterFall = std::min(topAfterFall, top);
        if (sec >= 20) slowest = std::min(slowest, speed);
    }
    EXPECT_LT(topAfterFall, kCanvasH / 3);
    EXPECT_GT(slowest, 20);
}

TEST_F(Credits, BubblesStayOnTheCanvasForAMinute) {
    const char* bodies[] = {"delapanbelas", "dualima", "duasatu", "limabelas", "satu",
                            "sebelas",      "sembilan", "sepuluh", "tigabelas"};
    for (int f = 0; f < 3600; ++f) {
        run->frames(1);
        for (const char* n : bodies) {
            auto o = l(n);
            ASSERT_TRUE(onCanvas(*o)) << n << " at " << o->x << "," << o->y << " frame " << f;
        }
    }
}

TEST_F(Credits, TapsElsewhereDoNothing) {
    for (double x = 64; x < kCanvasW; x += 128)
        for (double y = 64; y < kCanvasH; y += 128) {
            if (std::hypot(x - kHome.x, y - kHome.y) < 140) continue;
            run->tap(x, y);
        }
    run->advance(2000);
    EXPECT_EQ(run->current(), "page_3");
    EXPECT_FALSE(run->engine().scenes.hasView("page_2"));
}

// The tap lands on the half-seen image over the home button and reaches the
// button. The menu is built at once and shown a second later; meanwhile the
// music, the roll and the bubbles go on.
TEST_F(Credits, HomeLeadsBackASecondLater) {
    ASSERT_EQ(run->tapTarget(kHome.x, kHome.y), l("buthome4").get());
    run->tap(kHome);
    EXPECT_TRUE(run->engine().scenes.hasView("page_2"));
    EXPECT_EQ(run->current(), "page_3");
    const double y = l("credittt")->y;
    run->advance(900);
    EXPECT_EQ(run->current(), "page_3");
    EXPECT_LT(l("credittt")->y, y - 100);
    EXPECT_EQ(run->audio().playing(1), "audio/credit.mp3");
    EXPECT_TRUE(run->engine().physics.isRunning());
    run->advance(150);
    EXPECT_EQ(run->current(), "page_2");
}

TEST_F(Credits, DoubleTapOnHomeShowsTheMenuOnce) {
    const int shows = run->count("page_2 show did");
    run->tap(kHome);
    run->advance(300);
    run->tap(kHome);
    run->advance(2500);
    EXPECT_EQ(run->current(), "page_2");
    EXPECT_EQ(run->count("page_2 show did"), shows + 1);
    EXPECT_EQ(run->count("page_3 hide did"), 1);
}

// The hide stops the world, the music and the roll; the menu starts the
// world again on its show.
TEST_F(Credits, HideStopsTheWorld) {
    bool runningAtHide = true;
    run->onEvent("page_3 hide did", [&] { runningAtHide = run->engine().physics.isRunning(); });
    auto roll = l("credittt");
    run->tap(kHome);
    run->advance(1000 + 2 * kFrameMs);
    ASSERT_EQ(run->current(), "page_2");
    EXPECT_FALSE(runningAtHide);
    EXPECT_TRUE(run->engine().physics.isRunning());
    EXPECT_NE(run->audio().playing(1), "audio/credit.mp3");
    const double y = roll->y;
    run->advance(1000);
    EXPECT_EQ(roll->y, y);
}

TEST(CreditsBookmark, OnlyWhenTheSwitchIsOne) {
    struct Case {
        std::optional<std::string> bookmark;
        bool written;
    };
    const Case table[] = {{std::nullopt, false}, {"1", true}, {"2", false}};
    for (const auto& c : table) {
        SCOPED_TRACE(c.bookmark.value_or("unset"));
        MenuRun run;
        shared().kBookmark = c.bookmark;
        run.go("page_3");
        const std::string book = run.docs() + "book.txt";
        ASSERT_EQ(std::filesystem::exists(book), c.written);
        if (c.written) {
            std::ifstream in(book, std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(text, "3\n1");
        }
    }
}

}  // namespace
}  // namespace tb::menutest
