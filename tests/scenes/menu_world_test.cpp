// The menu's physics: the bubbles and walls, the gravity before and after
// the device turns, the fling and its console lines, the rocking play button,
// and what the menu's hide stops.
#include <cmath>
#include <random>

#include "scenes/menu_harness.h"

namespace tb::menutest {
namespace {

class MenuWorld : public ::testing::Test {
protected:
    void SetUp() override {
        run = std::make_unique<MenuRun>();
        run->go("page_2");
        ASSERT_EQ(run->current(), "page_2");
    }
    ObjectPtr l(const std::string& name) { return run->layerOf("page_2", name); }
    Physics& physics() { return run->engine().physics; }
    Point mean() {
        Point m{0, 0};
        for (const auto& b : menuBubbles()) {
            m.x += l(b.name)->x / 25;
            m.y += l(b.name)->y / 25;
        }
        return m;
    }
    void expectAllOnCanvas(const std::string& when) {
        for (const auto& b : menuBubbles()) {
            auto o = l(b.name);
            ASSERT_TRUE(onCanvas(*o)) << b.name << " at " << o->x << "," << o->y << " " << when;
        }
    }

    std::unique_ptr<MenuRun> run;
};

TEST_F(MenuWorld, BubblesAreBodiesInsideFourWalls) {
    EXPECT_TRUE(physics().isRunning());
    EXPECT_EQ(physics().scale(), 30);
    EXPECT_EQ(physics().bodyCount(), 25 + 4);
    for (const auto& b : menuBubbles()) {
        auto o = l(b.name);
        ASSERT_NE(o, nullptr) << b.name;
        EXPECT_EQ(o->myName, b.name);
        EXPECT_EQ(o->width, b.w);
        EXPECT_EQ(o->height, b.h);
        EXPECT_NE(o->bodyTag, nullptr) << b.name;
    }
    EXPECT_EQ(l("play")->bodyTag, nullptr);
    EXPECT_EQ(l("logo")->bodyTag, nullptr);
}

// With no orientation event yet, the bubbles fall and settle at the bottom.
TEST_F(MenuWorld, DefaultGravityLaysTheBubblesAtTheBottom) {
    EXPECT_DOUBLE_EQ(physics().gravity().x, 0);
    EXPECT_NEAR(physics().gravity().y, 9.8, 1e-6);
    run->advance(8000);
    expectAllOnCanvas("after 8 s");
    for (const auto& b : menuBubbles()) {
        auto o = l(b.name);
        EXPECT_GT(o->y, 900) << b.name;
        Point v = physics().velocity(*o);
        EXPECT_LT(std::hypot(v.x, v.y), 60) << b.name << " still moving";
    }
}

// Each orientation type prints itself; the four known ones turn the gravity
// and the bubbles fall towards that edge, any other leaves it.
TEST_F(MenuWorld, GravityForEachOrientationType) {
    struct Case {
        const char* type;
        double gx, gy;
        bool kasep;
        int towardsX, towardsY;  // where the bubbles go: -1, 0, 1
    };
    // In this order, so that each turn has somewhere to go; the last two
    // keep the gravity of "portraitUpsideDown".
    const Case table[] = {
        {"landscapeLeft", 0, -50, false, 0, -1},      {"landscapeRight", 0, 50, false, 0, 1},
        {"portrait", 50, 0, false, 1, 0},             {"portraitUpsideDown", -50, 0, true, -1, 0},
        {"faceUp", -50, 0, false, 0, 0},              {"landscape", -50, 0, false, 0, 0},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.type);
        run->clearLines();
        run->orientation(c.type);
        std::vector<std::string> want{c.type};
        if (c.kasep) want.push_back("kasep");
        EXPECT_EQ(run->lines(), want);
        EXPECT_NEAR(physics().gravity().x, c.gx, 1e-6);
        EXPECT_NEAR(physics().gravity().y, c.gy, 1e-6);
        if (c.towardsX == 0 && c.towardsY == 0) continue;
        const Point before = mean();
        run->advance(2500);
        const Point after = mean();
        if (c.towardsX) EXPECT_GT((after.x - before.x) * c.towardsX, 100);
        if (c.towardsY) EXPECT_GT((after.y - before.y) * c.towardsY, 100);
        ASSERT_NO_FATAL_FAILURE(expectAllOnCanvas(c.type));
    }
}

// The fling, on a bubble put alone in the middle of the canvas with no
// gravity, so that its change of speed shows the force.
TEST_F(MenuWorld, FlingForceDirections) {
    struct Case {
        double dx, dy;
        int moves;
        int sx, sy;  // sign of the push
        std::vector<std::string> lines;
    };
    const Case table[] = {
        {60, 0, 1, 1, -1, {"kanan", "0  1"}},
        {-60, 0, 1, -1, -1, {"kiri", "0  0"}},
        {0, 60, 1, -1, 1, {"bawah", "1  0"}},
        {0, -60, 1, -1, -1, {"atas", "0  0"}},
        {60, 60, 1, 1, 1, {"kanan", "bawah", "1  1"}},
        {-60, -60, 1, -1, -1, {"kiri", "atas", "0  0"}},
        {11, -11, 1, 1, -1, {"kanan", "atas", "0  1"}},
        // Hardly moving, or just at the slack: up and to the left.
        {4, 3, 1, -1, -1, {"0  0"}},
        {10, 10, 1, -1, -1, {"0  0"}},
        {-10, -10, 1, -1, -1, {"0  0"}},
        {3, -2, 3, -1, -1, {"0  0", "0  0", "0  0"}},
    };
    physics().setGravity(0, 0);
    auto bubble = l("dualima");
    const double x0 = 1024, y0 = 700;
    // A bubble of 208 x 172 units at 0.3 kg per square metre (30 units a
    // metre) gains F / m over one step of 1/60 s.
    const double mass = 0.3 * (208 / 30.0) * (172 / 30.0);
    const double dv = 10000 / mass / 60 * 30;  // canvas units per second
    for (const auto& c : table) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy) + " x" + std::to_string(c.moves));
        physics().removeBody(*bubble);
        bubble->x = x0;
        bubble->y = y0;
        bubble->rotation = 0;
        ASSERT_TRUE(physics().addBody(bubble, BodyDef{true, 0.3, 0.3, 0.2, 1}));
        run->clearLines();
        run->touch(TouchPhase::Began, x0, y0);
        for (int i = 0; i < c.moves; ++i) run->touch(TouchPhase::Moved, x0 + c.dx, y0 + c.dy);
        EXPECT_EQ(run->lines(), c.lines);
        run->frames(1);
        const Point v = physics().velocity(*bubble);
        EXPECT_NEAR(v.x, c.sx * dv * c.moves, dv * 0.05);
        EXPECT_NEAR(v.y, c.sy * dv * c.moves, dv * 0.05);
        run->touch(TouchPhase::Ended, x0 + c.dx, y0 + c.dy);
    }
}

