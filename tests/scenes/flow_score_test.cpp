// The score screen: music and logo, play again, home, the two racing, and
// the share with its login listener.
#include <algorithm>

#include "flow_harness.h"

namespace tb::flowtest {
namespace {

// rfind with start 0 can match only at the beginning of a line. Callers end a number with a space,
// so "urutan ke 1 " does not count the lines for entries 10 to 19.
int countPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

// A finished game with the score screen on screen.
void toScoreScreen(FlowRun& run, int lostAt = 3) {
    // The score is overwritten after the loss and before the score screen is created, because that
    // screen reads it once at create. The wait is measured from the moment the "page_cobalagi"
    // scene was shown, however much time has passed since.
    run.loseAt(lostAt);
    shared().skoring = 450;
    run.advanceToAfterShow("page_cobalagi", 4000 + 20);
    ASSERT_EQ(run.current(), "page_score");
}

TEST(FlowScore, ShowsScoreMusicAndPulsingLogo) {
    FlowRun run;
    toScoreScreen(run);
    auto* score = run.scene("page_score");
    EXPECT_EQ(score->layerAs<TextObject>("scores")->text, "450");
    // Logged after a failure too, with the score as the screen shows it.
    auto events = run.analytics();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["event"], "gamePuzzleSuccess");
    EXPECT_EQ(events.back()["params"], (nlohmann::json{{"level", "Hard"}, {"yourScore", "450"}}));
    // Finds the first play of this file; the checks below are about that call.
    auto music = std::find_if(run.audio().calls.begin(), run.audio().calls.end(),
                              [](const AudioCall& c) { return c.op == "play" && c.file == "audio/nabii.mp3"; });
    ASSERT_NE(music, run.audio().calls.end());
    EXPECT_EQ(music->channel, 30);
    EXPECT_EQ(music->loops, -1);
    EXPECT_DOUBLE_EQ(music->fadeMs, 500);
    EXPECT_TRUE(shared().gt.has("wPulse"));
    auto logo = score->layer("logo");
    // This lands in the middle of a pulse, so the scale must lie strictly between its rest size
    // and 1.1.
    run.advance(1600);
    EXPECT_GT(logo->xScale, 1.0);
    EXPECT_LT(logo->xScale, 1.1);
    // A changed score must not reach the text already on screen.
    shared().skoring = 900;
    run.advance(100);
    EXPECT_EQ(score->layerAs<TextObject>("scores")->text, "450") << "read once at create";
}

// The stage reached is taken once, at the fresh load; a later create keeps it.
TEST(FlowScore, StageReachedLivesAsLongAsTheModule) {
    FlowRun run;
    toScoreScreen(run, 12);
    auto& sm = run.engine().scenes;
    sm.gotoScene(shared().sceneOfEntry(13));  // anywhere that purges nothing
    // A stage other than the 12 the game was lost at. If the second create read it again, the
    // stars could change; they must stay the two that belong to stage 12.
    shared().temp = 25;
    // Dropping the view forces the next visit to create the scene anew, which the create count of
    // 2 confirms.
    sm.recycle("page_score");
    sm.gotoScene("page_score");
    EXPECT_EQ(run.count("page_score create"), 2);
    EXPECT_EQ(shownStars(*run.scene("page_score")), (std::set<std::string>{"bintang1", "bintang2"}));
}

TEST(FlowScore, PlayAgainStartsTheFirstPageAfter1500msWithoutGreeting) {
    FlowRun run;
    toScoreScreen(run);
    // Any value other than 60 will do: it makes the reset by play again visible.
    shared().mundur = 17;
    // The game before has already played the greeting, so the replay is judged by this count
    // staying the same and not by it being zero.
    const auto greetingsBefore = std::count_if(run.audio().calls.begin(), run.audio().calls.end(),
                                               [](const AudioCall& c) { return c.file == "audio/bismillah.mp3"; });
    run.lines();
    // Console lines are appended, so this is the index of the first line the tap prints.
    const std::size_t linesBefore = run.lines().size();
    run.tap(kLagiX, kButtonsY);

    auto& s = shared();
    EXPECT_EQ(s.mundur, 60);
    EXPECT_EQ(s.skoring, 250);
    EXPECT_EQ(s.temp, 1) << "the first page is loaded at once";
    EXPECT_EQ(s.urutan[0], "2");
    EXPECT_EQ(s.urutan[26], "berhasil");
    std::vector<std::string> printed(run.lines().begin() + static_cast<long>(linesBefore), run.lines().end());
    // More than 25 lines may follow, since loading the first page prints lines of its own after
    // the order.
    ASSERT_GE(printed.size(), 25u);
    for (int i = 1; i <= 25; ++i)
        EXPECT_EQ(printed[i - 1], "urutan ke " + std::to_string(i) + " " + s.urutan[i]);
    EXPECT_EQ(run.current(), "page_score");
    EXPECT_TRUE(run.scene("page_score")->layer("lagi")->hasTapListener()) << "play again is not unhooked";

    // The change is due 1500 ms after the tap. At 1480 ms the score screen must still be current,
    // and the second advance is worked out from the clock so that it ends exactly on the due time,
    // about 20 ms later.
    const double tappedAt = run.engine().clock.nowMs();
    run.advance(1480);
    EXPECT_EQ(run.current(), "page_score");
    run.advance(tappedAt + 1500 - run.engine().clock.nowMs());
    EXPECT_EQ(run.current(), s.sceneOfEntry(1));
    ASSERT_NE(run.page(), nullptr);
    EXPECT_EQ(run.page()->stageText(), "1");
    EXPECT_EQ(std::count_if(run.audio().calls.begin(), run.audio().calls.end(),
                            [](const AudioCall& c) { return c.file == "audio/bismillah.mp3"; }),
              greetingsBefore);
    // The replay goes straight to the first page, so the greeting scene must not have been loaded
    // at all.
    EXPECT_FALSE(run.engine().scenes.isHeld("page_bismillah"));

    // What the hide leaves of the score screen: the score text alone.
    auto* score = run.scene("page_score");
    // The scene is still held after its hide, with a view that has lost all its other children.
    ASSERT_NE(score, nullptr);
    ASSERT_NE(score->view(), nullptr);
    ASSERT_EQ(score->view()->numChildren(), 1u);
    EXPECT_EQ(score->view()->children()[0], score->layer("scores"));
    EXPECT_FALSE(run.audio().isActive(30));

    // The replay runs to its end like any game.
    for (int i = 0; i < kQuizPageCount; ++i) run.solvePage();
    // Solving all 25 pages must bring the success page, as in a first game, and then a fresh score
    // screen with all five stars. This shows that the stage reached was taken again for the new
    // game.
    EXPECT_EQ(run.current(), "page_berhasil");
    run.advanceToAfterShow("page_berhasil", 3000 + 20);
    ASSERT_EQ(run.current(), "page_score");
    EXPECT_EQ(shownStars(*run.scene("page_score")).size(), 5u);
}

TEST(FlowScore, SecondTapOnPlayAgainShowsTheFirstPageOnceWithOneCountdown) {
    // All the gaps are shorter than the 1500 ms delay, so the second tap arrives while the change
    // is still pending.
    for (double gap : {0.0, 500.0, 1400.0}) {
        SCOPED_TRACE("second tap after " + std::to_string(gap) + " ms");
        FlowRun run;
        toScoreScreen(run);
        // The lost game may already have shown the page that is drawn first this time; clearing
        // the events keeps that show out of the count below.
        run.events().clear();
        run.tap(kLagiX, kButtonsY);
        // Taken between the two taps: a second shuffle would change it and would print the entries
        // again.
        const auto order = run.order();
        run.advance(gap);
        run.tap(kLagiX, kButtonsY);
        EXPECT_EQ(run.order(), order);
        EXPECT_EQ(countPrefix(run.lines(), "urutan ke 1 "), 1);
        // Brings the clock to 1520 ms after the first tap whatever the gap was. For a gap of 500
        // it advances 1020.
        run.advance(1500 - gap + 20);
        const std::string first = shared().sceneOfEntry(1);
        ASSERT_EQ(run.current(), first);
        EXPECT_EQ(shared().temp, 1);
        run.advance(3000);
        EXPECT_EQ(run.current(), first);
        EXPECT_EQ(run.count(first + " show did"), 1);
        // Three seconds on one countdown take 60 to 57; a second one running beside it would take
        // off twice as much.
        EXPECT_EQ(shared().mundur, 57) << "one countdown ticks";
    }
}

// Once home or play again has started, taps on either are ignored until the
// screen is left.
TEST(FlowScore, HomeAndPlayAgainDoNotRace) {
    // Two taps at the buttons' x places, and whether the first of them leads to the menu or to a
    // new game.
    struct Case {
        double firstX, secondX;
        bool endsOnMenu;
    };
    const std::vector<Case> cases = {
        {kHomeX, kLagiX, true},
        {kLagiX, kHomeX, false},
        {kHomeX, kHomeX, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.firstX) + " then " + std::to_string(c.secondX));
        // The second tap comes at the same moment, just after the change has started, or about
        // halfway through the delay. Each combination gets a game of its own, so no state carries
        // over.
        for (double gap : {0.0, 20.0, 800.0}) {
            FlowRun run;
            toScoreScreen(run);
            run.tap(c.firstX, kButtonsY);
            run.advance(gap);
            run.tap(c.secondX, kButtonsY);
            // Longer than the 1500 ms delay even when counted from the second tap, so a change
            // wrongly started by that tap would show up here too.
            run.advance(1600);
            auto& s = shared();
            if (c.endsOnMenu) {
                EXPECT_EQ(run.current(), "page_2");
                // With home first, no order line may be printed and the table must stay empty: the
                // tap on play again did nothing.
                EXPECT_EQ(countPrefix(run.lines(), "urutan ke "), 0);
                EXPECT_EQ(s.temp, 0);
                EXPECT_TRUE(s.urutan.empty());
                EXPECT_EQ(run.count("page_2 show did"), 1);
            } else {
                // Entries 0 and 26 frame the 25 pages, which makes 27.
                ASSERT_EQ(s.urutan.size(), 27u);
                EXPECT_EQ(run.current(), s.sceneOfEntry(1));
                EXPECT_EQ(s.temp, 1);
                EXPECT_FALSE(run.engine().scenes.isHeld("page_2"));
            }
        }
    }
}

