// One game's road: the game start, the stage protocol, the success and
// try-again screens, and the stars the score screen gives for the stage.
#include <algorithm>

#include "flow_harness.h"

namespace tb::flowtest {
namespace {

bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

// The plays of a file, with the channel volume set just before each.
std::vector<AudioCall> plays(NullAudio& a, const std::string& file) {
    // Matches are copied out in the order they were logged, so index 0 is the earliest play and
    // the result does not change as the run logs further calls.
    std::vector<AudioCall> out;
    for (const auto& c : a.calls)
        if (c.op == "play" && c.file == file) out.push_back(c);
    return out;
}

TEST(FlowGameStart, FreshLoadResetsAndShowShufflesAndGreets) {
    // The run comes first because its constructor resets the game state; leftovers written before
    // it would not reach the screen under test.
    FlowRun run;
    auto& s = shared();
    s.skoring = 990;
    s.temp = 7;
    s.mundur = 3;
    // Key 30 lies outside the 0 to 26 of a full table. If the screen only overwrote entries, 30
    // would survive and the size would be 28, not 27.
    s.urutan = {{0, "2"}, {1, "9"}, {30, "junk"}};
    run.engine().scenes.gotoScene("page_bismillah");

    EXPECT_EQ(run.lines().back(), "sekarang0");
    EXPECT_EQ(s.skoring, 250);
    EXPECT_EQ(s.temp, 0);
    EXPECT_EQ(s.mundur, 60);
    EXPECT_EQ(s.urutan.size(), 27u) << "the old table is replaced";
    EXPECT_EQ(s.urutan[0], "bismillah");
    EXPECT_EQ(s.urutan[26], "berhasil");
    EXPECT_TRUE(run.engine().physics.isRunning());
    EXPECT_TRUE(s.timerStash.has("newTimer_321"));

    auto greeting = plays(run.audio(), "audio/bismillah.mp3");
    ASSERT_EQ(greeting.size(), 1u);
    EXPECT_EQ(greeting[0].channel, 6);
    EXPECT_EQ(greeting[0].loops, 0);
    EXPECT_DOUBLE_EQ(run.audio().volume(6), 1.0);

    auto sprite = run.scene("page_bismillah")->layerAs<SpriteObject>("loadiiing_ac");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->sequence(), "tes");
    EXPECT_TRUE(sprite->isPlaying());
    run.advanceToAfterShow("page_bismillah", 3050);
    EXPECT_FALSE(sprite->isPlaying());
    EXPECT_EQ(sprite->sequenceFrame(), 12) << "stays on its last frame";

    // The change resets the countdown again, whatever happened meanwhile.
    s.mundur = 42;
    // 20 ms short of the change at 5000. The 42 written above must still stand here, so that the
    // 60 seen after the change can only come from a second reset.
    run.advanceToAfterShow("page_bismillah", 4980);
    EXPECT_EQ(s.temp, 0);
    EXPECT_EQ(s.mundur, 42);
    // The page order is shuffled, so the name of the first page is read from the table and not
    // written into the test.
    const std::string first = s.sceneOfEntry(1);
    EXPECT_FALSE(run.engine().scenes.isHeld(first));

    // Loading builds the page, and its constructor raises temp from 0 to 1. The show follows about
    // 500 ms later, which is why the page is held while the start screen is still current.
    run.advanceToAfterShow("page_bismillah", 5000 + 20);  // the first page is loaded, not yet shown
    EXPECT_EQ(s.temp, 1);
    EXPECT_EQ(s.mundur, 60);
    EXPECT_TRUE(run.engine().scenes.isHeld(first));
    EXPECT_EQ(run.current(), "page_bismillah");

