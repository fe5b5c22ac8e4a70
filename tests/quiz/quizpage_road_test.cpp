// page_4 and page_5 among the game's own screens: the older start that
// reaches page_4 without a page order, and the ways out to try-again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages_harness.h"
#include "quiz/QuizPage.h"

namespace tb {
namespace {

using pagetest::QuizPageRun;

// The older start `bismillah` empties the page order and opens page_4 about
// 1.5 s after its create. The page plays as stage 1 and, with no next entry,
// its solve leads back to the menu.
TEST(QuizPageRoad, OlderStartReachesPage4WithoutAnOrder) {
    QuizPageRun run({}, /*realScenes=*/true);
    if (!run.engine().scenes.isRegistered("bismillah")) GTEST_SKIP() << "no older start in this build";
    ASSERT_TRUE(run.engine().scenes.gotoScene("bismillah"));
    run.advance(1600);
    ASSERT_EQ(run.current(), "page_4");
    EXPECT_TRUE(shared().urutan.empty());
    EXPECT_EQ(*shared().temp, 1);
    EXPECT_EQ(run.text("stage"), "1");
    EXPECT_EQ(run.text("scores"), "250");
    run.advance(1000);
    EXPECT_EQ(run.text("teks"), "59");
    run.tapKeys("MUHA");
    run.tapHelp();  // D, the last letter: the solve
    EXPECT_EQ(run.text("scores"), "325");
    run.advance(1020);
    EXPECT_EQ(run.current(), "page_2");
}

struct LossCase {
    int page;
    std::string wrong;  // "" = let the time run out
};

// Both ways to lose lead to the real try-again screen, then the score screen.
TEST(QuizPageRoad, LossesLeadToTryAgainThenTheScoreScreen) {
    const LossCase kCases[] = {{4, "QWE"}, {5, "QWR"}, {4, ""}, {5, ""}};
    for (const LossCase& c : kCases) {
        SCOPED_TRACE("page_" + std::to_string(c.page) + " wrong \"" + c.wrong + "\"");
        QuizPageRun run(QuizPageRun::orderStartingWith(c.page), /*realScenes=*/true);
        if (c.wrong.empty()) shared().mundur = 1;
        run.start();
        run.tapKeys(c.wrong);
        if (c.wrong.empty()) run.advance(1020);
        ASSERT_EQ(run.current(), "page_cobalagi");
        EXPECT_EQ(*shared().temp, 1);
        run.advance(4100);
        EXPECT_EQ(run.current(), "page_score");
        EXPECT_FALSE(timerID().set && run.engine().timers.isActive(timerID().handle));
    }
}

}  // namespace
}  // namespace tb