TEST_F(MenuWorld, FlingListensOnlyOnItsBubbles) {
    run->clearLines();
    run->touch(TouchPhase::Began, 600, 300);  // the sky: no bubble
    run->touch(TouchPhase::Moved, 700, 400);
    run->touch(TouchPhase::Ended, 700, 400);
    EXPECT_TRUE(run->lines().empty());
}

// A minute of flinging every bubble about, with the device turning now and
// then: no bubble ever leaves the canvas.
TEST_F(MenuWorld, WallsKeepEveryBubbleOnTheCanvasThroughAMinuteOfFlinging) {
    std::mt19937 rng(20240521);
    std::uniform_int_distribution<int> pick(0, 24);
    std::uniform_real_distribution<double> offset(-400, 400);
    const char* turns[] = {"landscapeRight", "portrait", "landscapeLeft", "portraitUpsideDown"};
    const int frames = 60 * 60;
    for (int f = 0; f < frames; ++f) {
        if (f % 6 == 0) {
            auto o = l(menuBubbles()[pick(rng)].name);
            const double x = o->x, y = o->y;
            run->touch(TouchPhase::Began, x, y);
            for (int m = 0; m < 4; ++m) run->touch(TouchPhase::Moved, x + offset(rng), y + offset(rng));
            run->touch(TouchPhase::Ended, x, y);
        }
        if (f % 600 == 300) run->orientation(turns[(f / 600) % 4]);
        run->frames(1);
        ASSERT_NO_FATAL_FAILURE(expectAllOnCanvas("at frame " + std::to_string(f)));
    }
}

