// The page order: the shuffle and where its random draws come from.
#include <algorithm>
#include <numeric>

#include "engine/core/Random.h"
#include "flow_harness.h"

namespace tb::flowtest {
namespace {

std::vector<int> entries(const std::map<int, std::string>& m) {
    std::vector<int> v;
    for (int i = 1; i <= kQuizPageCount; ++i) v.push_back(std::stoi(m.at(i)));
    return v;
}

std::vector<int> shuffledFrom(std::uint64_t clockSecond) {
    Random r;
    r.seed(clockSecond);
    std::map<int, std::string> m;
    shufflePageOrder(m, r);
    return entries(m);
}

TEST(FlowOrder, EveryShuffleIsAPermutationOfThePages) {
    std::vector<int> pages(kQuizPageCount);
    std::iota(pages.begin(), pages.end(), kFirstQuizPage);
    std::vector<int> firstSeen(kQuizPageCount + 1, 0);
    for (std::uint64_t second = 1699999000; second < 1699999000 + 400; ++second) {
        Random r;
        r.seed(second);
        std::map<int, std::string> m{{0, "bismillah"}, {26, "berhasil"}};
        shufflePageOrder(m, r);
        ASSERT_EQ(m.size(), 27u) << second;  // only entries 1..25 written
        EXPECT_EQ(m[0], "bismillah");
        EXPECT_EQ(m[26], "berhasil");
        auto got = entries(m);
        auto sorted = got;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, pages) << second;
        ++firstSeen[got[0] - kFirstQuizPage];
    }
    // Over 400 games every page comes first at least once.
    for (int i = 0; i < kQuizPageCount; ++i) EXPECT_GT(firstSeen[i], 0) << "page " << i + kFirstQuizPage;
}

// From the top of the table down: the first draw (1..25) picks entry 25, the
// second (1..24) entry 24, and the shuffle draws exactly 25 numbers.
TEST(FlowOrder, ShuffleSwapsFromTheTopDown) {
    for (std::uint64_t second : {1ull, 77ull, 1700000000ull, 1700000123ull}) {
        Random replay;
        replay.seed(second);
        std::vector<int> v(kQuizPageCount + 1);
        for (int i = 1; i <= kQuizPageCount; ++i) v[i] = i + 3;
        int k1 = replay.range(1, 25);
        std::swap(v[k1], v[25]);
        int k2 = replay.range(1, 24);
        std::swap(v[k2], v[24]);
        for (int n = 23; n >= 1; --n) replay.range(1, n);

        Random r;
        r.seed(second);
        std::map<int, std::string> m;
        shufflePageOrder(m, r);
        EXPECT_EQ(m[25], std::to_string(v[25])) << second;
        EXPECT_EQ(m[24], std::to_string(v[24])) << second;
        EXPECT_EQ(r.range(1, 1000000), replay.range(1, 1000000)) << "draws used, clock second " << second;
    }
}

TEST(FlowOrder, AFixedEpochGivesAFixedOrder) {
    std::vector<int> first, again, nextSecond;
    {
        FlowRun run(1700000000);
        run.startGame();
        first = run.order();
        EXPECT_EQ(first, shuffledFrom(run.createdAtSecond("page_bismillah")));
    }
    {
        FlowRun run(1700000000);
        run.startGame();
        again = run.order();
    }
    {
        FlowRun run(1700000001);
        run.startGame();
        nextSecond = run.order();
    }
    EXPECT_EQ(first, again);
    EXPECT_NE(first, nextSecond);
}

// Play again draws from the random source as the score screen's fresh load
// set it from the clock.
TEST(FlowOrder, PlayAgainDrawsFromTheScoreScreensFreshLoad) {
    FlowRun run(1700000500);
    run.loseAt(2);
    run.advance(4000 + 20);
    ASSERT_EQ(run.current(), "page_score");
    const auto oldOrder = run.order();
    run.tap(kLagiX, kButtonsY);
    EXPECT_EQ(run.order(), shuffledFrom(run.createdAtSecond("page_score")));
    EXPECT_NE(run.order(), oldOrder);
}

}  // namespace
}  // namespace tb::flowtest
