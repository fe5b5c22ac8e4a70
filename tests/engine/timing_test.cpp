// Timers, transitions and tweens: order, repeats, values at chosen instants.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/FramePacer.h"
#include "engine/motion/Timers.h"
#include "engine/motion/Transitions.h"
#include "engine/motion/Tweens.h"

using namespace tb;

namespace {

// Steps a Timers service in 60 fps frames, like the engine does.
struct FrameTimers {
    Timers timers;
    long long frame = 0;
    // Multiplies in integers before dividing, so whole-millisecond frames come out exact: frame 6
    // is 6000 / 60 = 100.0. Adding 16.67 ms per frame would gather rounding error and could push a
    // timer due at 100 ms into the next frame.
    double now() const { return static_cast<double>(frame * 1000) / 60; }
    // Stops on the first frame at or after `ms`, and does nothing when that time is already
    // reached. The small tolerance keeps a target such as 1000.0 * 5 / 60 from costing an extra
    // frame through rounding.
    void runUntil(double ms) {
        while (now() < ms - 1e-9) {
            ++frame;
            // The clock is set before the update, so a timer started inside a callback is timed
            // from the current frame and not from the one before.
            timers.setNow(now());
            timers.update(now());
        }
    }
};

std::shared_ptr<RectObject> rectAt(Group& g, double x) { return newRect(g, x, 0, 10, 10); }

}  // namespace

// All due times fall on whole frames. D is due at 100, 200 and 300 ms, so its third firing ties
// with A at 300, and A goes first because it was started first, although D has fired before.
TEST(Timers, FireInDueOrderTiesInStartOrder) {
    FrameTimers f;
    std::vector<std::string> log;
    // The returned callback copies `name`, because the parameter is gone by the time the timer
    // fires. `log` is held by reference and must outlive the timers' updates.
    auto rec = [&](const char* name) { return [&log, name](const TimerEvent& e) {
        log.push_back(std::string(name) + "#" + std::to_string(e.count)); }; };
    f.timers.start(300, rec("A"));
    f.timers.start(100, rec("B"));
    f.timers.start(100, rec("C"));
    // The count is the total number of firings, not the repeats after the first: 3 gives D#1 to
    // D#3.
    f.timers.start(100, rec("D"), 3);
    f.runUntil(1000);
    EXPECT_EQ(log, (std::vector<std::string>{"B#1", "C#1", "D#1", "D#2", "A#1", "D#3"}));
    EXPECT_EQ(f.timers.activeCount(), 0u);
}

TEST(Timers, DueAtTheEndOfAFrameFiresInIt) {
    FrameTimers f;
    int fired = 0;
    f.timers.start(100, [&](const TimerEvent&) { ++fired; });  // frame 6 is exactly 100 ms
    // Stops at 83.33 ms, the last frame before the timer is due.
    f.runUntil(1000.0 * 5 / 60);
    EXPECT_EQ(f.frame, 5);
    EXPECT_EQ(fired, 0);
    f.runUntil(100);
    EXPECT_EQ(f.frame, 6);
    EXPECT_EQ(fired, 1);
}

TEST(Timers, EndlessRepeatKeepsFiring) {
    FrameTimers f;
    int fired = 0;
    Handle h = f.timers.start(250, [&](const TimerEvent&) { ++fired; }, Timers::kForever);
    f.runUntil(10000);
    // 250 ms is 15 frames, so 10000 / 250 = 40 firings, the last of them on the final frame
    // itself.
    EXPECT_EQ(fired, 40);
    EXPECT_TRUE(f.timers.isActive(h));
}