// The lock that makes home and play again ignore further taps does not cover share. The tap comes
// 300 ms into the 1500 ms delay and must still log the event and start a login.
TEST(FlowScore, ShareStaysLiveWhileAChangeIsPending) {
    FlowRun run;
    toScoreScreen(run);
    run.tap(kLagiX, kButtonsY);
    run.advance(300);
    run.tap(kShareX, kButtonsY);
    EXPECT_EQ(run.analyticsCount("shareFB"), 1);
    EXPECT_EQ(run.social().logins, 1);
}

TEST(FlowScore, HomeGoesToTheMenuWithResetFields) {
    FlowRun run;
    toScoreScreen(run, 7);
    auto* score = run.scene("page_score");
    // Differs from the 60 that home sets, so the reset can be seen.
    shared().mundur = 12;
    const double tappedAt = run.engine().clock.nowMs();
    run.tap(kHomeX, kButtonsY);
    // The tap itself only stashes a timer. The fields are reset and the menu is loaded when that
    // timer fires, within the next 20 ms.
    EXPECT_TRUE(shared().timerStash.has("newTimer_428"));
    run.advance(20);
    EXPECT_FALSE(score->layer("home")->hasTapListener()) << "home unhooked when its change starts";
    EXPECT_TRUE(score->layer("lagi")->hasTapListener());
    EXPECT_TRUE(run.engine().scenes.hasView("page_2"));
    auto& s = shared();
    EXPECT_EQ(s.skoring, 250);
    EXPECT_EQ(s.mundur, 60);
    EXPECT_EQ(s.temp, 0);
    EXPECT_TRUE(s.urutan.empty());
    // The menu is already built and the fields are reset, yet the score screen stays current until
    // the delay is over.
    EXPECT_EQ(run.current(), "page_score");
    EXPECT_EQ(run.count("page_2 create"), 2) << "made, recycled, made again";
    // Measured from the tap, not from the last advance: 1480 ms is just before the change and the
    // 40 ms after it pass the 1500 mark.
    run.advance(tappedAt + 1480 - run.engine().clock.nowMs());
    EXPECT_EQ(run.current(), "page_score");
    run.advance(40);
    EXPECT_EQ(run.current(), "page_2");
    EXPECT_FALSE(run.engine().scenes.hasView("page_score")) << "the menu recycles the score screen";
    EXPECT_FALSE(run.audio().isActive(30));
}