    run.advanceToAfterShow("page_bismillah", 5500 + 20);
    EXPECT_EQ(run.current(), first);
    ASSERT_NE(run.page(), nullptr);
    EXPECT_EQ(run.page()->stageText(), "1");
    // In its did phase a page recycles the entries on both sides of temp. With temp at 1 these are
    // entry 2 and entry 0, the start screen.
    EXPECT_FALSE(run.engine().scenes.hasView("page_bismillah")) << "recycled by the first page";
    EXPECT_FALSE(run.engine().physics.isRunning());
    EXPECT_EQ(run.count(first + " show did"), 1);
}

TEST(FlowGameStart, TakesNoTaps) {
    FlowRun run;
    run.startGame();
    // The first element names std::pair so that the list has an element type; the bare braces
    // after it are converted to that type.
    for (auto [x, y] : {std::pair{1024.0, 768.0}, {1034.0, 780.0}, {10.0, 10.0}}) run.tap(x, y);
    // One second is well short of the screen's own load at 5000 ms, so a page change or a raised
    // temp here could only come from the taps.
    run.advance(1000);
    EXPECT_EQ(run.current(), "page_bismillah");
    EXPECT_EQ(shared().temp, 0);
}

TEST(FlowGameStart, GreetingLongerThanTheScreenIsCutAtTheHide) {
    // No sound files here, so every sound lasts the default length.
    FlowRun run(1700000000, "/nonexistent/");
    // A minute outlasts the 5520 ms that toFirstPage runs, so the greeting cannot end by itself
    // and only the hide can silence channel 6.
    run.audio().defaultLengthMs = 60000;
    run.toFirstPage();
    auto& calls = run.audio().calls;
    auto release = std::find_if(calls.begin(), calls.end(), [](const AudioCall& c) {
        return c.op == "release" && c.file == "audio/bismillah.mp3";
    });
    ASSERT_NE(release, calls.end());
    // The search stops at the release. If no stop on channel 6 was logged before it, the result
    // equals release and the check below fails.
    auto stop = std::find_if(calls.begin(), release, [](const AudioCall& c) { return c.op == "stop" && c.channel == 6; });
    EXPECT_NE(stop, release) << "channel 6 stopped before the greeting is released";
    EXPECT_FALSE(run.audio().isActive(6));
}

TEST(FlowGameStart, OlderStartAlwaysLeadsToPage4) {
    FlowRun run;
    shared().skoring = 500;
    shared().temp = 3;
    timerID() = CountdownHandle{true, 0};  // a game has been played
    // Building page_7 also raises temp, from 3 to 4, so the 0 expected below shows that the start
    // resets the field after this load.
    run.engine().scenes.load("page_7");     // a page of that game still held
    run.engine().scenes.gotoScene("bismillah");
    EXPECT_FALSE(run.engine().scenes.isHeld("page_7"));
    EXPECT_EQ(shared().skoring, 250);
    EXPECT_EQ(shared().temp, 0);
    EXPECT_TRUE(shared().urutan.empty()) << "no page order";
    // Whole lines are compared, so a "sekarang0" would not count, and page_7 printed its stage as
    // 4. The 0 therefore comes from the start screen, after its reset.
    EXPECT_TRUE(contains(run.lines(), "0")) << "create prints temp";
    EXPECT_EQ(plays(run.audio(), "audio/bismillah.mp3").size(), 1u);
    EXPECT_TRUE(run.engine().physics.isRunning());
    run.advanceToAfterShow("bismillah", 1480);
    EXPECT_EQ(run.current(), "bismillah");
    run.advanceToAfterShow("bismillah", 1500 + 20);
    EXPECT_EQ(run.current(), "page_4");
    EXPECT_EQ(shared().temp, 1);
}

TEST(FlowStages, StageIsOneOnTheFirstPageAndNPlusOneAfterNSolves) {
    FlowRun run;
    run.toFirstPage();
    ASSERT_NE(run.page(), nullptr);
    EXPECT_EQ(run.page()->stageText(), "1");
    // After n solves temp is n + 1: the first solve reads temp 1 and goes to entry 2, whose
    // constructor raises temp to 2. That page's show then recycles entry 1, the page just solved.
    for (int n = 1; n <= 6; ++n) {
        run.solvePage();
        // A fatal assertion inside solvePage returns only from that helper, so the page is checked
        // again here before it is dereferenced.
        ASSERT_NE(run.page(), nullptr) << n;
        EXPECT_EQ(run.current(), shared().sceneOfEntry(n + 1));
        EXPECT_EQ(run.page()->stageText(), std::to_string(n + 1));
        EXPECT_FALSE(run.engine().scenes.hasView(shared().sceneOfEntry(n))) << "previous page recycled";
    }
}

// Home in the middle of a game, then play from the menu: a fresh game.
TEST(FlowStages, NewGameAfterGoingHomeMidGame) {
    FlowRun run;
    run.toFirstPage();
    run.solvePage();
    run.solvePage();
    shared().skoring = 650;
    const auto abandoned = run.order();
    const std::string left = run.current();
    run.engine().scenes.gotoScene("page_2");  // yes on the quit confirmation
    EXPECT_FALSE(run.engine().scenes.isHeld(left));

    run.startGame();
    // Events and console lines add up over the whole run: one from toFirstPage and one from the
    // new start make 2.
    EXPECT_EQ(run.count("page_bismillah create"), 2);
    EXPECT_EQ(std::count(run.lines().begin(), run.lines().end(), "sekarang0"), 2);
    EXPECT_EQ(shared().skoring, 250);
    EXPECT_EQ(shared().temp, 0);
    EXPECT_NE(run.order(), abandoned);
    run.advanceToAfterShow("page_bismillah", 5500 + 20);
    ASSERT_NE(run.page(), nullptr);
    EXPECT_EQ(run.current(), shared().sceneOfEntry(1));
    EXPECT_EQ(run.page()->stageText(), "1");
    EXPECT_EQ(shared().mundur, 60);
}

TEST(FlowStages, WonGameEndsOnSuccessThenFiveStars) {
    FlowRun run;
    run.toFirstPage();
    for (int i = 0; i < kQuizPageCount; ++i) run.solvePage();
    // The 25th solve goes to entry 26, the success screen. It is no quiz page and does not raise
    // temp, which stays at 25.
    EXPECT_EQ(shared().temp, 25);
    ASSERT_EQ(run.current(), "page_berhasil");
    // 25 solves over the 25 pages 4 to 28, each shown exactly once, prove that the shuffled order
    // neither repeats nor drops a page.
    for (int p = kFirstQuizPage; p <= kLastQuizPage; ++p)
        EXPECT_EQ(run.count("page_" + std::to_string(p) + " show did"), 1) << p;
    EXPECT_EQ(run.engine().scenes.isHeld(shared().sceneOfEntry(25)), false) << "the success screen purges";

    auto jingle = plays(run.audio(), "audio/berhasil.mp3");
    ASSERT_EQ(jingle.size(), 1u);
    EXPECT_EQ(jingle[0].channel, 9);
    EXPECT_EQ(jingle[0].loops, 0);

    shared().skoring = 2750;
    run.advanceToAfterShow("page_berhasil", 2980);
    EXPECT_EQ(run.current(), "page_berhasil");
    run.advanceToAfterShow("page_berhasil", 3000 + 20);
    ASSERT_EQ(run.current(), "page_score");
    EXPECT_EQ(shownStars(*run.scene("page_score")),
              (std::set<std::string>{"bintang1", "bintang2", "bintang3", "bintang4", "bintang5"}));
    auto events = run.analytics();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["event"], "gamePuzzleSuccess");
    EXPECT_EQ(events.back()["params"]["level"], "Hard");
    EXPECT_EQ(events.back()["params"]["yourScore"], "2750");
    EXPECT_EQ(run.analyticsCount("failGames"), 0);
}

