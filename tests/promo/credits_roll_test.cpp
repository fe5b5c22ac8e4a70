// Where the credit roll stands at chosen times after the show: 0.1 s still,
// then 5404 units upwards every 31 s, over and over without a second delay.
#include <cmath>

#include "scenes/menu_harness.h"

namespace tb::menutest {
namespace {

constexpr double kFromY = 3438, kToY = -1966;
constexpr double kPassMs = 31000, kDelayMs = 100;

TEST(CreditRoll, PositionAtChosenTimes) {
    MenuRun run;
    run.go("page_3");
    ASSERT_EQ(run.current(), "page_3");
    auto roll = run.layerOf("page_3", "credittt");
    ASSERT_NE(roll, nullptr);
    struct Instant {
        double ms;  // after the show
        double y;
    };
    const Instant table[] = {
        {0, kFromY},
        {80, kFromY},                                    // the delay
        {kDelayMs + kPassMs / 4, kFromY - 5404 / 4.0},
        {kDelayMs + kPassMs / 2, kFromY - 5404 / 2.0},
        {kDelayMs + kPassMs - 100, kFromY - 5404 * (kPassMs - 100) / kPassMs},
        {kDelayMs + kPassMs + 100, kFromY - 5404 * 100 / kPassMs},  // back at the bottom, no delay
        {kDelayMs + kPassMs * 1.5, kFromY - 5404 / 2.0},
        {kDelayMs + kPassMs * 3 + kPassMs / 10, kFromY - 5404 / 10.0},
    };
    const double perFrame = 5404 / kPassMs * kFrameMs;
    for (const auto& i : table) {
        run.advanceToAfterShow("page_3", i.ms);
        SCOPED_TRACE("at " + std::to_string(i.ms) + " ms after show");
        EXPECT_NEAR(roll->y, i.y, 2 * perFrame);
        EXPECT_NEAR(roll->x, 994, 1e-9);
        EXPECT_EQ(roll->alpha, 1);
        EXPECT_EQ(roll->xScale, 1);
        EXPECT_GE(roll->y, kToY - 1e-9);
        EXPECT_LE(roll->y, kFromY + 1e-9);
    }
    // At the end of a pass the lower edge is 68 units below the top of the canvas.
    run.advanceToAfterShow("page_3", kDelayMs + 4 * kPassMs - 20);
    EXPECT_NEAR(roll->y + 4068 / 2.0, 68, 2 * perFrame);
}

}  // namespace
}  // namespace tb::menutest