TEST(Timers, CallbackCancelsItselfAndOthers) {
    FrameTimers f;
    int self = 0, other = 0;
    // Declared ahead of the start call because the callback needs a handle that exists only once
    // `start` has returned. It is captured by reference and read later, during an update.
    Handle selfH = 0;
    selfH = f.timers.start(100, [&](const TimerEvent& e) {
        ++self;
        // Cancels from inside its own second firing, at 200 ms. Without effect, the timer would
        // fire 20 times by 2000 ms.
        if (e.count == 2) f.timers.cancel(selfH);
    }, Timers::kForever);
    // Two timers due in the same frame: the first cancels the second.
    Handle victim = 0;
    // Reads `victim` when it fires, after the next line has filled it in. Start order puts this
    // timer first at 500 ms, so the update has to notice a cancellation made during its own pass.
    f.timers.start(500, [&](const TimerEvent&) { f.timers.cancel(victim); });
    victim = f.timers.start(500, [&](const TimerEvent&) { ++other; });
    f.runUntil(2000);
    EXPECT_EQ(self, 2);
    EXPECT_EQ(other, 0);
    EXPECT_FALSE(f.timers.isActive(selfH));
    // Cancelling what is gone does nothing.
    f.timers.cancel(selfH);
    f.timers.cancel(12345);
}

TEST(Timers, TimerStartedInACallbackWaitsForTheNextFrame) {
    FrameTimers f;
    std::vector<double> at;
    f.timers.start(100, [&](const TimerEvent&) {
        at.push_back(f.now());
        // With a delay of 0 this timer is already due at 100 ms, yet it must not join the update
        // that is running; it fires on frame 7, at 116.67 ms.
        f.timers.start(0, [&](const TimerEvent&) { at.push_back(f.now()); });
    });
    // A 0 ms repeat must not spin for ever inside one update.
    int spins = 0;
    Handle spinner = f.timers.start(0, [&](const TimerEvent&) { ++spins; }, Timers::kForever);
    f.runUntil(200);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_DOUBLE_EQ(at[0], 100);
    EXPECT_NEAR(at[1], 100 + 1000.0 / 60, 1e-9);
    // 200 ms is 12 frames.
    EXPECT_EQ(spins, 12);  // once per frame
    f.timers.cancel(spinner);
}

// `atMs` is counted from the start call and includes the delay, while `timeMs` covers only the
// movement after it. With a delay of 500 and a time of 1000, `atMs` 1000 is the halfway point.
struct TransitionCase {
    const char* name;
    Easing easing;
    double timeMs, delayMs, atMs, expectX;
};

