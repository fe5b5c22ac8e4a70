// A whole won game over the twenty-five real quiz pages: every name spelt by
// taps at the key places, page after page in a shuffled order, ends on the
// success screen with the stage counter at 25.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "pages_harness.h"

namespace tb {
namespace {

using pagetest::QuizPageRun;

// One shuffled order of the pages 4 to 28 (fixed, so that a failure repeats).
const std::vector<int> kOrder = {17, 4, 23, 9, 28, 12, 6, 20, 14, 25, 5, 11, 27,
                                 8, 19, 22, 15, 7, 26, 13, 24, 10, 18, 21, 16};

std::string distinctLetters(const QuizPageData& r) {
    std::string out;
    for (const RightKey& k : r.rightKeys) out += k.letter;
    return out;
}

TEST(QuizPagesGame, AllTwentyFiveNamesWinTheGame) {
    ASSERT_EQ(std::set<int>(kOrder.begin(), kOrder.end()).size(), 25u);
    QuizPageRun run(kOrder, /*realScenes=*/true);
    run.start();
    for (int t = 1; t <= 25; ++t) {
        const QuizPageData& r = quizRecord(kOrder[t - 1]);
        SCOPED_TRACE("stage " + std::to_string(t) + " " + r.sceneName);
        ASSERT_EQ(run.current(), r.sceneName);
        ASSERT_EQ(*shared().temp, t);
        EXPECT_EQ(run.text("stage"), std::to_string(t));
        EXPECT_EQ(run.text("scores"), std::to_string(250 + 100 * (t - 1)));
        // The distinct letters in reverse alphabetical order.
        std::string letters = distinctLetters(r);
        run.tapKeys(std::string(letters.rbegin(), letters.rend()));
        EXPECT_DOUBLE_EQ(run.alpha("ceklis"), 1.0);
        for (const AnswerTile& tile : r.answerTiles) EXPECT_DOUBLE_EQ(run.alpha(tile.layerName), 1.0) << tile.layerName;
        run.advance(1020);
    }
    EXPECT_EQ(run.current(), "page_berhasil");
    EXPECT_EQ(*shared().temp, 25);
    EXPECT_EQ(*shared().skoring, 250 + 25 * 100);
    // One countdown tick per page, from one shared budget.
    EXPECT_EQ(*shared().mundur, 35);
    EXPECT_EQ(run.countLine("Table listener called 1 time(s)"), 25);
    EXPECT_EQ(run.countLine("Table listener called 2 time(s)"), 0);
}

// The same from the game's own start screen, which shuffles the order itself.
TEST(QuizPagesGame, WonFromTheGameStart) {
    QuizPageRun run({}, /*realScenes=*/true);
    Engine& e = run.engine();
    ASSERT_TRUE(e.scenes.gotoScene("page_bismillah"));
    if (dynamic_cast<pagetest::StandIn*>(e.scenes.find("page_bismillah")))
        GTEST_SKIP() << "the game start screen is not registered";
    // The greeting runs about 5.5 seconds.
    for (int i = 0; i < 600 && run.current() == "page_bismillah"; ++i) run.frame();
    std::set<int> pages;
    for (int i = 1; i <= 25; ++i) pages.insert(std::stoi(shared().urutan.at(i)));
    ASSERT_EQ(pages.size(), 25u);
    EXPECT_EQ(*pages.begin(), 4);
    EXPECT_EQ(*pages.rbegin(), 28);
    for (int t = 1; t <= 25; ++t) {
        SCOPED_TRACE("stage " + std::to_string(t));
        ASSERT_EQ(run.current(), shared().sceneOfEntry(t));
        ASSERT_EQ(*shared().temp, t);
        const QuizPageData& r = quizRecord(std::stoi(shared().urutan.at(t)));
        run.tapKeys(distinctLetters(r));
        run.advance(1020);
    }
    EXPECT_EQ(run.current(), "page_berhasil");
    EXPECT_EQ(*shared().temp, 25);
    EXPECT_EQ(*shared().skoring, 2750);
}

}  // namespace
}  // namespace tb