// The stars are a set of layer names, so the order in which a case lists them does not matter.
struct LostCase {
    int stage;
    std::set<std::string> stars;
};

TEST(FlowStages, LostGameGivesTryAgainThenTheStarsForItsStage) {
    // Stages 4 and 5 sit on either side of the first star, 24 and 25 on either side of the fifth;
    // the others are samples and do not fix where their star begins. The stars do not appear in
    // number order: stage 15 shows bintang4 without bintang3, which is there at stage 20.
    const std::vector<LostCase> cases = {
        {1, {}},
        {4, {}},
        {5, {"bintang1"}},
        {12, {"bintang1", "bintang2"}},
        {15, {"bintang1", "bintang2", "bintang4"}},
        {20, {"bintang1", "bintang2", "bintang4", "bintang3"}},
        {24, {"bintang1", "bintang2", "bintang4", "bintang3"}},
        {25, {"bintang1", "bintang2", "bintang4", "bintang3", "bintang5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("lost at stage " + std::to_string(c.stage));
        // Each case gets a run of its own, since stage and event counts must start from nothing.
        FlowRun run;
        // Losing at stage t means t - 1 solves and then a fail, so stage 5 is reached after four
        // solved pages.
        run.loseAt(c.stage);
        ASSERT_EQ(run.current(), "page_cobalagi");
        EXPECT_EQ(shared().temp, c.stage);
        // A fail loads the try-again screen, drops it and goes to it again, so it is built twice.
        // A count of 1 shows that the event does not go out with each build.
        EXPECT_EQ(run.analyticsCount("failGames"), 1);
        run.advanceToAfterShow("page_cobalagi", 3980);
        EXPECT_EQ(run.current(), "page_cobalagi");
        run.advanceToAfterShow("page_cobalagi", 4000 + 20);
        ASSERT_EQ(run.current(), "page_score");
        EXPECT_EQ(shownStars(*run.scene("page_score")), c.stars);
        // The score screen sends this event after a lost game too, so its name does not tell a win
        // from a loss.
        EXPECT_EQ(run.analyticsCount("gamePuzzleSuccess"), 1);
        EXPECT_FALSE(run.engine().scenes.hasView(shared().sceneOfEntry(c.stage)))
            << "the score screen recycles the page of its stage";
    }
}

TEST(FlowEndScreens, TryAgainVoiceTweensAndCleanUp) {
    FlowRun run;
    run.loseAt(3);
    ASSERT_EQ(run.current(), "page_cobalagi");
    // loseAt has already run up to 20 ms past the show, so this time can be slightly late; the
    // tolerance of 20 on the voice's start covers that.
    const double shownAt = run.engine().clock.nowMs();
    auto& gt = shared().gt;
    EXPECT_TRUE(gt.has("rotasi_ungu"));
    EXPECT_TRUE(gt.has("pulse_cobalagi"));
    auto* screen = run.scene("page_cobalagi");
    auto turning = screen->layer("aset47");
    auto banner = screen->layer("aset48");
    run.advance(700);
    EXPECT_GT(turning->rotation, 0);
    EXPECT_DOUBLE_EQ(banner->xScale, 1.0) << "the banner waits 0.8 s";
    EXPECT_TRUE(plays(run.audio(), "audio/cobalagi.mp3").empty());
    run.advance(900);
    EXPECT_GT(banner->xScale, 1.0);
    auto voice = plays(run.audio(), "audio/cobalagi.mp3");
    ASSERT_EQ(voice.size(), 1u);
    EXPECT_EQ(voice[0].channel, 10);
    EXPECT_NEAR(voice[0].atMs - shownAt, 1500, 20);

    run.tap(1024, 768);  // taps do nothing
    // 700 + 900 + 2440 makes 4040 ms since shownAt, just past the change at 4000.
    run.advance(2400 + 40);
    ASSERT_EQ(run.current(), "page_score");
    EXPECT_FALSE(run.audio().isActive(10)) << "the voice is cut at the hide";
    // The angle is read after the screen has left; if its tween were still running, the next 500
    // ms would turn the layer further.
    const double angle = turning->rotation;
    run.advance(500);
    EXPECT_DOUBLE_EQ(turning->rotation, angle) << "tweens end with the screen";
}

TEST(FlowEndScreens, SuccessTweensStartAfterTheirDelay) {
    FlowRun run;
    run.toFirstPage();
    for (int i = 0; i < kQuizPageCount; ++i) run.solvePage();
    ASSERT_EQ(run.current(), "page_berhasil");
    auto* screen = run.scene("page_berhasil");
    EXPECT_TRUE(shared().gt.has("rotasiorange"));
    EXPECT_TRUE(shared().gt.has("pulse_cobalagi"));
    run.advance(1600);
    EXPECT_GT(screen->layer("backorange")->rotation, 0);
    EXPECT_GT(screen->layer("berhasil")->xScale, 1.0);
    EXPECT_LE(screen->layer("berhasil")->xScale, 1.2);
    run.tap(1032, 782);
    run.advanceToAfterShow("page_berhasil", 3000 + 20);
    EXPECT_EQ(run.current(), "page_score");
    EXPECT_FALSE(run.audio().isActive(9));
}

// The game's own jingle and voice are over before their screens leave, so
// these run without sound files and every sound lasts a minute: whatever
// still plays when the screen goes is cut, its channel stopped before the
// sound is let go.
TEST(FlowEndScreens, ASoundStillPlayingIsCutWhenTheScreenLeaves) {
    struct Case {
        const char* screen;
        const char* file;
        int channel;
        double leavesAtMs;
    };
    const Case cases[] = {
        {"page_berhasil", "audio/berhasil.mp3", 9, 3000},
        {"page_cobalagi", "audio/cobalagi.mp3", 10, 4000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        FlowRun run(1700000000, "/nonexistent/");
        run.audio().defaultLengthMs = 60000;
        // The name is a plain char pointer, and comparing it directly with the literal would
        // compare addresses, hence the std::string.
        if (std::string(c.screen) == "page_berhasil") {
            run.toFirstPage();
            for (int i = 0; i < kQuizPageCount; ++i) run.solvePage();
        } else {
            run.loseAt(2);
        }
        ASSERT_EQ(run.current(), c.screen);
        // The checks stand 20 ms before and after the change, so the sound is known to be playing
        // until the screen leaves.
        run.advanceToAfterShow(c.screen, c.leavesAtMs - 20);
        ASSERT_TRUE(run.audio().isActive(c.channel)) << "still sounding just before the change";
        run.advanceToAfterShow(c.screen, c.leavesAtMs + 20);
        ASSERT_EQ(run.current(), "page_score");
        EXPECT_FALSE(run.audio().isActive(c.channel));
        // The last release is the hide's (the try-again screen is built
        // twice on its way in and lets go of its first sound then).
        const auto& calls = run.audio().calls;
        auto release = std::find_if(calls.rbegin(), calls.rend(),
                                    [&](const AudioCall& a) { return a.op == "release" && a.file == c.file; });
        ASSERT_NE(release, calls.rend());
        // Reverse iterators walk back in time, so starting from the release this finds the latest
        // stop logged before it, not one that came after.
        auto stop = std::find_if(release, calls.rend(),
                                 [&](const AudioCall& a) { return a.op == "stop" && a.channel == c.channel; });
        ASSERT_NE(stop, calls.rend()) << "channel stopped before its sound is released";
        EXPECT_GE(stop->atMs, release->atMs - 1) << "stopped by the hide, not long before";
    }
}

// Whether the game ended by a wrong letter or by the time, at any stage.
TEST(FlowEndScreens, FailGamesOnEveryVisitOfTryAgain) {
    FlowRun run;
    run.loseAt(1);
    run.advanceToAfterShow("page_cobalagi", 4000 + 20);
    ASSERT_EQ(run.current(), "page_score");
    EXPECT_EQ(shownStars(*run.scene("page_score")), std::set<std::string>{});

    run.tap(kLagiX, kButtonsY);
    run.advance(1520);
    ASSERT_NE(run.page(), nullptr);
    // Each one-second tick lowers the count and then tests for exactly zero: 2, 1, 0 makes the
    // page fail on the second tick, about 2000 ms on. A start value of 0 would step to -1 and miss
    // the test.
    shared().mundur = 2;  // the countdown runs out on this page
    run.advance(2000 + 40);
    ASSERT_EQ(run.current(), "page_cobalagi");
    // Both losses belong to the same run: the first by a direct fail, the second by the countdown.
    EXPECT_EQ(run.analyticsCount("failGames"), 2);
    for (const auto& e : run.analytics())
        if (e["event"] == "failGames") EXPECT_TRUE(e["params"].empty());
    run.advanceToAfterShow("page_cobalagi", 4000 + 20);
    ASSERT_EQ(run.current(), "page_score");
    EXPECT_EQ(run.analyticsCount("gamePuzzleSuccess"), 2);
}

}  // namespace
}  // namespace tb::flowtest