// x runs from 0 to 100, so `expectX` is the eased progress in percent. In-out cubic is 4t³ in the
// first half, 4 * 0.25³ = 0.0625 or 6.25, and its mirror image in the second, 1 - 0.0625 or 93.75.
TEST(Transitions, ValuesAtChosenInstants) {
    const TransitionCase cases[] = {
        {"linear quarter", Easing::Linear, 1000, 0, 250, 25},
        {"linear end", Easing::Linear, 1000, 0, 1000, 100},
        {"linear past end", Easing::Linear, 1000, 0, 5000, 100},
        {"in-out cubic quarter", Easing::InOutCubic, 1000, 0, 250, 6.25},
        {"in-out cubic half", Easing::InOutCubic, 1000, 0, 500, 50},
        {"in-out cubic three quarters", Easing::InOutCubic, 1000, 0, 750, 93.75},
        {"still in the delay", Easing::Linear, 1000, 500, 400, 0},
        {"half after the delay", Easing::Linear, 1000, 500, 1000, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Group g;
        auto r = rectAt(g, 0);
        Transitions tr;
        tr.to(r, Props{.x = 100}, {.timeMs = c.timeMs, .delayMs = c.delayMs, .easing = c.easing});
        // Update at a few earlier instants too: the value must not depend on them.
        for (double t : {c.atMs / 3, c.atMs / 2, c.atMs}) tr.update(t);
        EXPECT_NEAR(r->x, c.expectX, 1e-9);
    }
}

TEST(Transitions, StartValuesTakenWhenTheDelayRunsOut) {
    Group g;
    auto r = rectAt(g, 0);
    Transitions tr;
    tr.to(r, Props{.x = 100, .alpha = 0}, {.timeMs = 1000, .delayMs = 500});
    tr.update(100);
    r->x = 40;  // moved while the transition waits
    // The first update with the delay over takes 40 as the start value. Halfway through, at 1000
    // ms, x is 40 + 60 / 2 = 70; a start value taken at the call would give 50.
    tr.update(500);
    tr.update(1000);
    EXPECT_NEAR(r->x, 70, 1e-9);
    EXPECT_NEAR(r->alpha, 0.5, 1e-9);
}

TEST(Transitions, ZeroMsAppliesInsideTheCall) {
    Group g;
    auto r = rectAt(g, 0);
    Transitions tr;
    int done = 0;
    // The values are set and the callback has run before `to` returns, so the handle it gives back
    // is already inactive.
    Handle h = tr.to(r, Props{.x = 7, .alpha = 0}, {.timeMs = 0, .onComplete = [&](DisplayObject&) { ++done; }});
    EXPECT_EQ(r->x, 7);
    EXPECT_EQ(r->alpha, 0);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(tr.isActive(h));
    // With a delay it waits for the update.
    tr.to(r, Props{.x = 9}, {.timeMs = 0, .delayMs = 100});
    EXPECT_EQ(r->x, 7);
    tr.update(100);
    EXPECT_EQ(r->x, 9);
}

TEST(Transitions, CompletionOnceCancelStopsAndRemovedObjectStopsSilently) {
    Group g;
    auto a = rectAt(g, 0), b = rectAt(g, 0), c = rectAt(g, 0);
    Transitions tr;
    int doneA = 0, doneB = 0, doneC = 0;
    tr.to(a, Props{.x = 100}, {.timeMs = 100, .onComplete = [&](DisplayObject&) { ++doneA; }});
    Handle hb = tr.to(b, Props{.x = 100}, {.timeMs = 100, .onComplete = [&](DisplayObject&) { ++doneB; }});
    tr.to(c, Props{.x = 100}, {.timeMs = 100, .onComplete = [&](DisplayObject&) { ++doneC; }});
    tr.update(50);
    tr.cancel(hb);
    // `c` still holds the object, so its transition must end because the object left its group,
    // not because it was destroyed.
    c->removeSelf();
    tr.update(100);
    // A further update after the end would show a completion reported twice.
    tr.update(200);
    EXPECT_EQ(doneA, 1);
    EXPECT_EQ(doneB, 0);
    EXPECT_NEAR(b->x, 50, 1e-9);
    EXPECT_EQ(doneC, 0);
    EXPECT_EQ(tr.activeCount(), 0u);
    // Starting one on a removed object, or on an object of a removed group, does nothing.
    auto sub = newGroup(g);
    auto inner = rectAt(*sub, 0);
    sub->removeSelf();
    // A transition of 0 ms takes effect inside the call, so x would be 5 at once if this one were
    // accepted.
    tr.to(c, Props{.x = 5}, {.timeMs = 0});
    tr.to(inner, Props{.x = 5}, {.timeMs = 100});
    tr.update(300);
    EXPECT_NE(c->x, 5);
    EXPECT_EQ(inner->x, 0);
}

TEST(Transitions, CompletionMayStartAndCancelTransitions) {
    Group g;
    auto a = rectAt(g, 0), b = rectAt(g, 0);
    Transitions tr;
    // Started before the one on `a`, so the update at 100 ms moves `b` to 50 before the completion
    // of `a` cancels it. As that is the first update, the other order would leave `b` at 0.
    Handle hb = tr.to(b, Props{.x = 100}, {.timeMs = 200});
    tr.to(a, Props{.x = 10}, {.timeMs = 100, .onComplete = [&](DisplayObject& o) {
        tr.cancel(hb);
        // Runs from 100 ms, the time of the update that called back, and from x = 10. That gives
        // 15 at 150 ms and 20 at 200 ms.
        tr.to(a, Props{.x = 20}, {.timeMs = 100});
    }});
    tr.update(100);
    EXPECT_EQ(a->x, 10);
    tr.update(150);
    EXPECT_NEAR(a->x, 15, 1e-9);
    EXPECT_NEAR(b->x, 50, 1e-9);
    tr.update(300);
    EXPECT_EQ(a->x, 20);
    EXPECT_NEAR(b->x, 50, 1e-9);
}

// `repeat` counts the passes after the first, and -1 means endless. With `reflect` every second
// pass runs backward: at 1250 ms the second pass is a quarter done, so x is 75 and not 25. A
// finite tween rests where its last pass ended, which is 0 after a backward one.
struct TweenCase {
    const char* name;
    int repeat;
    bool reflect;
    double atMs, expectX;
};

TEST(Tweens, ValuesAtChosenInstants) {
    const TweenCase cases[] = {
        {"first pass", 1, false, 250, 25},
        {"second pass starts over", 1, false, 1250, 25},
        {"reflected second pass runs back", 1, true, 1250, 75},
        {"reflected, third pass forward again", 2, true, 2250, 25},
        {"finite, done forward", 1, false, 3000, 100},
        {"finite, done after a backward pass", 1, true, 3000, 0},
        {"endless keeps going", -1, true, 10250, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Group g;
        auto r = rectAt(g, 0);
        Tweens tw;
        // Tween options are in seconds, while `update` takes milliseconds.
        tw.to(r, Props{.x = 100}, {.seconds = 1, .repeat = c.repeat, .reflect = c.reflect});
        tw.update(0);
        // The endless case jumps from 5125 to 10250 ms, over several whole passes, so the pass
        // must follow from the elapsed time and not from a count of updates.
        tw.update(c.atMs / 2);
        tw.update(c.atMs);
        EXPECT_NEAR(r->x, c.expectX, 1e-9);
    }
}

TEST(Tweens, CompletionOnlyAfterAFiniteCount) {
    Group g;
    auto a = rectAt(g, 0), b = rectAt(g, 0);
    Tweens tw;
    int doneA = 0, doneB = 0;
    // Two repeats make three passes, so this one completes after 1.5 s; the reflected one below
    // goes on for the whole minute.
    Handle ha = tw.to(a, Props{.x = 100}, {.seconds = 0.5, .repeat = 2, .onComplete = [&](DisplayObject&) { ++doneA; }});
    Handle hb = tw.to(b, Props{.x = 100}, {.seconds = 0.5, .repeat = -1, .reflect = true,
                                           .onComplete = [&](DisplayObject&) { ++doneB; }});
    for (double t = 0; t <= 60000; t += 1000.0 / 60) tw.update(t);
    EXPECT_EQ(doneA, 1);
    EXPECT_EQ(doneB, 0);
    EXPECT_FALSE(tw.isRunning(ha));
    EXPECT_TRUE(tw.isRunning(hb));
    EXPECT_EQ(tw.runningCount(), 1u);
}

TEST(Tweens, StartValuesTakenWhenTheDelayRunsOut) {
    Group g;
    auto r = rectAt(g, 0);
    Tweens tw;
    tw.to(r, Props{.x = 100}, {.seconds = 1, .delaySeconds = 1});
    tw.update(500);
    EXPECT_EQ(r->x, 0);
    r->x = 30;
    // The delay ends here and 30 becomes the start value, so halfway at 1500 ms x is 30 + 70 / 2 =
    // 65.
    tw.update(1000);
    tw.update(1500);
    EXPECT_NEAR(r->x, 65, 1e-9);
}

TEST(Tweens, PauseIsFinal) {
    Group g;
    auto r = rectAt(g, 0);
    Tweens tw;
    int done = 0;
    Handle h = tw.to(r, Props{.x = 100}, {.seconds = 1, .onComplete = [&](DisplayObject&) { ++done; }});
    tw.update(0);
    tw.update(400);
    // Holds x at the 40 reached at 400 ms. The later updates go well past the planned end, yet
    // neither move the object nor run the callback.
    tw.pause(h);
    EXPECT_TRUE(tw.isPaused(h));
    EXPECT_FALSE(tw.isRunning(h));
    tw.update(800);
    tw.update(5000);
    EXPECT_NEAR(r->x, 40, 1e-9);
    EXPECT_EQ(done, 0);
}

TEST(Tweens, RewindRestoresStartValuesAndPauses) {
    Group g;
    auto r = rectAt(g, 10);
    r->xScale = 1;
    Tweens tw;
    Handle h = tw.to(r, Props{.x = 110, .xScale = 2}, {.seconds = 1, .delaySeconds = 0.5, .repeat = -1});
    // The delay ends at 500 ms, so at 1000 ms the tween is halfway: 10 + 100 / 2 = 60.
    tw.update(500);
    tw.update(1000);
    EXPECT_NEAR(r->x, 60, 1e-9);
    // Puts back each animated property, here x and xScale, and also pauses the tween, so the
    // update at 1500 ms leaves x alone.
    tw.rewind(h);
    EXPECT_EQ(r->x, 10);
    EXPECT_EQ(r->xScale, 1);
    EXPECT_TRUE(tw.isPaused(h));
    tw.update(1500);
    EXPECT_EQ(r->x, 10);
    // A paused tween can still be rewound to where it started.
    Handle h2 = tw.to(r, Props{.x = 50}, {.seconds = 1});
    tw.update(2000);
    tw.update(2500);
    tw.pause(h2);
    tw.rewind(h2);
    EXPECT_EQ(r->x, 10);
}

TEST(Tweens, RemovedObjectStopsSilently) {
    Group g;
    auto r = rectAt(g, 0);
    Tweens tw;
    int done = 0;
    Handle h = tw.to(r, Props{.x = 100}, {.seconds = 1, .onComplete = [&](DisplayObject&) { ++done; }});
    tw.update(0);
    r->removeSelf();
    // Well past the end of the tween, so the callback would have run by now had the object stayed
    // in its group.
    tw.update(2000);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(tw.isRunning(h));
    tw.pause(h);
    tw.rewind(h);  // harmless on a forgotten tween
    // Drops the test's own reference; the next update must cope without it.
    r.reset();
    tw.update(3000);
}

// An entry that ends, one way or another, lets go of its callback (and what
// the callback holds) at once, and the next entry started is a fresh one.
TEST(Motion, EndedEntriesLetGoOfTheirCallbacks) {
    struct Case {
        const char* what;
        // Starts an entry whose callback holds `held`, ends it, then starts
        // a second entry; returns how often the first callback ran.
        std::function<int(std::shared_ptr<int> held)> run;
        int runs;
    };
    const Case cases[] = {
        {"timer fired", [](std::shared_ptr<int> held) {
             FrameTimers t;
             int fired = 0;
             t.timers.start(100, [held, &fired](const TimerEvent&) { ++fired; });
             // Drops the local reference, so that only the callback keeps the int alive.
             held.reset();
             t.runUntil(200);
             t.timers.start(100, [](const TimerEvent&) {});
             t.runUntil(400);
             return fired;
         }, 1},
        {"timer cancelled", [](std::shared_ptr<int> held) {
             FrameTimers t;
             int fired = 0;
             Handle h = t.timers.start(100, [held, &fired](const TimerEvent&) { ++fired; }, Timers::kForever);
             held.reset();
             // Long enough for the firings at 100 and 200 ms, which are the two expected; the
             // cancel comes before the third.
             t.runUntil(250);
             t.timers.cancel(h);
             Handle next = t.timers.start(100, [](const TimerEvent&) {});
             EXPECT_TRUE(t.timers.isActive(next));
             // The old handle must stay dead even while a newer timer is active.
             EXPECT_FALSE(t.timers.isActive(h));
             t.runUntil(500);
             return fired;
         }, 2},
        {"transition completed", [](std::shared_ptr<int> held) {
             Group root;
             auto r = rectAt(root, 0);
             Transitions tr;
             int done = 0;
             Props p;
             p.x = 100;
             // Filled by position: time, delay, easing, completion.
             tr.to(r, p, {100, 0, Easing::Linear, [held, &done](DisplayObject&) { ++done; }});
             held.reset();
             tr.update(200);
             p.x = 300;
             // Times the second transition from 200 ms. It runs from 100 to 300 in 100 ms, so x is
             // 200 at 250 ms.
             tr.setNow(200);
             tr.to(r, p, {100, 0, Easing::Linear, {}});
             tr.update(250);
             EXPECT_DOUBLE_EQ(r->x, 200) << "the second transition starts from where the first ended";
             return done;
         }, 1},
        {"transition cancelled", [](std::shared_ptr<int> held) {
             Group root;
             auto r = rectAt(root, 0);
             Transitions tr;
             int done = 0;
             Props p;
             p.x = 100;
             Handle h = tr.to(r, p, {100, 0, Easing::Linear, [held, &done](DisplayObject&) { ++done; }});
             held.reset();
             // Cancelled before any update, so the callback never runs.
             tr.cancel(h);
             EXPECT_FALSE(tr.isActive(h));
             tr.update(200);
             return done;
         }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto held = std::make_shared<int>(1);
        std::weak_ptr<int> watch = held;
        EXPECT_EQ(c.run(std::move(held)), c.runs);
        EXPECT_TRUE(watch.expired()) << "the ended entry still holds its callback";
    }
}

// The window loop's pace, on a simulated clock: a frame's work, a present
// that may wait for the display's refresh, and sleeps that overshoot.
TEST(FramePacer, SixtyFramesASecondWhateverTheDisplay) {
    struct Case {
        const char* what;
        double workMs;       // update and draw
        double refreshMs;    // the display's refresh when the present waits for it; 0: it does not
        double overshootMs;  // how much later than asked every sleep ends
        int minFrames, maxFrames;  // presented in 10 s (the first refresh may be missed)
    };
    const Case cases[] = {
        {"no vsync, exact sleeps", 3, 0, 0, 598, 601},
        {"no vsync, sleeps a millisecond late", 3, 0, 1, 598, 601},
        {"no vsync, heavy frames", 15, 0, 0.5, 598, 601},
        {"60 Hz display", 3, 1000.0 / 60, 0.1, 598, 601},
        {"59.94 Hz display", 3, 1000.0 / 59.94, 0.1, 596, 600},
        {"75 Hz display", 3, 1000.0 / 75, 0.1, 598, 601},
        {"144 Hz display", 3, 1000.0 / 144, 0.1, 598, 601},
        {"240 Hz display", 3, 1000.0 / 240, 0.1, 598, 601},
        {"frames slower than the display", 25, 0, 0.1, 399, 401},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FramePacer pacer(1000.0 / 60);
        double t = 0;
        int presented = 0;
        while (true) {
            t += c.workMs;
            // Moves the present to the next refresh. At 75 Hz, work ending at 14 ms is shown at
            // 26.67 ms. The small subtraction keeps a time already on a refresh from being rounded
            // up to the one after.
            if (c.refreshMs > 0) t = std::ceil(t / c.refreshMs - 1e-9) * c.refreshMs;
            if (t >= 10000) break;
            ++presented;
            const double wait = pacer.waitAfterFrame(t);
            EXPECT_GE(wait, 0);
            // The overshoot belongs to sleeping, so a frame with no wait starts the next one on
            // time.
            if (wait > 0) t += wait + c.overshootMs;
        }
        EXPECT_GE(presented, c.minFrames);
        EXPECT_LE(presented, c.maxFrames);
    }
}

// After a stall the loop goes on at its pace from there: no burst of frames
// to make up for the lost time.
TEST(FramePacer, AStallIsNotMadeUpFor) {
    FramePacer pacer(1000.0 / 60);
    double t = 0;
    // The right side is evaluated first: 2 ms of work are added to `t`, then the wait worked out
    // for that new time. Ten regular frames give the pacer a schedule to fall behind.
    for (int i = 0; i < 10; ++i) t += pacer.waitAfterFrame(t += 2);
    // This is 30 frame periods. A pacer that kept to its old schedule would return no waits until
    // it had caught up, and frames would start 2 ms apart.
    t += 500;  // one frame that took half a second
    std::vector<double> starts;
    for (int i = 0; i < 6; ++i) {
        t += pacer.waitAfterFrame(t);
        starts.push_back(t);
        t += 2;
    }
    // Compares only starts after the stall: each gap is 2 ms of work plus a wait of about 14.67
    // ms.
    for (std::size_t i = 1; i < starts.size(); ++i) EXPECT_NEAR(starts[i] - starts[i - 1], 1000.0 / 60, 1e-6);
}
