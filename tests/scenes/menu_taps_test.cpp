// The title menu's controls: the bubble of seven, play, the credits button,
// the instructions overlay with its close button, and the logo.
#include "scenes/menu_harness.h"

namespace tb::menutest {
namespace {

class MenuTaps : public ::testing::Test {
protected:
    void SetUp() override {
        run = std::make_unique<MenuRun>();
        run->go("page_2");
        ASSERT_EQ(run->current(), "page_2");
    }
    ObjectPtr l(const char* name) { return run->layerOf("page_2", name); }
    // The bubble of seven wherever the world has moved it; it must be what
    // a finger there would reach.
    void tapTujuh() {
        Place p = run->at("page_2", "tujuh");
        ASSERT_EQ(run->tapTarget(p.x, p.y), l("tujuh").get()) << "tujuh is covered at " << p.x << "," << p.y;
        run->tap(p);
        run->frames(1);
    }
    void tapTujuhTimes(int n) {
        for (int i = 0; i < n; ++i) ASSERT_NO_FATAL_FAILURE(tapTujuh());
    }
    void home() {
        run->tap(kHome);
        run->advance(1000 + 2 * kFrameMs);
        ASSERT_EQ(run->current(), "page_2");
    }

    std::unique_ptr<MenuRun> run;
};

TEST_F(MenuTaps, SixthTapOnSevenOpensTheCredits) {
    tapTujuhTimes(5);
    run->advance(500);
    EXPECT_EQ(run->current(), "page_2");
    EXPECT_FALSE(run->engine().scenes.isHeld("page_3"));
    tapTujuh();
    EXPECT_EQ(run->current(), "page_3");
    EXPECT_EQ(run->count("page_3 show did"), 1);
}

// The count lives with the module but starts again at every create: after
// three taps, a visit to the credits and back, five taps do nothing.
TEST_F(MenuTaps, CountStartsAgainAfterANewCreate) {
    tapTujuhTimes(3);
    run->tap(kCredits);
    run->advance(1000 + 2 * kFrameMs);
    ASSERT_EQ(run->current(), "page_3");
    ASSERT_NO_FATAL_FAILURE(home());
    tapTujuhTimes(5);
    run->advance(200);
    EXPECT_EQ(run->current(), "page_2");
    tapTujuh();
    EXPECT_EQ(run->current(), "page_3");
}

TEST_F(MenuTaps, SevenSixTimesInOneFrameOpensTheCreditsOnce) {
    Place p = run->at("page_2", "tujuh");
    for (int i = 0; i < 8; ++i) run->tap(p);
    run->advance(500);
    EXPECT_EQ(run->current(), "page_3");
    EXPECT_EQ(run->count("page_3 show did"), 1);
}

TEST_F(MenuTaps, PlayStartsTheGame) {
    auto& s = shared();
    s.skoring = 5;
    s.temp = 9;
    s.mundur = 3;
    const char* gone[] = {"petunjuk", "hurx", "plays", "creditt", "but_petunjuk"};
    std::vector<ObjectPtr> held;
    for (const char* n : gone) held.push_back(l(n));
    run->tap(kPlay);
    EXPECT_EQ(*s.skoring, 250);
    EXPECT_EQ(*s.temp, 0);
    EXPECT_EQ(*s.mundur, 3);  // set when the change fires
    for (std::size_t i = 0; i < held.size(); ++i) EXPECT_TRUE(held[i]->removed()) << gone[i];
    EXPECT_FALSE(l("play")->removed());
    EXPECT_FALSE(run->engine().physics.isRunning());
    EXPECT_EQ(run->audio().playing(2), "audio/iwe.mp3");
    EXPECT_FALSE(run->audio().isActive(1));
    EXPECT_FALSE(run->audio().isActive(7));
    run->frames(1);
    EXPECT_EQ(run->current(), "page_bismillah");
    EXPECT_EQ(*s.mundur, 60);
    // The play sound is cut at once by the menu's hide.
    EXPECT_NE(run->audio().playing(2), "audio/iwe.mp3");
}

// A second tap before the 0 ms change fires removes removed layers and
// releases released sounds: harmless, and the game starts once.
TEST_F(MenuTaps, DoubleTapOnPlayStartsOneGame) {
    run->tap(kPlay);
    run->tap(kPlay);
    run->tap(kPlay);
    run->advance(500);
    EXPECT_EQ(run->current(), "page_bismillah");
    EXPECT_EQ(run->count("page_bismillah show did"), 1);
    EXPECT_EQ(run->count("page_2 hide did"), 1);
    EXPECT_EQ(run->plays("audio/iwe.mp3", 2).size(), 3u);
}

TEST_F(MenuTaps, CreditsButtonGoesASecondLater) {
    run->tap(kCredits);
    EXPECT_TRUE(run->engine().scenes.hasView("page_3"));  // loaded at the tap
    EXPECT_EQ(run->analyticsCount("viewCredit"), 1);
    run->advance(900);
    EXPECT_EQ(run->current(), "page_2");
    run->advance(150);
    EXPECT_EQ(run->current(), "page_3");
}

// The second tap rewinds the pulse and logs again; the first change's hide
// cancels the second, so the credits show once.
TEST_F(MenuTaps, DoubleTapOnCreditsShowsTheCreditsOnce) {
    run->tap(kCredits);
    run->advance(400);
    auto button = l("creditt");
    EXPECT_GT(button->xScale, 1.05);
    run->tap(kCredits);
    EXPECT_DOUBLE_EQ(button->xScale, 1);  // back where the first pulse began
    EXPECT_EQ(run->analyticsCount("viewCredit"), 2);
    run->advance(3000);
    EXPECT_EQ(run->current(), "page_3");
    EXPECT_EQ(run->count("page_3 show did"), 1);
    EXPECT_EQ(run->count("page_2 hide did"), 1);
}

TEST_F(MenuTaps, InstructionsPulseRunsTwoPassesAndResets) {
    run->tap(kInstructions);
    auto b = l("but_petunjuk");
    run->advance(1100);
    EXPECT_NEAR(b->xScale, 1.25, 0.02);
    run->advance(1100);
    EXPECT_EQ(b->xScale, 1);
    EXPECT_EQ(b->x, 1766);
}

// Shown, the overlay takes no taps: what lies beneath still answers. The
// close button consumes its own tap, also over the credits button.
TEST_F(MenuTaps, InstructionsOverlayAndItsCloseButton) {
    EXPECT_EQ(l("petunjuk")->alpha, 0);
    EXPECT_EQ(l("hurx")->alpha, 0);
    run->tap(kInstructions);
    EXPECT_EQ(l("petunjuk")->alpha, 1);
    EXPECT_EQ(l("hurx")->alpha, 1);

    const std::size_t titles = run->plays("audio/vonabi.mp3", 7).size();
    run->tap(kLogo);
    EXPECT_EQ(run->plays("audio/vonabi.mp3", 7).size(), titles + 1);
    for (const Place p : {kLogo, kPlay, run->at("page_2", "tujuh")}) {
        DisplayObject* t = run->tapTarget(p.x, p.y);
        ASSERT_NE(t, nullptr);
        EXPECT_NE(t, l("petunjuk").get());
    }

    run->tap(kCredits);  // lands on the close button
    EXPECT_EQ(l("petunjuk")->alpha, 0);
    EXPECT_EQ(l("hurx")->alpha, 0);
    EXPECT_EQ(run->analyticsCount("viewCredit"), 0);
    EXPECT_FALSE(run->engine().scenes.isHeld("page_3"));

    run->tap(kCredits);  // the close button is gone: the credits button
    EXPECT_EQ(run->analyticsCount("viewCredit"), 1);
}

TEST_F(MenuTaps, LogoSaysTheTitle) {
    EXPECT_EQ(run->plays("audio/vonabi.mp3", 7).size(), 1u);  // on show
    run->tap(kLogo);
    run->tap(kLogo);
    EXPECT_EQ(run->plays("audio/vonabi.mp3", 7).size(), 3u);
    EXPECT_EQ(run->audio().volume(7), 1);
}

}  // namespace
}  // namespace tb::menutest