// Every 600 ms a 1000 ms swing, first to -30 degrees, then to +30.
TEST_F(MenuWorld, PlayButtonRocks) {
    auto play = l("play");
    run->advanceToAfterShow("page_2", 550);
    EXPECT_EQ(play->rotation, 0);
    run->advanceToAfterShow("page_2", 1100);
    EXPECT_LT(play->rotation, -5);
    run->advanceToAfterShow("page_2", 2150);
    EXPECT_GT(play->rotation, 5);
    double lo = 0, hi = 0;
    for (int i = 0; i < 300; ++i) {
        run->frames(1);
        lo = std::min(lo, play->rotation);
        hi = std::max(hi, play->rotation);
    }
    EXPECT_GE(lo, -30.0001);
    EXPECT_LE(hi, 30.0001);
}

// The swing direction lives with the module: after one swing to -30 before
// leaving for the credits, the first swing after the return goes to +30.
TEST_F(MenuWorld, RockingDirectionCarriesOverTheReturn) {
    run->tap(kCredits);  // shown 1000 ms later, before the second swing
    run->advanceToAfterShow("page_2", 700);
    ASSERT_LT(l("play")->rotation, 0);
    run->advance(300 + 2 * kFrameMs);
    ASSERT_EQ(run->current(), "page_3");
    run->tap(kHome);
    run->advance(1000 + 2 * kFrameMs);
    ASSERT_EQ(run->current(), "page_2");
    auto play = l("play");
    EXPECT_EQ(play->rotation, 0);  // built afresh
    run->advanceToAfterShow("page_2", 1100);
    EXPECT_GT(play->rotation, 5);
}

TEST_F(MenuWorld, LogoBreathes) {
    auto logo = l("logo");
    run->advanceToAfterShow("page_2", 1600);
    EXPECT_NEAR(logo->xScale, 1.075, 0.01);
    run->advanceToAfterShow("page_2", 3100);
    EXPECT_NEAR(logo->xScale, 1.15, 0.01);
    run->advanceToAfterShow("page_2", 6100);
    EXPECT_NEAR(logo->xScale, 1, 0.01);
}

// Leaving for the credits: the rocking stops, the device's turns are no
// longer heard; the world is still running (the credits set their own).
TEST_F(MenuWorld, HideStopsRockingAndTiltButNotTheWorld) {
    bool runningAtHide = false;
    run->onEvent("page_2 hide did", [&] { runningAtHide = run->engine().physics.isRunning(); });
    run->tap(kCredits);
    run->advance(1000 + 2 * kFrameMs);
    ASSERT_EQ(run->current(), "page_3");
    EXPECT_TRUE(runningAtHide);
    run->advance(3000);
    EXPECT_EQ(run->engine().timers.activeCount(), 0u);
    EXPECT_EQ(run->engine().transitions.activeCount(), 0u);
    run->clearLines();
    run->orientation("portrait");
    EXPECT_TRUE(run->lines().empty());
    EXPECT_NEAR(physics().gravity().x, 0, 1e-6);
    EXPECT_NEAR(physics().gravity().y, 9.8, 1e-6);
}

}  // namespace
}  // namespace tb::menutest