TEST(FlowScore, ShareLogsInWithTheSettings) {
    FlowRun run;
    Settings cfg = defaultSettings();
    cfg.socialAppId = "4242424242";
    cfg.shareLink = "https://play.google.com/store/apps/details?id=test.tembara";
    cfg.sharePicture = "https://example.org/tembara.png";
    // The settings are replaced before the score screen is made; both the login and the feed must
    // use these values.
    setSettings(cfg);
    toScoreScreen(run);
    run.tap(kShareX, kButtonsY);
    EXPECT_EQ(run.analyticsCount("shareFB"), 1);
    EXPECT_EQ(run.social().logins, 1);
    EXPECT_EQ(run.social().appId, "4242424242");
    EXPECT_EQ(run.social().permissions, (std::vector<std::string>{"publish_actions", "publish_stream"}));
    EXPECT_EQ(run.lines().back(), "go to facebook login page");
    // The tap only asks for a login. The feed dialog waits for the listener to hear of a completed
    // one.
    EXPECT_TRUE(run.social().dialogs.empty());

    run.social().emit(SocialEvent{.type = "session", .phase = "login", .didComplete = true});
    ASSERT_EQ(run.social().dialogs.size(), 1u);
    const auto& [action, fields] = run.social().dialogs[0];
    EXPECT_EQ(action, "feed");
    EXPECT_EQ(fields, (std::map<std::string, std::string>{
                          {"link", cfg.shareLink},
                          {"name", "Tembara"},
                          {"description", "Hai aku mendapat skor tertinggi lho, ayo bermain bersama"},
                          {"picture", cfg.sharePicture}}));

    // An earlier login is not remembered: every tap logs the event and logs in again.
    run.tap(kShareX, kButtonsY);
    EXPECT_EQ(run.analyticsCount("shareFB"), 2);
    EXPECT_EQ(run.social().logins, 2);
}

