// The registries: replacement on filing, stale entries, cancel-all, and the
// table of global actions.
#include "shell_fixture.h"

using namespace tb;
using namespace tb::shelltest;

namespace {

class RegistryTest : public ShellTest {
protected:
    // Parented to the stage root, not to a scene, so these tests need no scene at all; x starts at
    // 100.
    std::shared_ptr<RectObject> box() { return newRect(eng->stage.root(), 100, 100, 50, 50); }
};

// Filing under a key that is taken only overwrites the stored handle and leaves the older timer
// running, out of reach of any later cancel.
TEST_F(RegistryTest, TimerFiledTwiceUnderOneKeyOnlyTheSecondIsCancelled) {
    int first = 0, second = 0;
    auto& s = shared();
    s.timerStash.file("newTimer_400", eng->timers.start(100, [&](const TimerEvent&) { ++first; }));
    s.timerStash.file("newTimer_400", eng->timers.start(100, [&](const TimerEvent&) { ++second; }));
    EXPECT_EQ(s.timerStash.size(), 1u);
    s.cancelAllTimers();
    // Both timers fall due at 100 ms, so 200 ms would show either of them firing.
    eng->advance(200);
    EXPECT_EQ(first, 1) << "the replaced timer runs on";
    EXPECT_EQ(second, 0);
}

TEST_F(RegistryTest, AFiredEntryStaysUntilTheNextCancelAllWhichDropsIt) {
    int fired = 0;
    auto& s = shared();
    Handle h = eng->timers.start(10, [&](const TimerEvent&) { ++fired; });
    s.timerStash.file("newTimer_735", h);
    eng->advance(50);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(s.timerStash.has("newTimer_735"));
    EXPECT_EQ(s.timerStash.get("newTimer_735"), h);
    // A new timer that happens to run when the cancel comes is not touched.
    int other = 0;
    // The table still holds the handle of the timer that fired at 10 ms. Cancelling that stale
    // handle must not strike this running timer, as it could if handles were used again.
    Handle live = eng->timers.start(100, [&](const TimerEvent&) { ++other; });
    s.cancelAllTimers();
    EXPECT_EQ(s.timerStash.size(), 0u);
    EXPECT_TRUE(eng->timers.isActive(live));
    eng->advance(200);
    EXPECT_EQ(other, 1);
}

// A key that went through one cancel-all can be filed again, and the next cancel-all reaches the
// new timer.
TEST_F(RegistryTest, EachCancelAllStartsAnEmptyTable) {
    auto& s = shared();
    int a = 0, b = 0;
    s.timerStash.file("k", eng->timers.start(100, [&](const TimerEvent&) { ++a; }));
    s.cancelAllTimers();
    s.timerStash.file("k", eng->timers.start(100, [&](const TimerEvent&) { ++b; }));
    EXPECT_EQ(s.timerStash.size(), 1u);
    s.cancelAllTimers();
    eng->advance(200);
    EXPECT_EQ(a + b, 0);
    // Zero is what the table gives for a key it does not hold.
    EXPECT_EQ(s.timerStash.get("k"), 0u);
}

// The move runs from 100 to 1100 over 1000 ms and is cut at 500 ms. The midpoint is only bounded,
// not computed, so the test does not hang on the easing curve.
TEST_F(RegistryTest, CancelAllTransitionsStopsThemWhereTheyStand) {
    auto o = box();
    TransitionOptions opt;
    opt.timeMs = 1000;
    Props to;
    to.x = 1100;
    shared().trans.file("pulse", eng->transitions.to(o, to, opt));
    eng->advance(500);
    double mid = o->x;
    EXPECT_GT(mid, 100);
    EXPECT_LT(mid, 1100);
    shared().cancelAllTransitions();
    eng->advance(1000);
    EXPECT_DOUBLE_EQ(o->x, mid);
    EXPECT_EQ(shared().trans.size(), 0u);
}

// The handle outlives the cancel: the tween is paused, not removed, and can still be asked about.
// The 5000 ms that follow would cover even three runs of one second, so a tween still running
// would have moved on or completed.
TEST_F(RegistryTest, CancelAllTweensPausesAndNeverRewinds) {
    auto o = box();
    bool completed = false;
    TweenOptions opt;
    opt.seconds = 1;
    opt.repeat = 2;
    opt.onComplete = [&](DisplayObject&) { completed = true; };
    Props to;
    to.rotation = 90;
    Handle h = eng->tweens.to(o, to, opt);
    shared().gt.file("rock", h);
    eng->advance(500);
    double mid = o->rotation;
    EXPECT_GT(mid, 0);
    shared().cancelAllTweens();
    EXPECT_TRUE(eng->tweens.isPaused(h));
    eng->advance(5000);
    EXPECT_DOUBLE_EQ(o->rotation, mid) << "left where the tween stood, not put back";
    EXPECT_FALSE(completed);
    EXPECT_EQ(shared().gt.size(), 0u);
}

// The cancel-alls work from the tables alone; a timer or transition started on the engine without
// being filed runs to its end.
TEST_F(RegistryTest, WhatIsNotFiledSurvivesEveryCancelAll) {
    int fired = 0;
    eng->timers.start(100, [&](const TimerEvent&) { ++fired; });
    auto o = box();
    Props to;
    to.alpha = 0;
    TransitionOptions opt;
    opt.timeMs = 100;
    eng->transitions.to(o, to, opt);
    auto& s = shared();
    s.cancelAllTimers();
    s.cancelAllTransitions();
    s.cancelAllTweens();
    eng->advance(200);
    EXPECT_EQ(fired, 1);
    EXPECT_DOUBLE_EQ(o->alpha, 0);
}

TEST_F(RegistryTest, GlobalActionsRunThePageThatPublishedLast) {
    std::vector<std::string> ran;
    publishGlobal("cek", [&](DisplayObject*) { ran.push_back("page_4"); });
    EXPECT_TRUE(hasGlobal("cek"));
    publishGlobal("cek", [&](DisplayObject*) { ran.push_back("page_5"); });
    EXPECT_TRUE(callGlobal("cek"));
    EXPECT_EQ(ran, std::vector<std::string>{"page_5"});

    // An unknown name is no error that stops the game: the call returns false and names the
    // missing action on stderr.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(callGlobal("minusLampu"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("minusLampu"), std::string::npos);
}

TEST_F(RegistryTest, ATapCallsTheGlobalThatIsInForceWhenItComes) {
    standIn("page_4");
    std::vector<std::string> ran;
    // The tap is bound to the name, not to the function published at that moment. The second
    // publish below therefore wins, and the action receives the tapped layer, whose name is
    // "button".
    hooks("page_4").showDid = [&](StandIn& s) {
        publishGlobal("but_a", [&](DisplayObject* o) { ran.push_back("first " + o->name); });
        s.onTapGlobal("button", "but_a");
    };
    eng->scenes.gotoScene("page_4");
    publishGlobal("but_a", [&](DisplayObject* o) { ran.push_back("later " + o->name); });
    tapLayer("page_4", "button");
    EXPECT_EQ(ran, std::vector<std::string>{"later button"});
}

// The action replaces its own entry while it is running, so the call must not depend on the stored
// function staying in place. The first call adds 1, the second runs the replacement and adds 10,
// which gives 11.
TEST_F(RegistryTest, AnActionMayPublishUnderItsOwnName) {
    int runs = 0;
    publishGlobal("but_ya", [&](DisplayObject*) {
        ++runs;
        publishGlobal("but_ya", [&](DisplayObject*) { runs += 10; });
    });
    EXPECT_TRUE(callGlobal("but_ya"));
    EXPECT_TRUE(callGlobal("but_ya"));
    EXPECT_EQ(runs, 11);
}

}  // namespace
