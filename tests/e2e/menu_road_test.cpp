// The road as a child meets it, from launch: the splash, the menu, a whole
// game won and one lost, home, and the credits both ways.
#include <gtest/gtest.h>

#include "e2e/road.h"

namespace tb::e2e {

void playWonThenLostGame(GameProcess& g, Player& p, bool byGoto);

namespace {

bool menuBuilt() { return gameHasScene("page_1") && gameHasScene("page_2"); }

TEST(E2eMenuRoad, LaunchPlayWinPlayAgainLoseHome) {
    if (!menuBuilt()) GTEST_SKIP() << "the splash page_1 and the menu page_2 are not in this build yet";
    GameProcess g;
    Player p(g);
    p.launchToMenu();
    p.playFromMenu();
    playWonThenLostGame(g, p, /*byGoto=*/false);
    if (HasFatalFailure()) return;

    // Home: the menu 1500 ms later, loaded afresh with the game fields reset.
    p.tap(kScoreHome);
    g.advance(1500 - 3 * kFrameMs);
    EXPECT_EQ(g.state().scene, "page_score");
    g.advance(6 * kFrameMs);
    GameState s = g.state();
    EXPECT_EQ(s.scene, "page_2");
    EXPECT_EQ(s.temp, 0);
    EXPECT_EQ(s.skoring, 250);
    EXPECT_EQ(s.mundur, 60);
    // A second game from this menu starts from a fresh order at stage 1.
    p.playFromMenu();
    EXPECT_EQ(g.allLines(), p.expected);
    EXPECT_EQ(g.send("quit"), "@ bye");
    EXPECT_EQ(g.wait(), 0);
    EXPECT_EQ(g.errors().find("placeholder"), std::string::npos) << g.errors();
}

// The credits: by the button (1000 ms later, "viewCredit") and by the
// sixth tap on the bubble of seven (at once); home leads back each time.
TEST(E2eMenuRoad, CreditsByButtonAndBySixTapsOnSeven) {
    if (!menuBuilt() || !gameHasScene("page_3")) GTEST_SKIP() << "the menu and the credits are not in this build yet";
    GameProcess g;
    Player p(g);
    p.launchToMenu();
    const std::vector<std::string> rollLines = {"994", "1500", "750"};

    p.tap(kMenuCredits);
    g.advance(1000 - 3 * kFrameMs);
    EXPECT_EQ(g.state().scene, "page_2");
    g.advance(6 * kFrameMs);
    EXPECT_EQ(g.state().scene, "page_3");
    p.expected.insert(p.expected.end(), rollLines.begin(), rollLines.end());
    std::vector<nlohmann::json> want = {analyticsEvent("viewCredit")};
    EXPECT_EQ(g.analytics(), want);

    // Taps elsewhere on the credits do nothing.
    p.tap({1024, 768});
    p.tap({1017, 1398});
    g.advance(2000);
    EXPECT_EQ(g.state().scene, "page_3");
    p.tap(kCreditsHome);
    g.advance(1000 + 3 * kFrameMs);
    EXPECT_EQ(g.state().scene, "page_2");

    // Back on a menu built afresh: five taps on seven do nothing, the sixth
    // opens the credits at once.
    for (int i = 0; i < 5; ++i) p.tap(kMenuTujuh);
    g.advance(3 * kFrameMs);
    EXPECT_EQ(g.state().scene, "page_2");
    p.tap(kMenuTujuh);
    g.advance(2 * kFrameMs);
    EXPECT_EQ(g.state().scene, "page_3");
    p.expected.insert(p.expected.end(), rollLines.begin(), rollLines.end());
    EXPECT_EQ(g.analytics(), want) << "only the button logs viewCredit";
    p.tap(kCreditsHome);
    g.advance(1000 + 3 * kFrameMs);
    EXPECT_EQ(g.state().scene, "page_2");
    EXPECT_EQ(g.allLines(), p.expected);
}

}  // namespace
}  // namespace tb::e2e
