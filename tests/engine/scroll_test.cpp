// The scroll view: drags scroll it, taps pass through to what lies under the
// finger, the window clips, and the listener hears of the limits.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/scroll/ScrollView.h"

using namespace tb;

namespace {

// The catalogue's story window: 982 x 488 with its corner at 540, 625, and
// 1288 units of content.
struct Catalogue {
    std::string docs;
    std::unique_ptr<Engine> e;
    std::shared_ptr<ScrollView> sv;
    std::shared_ptr<RectObject> inside, beneath, belowWindow;
    std::vector<std::string> taps;
    std::vector<ScrollEvent> events;

    Catalogue() {
        docs = (std::filesystem::temp_directory_path() / ("tb-scroll-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(docs);
        EngineOptions opt;
        opt.headless = true;
        opt.docsDir = docs;
        e = std::make_unique<Engine>(opt);
        Group& root = e->stage.root();
        // Something under the scroll view that takes taps too.
        beneath = newRect(root, 1000, 800, 300, 300);
        listen(*beneath, "beneath");
        sv = std::make_shared<ScrollView>(540, 625, 982, 488);
        sv->scrollHeight = 1288;
        sv->bounce = false;
        root.insert(sv);
        sv->attach(e->input);
        sv->listener = [this](const ScrollEvent& ev) { events.push_back(ev); };
        // Content coordinates: 0, 0 is the window's top-left corner.
        inside = newRect(*sv, 100, 100, 200, 160);        // canvas 640, 725
        belowWindow = newRect(*sv, 100, 700, 200, 160);   // canvas 640, 1325: outside the window
        listen(*inside, "inside");
        listen(*belowWindow, "belowWindow");
    }
    ~Catalogue() {
        sv.reset();
        e.reset();
        std::error_code ec;
        std::filesystem::remove_all(docs, ec);
    }
    void listen(DisplayObject& o, const std::string& n) {
        o.setTapListener([this, n](DisplayObject&) {
            taps.push_back(n);
            return true;
        });
    }
    void drag(double x1, double y1, double x2, double y2, int steps = 10) {
        e->input.touch(TouchPhase::Began, 0, x1, y1);
        for (int i = 1; i <= steps; ++i)
            e->input.touch(TouchPhase::Moved, 0, x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps);
        e->input.touch(TouchPhase::Ended, 0, x2, y2);
    }
    std::vector<std::string> limits() const {
        std::vector<std::string> out;
        for (const auto& ev : events)
            if (!ev.limitReached.empty()) out.push_back(ev.limitReached + "/" + ev.direction);
        return out;
    }
    std::vector<std::string> phases() const {
        std::vector<std::string> out;
        for (const auto& ev : events)
            if (ev.limitReached.empty() && (out.empty() || out.back() != ev.phase)) out.push_back(ev.phase);
        return out;
    }
};

}  // namespace

TEST(ScrollView, RegistersWithTheEngineWhileAttached) {
    Catalogue c;
    auto& views = c.e->scrollViews;
    EXPECT_EQ(std::count(views.begin(), views.end(), c.sv.get()), 1);
    c.sv->attach(c.e->input);  // again: still once
    EXPECT_EQ(std::count(views.begin(), views.end(), c.sv.get()), 1);
    c.sv->detach();
    EXPECT_TRUE(views.empty());
    c.drag(800, 1000, 800, 700);
    EXPECT_DOUBLE_EQ(c.sv->scrollY(), 0);  // detached: no more scrolling
    c.sv->attach(c.e->input);
    c.sv->removeSelf();
    c.sv.reset();  // gone with the view
    EXPECT_TRUE(views.empty());
    c.drag(800, 1000, 800, 700);  // and its hook does nothing
    c.e->advance(100);
}

TEST(ScrollView, TapsGoToTheTopmostObjectUnderTheFinger) {
    struct Case {
        const char* what;
        double x, y;
        std::vector<std::string> taps;
    } cases[] = {
        {"a picture inside the window", 640, 725, {"inside"}},
        {"the window over something beneath", 1000, 800, {"beneath"}},
        {"a picture clipped off below the window", 640, 1325, {}},
        {"outside everything", 200, 200, {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Catalogue c;
        c.e->input.tap(k.x, k.y);
        EXPECT_EQ(c.taps, k.taps);
        EXPECT_TRUE(c.events.empty());
        EXPECT_DOUBLE_EQ(c.sv->scrollY(), 0);
    }
}

TEST(ScrollView, VerticalDragInTheWindowScrolls) {
    Catalogue c;
    c.drag(700, 1000, 700, 700);  // starts on nothing but the window
    EXPECT_DOUBLE_EQ(c.sv->scrollY(), 300);
    EXPECT_DOUBLE_EQ(c.sv->contentOffsetY, -300);
    EXPECT_TRUE(c.taps.empty());
    EXPECT_EQ(c.phases(), (std::vector<std::string>{"began", "moved", "ended"}));

    // The picture that was at 640, 725 now shows 300 units higher, clipped
    // out of the window; the one below the window has scrolled into it.
    c.e->input.tap(640, 1025);
    EXPECT_EQ(c.taps, std::vector<std::string>{"belowWindow"});
    c.taps.clear();
    c.e->input.tap(640, 725);
    EXPECT_TRUE(c.taps.empty());

    // A drag that starts on a picture scrolls too, and is no tap.
    c.drag(640, 1025, 640, 1125);
    EXPECT_DOUBLE_EQ(c.sv->scrollY(), 200);
    EXPECT_TRUE(c.taps.empty());
}

TEST(ScrollView, WhatDoesNotScroll) {
    struct Case {
        const char* what;
        double x1, y1, x2, y2;
        bool hide;
        std::vector<std::string> taps;
    } cases[] = {
        {"a wobble within the tap slop stays a tap", 640, 725, 640, 740, false, {"inside"}},
        {"a sideways drag", 600, 900, 1300, 900, false, {}},
        {"a drag that starts outside the window", 300, 1000, 300, 700, false, {}},
        {"a drag over a hidden view", 700, 1000, 700, 700, true, {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Catalogue c;
        c.sv->isVisible = !k.hide;
        c.drag(k.x1, k.y1, k.x2, k.y2, 4);
        EXPECT_DOUBLE_EQ(c.sv->scrollY(), 0);
        EXPECT_EQ(c.taps, k.taps);
        EXPECT_TRUE(c.events.empty());
    }
}

TEST(ScrollView, LimitsAreReportedOnceWithTheirDirection) {
    Catalogue c;
    c.drag(700, 800, 700, 1000);  // pulling down at the top
    EXPECT_DOUBLE_EQ(c.sv->scrollY(), 0);
    EXPECT_EQ(c.limits(), std::vector<std::string>{"top/up"});

    c.events.clear();
    c.drag(700, 1100, 700, 640);  // 460 of the 800 there are
    EXPECT_DOUBLE_EQ(c.sv->scrollY(), 460);
    EXPECT_TRUE(c.limits().empty());

    c.drag(700, 1100, 700, 640);  // past the bottom: held at 1288 - 488
    EXPECT_DOUBLE_EQ(c.sv->scrollY(), 800);
    EXPECT_EQ(c.limits(), std::vector<std::string>{"bottom/down"});

    c.events.clear();
    c.drag(700, 700, 700, 1100, 20);  // back up, not yet at the top
    c.drag(700, 700, 700, 1100, 20);  // and to the top
    EXPECT_DOUBLE_EQ(c.sv->scrollY(), 0);
    EXPECT_EQ(c.limits(), std::vector<std::string>{"top/up"});
}

// Content shorter than its window sits at both ends at once; the finger's
// way tells which end it was pushed against.
TEST(ScrollView, ShortContentReportsTheEndItIsPushedAgainst) {
    for (bool bounce : {false, true}) {
        SCOPED_TRACE(bounce ? "bounce" : "no bounce");
        Catalogue c;
        c.sv->bounce = bounce;
        c.sv->scrollHeight = 300;
        c.drag(700, 1000, 700, 800);
        EXPECT_EQ(c.limits(), std::vector<std::string>{"bottom/down"});
        c.e->advance(1000);
        EXPECT_DOUBLE_EQ(c.sv->scrollY(), 0);
        c.events.clear();
        c.drag(700, 800, 700, 1000);
        EXPECT_EQ(c.limits(), std::vector<std::string>{"top/up"});
    }
}

TEST(ScrollView, BounceStretchesPastAnEndAndSettlesBack) {
    Catalogue c;
    c.sv->bounce = true;
    c.e->input.touch(TouchPhase::Began, 0, 700, 700);
    c.e->input.touch(TouchPhase::Moved, 0, 700, 900);
    EXPECT_LT(c.sv->scrollY(), 0);    // pulled past the top
    EXPECT_GT(c.sv->scrollY(), -200);  // but less than the finger moved
    c.e->advance(500);
    EXPECT_LT(c.sv->scrollY(), 0);  // held while the finger is down
    c.e->input.touch(TouchPhase::Ended, 0, 700, 900);
    EXPECT_EQ(c.limits(), std::vector<std::string>{"top/up"});
    c.e->advance(1000);
    EXPECT_DOUBLE_EQ(c.sv->scrollY(), 0);
}

TEST(ScrollView, ContentHeightFromTheChildrenWhenNotGiven) {
    Catalogue c;
    c.sv->scrollHeight = 0;  // content: the lowest picture ends at 780
    c.drag(700, 1100, 700, 600);
    EXPECT_DOUBLE_EQ(c.sv->scrollY(), 780 - 488);
    c.sv->scrollTo(10000);
    EXPECT_DOUBLE_EQ(c.sv->scrollY(), 780 - 488);
    c.sv->scrollTo(-50);
    EXPECT_DOUBLE_EQ(c.sv->scrollY(), 0);
}
