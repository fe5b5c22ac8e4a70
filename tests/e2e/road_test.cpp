// Whole games on the real binary, from the game start on: every page won by
// spelling its name, a loss by wrong letters, a loss by the countdown, the
// quit confirmation and the back key.
#include <gtest/gtest.h>

#include "e2e/road.h"

namespace tb::e2e {
namespace {

nlohmann::json scoreEvent(int score) {
    return analyticsEvent("gamePuzzleSuccess", {{"level", "Hard"}, {"yourScore", std::to_string(score)}});
}

}  // namespace

// The part of the road from the game start to the second score screen:
// won, play again, lost by three wrong letters. Shared with the road that
// starts at the menu (which has started the game itself).
void playWonThenLostGame(GameProcess& g, Player& p, bool byGoto) {
    if (byGoto) p.startAtGameStart(true);
    if (::testing::Test::HasFatalFailure()) return;
    for (int t = 1; t <= Player::kPages; ++t) {
        SCOPED_TRACE("stage " + std::to_string(t));
        p.spellPage();
        if (::testing::Test::HasFatalFailure()) return;
    }
    GameState s = g.state();
    EXPECT_EQ(s.scene, "page_berhasil");
    EXPECT_EQ(s.temp, 25);
    EXPECT_EQ(s.skoring, 250 + 25 * 100);
    EXPECT_EQ(s.mundur, 60 - 25) << "one tick a page";

    g.advance(3000 - 3 * kFrameMs);
    EXPECT_EQ(g.state().scene, "page_berhasil");
    g.advance(6 * kFrameMs);
    EXPECT_EQ(g.state().scene, "page_score");
    EXPECT_EQ(g.allLines(), p.expected);
    const auto won = g.analytics();
    std::vector<nlohmann::json> want = {scoreEvent(2750)};
    EXPECT_EQ(won, want);
    const std::string wonShot = g.docs() + "won.png";
    ASSERT_EQ(g.send("shot " + wonShot), "@ ok");

    p.playAgain();
    if (::testing::Test::HasFatalFailure()) return;
    p.loseByWrongLetters();
    g.advance(4000 - 3 * kFrameMs);
    EXPECT_EQ(g.state().scene, "page_cobalagi");
    g.advance(3 * kFrameMs);
    s = g.state();
    EXPECT_EQ(s.scene, "page_score");
    EXPECT_EQ(s.temp, 1);
    EXPECT_EQ(g.allLines(), p.expected);
    want.push_back(analyticsEvent("failGames"));
    want.push_back(scoreEvent(250));
    EXPECT_EQ(g.analytics(), want);
    const std::string lostShot = g.docs() + "lost.png";
    ASSERT_EQ(g.send("shot " + lostShot), "@ ok");

    // Five stars after the win, none after a loss on the first page; the
    // home button is drawn the same on both.
    for (const Point& star : kStars) {
        const int x = int(star.x / 2), y = int(star.y / 2);
        EXPECT_NE(pixelAt(wonShot, x, y), pixelAt(lostShot, x, y)) << "star at " << star.x;
        EXPECT_NE(pixelAt(wonShot, x, y), -1);
    }
    EXPECT_EQ(pixelAt(wonShot, int(kScoreHome.x / 2), int(kScoreHome.y / 2)),
              pixelAt(lostShot, int(kScoreHome.x / 2), int(kScoreHome.y / 2)));
}

namespace {

TEST(E2eRoad, WonGameThenPlayAgainLostByWrongLetters) {
    GameProcess g;
    ASSERT_TRUE(g.started());
    Player p(g);
    playWonThenLostGame(g, p, /*byGoto=*/true);
    EXPECT_EQ(g.send("quit"), "@ bye");
    EXPECT_EQ(g.wait(), 0);
    EXPECT_EQ(g.errors().find("placeholder"), std::string::npos) << g.errors();
}

// One countdown for the whole game: 21 ticks on each of two pages, and the
// rest runs out on the third.
TEST(E2eRoad, CountdownRunsOutAcrossPages) {
    GameProcess g;
    Player p(g);
    p.startAtGameStart(true);
    p.spellPage(20000 + 100);
    p.spellPage(20000 + 100);
    EXPECT_EQ(p.mundur, 60 - 2 * 21);
    p.waitForTimeout();
    GameState s = g.state();
    EXPECT_EQ(s.mundur, 0);
    EXPECT_EQ(s.temp, 3);
    g.advance(4000);
    s = g.state();
    EXPECT_EQ(s.scene, "page_score");
    EXPECT_EQ(s.temp, 3);
    EXPECT_EQ(s.skoring, 450);
    EXPECT_EQ(g.allLines(), p.expected);
    std::vector<nlohmann::json> want = {analyticsEvent("failGames"), scoreEvent(450)};
    EXPECT_EQ(g.analytics(), want);
}

// "No" on the quit confirmation leaves the page as it was: the countdown
// goes on and the keys still work.
TEST(E2eRoad, QuitConfirmationNoGoesOn) {
    GameProcess g;
    Player p(g);
    p.startAtGameStart(true);
    const std::string page = g.state().scene;
    p.tap(kQuizHome);
    p.tap(kQuizNo);
    p.wait(2000 + 100);
    EXPECT_EQ(g.state().scene, page);
    EXPECT_EQ(g.state().mundur, 58);
    // The confirmation is gone: a tap where "yes" was lands on nothing.
    p.tap(kQuizYes);
    p.wait(100);
    EXPECT_EQ(g.state().scene, page);
    EXPECT_EQ(g.allLines(), p.expected);
    p.spellPage(0);
    EXPECT_EQ(g.state().temp, 2);
    EXPECT_EQ(g.allLines(), p.expected);
}

TEST(E2eRoad, QuitConfirmationYesGoesToTheMenu) {
    if (!gameHasScene("page_2")) GTEST_SKIP() << "the title menu page_2 is not in this build yet";
    GameProcess g;
    Player p(g);
    p.launchToMenu();
    p.playFromMenu();
    p.tap(kQuizHome);
    p.tap(kQuizNo);
    p.tap(kQuizHome);
    p.tap(kQuizYes);
    g.advance(2 * kFrameMs);
    GameState s = g.state();
    EXPECT_EQ(s.scene, "page_2");
    // The quiz page resets nothing of the game; the menu is only recycled.
    EXPECT_EQ(s.temp, 1);
    EXPECT_EQ(s.skoring, 250);
    g.advance(3000);
    EXPECT_EQ(g.allLines(), p.expected) << "no countdown runs on the menu";
}

// The back key: "down" passes, "up" shows the alert; "NO" closes it and
// nothing paused meanwhile; "YES" ends the process.
TEST(E2eRoad, BackKeyAlertNoThenYes) {
    GameProcess g;
    g.advance(2000);
    ASSERT_EQ(g.send("goto page_bismillah"), "@ ok");
    g.key("back", "down");
    EXPECT_EQ(g.send("alert 1"), "@ error no alert on screen");
    g.key("back", "up");
    // While the alert is shown the game start goes on to its first page.
    g.advance(5600);
    GameState s = g.state();
    const int page = quizPageOf(s.scene);
    ASSERT_NE(page, 0) << s.scene;
    EXPECT_EQ(g.send("alert 1"), "@ ok");
    EXPECT_EQ(g.send("alert 1"), "@ error no alert on screen");
    g.advance(1000);
    EXPECT_EQ(g.state().mundur, 59);
    const std::vector<std::string> want = {"sekarang0", "1", quizRecord(page).prophetName,
                                           "Table listener called 1 time(s)", "59"};
    EXPECT_EQ(g.allLines(), want);
    g.key("back", "up");
    EXPECT_EQ(g.send("alert 2"), "@ exit");
    EXPECT_EQ(g.wait(), 0);
    EXPECT_TRUE(g.exited());
    EXPECT_EQ(g.allLines(), want) << "nothing after YES";
}

// The back key over the alert closes it without choosing, as a phone's
// dialog does: the game runs on, and the next release asks again.
TEST(E2eRoad, BackKeyOverTheAlertClosesIt) {
    GameProcess g;
    g.advance(2000);
    g.key("back", "up");
    EXPECT_EQ(g.send("alert 3"), "@ error the alert has no button 3");  // it is up
    g.key("back", "down");
    g.key("back", "up");
    EXPECT_EQ(g.send("alert 1"), "@ error no alert on screen");
    EXPECT_FALSE(g.exited());
    g.advance(1000);
    EXPECT_EQ(g.state().scene, "page_1");
    g.key("back", "up");
    EXPECT_EQ(g.send("alert 2"), "@ exit");
    EXPECT_EQ(g.wait(), 0);
}

}  // namespace
}  // namespace tb::e2e
