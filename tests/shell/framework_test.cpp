// The scene framework: layers, taps and unhooking, the deferred scene change,
// neighbour recycling, sounds, the hide clean-up and the bookmark.
#include <algorithm>

#include "engine/core/Random.h"
#include "engine/system/Files.h"
#include "shell_fixture.h"
#include "tests/support/special_files.h"

using namespace tb;
using namespace tb::shelltest;

namespace {

class FrameworkTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Registers the three scenes but loads none, so a test can still set their hooks before
        // create or show runs.
        for (const char* n : {"a", "b", "c"}) standIn(n);
    }
    // Index of the first call matching, or -1.
    int callIndex(const std::string& op, int channel = -1, const std::string& file = "") {
        // A negative channel or an omitted file matches any call. As the first match is returned,
        // a test that cares about one stretch of calls clears the log before it.
        const auto& calls = audio().calls;
        for (std::size_t i = 0; i < calls.size(); ++i)
            if (calls[i].op == op && (channel < 0 || calls[i].channel == channel) &&
                (file.empty() || calls[i].file == file))
                return static_cast<int>(i);
        return -1;
    }
    int countOps(const std::string& op) {
        const auto& calls = audio().calls;
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const AudioCall& c) { return c.op == op; }));
    }
};

// ---- layers ---------------------------------------------------------------

TEST_F(FrameworkTest, LayersRecordWhereTheyStartedInCreationOrder) {
    // The numbers after the file name are width, height, x and y, then an optional alpha: lev1 is
    // 400 by 100 at (1500, 120) with alpha 0.8.
    hooks("a").create = [](StandIn& s) {
        s.addImage("lev1", "p4_lev1.png", 400, 100, 1500, 120, 0.8);
        auto hidden = s.addImage("ceklis", "p4_ceklis.png", 300, 300, 1024, 768);
        hidden->alpha = 0;  // hidden at the end of create: shown later fully opaque
        s.addText("scores", "250", 80, 1800, 90);
        SpriteSheet sheet{"loadiiing.png", 100, 50, 4, 400, 50};
        s.addSprite("loader", sheet, {{"run", 1, 4, 400, 1, "forward"}}, 700, 800, 100, 50);
    };
    // Loading builds the scene without showing it, so the values read below are those recorded at
    // the end of create, before any show hook could move a layer.
    eng->scenes.load("a");
    auto* a = scene("a");
    ASSERT_NE(a, nullptr);

    auto lev1 = a->layerAs<ImageObject>("lev1");
    ASSERT_NE(lev1, nullptr);
    // The scene puts the folder in front of the bare name given to create: "images/" for images
    // and, further down, "sprites/" for sheets.
    EXPECT_EQ(lev1->file, "images/p4_lev1.png");
    EXPECT_EQ(lev1->name, "lev1");
    EXPECT_DOUBLE_EQ(lev1->oriX, 1500);
    EXPECT_DOUBLE_EQ(lev1->oriY, 120);
    EXPECT_DOUBLE_EQ(lev1->oriXs, 1);
    EXPECT_DOUBLE_EQ(lev1->oriYs, 1);
    EXPECT_DOUBLE_EQ(lev1->alpha, 0.8);
    EXPECT_DOUBLE_EQ(lev1->oldAlpha, 0.8);
    EXPECT_DOUBLE_EQ(lev1->width, 400);
    EXPECT_DOUBLE_EQ(lev1->height, 100);

    // An alpha of 0 is not recorded as the value to return to. If it were, a later showLayer,
    // which fades to oldAlpha, would leave the layer invisible.
    EXPECT_DOUBLE_EQ(a->layer("ceklis")->oldAlpha, 1);

    auto scores = a->layerAs<TextObject>("scores");
    ASSERT_NE(scores, nullptr);
    EXPECT_EQ(scores->name, "") << "a text layer records no name";
    EXPECT_EQ(scores->text, "250");
    EXPECT_EQ(scores->font, "Porky's");
    EXPECT_DOUBLE_EQ(scores->fontSize, 80);
    EXPECT_DOUBLE_EQ(scores->oriX, 1800);

    auto loader = a->layerAs<SpriteObject>("loader");
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->type, "sprite");
    EXPECT_EQ(loader->sheet.file, "sprites/loadiiing.png");
    // The sprite takes the 100 by 50 size passed to addSprite, not the 400 by 50 of the whole
    // sheet.
    EXPECT_DOUBLE_EQ(loader->width, 100);
    EXPECT_DOUBLE_EQ(loader->x, 700);

    // Bottom to top in creation order (the stand-in's own button first).
    const auto& kids = a->view()->children();
    ASSERT_EQ(kids.size(), 5u);
    EXPECT_EQ(kids[0]->name, "button");
    EXPECT_EQ(kids[1].get(), lev1.get());
    EXPECT_EQ(kids[2]->name, "ceklis");
    EXPECT_EQ(kids[3].get(), scores.get());
    EXPECT_EQ(kids[4].get(), loader.get());
}

