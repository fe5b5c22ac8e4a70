// The splash from launch: what is on screen at the instants of its timeline,
// the menu about 7.5 s after the show, and no input taken.
#include "scenes/menu_harness.h"

namespace tb::menutest {
namespace {

class Splash : public ::testing::Test {
protected:
    void SetUp() override {
        run = std::make_unique<MenuRun>(MenuRun::Start::Launch);
        run->advance(2000 + kFrameMs);
        ASSERT_EQ(run->current(), "page_1");
        shown = run->shownAt("page_1");
    }
    void at(double msAfterShow) { run->advanceToAfterShow("page_1", msAfterShow); }
    ObjectPtr l(const char* name) { return run->layerOf("page_1", name); }
    SpriteObject* cat() { return dynamic_cast<SpriteObject*>(l("A5").get()); }

    std::unique_ptr<MenuRun> run;
    double shown = 0;
};

TEST_F(Splash, ShownTwoSecondsAfterLaunch) {
    EXPECT_NEAR(shown, 2000, kFrameMs + 0.01);
    EXPECT_TRUE(run->engine().scenes.hasView("page_1"));
    EXPECT_FALSE(run->engine().scenes.isHeld("page_2"));
}

// The cat stays unseen until the opening picture has shrunk; at step A it
// shows playing "testing" from its first frame, and at step B it plays
// "kadua" from frame 5 and stays on frame 11 when done.
TEST_F(Splash, TimelineAtItsInstants) {
    struct Instant {
        double ms;
        double catAlpha, firstAlpha;
        double logoX;  // the imprint's centre x
        const char* catRun;
        int minFrame, maxFrame;  // frame of the sheet; 0: not looked at
        bool playing;            // looked at where the frame is
    };
    // Step A falls at 1800 ms, step B at 2850 ms (each a frame later at most).
    // "testing" runs 14 frames in 1000 ms, "kadua" 7 frames in 1000 ms.
    const Instant table[] = {
        {0, 0, 1, 2671, "testing", 0, 0, false},
        {900, 0, 1, 2671, "testing", 0, 0, false},
        {1500, 0, 1, 2671, "testing", 0, 0, false},
        {1780, 0, 1, 2671, "testing", 0, 0, false},
        {1840, 1, 0, 2671, "testing", 1, 1, true},
        {2600, 1, 0, 2671, "testing", 11, 12, true},
        {2890, 1, 0, 608 + 446, "kadua", 5, 5, true},
        {3500, 1, 0, 608 + 446, "kadua", 9, 9, true},
        {5000, 1, 0, 608 + 446, "kadua", 11, 11, false},
    };
    for (const auto& i : table) {
        at(i.ms);
        SCOPED_TRACE("at " + std::to_string(i.ms) + " ms after show");
        ASSERT_NE(cat(), nullptr);
        EXPECT_EQ(cat()->alpha, i.catAlpha);
        EXPECT_EQ(l("first")->alpha, i.firstAlpha);
        EXPECT_NEAR(l("VOQLOGO")->x, i.logoX, 0.01);
        EXPECT_EQ(cat()->sequence(), i.catRun);
        if (i.minFrame == 0) continue;
        EXPECT_GE(cat()->frame(), i.minFrame);
        EXPECT_LE(cat()->frame(), i.maxFrame);
        EXPECT_EQ(cat()->isPlaying(), i.playing);
    }
}

TEST_F(Splash, OpeningPictureShrinksToAQuarterAndMovesUp) {
    at(1500);
    auto first = l("first");
    EXPECT_LT(first->xScale, 1);
    EXPECT_GT(first->xScale, 0.25);
    at(1850);
    EXPECT_NEAR(first->xScale, 0.25, 1e-9);
    EXPECT_NEAR(first->x, 431 + 1152 / 2.0, 0.01);
    EXPECT_NEAR(first->y, 369 + 1736 / 2.0, 0.01);
    auto logo = l("VOQLOGO");
    at(2890);
    EXPECT_NEAR(logo->y, 510 + 220, 0.01);
}

TEST_F(Splash, CatSlidesOffTheCanvasAndStaysThere) {
    at(3150);
    EXPECT_NEAR(l("A5")->x, 1040, 0.01);  // still in place just before its slide
    at(3500);
    const double mid = l("A5")->x;
    EXPECT_GT(mid, 1040);
    EXPECT_LT(mid, 2519 + 319.5);
    at(3750);
    EXPECT_NEAR(l("A5")->x, 2519 + 639 / 2.0, 0.01);
    EXPECT_GE(l("A5")->x - 639 / 2.0, kCanvasW);  // wholly right of the canvas
    at(7000);
    EXPECT_GE(l("A5")->x - 639 / 2.0, kCanvasW);
}

TEST_F(Splash, SoundsOnTheirChannels) {
    at(950);
    EXPECT_TRUE(run->plays("audio/wut.mp3").empty());
    at(1020);
    ASSERT_EQ(run->plays("audio/wut.mp3", 7).size(), 1u);
    EXPECT_TRUE(run->plays("audio/cat.mp3").empty());
    at(1840);
    auto cat = run->plays("audio/cat.mp3", 1);
    ASSERT_EQ(cat.size(), 1u);
    EXPECT_EQ(cat[0].loops, 0);
    EXPECT_EQ(run->audio().volume(1), 1);
}

// Step B at about 2850 ms; 3200 ms later the menu is loaded, 1500 ms after
// that it is on screen.
TEST_F(Splash, MenuAboutSevenAndAHalfSecondsAfterShow) {
    at(6000);
    EXPECT_FALSE(run->engine().scenes.isHeld("page_2"));
    at(6100);
    EXPECT_TRUE(run->engine().scenes.hasView("page_2"));
    EXPECT_EQ(run->current(), "page_1");
    at(7500);
    EXPECT_EQ(run->current(), "page_1");
    at(7650);
    EXPECT_EQ(run->current(), "page_2");
    const double after = run->shownAt("page_2") - shown;
    EXPECT_GE(after, 7550);
    EXPECT_LE(after, 7550 + 3 * kFrameMs);
    // The menu recycled the splash on its show, and the splash's sounds went.
    EXPECT_FALSE(run->engine().scenes.hasView("page_1"));
    EXPECT_NE(run->audio().playing(1), "audio/cat.mp3");
    EXPECT_NE(run->audio().playing(7), "audio/wut.mp3");
}

// Both sounds are short and have ended long before the hide, so they are
// started again, looping, just before it: the hide stops each channel
// before it lets go of the sound.
TEST_F(Splash, HideCutsSoundsStillPlaying) {
    at(7300);
    auto* splash = run->scene("page_1");
    ASSERT_NE(splash, nullptr);
    splash->playSound("meong", 1, -1);
    splash->playSound("wut", 7, -1);
    ASSERT_TRUE(run->audio().isActive(1));
    ASSERT_TRUE(run->audio().isActive(7));
    const std::size_t mark = run->audio().calls.size();
    bool quietAtHide = false;
    run->onEvent("page_1 hide did", [&] { quietAtHide = !run->audio().isActive(1) && !run->audio().isActive(7); });
    at(7650);
    ASSERT_EQ(run->current(), "page_2");
    EXPECT_TRUE(quietAtHide);
    struct Cut {
        int channel;
        const char* file;
    };
    for (const Cut c : {Cut{1, "audio/cat.mp3"}, Cut{7, "audio/wut.mp3"}}) {
        SCOPED_TRACE(c.file);
        std::ptrdiff_t stopAt = -1, releaseAt = -1;
        const auto& calls = run->audio().calls;
        for (std::size_t k = mark; k < calls.size(); ++k) {
            if (stopAt < 0 && calls[k].op == "stop" && calls[k].channel == c.channel) stopAt = k;
            if (releaseAt < 0 && calls[k].op == "release" && calls[k].file == c.file) releaseAt = k;
        }
        ASSERT_GE(stopAt, 0);
        ASSERT_GE(releaseAt, 0);
        EXPECT_LT(stopAt, releaseAt);
    }
}

TEST_F(Splash, TapsAndTouchesDoNothing) {
    std::vector<Place> grid;
    for (double x = 0; x <= kCanvasW; x += 128)
        for (double y = 0; y <= kCanvasH; y += 128) grid.push_back({x, y});
    const double instants[] = {10, 1200, 2000, 2900, 4000, 7000};
    for (double ms : instants) {
        at(ms);
        for (const auto& p : grid) {
            EXPECT_EQ(run->tapTarget(p.x, p.y), nullptr) << p.x << "," << p.y;
            run->tap(p);
            run->touch(TouchPhase::Began, p.x, p.y);
            run->touch(TouchPhase::Moved, p.x + 60, p.y + 60);
            run->touch(TouchPhase::Ended, p.x + 60, p.y + 60);
        }
        EXPECT_EQ(run->current(), "page_1");
    }
    EXPECT_TRUE(run->lines().empty());
    at(7650);
    EXPECT_EQ(run->current(), "page_2");
    EXPECT_EQ(run->count("page_2 show did"), 1);
}

// The back key's alert does not hold the timeline up.
TEST_F(Splash, BackKeyAlertDoesNotPauseTheTimeline) {
    at(500);
    run->engine().input.key("back", "up");
    EXPECT_TRUE(run->engine().system->alerts.isShown());
    at(7650);
    EXPECT_EQ(run->current(), "page_2");
}

}  // namespace
}  // namespace tb::menutest
