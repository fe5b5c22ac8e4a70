// The content configuration: the canvas and the "@2" threshold.
#include "shell/config.h"
#include "shell/main.h"
#include "shell_fixture.h"

using namespace tb;
using namespace tb::shelltest;

namespace {

TEST(ContentConfig, CanvasFillsTheScreenAtSixtyFrames) {
    const ContentConfig& c = contentConfig();
    EXPECT_EQ(c.width, 2048);
    EXPECT_EQ(c.height, 1536);
    EXPECT_TRUE(c.stretchToFill);
    EXPECT_EQ(c.fps, 60);
    EXPECT_EQ(c.variantSuffix, "@2");
}

// The threshold is 0.5 only when the model begins with "iPad", in that case, and the height is
// exactly 1024. "iPad3,4" passes on its prefix, while "ipad" and "iPa" fall to 0.2.
TEST(ContentConfig, VariantThresholdByDevice) {
    struct Case {
        const char* model;
        int pixelHeight;
        double t;
    };
    const Case cases[] = {
        {"iPad", 1024, 0.5},     {"iPad3,4", 1024, 0.5}, {"iPad", 2048, 0.2}, {"iPad", 768, 0.2},
        {"iPhone", 1024, 0.2},   {"ipad", 1024, 0.2},    {"iPa", 1024, 0.2},  {"", 1024, 0.2},
        {"Desktop", 1536, 0.2},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(variantThreshold(c.model, c.pixelHeight), c.t) << c.model;
}

// The factor is the smaller of width / 2048 and height / 1536, and reaching the threshold is
// enough. For 4096x300 that is min(2.0, 0.195), below 0.2; for an iPad at 1024x1024 it is min(0.5,
// 0.667), which just meets 0.5.
TEST(ContentConfig, UnevenScreensCountTheirSmallerFactor) {
    struct Case {
        const char* model;
        int w, h;
        bool variants;
    };
    const Case cases[] = {
        {"Desktop", 1024, 768, true},   // 0.5 both ways
        {"Desktop", 400, 300, false},   // 0.195
        {"Desktop", 410, 308, true},    // 0.2 both ways, at the threshold
        {"Desktop", 4096, 300, false},  // wide but undersampled downwards
        {"iPad", 1366, 1024, true},     // 0.667 both ways
        {"iPad", 1024, 1024, true},     // 0.5 across
        {"iPad", 1000, 1024, false},    // 0.488 across
        {"iPad", 800, 600, true},       // not 1024 high: 0.2 counts
    };
    for (const auto& c : cases)
        EXPECT_EQ(useVariants(c.model, c.w, c.h), c.variants) << c.model << " " << c.w << "x" << c.h;
    EXPECT_DOUBLE_EQ(variantScaleFactor(2048, 768), 0.5);
    EXPECT_DOUBLE_EQ(variantScaleFactor(0, 768), 0);
}

class ConfigStartUpTest : public ShellTest {};

TEST_F(ConfigStartUpTest, StartUpHandsTheThresholdToTheRenderer) {
    struct Case {
        const char* model;
        int h;
        double t;
    };
    // Both rows have the same height, so the model alone makes the difference.
    for (const Case& c : {Case{"iPad7,1", 1024, 0.5}, Case{"Desktop", 1024, 0.2}}) {
        SCOPED_TRACE(c.model);
        makeEngine();
        // The device has to be described before startGame, which hands the threshold on during
        // start-up.
        eng->system->device.model = c.model;
        eng->system->device.pixelHeight = c.h;
        testing::internal::CaptureStderr();
        startGame(*eng);
        // Ends the capture and drops the text. The test framework allows one stderr capture at a
        // time, so the next row could not begin its own without this.
        testing::internal::GetCapturedStderr();
        EXPECT_DOUBLE_EQ(eng->renderer->variantThreshold(), c.t);
    }
}

}  // namespace