TEST_F(FrameworkTest, ShowHideAndFadeGoThroughFiledTransitions) {
    eng->scenes.gotoScene("a");
    auto* a = scene("a");
    auto b = a->layer("button");
    // Set away from 1 so the test can tell that showLayer returns to oldAlpha and not simply to
    // fully opaque.
    b->oldAlpha = 0.9;
    a->hideLayer("button", "hideBtn");
    EXPECT_DOUBLE_EQ(b->alpha, 0) << "0 ms means at once";
    EXPECT_TRUE(shared().trans.has("hideBtn"));
    a->showLayer("button", "showBtn", 100);
    // Halfway through the 100 ms fade alpha must lie strictly between 0 and 0.9. The 60 ms after
    // it bring the total to 110, past the end.
    eng->advance(50);
    EXPECT_GT(b->alpha, 0);
    EXPECT_LT(b->alpha, 0.9);
    eng->advance(60);
    EXPECT_DOUBLE_EQ(b->alpha, 0.9);
    a->fadeLayer("button", "dim", 0.5, 0);
    EXPECT_DOUBLE_EQ(b->alpha, 0.5);
    // A fade filed in trans stops with the clean-up.
    a->fadeLayer("button", "dim", 0, 1000);
    eng->advance(500);
    double mid = b->alpha;
    // Cancelling leaves alpha where the fade had brought it: it neither jumps to the end value nor
    // goes back. The 600 ms that follow would have finished the fade had it still been running.
    shared().cancelAllTransitions();
    eng->advance(600);
    EXPECT_DOUBLE_EQ(b->alpha, mid);
}

TEST_F(FrameworkTest, LayerResetPutsEverythingBack) {
    eng->scenes.load("a");
    auto b = scene("a")->layer("button");
    // Each property is pushed off its starting value, so one that layerReset failed to restore
    // would show up below. The button was created at (300, 300).
    b->x = 5;
    b->y = 6;
    b->alpha = 0.1;
    b->rotation = 33;
    b->isVisible = false;
    b->xScale = 2;
    b->yScale = 3;
    GameScene::layerReset(*b);
    EXPECT_DOUBLE_EQ(b->x, 300);
    EXPECT_DOUBLE_EQ(b->y, 300);
    EXPECT_DOUBLE_EQ(b->alpha, 1);
    EXPECT_DOUBLE_EQ(b->rotation, 0);
    EXPECT_TRUE(b->isVisible);
    EXPECT_DOUBLE_EQ(b->xScale, 1);
    EXPECT_DOUBLE_EQ(b->yScale, 1);
}

// ---- taps and the unhook rule -----------------------------------------------

TEST_F(FrameworkTest, ATapOnAControlGoesNoFurther) {
    std::vector<std::string> ran;
    // Lies over the same point as the button and is created after it, so it is on top and is
    // offered the tap first.
    hooks("a").create = [](StandIn& s) { s.addImage("over", "over.png", 100, 100, 300, 300); };
    hooks("a").showDid = [&](StandIn& s) {
        s.onTap("button", [&](DisplayObject& o) { ran.push_back(o.name); });
        s.onTap("over", [&](DisplayObject& o) { ran.push_back(o.name); });
    };
    eng->scenes.gotoScene("a");
    eng->input.tap(300, 300);
    EXPECT_EQ(ran, std::vector<std::string>{"over"});
    // Hidden at 0 the top control takes no taps, and the one beneath does.
    scene("a")->hideLayer("over", "h");
    eng->input.tap(300, 300);
    EXPECT_EQ(ran, (std::vector<std::string>{"over", "button"}));
}