// Feeds the listener one event of each kind. Four lines are printed for all of them, the request
// and dialog types add one more, and the feed opens only for a session event in the login phase.
TEST(FlowScore, LoginListenerPrintsItsLinesForEveryEventType) {
    struct Case {
        SocialEvent event;
        std::vector<std::string> extra;
        bool opensFeed;
    };
    // Fills an event field by field. The response stays empty unless the case is about it.
    auto ev = [](std::string type, std::string phase, bool isError, bool done, std::string response = "") {
        SocialEvent e;
        e.name = "fbconnect";
        e.type = std::move(type);
        e.phase = std::move(phase);
        e.isError = isError;
        e.didComplete = done;
        e.response = std::move(response);
        return e;
    };
    const std::vector<Case> cases = {
        {ev("session", "login", false, true), {}, true},
        {ev("session", "loginFailed", true, false), {}, false},
        {ev("session", "loginCancelled", false, false), {}, false},
        {ev("request", "", false, true), {"facebook request"}, false},
        {ev("dialog", "", false, true, "post_id=12_34"), {"dialog\tpost_id=12_34"}, false},
        {ev("somethingElse", "", true, true), {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event.type + " " + c.event.phase);
        FlowRun run;
        toScoreScreen(run);
        run.tap(kShareX, kButtonsY);
        // Lines printed up to and including the share tap are left out of the comparison.
        const std::size_t before = run.lines().size();
        run.social().emit(c.event);
        std::vector<std::string> printed(run.lines().begin() + static_cast<long>(before), run.lines().end());
        std::vector<std::string> expected = {
            "event.name:fbconnect",
            std::string("isError: ") + (c.event.isError ? "true" : "false"),
            std::string("didComplete: ") + (c.event.didComplete ? "true" : "false"),
            "event.type:" + c.event.type,
        };
        expected.insert(expected.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(printed, expected);
        // A login that failed or was cancelled must leave the player on the score screen without a
        // dialog.
        EXPECT_EQ(run.social().dialogs.size(), c.opensFeed ? 1u : 0u);
        EXPECT_EQ(run.current(), "page_score");
    }
}

// A login may complete after the player has left: the feed still opens.
TEST(FlowScore, LoginCompletedAfterLeavingStillOpensTheFeed) {
    FlowRun run;
    toScoreScreen(run);
    run.tap(kShareX, kButtonsY);
    // Share does not hold back home, so the login is still open when the menu appears.
    run.tap(kHomeX, kButtonsY);
    run.advance(1600);
    ASSERT_EQ(run.current(), "page_2");
    // The listener must work without its scene: after the purge, the score screen is no longer
    // held when the login event arrives.
    run.engine().scenes.purgeHidden();  // the score screen may be gone entirely
    EXPECT_FALSE(run.engine().scenes.isHeld("page_score"));
    run.social().emit(SocialEvent{.type = "session", .phase = "login"});
    ASSERT_EQ(run.social().dialogs.size(), 1u);
    EXPECT_EQ(run.social().dialogs[0].first, "feed");
}

}  // namespace
}  // namespace tb::flowtest
