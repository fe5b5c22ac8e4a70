// The random source, the console and the clock.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Console.h"
#include "engine/core/Random.h"

using namespace tb;

TEST(Random, OneSeedOneSequence) {
    Random a, b, c;
    a.seed(1700000000);
    b.seed(1700000000);
    c.seed(1700000001);
    std::vector<int> sa, sb, sc;
    for (int i = 0; i < 50; ++i) {
        sa.push_back(a.range(1, 25));
        sb.push_back(b.range(1, 25));
        sc.push_back(c.range(1, 25));
    }
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);
    // Re-seeding starts the sequence over.
    a.seed(1700000000);
    EXPECT_EQ(a.range(1, 25), sa[0]);
}

TEST(Random, RangeIsInclusiveAndFollowsNext01) {
    struct Case {
        int lo, hi;
    };
    for (Case c : {Case{1, 25}, Case{0, 1}, Case{-3, 3}, Case{7, 7}}) {
        SCOPED_TRACE(std::to_string(c.lo) + ".." + std::to_string(c.hi));
        Random r, twin;
        r.seed(42);
        twin.seed(42);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int v = r.range(c.lo, c.hi);
            // The documented rule: lo + floor(next01() * (hi - lo + 1)).
            double u = twin.next01();
            ASSERT_GE(u, 0.0);
            ASSERT_LT(u, 1.0);
            ASSERT_EQ(v, c.lo + static_cast<int>(u * (c.hi - c.lo + 1)));
            seen.insert(v);
        }
        EXPECT_EQ(*seen.begin(), c.lo);
        EXPECT_EQ(*seen.rbegin(), c.hi);
        EXPECT_EQ(static_cast<int>(seen.size()), c.hi - c.lo + 1);
    }
}

TEST(Console, GameLinesOnStdoutDiagnosticsOnStderr) {
    Console con;
    std::vector<std::string> tapped;
    con.tap = [&](const std::string& l) { tapped.push_back(l); };
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    con.print("1");
    con.print(250);
    Console::diag("image missing: x.png");
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "1\n250\n");
    EXPECT_EQ(err, "image missing: x.png\n");
    EXPECT_EQ(con.lines(), (std::vector<std::string>{"1", "250"}));
    EXPECT_EQ(tapped, con.lines());
    con.setEcho(false);
    testing::internal::CaptureStdout();
    con.print("quiet");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(con.lines().back(), "quiet");
}

TEST(Clock, VirtualWallClockStartsAtTheEpoch) {
    Clock c(true, 1000);
    EXPECT_EQ(c.wallSeconds(), 1000);
    c.setVirtualNow(999.9);
    EXPECT_EQ(c.wallSeconds(), 1000);
    c.advanceVirtual(0.1);
    EXPECT_EQ(c.wallSeconds(), 1001);
    c.setVirtualNow(10);  // the virtual clock never runs backwards
    EXPECT_DOUBLE_EQ(c.nowMs(), 1000);
    // No epoch given: the real time at the start.
    Clock now(true, -1);
    EXPECT_NEAR(static_cast<double>(now.wallSeconds()), static_cast<double>(std::time(nullptr)), 2);
}

// The real clock's wall second is the second the wall clock shows at the
// moment it is asked, whatever it showed at the start and however little
// time has passed since.
TEST(Clock, RealWallClockReadsTheSecondItIsIn) {
    using namespace std::chrono;
    milliseconds wall{1000900};  // launched at 1000.9 s
    auto source = [&] { return system_clock::time_point(wall); };
    Clock c(false, 0, source);
    struct Step {
        long long atMs;
        std::int64_t want;
    };
    const Step steps[] = {
        {1000900, 1000},
        {1001100, 1001},  // 0.2 s later, but into the next second
        {1001999, 1001},
        {1002000, 1002},
        {999500, 999},    // the wall clock set back: follow it
        {-500, -1},       // before 1970: still the second it is in
    };
    for (const Step& s : steps) {
        wall = milliseconds{s.atMs};
        EXPECT_EQ(c.wallSeconds(), s.want) << "at " << s.atMs << " ms";
    }
    // Headless without an epoch: starts at the real second, then runs on
    // virtual time alone.
    wall = milliseconds{5000700};
    Clock v(true, -1, source);
    wall = milliseconds{5009000};
    EXPECT_EQ(v.wallSeconds(), 5000);
    v.advanceVirtual(1000);
    EXPECT_EQ(v.wallSeconds(), 5001);
}