TEST_F(FrameworkTest, ATapStartedChangeUnhooksOnlyTheTappedControlWhenItFires) {
    int taps = 0, other = 0;
    hooks("a").create = [](StandIn& s) { s.addImage("credits", "c.png", 100, 100, 900, 900); };
    hooks("a").showDid = [&](StandIn& s) {
        // The tap action runs long after showDid has returned, so it keeps the scene as a pointer
        // copied by value and not through the parameter s.
        StandIn* self = &s;
        s.onTap("button", [&, self](DisplayObject&) {
            ++taps;
            SceneChange c;
            c.target = "b";
            c.delayMs = 1000;
            c.key = "newTimer_323";
            self->deferredChange(c, "button");
        });
        s.onTap("credits", [&](DisplayObject&) { ++other; });
    };
    eng->scenes.gotoScene("a");
    // Both layers are fetched while a is on screen, so their listeners can still be checked after
    // the change to b.
    auto button = scene("a")->layer("button");
    auto credits = scene("a")->layer("credits");
    tapLayer("a", "button");
    eng->advance(500);
    // Still live during the delay: a second tap starts a second change.
    EXPECT_TRUE(button->hasTapListener());
    tapLayer("a", "button");
    EXPECT_EQ(taps, 2);
    // The first tap's change is due at 1000 ms and the second's at 1500. This brings the clock to
    // 1010, so only the first has fired, and it takes away the listener of the layer named in
    // deferredChange.
    eng->advance(510);
    EXPECT_EQ(eng->scenes.current(), "b");
    EXPECT_FALSE(button->hasTapListener());
    EXPECT_TRUE(credits->hasTapListener());
    EXPECT_EQ(counts("b").showDid, 1);
}

// Removing a listener must not destroy the action while it is running: label is read after the
// unhook and would be gone otherwise. The second tap finds no listener, so ran holds one entry.
TEST_F(FrameworkTest, AnActionMayTakeAwayItsOwnListener) {
    std::vector<std::string> ran;
    hooks("a").showDid = [&](StandIn& s) {
        StandIn* self = &s;
        const std::string label(64, 'x');  // held on the heap by the action
        s.onTap("button", [&ran, self, label](DisplayObject& o) {
            self->unhook("button");
            ran.push_back(label + o.name);
        });
    };
    eng->scenes.gotoScene("a");
    tapLayer("a", "button");
    tapLayer("a", "button");
    EXPECT_EQ(ran, std::vector<std::string>{std::string(64, 'x') + "button"});
}

TEST_F(FrameworkTest, ATimerStartedChangeUnhooksNothing) {
    hooks("a").showDid = [](StandIn& s) {
        s.onTap("button", [](DisplayObject&) {});
        SceneChange c;
        c.target = "b";
        c.delayMs = 3200;
        c.key = "newTimer_735";
        // No layer name is passed, so there is no control to unhook when the change fires and the
        // button keeps its listener.
        s.deferredChange(c);
    };
    eng->scenes.gotoScene("a");
    auto button = scene("a")->layer("button");
    eng->advance(3200);
    EXPECT_EQ(eng->scenes.current(), "b");
    EXPECT_TRUE(button->hasTapListener());
}

// ---- the deferred scene change ---------------------------------------------------

