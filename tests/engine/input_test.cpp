// Touches to taps, key and orientation listeners, and interceptors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"

using namespace tb;

namespace {

// Shared setup for the touch tests: a stage, an input working on it, and a button that counts its
// taps. The button is placed by its centre, so at 500,500 with a size of 400 it covers 300 to 700
// on both axes.
struct Rig {
    // Must stay above input: members are built in the order they are declared, and input is
    // constructed from stage.
    Stage stage;
    Input input{stage};
    int taps = 0;
    std::shared_ptr<RectObject> button;
    Rig() {
        button = newRect(stage.root(), 500, 500, 400, 400);
        // The lambda keeps this, so a Rig must not be copied or moved once built. The comma
        // expression counts the tap, then returns true.
        button->setTapListener([this](DisplayObject&) { return ++taps, true; });
    }
};

struct Move {
    TouchPhase phase;
    double x, y;
};

}  // namespace

TEST(Input, PressAndReleaseNearOnePointMakeATap) {
    struct Case {
        const char* name;
        std::vector<Move> moves;
        int taps;
    };
    const double s = Input::kTapSlop;
    // The limit is inclusive: a release exactly s away still taps, one at s + 1 does not. The move
    // to 600 stays on the button, so it is the distance travelled that spoils the tap, even though
    // the release is back at the start. The press at 710 lies 10 beyond the button's right edge at
    // 700.
    const Case cases[] = {
        {"press and release", {{TouchPhase::Began, 500, 500}, {TouchPhase::Ended, 500, 500}}, 1},
        {"released within the slop",
         {{TouchPhase::Began, 500, 500}, {TouchPhase::Moved, 500 + s / 2, 500}, {TouchPhase::Ended, 500 + s, 500}}, 1},
        {"released beyond the slop", {{TouchPhase::Began, 500, 500}, {TouchPhase::Ended, 500 + s + 1, 500}}, 0},
        {"wandered off and came back",
         {{TouchPhase::Began, 500, 500}, {TouchPhase::Moved, 600, 500}, {TouchPhase::Ended, 500, 500}}, 0},
        {"cancelled", {{TouchPhase::Began, 500, 500}, {TouchPhase::Cancelled, 500, 500}}, 0},
        {"released without a press", {{TouchPhase::Ended, 500, 500}}, 0},
        {"released outside the button", {{TouchPhase::Began, 710, 500}, {TouchPhase::Ended, 710, 500}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Rig for each case keeps taps and any unfinished touch from leaking into the next
        // one.
        Rig r;
        for (const Move& m : c.moves) r.input.touch(m.phase, 1, m.x, m.y);
        EXPECT_EQ(r.taps, c.taps);
    }
}

TEST(Input, FingersAreTrackedApart) {
    Rig r;
    r.input.touch(TouchPhase::Began, 1, 500, 500);
    // This finger also lands on the button, so if its drag were taken for a tap the count would be
    // 2.
    r.input.touch(TouchPhase::Began, 2, 400, 400);
    r.input.touch(TouchPhase::Moved, 2, 400, 300);  // the second finger drags
    r.input.touch(TouchPhase::Ended, 1, 500, 500);
    r.input.touch(TouchPhase::Ended, 2, 400, 300);
    EXPECT_EQ(r.taps, 1);
}

TEST(Input, TouchEventsCarryTheirStartAndReachTheObjectThenTheApp) {
    Rig r;
    std::vector<std::string> seen;
    auto fmt = [](const char* who, const TouchEvent& e) {
        // Indexed by the numeric value of the phase, so the names must keep the order of the
        // TouchPhase enumerators.
        const char* ph[] = {"began", "moved", "ended", "cancelled"};
        return std::string(who) + " " + ph[static_cast<int>(e.phase)] + " " + std::to_string(int(e.x)) + "," +
               std::to_string(int(e.y)) + " from " + std::to_string(int(e.xStart)) + "," + std::to_string(int(e.yStart));
    };
    r.button->setTouchListener([&](DisplayObject&, const TouchEvent& e) {
        seen.push_back(fmt("object", e));
        return e.phase == TouchPhase::Moved;  // takes only the moves
    });
    r.input.addTouchListener([&](const TouchEvent& e) { return seen.push_back(fmt("app", e)), false; });
    r.input.touch(TouchPhase::Began, 3, 500, 500);
    r.input.touch(TouchPhase::Moved, 3, 900, 900);  // still the object's touch, though outside it
    r.input.touch(TouchPhase::Ended, 3, 900, 900);
    // Five entries for three touches: the object returned true for the move, so the app never
    // heard it. The start stays 500,500 throughout.
    EXPECT_EQ(seen, (std::vector<std::string>{"object began 500,500 from 500,500", "app began 500,500 from 500,500",
                                              "object moved 900,900 from 500,500",
                                              "object ended 900,900 from 500,500", "app ended 900,900 from 500,500"}));
}

TEST(Input, AnInterceptorTakesADragOverAndNoTapFollows) {
    Rig r;
    std::vector<std::string> got;
    int objectEvents = 0;
    r.button->setTouchListener([&](DisplayObject&, const TouchEvent&) { return ++objectEvents, false; });
    r.input.addInterceptor([&](const TouchEvent& e) {
        // Any phase other than Began and Moved is recorded as "ended", a cancel included.
        got.push_back(e.phase == TouchPhase::Began ? "began" : e.phase == TouchPhase::Moved ? "moved" : "ended");
        // Only a downward drag qualifies: y 510 gives 10, which is not enough, 600 gives 100,
        // which is, and an upward drag gives a negative number.
        return e.phase == TouchPhase::Moved && e.y - e.yStart > Input::kTapSlop;
    });
    r.input.touch(TouchPhase::Began, 1, 500, 500);
    r.input.touch(TouchPhase::Moved, 1, 500, 510);  // not yet
    r.input.touch(TouchPhase::Moved, 1, 500, 600);  // taken over
    // Only 5 from the start, so the interceptor returns false here, yet the object still gets
    // nothing: once taken over, a touch stays so until it ends.
    r.input.touch(TouchPhase::Moved, 1, 500, 505);
    r.input.touch(TouchPhase::Ended, 1, 500, 500);
    EXPECT_EQ(got, (std::vector<std::string>{"began", "moved", "moved", "moved", "ended"}));
    EXPECT_EQ(objectEvents, 2);  // began and the first move only
    EXPECT_EQ(r.taps, 0);
    // A plain tap still goes through to the button.
    r.input.tap(500, 500);
    EXPECT_EQ(r.taps, 1);
}

TEST(Input, KeyListenersNewestFirstAndTrueConsumes) {
    Stage stage;
    Input in(stage);
    std::vector<std::string> heard;
    int old = in.addKeyListener([&](const KeyEvent& k) { return heard.push_back("old " + k.phase), false; });
    // Consumes only "up", which is why the old listener hears the first key event and not the
    // second.
    int mid = in.addKeyListener([&](const KeyEvent& k) { return heard.push_back("mid " + k.phase), k.phase == "up"; });
    in.addKeyListener([&](const KeyEvent& k) { return heard.push_back("new " + k.keyName), false; });
    in.key("back", "down");
    in.key("back", "up");
    EXPECT_EQ(heard, (std::vector<std::string>{"new back", "mid down", "old down", "new back", "mid up"}));
    heard.clear();
    in.removeListener(mid);
    in.removeListener(old);
    in.removeListener(old);  // twice is harmless
    in.key("back", "up");
    EXPECT_EQ(heard, (std::vector<std::string>{"new back"}));

    // A listener may remove itself while the event is delivered.
    std::vector<std::string> orient;
    int once = 0;
    // once is captured by reference because the id is assigned only after the lambda is made; a
    // copy would still hold 0.
    once = in.addOrientationListener([&](const OrientationEvent& o) {
        orient.push_back("once " + o.type);
        in.removeListener(once);
    });
    in.addOrientationListener([&](const OrientationEvent& o) { orient.push_back("always " + o.type); });
    in.orientation("landscapeLeft");
    in.orientation("portrait");
    // Orientation listeners run oldest first, unlike key listeners, and the removal during
    // delivery does not make the next listener miss that event.
    EXPECT_EQ(orient, (std::vector<std::string>{"once landscapeLeft", "always landscapeLeft", "always portrait"}));
}

TEST(Input, TapFilterTakesTapsFirst) {
    Rig r;
    bool modal = true;
    // Reads modal by reference, so changing the flag below takes effect without setting the filter
    // again. True keeps the tap from the button, false lets it through.
    r.input.tapFilter = [&](double, double) { return modal; };
    r.input.tap(500, 500);
    EXPECT_EQ(r.taps, 0);
    modal = false;
    r.input.tap(500, 500);
    EXPECT_EQ(r.taps, 1);
}