TEST_F(FrameworkTest, FiledChangesStopWithCancelAllTimersAndUnfiledOnesDoNot) {
    struct Case {
        const char* key;
        bool goes;
    };
    const Case cases[] = {{"newTimer_321", false}, {"", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        book() = Book{};
        hooks("a").showDid = [&](StandIn& s) {
            SceneChange ch;
            ch.target = "b";
            ch.delayMs = 500;
            ch.key = c.key;
            s.deferredChange(ch);
        };
        eng->scenes.gotoScene("a");
        eng->advance(100);
        // Comes at 100 ms, well before the change is due at 500. Only a change filed under a key
        // is among the timers this stops.
        shared().cancelAllTimers();
        eng->advance(500);
        EXPECT_EQ(eng->scenes.current(), c.goes ? "b" : "a");
        // Leaving for c and purging drops a and b, so the next row builds them again and its own
        // showDid hook starts the change.
        eng->scenes.gotoScene("c");
        eng->scenes.purgeHidden();
    }
}

// Every shape of change the game uses, by what comes of it.
TEST_F(FrameworkTest, ChangeShapes) {
    struct Case {
        const char* what;
        std::function<void(SceneChange&)> set;
        bool bHeldBefore;              // b loaded (with a view) before the trigger
        std::vector<std::string> log;  // what b and a do from the trigger on (a go loads, then hides)
        double goesAtMs;               // when b is on screen (from the trigger)
    };
    // In the logs "b:top" marks the first load of the scene and "b:create" each building of its
    // view. A recycle drops the view but keeps the scene, so a load before it leads to a second
    // "b:create" without a second "b:top". Recycling a scene that is not held does nothing.
    const std::vector<Case> cases = {
        {"go", [](SceneChange& c) { c.delayMs = 1000; }, false,
         {"b:top", "b:create", "a:hide will", "a:hide did", "b:show"}, 1000},
        {"load first", [](SceneChange& c) { c.delayMs = 1000; c.loadFirst = true; }, false,
         {"b:top", "b:create", "a:hide will", "a:hide did", "b:show"}, 1000},
        {"load first, recycle", [](SceneChange& c) { c.delayMs = 1000; c.loadFirst = true; c.recycle = true; }, false,
         {"b:top", "b:create", "b:create", "a:hide will", "a:hide did", "b:show"}, 1000},
        {"recycle what is not held", [](SceneChange& c) { c.delayMs = 0; c.recycle = true; }, false,
         {"b:top", "b:create", "a:hide will", "a:hide did", "b:show"}, 0},
        {"recycle; load; after 1500 ms go",
         [](SceneChange& c) { c.delayMs = 3200; c.recycle = true; c.loadThenGoAfterMs = 1500; }, true,
         {"b:create", "a:hide will", "a:hide did", "b:show"}, 4700},
        {"load; recycle; load; after 1500 ms go",
         [](SceneChange& c) { c.delayMs = 0; c.loadAtFire = true; c.recycle = true; c.loadThenGoAfterMs = 1500; },
         false, {"b:top", "b:create", "b:create", "a:hide will", "a:hide did", "b:show"}, 1500},
        {"own steps before the go",
         [](SceneChange& c) { c.delayMs = 0; c.steps = [] { book().log.push_back("steps"); shared().mundur = 60; }; },
         false, {"steps", "b:top", "b:create", "a:hide will", "a:hide did", "b:show"}, 0},
        {"target decided when the timer fires",
         [](SceneChange& c) { c.target = "c"; c.delayMs = 10; c.targetFn = [] { return std::string("b"); }; }, false,
         {"b:top", "b:create", "a:hide will", "a:hide did", "b:show"}, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng = nullptr;
        makeEngine();
        book() = Book{};
        for (const char* n : {"a", "b", "c"}) standIn(n);
        eng->scenes.gotoScene("a");
        if (c.bHeldBefore) eng->scenes.load("b");
        // Clears what the set-up logged. When b is loaded beforehand, its "b:top" and first
        // "b:create" happen here and do not belong to the expected sequence.
        book().log.clear();
        SceneChange ch;
        ch.target = "b";
        // Runs after the default target is set so that a row can replace it, as the last one does:
        // it sets "c" but decides on "b" through targetFn.
        c.set(ch);
        scene("a")->deferredChange(ch);
        // Checks 20 ms early that a is still showing, then steps to the due time: for 3200 + 1500
        // that is 4680 and then 4700. Rows due within 20 ms have no room for the early check.
        if (c.goesAtMs > 20) {
            eng->advance(c.goesAtMs - 20);
            EXPECT_EQ(eng->scenes.current(), "a") << "too early";
        }
        eng->advance(20);
        EXPECT_EQ(eng->scenes.current(), "b");
        EXPECT_EQ(book().log, c.log);
    }
}

TEST_F(FrameworkTest, TheSolveRecyclesThePreviousPageRatherThanTheTarget) {
    // Both are loaded before a is shown, so the change finds two hidden scenes with views and has
    // to pick the right one to recycle.
    eng->scenes.load("c");  // the previous page, held and hidden
    eng->scenes.load("b");  // the next page, already held with a view
    eng->scenes.gotoScene("a");
    SceneChange ch;
    ch.target = "b";
    ch.delayMs = 1000;
    ch.key = "newTimer_a";
    ch.recycle = true;
    // When a name is given here, that scene loses its view in place of the target. So b goes on
    // screen with the view it already had, and c stays held without one.
    ch.recycleName = "c";
    scene("a")->deferredChange(ch);
    eng->advance(1000);
    EXPECT_EQ(eng->scenes.current(), "b");
    EXPECT_EQ(counts("b").created, 1) << "the target is not recycled";
    EXPECT_TRUE(eng->scenes.isHeld("c"));
    EXPECT_FALSE(eng->scenes.hasView("c"));
}

// A load-then-go change uses two timers, and the key covers the first alone. Once that one has
// fired, cancelAllTimers can no longer stop the go.
TEST_F(FrameworkTest, TheSecondTimerOfALoadThenGoIsNotFiled) {
    eng->scenes.gotoScene("a");
    SceneChange ch;
    ch.target = "b";
    ch.delayMs = 0;
    ch.key = "newTimer_428";
    ch.loadThenGoAfterMs = 1500;
    scene("a")->deferredChange(ch);
    // Enough for the 0 ms timer to fire and load b, while a stays on screen until the second timer
    // is done.
    eng->advance(20);
    EXPECT_TRUE(eng->scenes.hasView("b"));
    shared().cancelAllTimers();
    eng->advance(1500);
    EXPECT_EQ(eng->scenes.current(), "b");
}

TEST_F(FrameworkTest, AChangeMayFadeWhereAsked) {
    eng->scenes.gotoScene("a");
    SceneChange ch;
    ch.target = "b";
    ch.delayMs = 900;
    ch.key = "newTimer_562";
    ch.effect = SceneEffect::Fade;
    ch.effectMs = 400;
    scene("a")->deferredChange(ch);
    // 20 ms past the go at 900, so the 400 ms fade is still running. The new scene already counts
    // as current while it fades in.
    eng->advance(920);
    EXPECT_EQ(eng->scenes.current(), "b");
    EXPECT_TRUE(eng->scenes.fadeLook(eng->clock.nowMs()).active());
}

// The pending change must not depend on the scene that started it. When it fires, a no longer
// exists, nor does the button whose listener it was asked to remove, and the go to c still has to
// happen.
TEST_F(FrameworkTest, AnUnfiledChangeOutlivesItsPurgedScene) {
    hooks("a").showDid = [](StandIn& s) {
        s.onTap("button", [](DisplayObject&) {});
        SceneChange c;
        c.target = "c";
        c.delayMs = 3000;
        s.deferredChange(c, "button");
    };
    eng->scenes.gotoScene("a");
    eng->scenes.gotoScene("b");
    eng->scenes.purgeHidden();  // a is gone, view and module
    eng->advance(20);
    EXPECT_FALSE(eng->scenes.isHeld("a"));
    eng->advance(3000);
    EXPECT_EQ(eng->scenes.current(), "c");
}

// ---- scene states --------------------------------------------------------------

TEST_F(FrameworkTest, ASceneReachedASecondTimeIsBuiltAfresh) {
    int taps = 0;
    hooks("a").showDid = [&](StandIn& s) {
        s.layer("button")->x = 1700;  // something moves it while on screen
        s.onTap("button", [&](DisplayObject&) { ++taps; });
    };
    // Showing b recycles a, which drops a's view and keeps the scene. Returning to a then runs
    // create again but not its top level: made stays at 1 and created rises to 2.
    hooks("b").showDid = [](StandIn&) { GameScene::recycleNeighbours({"a"}); };
    eng->scenes.gotoScene("a");
    eng->scenes.gotoScene("b");
    eng->scenes.gotoScene("a");
    EXPECT_EQ(counts("a").made, 1);
    EXPECT_EQ(counts("a").created, 2);
    auto button = scene("a")->layer("button");
    EXPECT_EQ(scene("a")->view()->numChildren(), 1u) << "one fresh set of layers";
    // The show moved the fresh button again; its listener answers once.
    eng->input.tap(1700, 300);
    EXPECT_EQ(taps, 1);
}

// A load does only what is missing: nothing when the view is there, and just the create when a
// recycle has taken the view away.
TEST_F(FrameworkTest, LoadingAHeldSceneWithAViewRunsNothing) {
    eng->scenes.load("a");
    eng->scenes.load("a");
    EXPECT_EQ(counts("a").made, 1);
    EXPECT_EQ(counts("a").created, 1);
    GameScene::recycleNeighbours({"a"});
    eng->scenes.load("a");
    EXPECT_EQ(counts("a").made, 1);
    EXPECT_EQ(counts("a").created, 2);
}

TEST_F(FrameworkTest, NeighbourRecyclingSkipsWhatIsNotHeld) {
    eng->scenes.load("b");
    eng->scenes.gotoScene("a");
    // Names that are not held are passed over without being loaded. b follows some of them in the
    // list, so this also shows that a skipped name does not end the loop.
    GameScene::recycleNeighbours({"c", "", "b", "page_9"});
    EXPECT_FALSE(eng->scenes.isHeld("c"));
    EXPECT_FALSE(eng->scenes.isHeld("page_9"));
    EXPECT_TRUE(eng->scenes.isHeld("b"));
    EXPECT_FALSE(eng->scenes.hasView("b"));
    EXPECT_EQ(eng->scenes.current(), "a");
}

TEST_F(FrameworkTest, EveryFreshLoadSeedsTheRandomSourceFromTheClock) {
    eng->advance(2500);  // wall clock: 1000 + 2 s
    eng->scenes.load("a");
    double first = eng->random.next01();
    Random expect;
    // The seed is the wall clock in whole seconds: 2500 ms after 1000 gives 1002, with the half
    // second dropped.
    expect.seed(1002);
    EXPECT_DOUBLE_EQ(first, expect.next01());
    // A recycle and a create do not seed again; the next fresh load does.
    eng->random.next01();
    GameScene::recycleNeighbours({"a"});
    eng->scenes.load("a");
    // Replays the sequence from seed 1002. Two numbers have been drawn so far, so the next must be
    // the third; a seeding during the second create would have gone back to the first.
    Random after;
    after.seed(1002);
    after.next01();
    after.next01();
    EXPECT_DOUBLE_EQ(eng->random.next01(), after.next01());
    eng->scenes.load("b");
    // The clock has not moved since a was loaded, so the fresh load of b seeds with 1002 again and
    // the first number comes back.
    EXPECT_DOUBLE_EQ(eng->random.next01(), first);
}

TEST_F(FrameworkTest, TheSeedingIsTheLastStepOfTheTopLevel) {
    // A top level whose own steps leave the random source anywhere else:
    // the clock's seeding still comes after them.
    hooks("a").made = [this](StandIn&) {
        eng->random.seed(7);
        eng->random.next01();
    };
    eng->advance(1500);  // wall clock: 1000 + 1 s
    // Had the hook's seed of 7 come after the clock's, the next number would be the second one of
    // that sequence and not the first one of seed 1001.
    eng->scenes.load("a");
    Random expect;
    expect.seed(1001);
    EXPECT_DOUBLE_EQ(eng->random.next01(), expect.next01());
}

// ---- sounds and the hide clean-up ---------------------------------------------------

TEST_F(FrameworkTest, EachLoadRaisesKAutoPlayByTheRuleAsItStands) {
    audio().defaultLengthMs = 3000;
    hooks("a").create = [](StandIn& s) { s.loadSound("isi", "isi.mp3"); };
    eng->scenes.load("a");
    EXPECT_EQ(scene("a")->sounds.count("isi"), 1u);
    EXPECT_EQ(audio().calls.back().file, "audio/isi.mp3");
    EXPECT_DOUBLE_EQ(shared().kAutoPlay, 4000);
    // kAutoPlay times 1000 is now far above any length: it stays.
    audio().defaultLengthMs = 9000;
    hooks("b").create = [](StandIn& s) { s.loadSound("long", "long.mp3"); };
    eng->scenes.load("b");
    EXPECT_DOUBLE_EQ(shared().kAutoPlay, 4000);
    // Below the length it rises.
    shared().kAutoPlay = 2;
    // Loading b again would run nothing while it has a view, so the view is dropped first to make
    // create load the sound a second time. Now 2 * 1000 is below 9000, which gives 9000 + 1000.
    GameScene::recycleNeighbours({"b"});
    eng->scenes.load("b");
    EXPECT_DOUBLE_EQ(shared().kAutoPlay, 10000);
}

TEST_F(FrameworkTest, PlaySetsTheVolumeThenPlays) {
    hooks("a").create = [](StandIn& s) { s.loadSound("cover", "isi.mp3"); };
    hooks("a").showDid = [](StandIn& s) { s.playSound("cover", 1, -1, 0, 0.7); };
    eng->scenes.gotoScene("a");
    int vol = callIndex("volume", 1), play = callIndex("play", 1);
    ASSERT_GE(vol, 0);
    ASSERT_GE(play, 0);
    // The volume has to be set first, or the sound would begin at whatever level the channel was
    // left with.
    EXPECT_LT(vol, play);
    EXPECT_DOUBLE_EQ(audio().calls[vol].volume, 0.7);
    EXPECT_EQ(audio().calls[play].loops, -1);
    EXPECT_EQ(audio().calls[play].file, "audio/isi.mp3");
    // A scene plays only what its own create loaded.
    testing::internal::CaptureStderr();
    // No sound was loaded in a under this key, so the call writes a line naming it to stderr and
    // starts nothing on channel 4.
    scene("a")->playSound("benar", 4);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("benar"), std::string::npos);
    EXPECT_EQ(callIndex("play", 4), -1);
}

TEST_F(FrameworkTest, AHideDuringACueStopsItsChannelBeforeTheSoundIsReleased) {
    hooks("a").create = [](StandIn& s) {
        s.loadSound("isi", "isi.mp3");
        s.loadSound("salah", "ksalah.mp3");
        s.loadSound("soundA", "soundA.wav");
    };
    hooks("a").showDid = [](StandIn& s) {
        s.playSound("isi", 1, -1, 500);
        s.playSound("salah", 6);   // a wrong-letter cue still sounding
        s.playSound("soundA", 2);  // over by the time of the hide
    };
    hooks("a").hideWill = [](StandIn& s) {
        // The plan may list more channels than are in use: only those still active at the hide are
        // stopped.
        s.hideCleanup({.cancelTimers = true, .channels = {1, 2, 3, 4, 5, 6, 7}});
    };
    // Set before the scene is created, so every sound loaded there lasts 1000 ms.
    audio().defaultLengthMs = 1000;
    eng->scenes.gotoScene("a");
    eng->advance(100);
    auto* a = scene("a");
    // The cue on 6 runs longer than the one on 2.
    a->playSound("salah", 6);
    // The clock is now at 1050 ms. The cue on channel 2 ended at 1000, while the one restarted on
    // 6 at 100 runs until 1100.
    eng->advance(950);
    ASSERT_TRUE(audio().isActive(6));
    ASSERT_FALSE(audio().isActive(2));
    // From here the log holds only what the hide does, so the indexes below compare steps of that
    // one clean-up.
    audio().calls.clear();
    eng->scenes.gotoScene("b");

    int stop1 = callIndex("stop", 1), stop6 = callIndex("stop", 6);
    int relIsi = callIndex("release", -1, "audio/isi.mp3"), relSalah = callIndex("release", -1, "audio/ksalah.mp3");
    ASSERT_GE(stop1, 0);
    ASSERT_GE(stop6, 0);
    ASSERT_GE(relSalah, 0);
    EXPECT_LT(stop6, relSalah);
    // This also covers a missing release: callIndex would give -1, which cannot be greater than
    // stop1.
    EXPECT_LT(stop1, relIsi);
    EXPECT_EQ(callIndex("stop", 2), -1) << "a channel that is not active is left alone";
    EXPECT_EQ(countOps("release"), 3);
    // Every release, including that of the finished sound, must come after both stops, so that no
    // channel is still playing a sound when it is let go.
    for (int i = 0; i < static_cast<int>(audio().calls.size()); ++i)
        if (audio().calls[i].op == "release") {
            EXPECT_GT(i, stop6);
            EXPECT_GT(i, stop1);
        }
    EXPECT_TRUE(a->sounds.empty()) << "released sounds forget their keys";
    EXPECT_FALSE(audio().isActive(6));
}

// Timers and transitions are cancelled, whereas tweens are only paused. Tweens and transitions are
// dealt with unless the plan says otherwise; physics keeps running unless the plan asks for a
// stop.
TEST_F(FrameworkTest, HideCleanUpFollowsTheScenesRow) {
    struct Case {
        const char* what;
        HidePlan plan;
        bool timerCancelled, tweenPaused, transitionCancelled, physicsStopped;
    };
    const Case cases[] = {
        {"quiz page", {.cancelTimers = true, .channels = {1, 2, 3, 4, 5}}, true, true, true, false},
        {"game start", {.stopPhysics = true, .cancelTimers = false, .channels = {6}}, false, true, true, true},
        {"keeps its motion",
         {.cancelTimers = true, .channels = {1}, .cancelTweensAndTransitions = false},
         true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng = nullptr;
        makeEngine();
        book() = Book{};
        standIn("a");
        standIn("b");
        // Declared outside the hook that fills them, since they are looked up after the scene has
        // been hidden.
        Handle timer = 0, tween = 0, transition = 0;
        hooks("a").showDid = [&](StandIn& s) {
            engine().physics.start();
            // The timer and the transition last 5000 ms and the tween repeats without end, so none
            // can finish in the 100 ms before the hide. One that is inactive afterwards was
            // therefore cancelled.
            timer = s.fileTimer("newTimer_1", 5000, [] {});
            TweenOptions to;
            to.repeat = -1;
            Props p;
            p.rotation = 10;
            tween = s.fileTween("rock", s.layer("button"), p, to);
            TransitionOptions tr;
            tr.timeMs = 5000;
            Props q;
            q.x = 900;
            transition = s.fileTransition("slide", s.layer("button"), q, tr);
        };
        hooks("a").hideWill = [&](StandIn& s) { s.hideCleanup(c.plan); };
        eng->scenes.gotoScene("a");
        eng->advance(100);
        eng->scenes.gotoScene("b");
        EXPECT_EQ(!eng->timers.isActive(timer), c.timerCancelled);
        EXPECT_EQ(eng->tweens.isPaused(tween), c.tweenPaused);
        EXPECT_EQ(!eng->transitions.isActive(transition), c.transitionCancelled);
        EXPECT_EQ(!eng->physics.isRunning(), c.physicsStopped);
    }
}

TEST_F(FrameworkTest, EveryHideDidClearsTest) {
    eng->scenes.gotoScene("a");
    shared().test = "x";
    // The value must still be there while the scene prepares to hide. It is cleared afterwards,
    // even though the scene does nothing about it itself.
    hooks("a").hideWill = [](StandIn&) { EXPECT_TRUE(shared().test); };
    eng->scenes.gotoScene("b");
    EXPECT_FALSE(shared().test);
}

TEST_F(FrameworkTest, ASecondCreateDecodesNothingAndHoldsOneSoundPerKey) {
    hooks("a").create = [](StandIn& s) { s.loadSound("isi", "isi.mp3"); };
    eng->scenes.load("a");
    // Remembers how many decodes the first create needed. The second load of the same file must
    // not add any, even though the scene's earlier sound is released.
    int decodes = audio().decodes;
    GameScene::recycleNeighbours({"a"});
    eng->scenes.load("a");
    EXPECT_EQ(audio().decodes, decodes);
    EXPECT_EQ(scene("a")->sounds.size(), 1u);
    EXPECT_EQ(countOps("release"), 1) << "the earlier load of the key is let go";
}

// ---- the bookmark -------------------------------------------------------------------------

TEST_F(FrameworkTest, TheBookmarkIsWrittenOnlyWhileKBookmarkReadsAsOne) {
    struct Case {
        std::optional<std::string> value;
        bool writes;
    };
    const Case cases[] = {
        {std::nullopt, false}, {"1", true},   {"1.0", true}, {" 1 ", true}, {"0", false},
        {"2", false},          {"yes", false}, {"", false},  {"1x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.value_or("(unset)"));
        // Removes the file written by an earlier row, so that its presence below can only come
        // from this one.
        std::filesystem::remove(docs + "book.txt");
        shared().kBookmark = c.value;
        GameScene::writeBookmark(7);
        EXPECT_EQ(fileExists(docs + "book.txt"), c.writes);
        // The file holds the number passed in, a line break and a 1, with no line break at the
        // end.
        if (c.writes) EXPECT_EQ(readFile(docs + "book.txt"), "7\n1");
    }
}

TEST_F(FrameworkTest, EveryWriteReplacesTheBookmark) {
    shared().kBookmark = "1";
    // Longer than the new text on purpose: a write over the old bytes without cutting the file
    // would leave a tail behind "2\n1".
    writeFile(docs + "book.txt", "some older and much longer content");
    GameScene::writeBookmark(2);
    EXPECT_EQ(readFile(docs + "book.txt"), "2\n1");
    GameScene::writeBookmark(18);
    EXPECT_EQ(readFile(docs + "book.txt"), "18\n1");
}

// A new bookmark is a document like any other (0666 less the umask); one
// that is replaced keeps its mode.
TEST_F(FrameworkTest, TheBookmarkTakesTheUsualModeAndAReplacedOneKeepsItsOwn) {
    shared().kBookmark = "1";
    const std::string p = docs + "book.txt";
    // 0666 less each mask gives 0644, 0640, 0600 and 0664 in this order.
    for (mode_t mask : {022, 027, 077, 002}) {
        SCOPED_TRACE("umask " + std::to_string(mask));
        testsupport::UmaskScope scope(mask);
        // The file has to be gone first, since a write over an existing one would keep the mode
        // set in the row before and say nothing about the umask.
        std::filesystem::remove(p);
        GameScene::writeBookmark(7);
        EXPECT_EQ(testsupport::permissionsOf(p), 0666 & ~mask);
        // Gives the file a mode unlike the one a new file would get, except under 027, where both
        // are 0640. Under 077 a replacement that lost the mode would come out as 0600.
        ASSERT_EQ(::chmod(p.c_str(), 0640), 0);
        GameScene::writeBookmark(8);
        EXPECT_EQ(testsupport::permissionsOf(p), 0640u);
        EXPECT_EQ(readFile(p), "8\n1");
    }
}

// The writer never opens what stands at "book.txt": it puts a new file in its
// place, so a pipe there cannot make the show wait, and a folder there is
// left alone with a line on stderr.
TEST_F(FrameworkTest, NothingAtTheBookmarkPathMakesTheWriteWait) {
    using namespace tb::testsupport;
    shared().kBookmark = "1";
    const std::string p = docs + "book.txt";
    // Opening a pipe for writing waits until someone reads from it, so a wrong write would hang
    // the run instead of failing. The guard is set up before the loop and covers every kind.
    HangGuard guard(30);
    for (Special k : kSpecials) {
        SCOPED_TRACE(describe(k));
        // Uses remove_all because the entry left by the row before may be a folder, which plain
        // remove deletes only when it is empty.
        std::filesystem::remove_all(p);
        ASSERT_TRUE(makeSpecial(k, p));
        // Captures only the write, so the check for an empty stderr is not disturbed by setting up
        // the special file.
        testing::internal::CaptureStderr();
        GameScene::writeBookmark(7);
        const std::string err = testing::internal::GetCapturedStderr();
        if (k == Special::Folder) {
            EXPECT_TRUE(std::filesystem::is_directory(p));
            EXPECT_NE(err.find("book.txt"), std::string::npos) << err;
        } else {
            // symlink_status looks at the entry itself. Plain status would follow a link and
            // accept one that merely points to a regular file.
            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(p)));
            EXPECT_EQ(readFile(p), "7\n1");
            EXPECT_EQ(err, "");
        }
    }
}

}  // namespace
