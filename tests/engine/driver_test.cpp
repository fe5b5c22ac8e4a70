// The headless driver protocol, in-process with a stand-in scene and once
// through the real binary; plus the engine's frame clock.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/Driver.h"
#include "engine/app/Engine.h"

using namespace tb;

namespace {

// An unset TB_ASSETS becomes an empty string here, because building a std::string from a null
// pointer is undefined.
std::string assetsRoot() {
    const char* a = std::getenv("TB_ASSETS");
    return a ? a : "";
}

// Epoch 0 pins the virtual wall clock to a fixed second, so runs repeat; -1 would start it from
// the real time instead. docsDir stays unset, which gives each engine its own fresh documents
// folder that is deleted with it.
EngineOptions headless(long long epoch = 0) {
    EngineOptions o;
    o.headless = true;
    o.assetsRoot = assetsRoot();
    o.epochSeconds = epoch;
    return o;
}

// A stand-in scene: one button that prints a console line when tapped.
struct Stand : Scene {
    // The rectangle is anchored at its centre and so covers 150..250 on both axes: a tap at 200
    // 200 hits it and one at 900 900 misses. The local pointer may go out of scope because the
    // view keeps the object alive.
    void create(Group& view) override {
        auto b = newRect(view, 200, 200, 100, 100);
        b->setTapListener([](DisplayObject&) {
            engine().console.print("tapped");
            return true;
        });
    }
};

// Runs one driver line and returns what it wrote to stdout.
std::string run(Engine& e, const std::string& line, bool* goOn = nullptr, const StateFields& f = nullptr) {
    // GoogleTest allows one stdout capture at a time, so this helper must not be called while
    // another capture is open. Console lines are caught along with the replies, in the order they
    // were written.
    testing::internal::CaptureStdout();
    bool r = runDriverCommand(e, line, f);
    if (goOn) *goOn = r;
    return testing::internal::GetCapturedStdout();
}

}  // namespace

// The cases share one engine and run in order, so each sees what the earlier ones left behind: the
// first "state" reads scene=- and the one after "goto stand" reads scene=stand. Adding or moving a
// case can change later replies and the totals checked after the loop.
TEST(Driver, RepliesOneLinePerCommand) {
    Engine e(headless());
    e.scenes.registerScene("stand", [] { return std::make_unique<Stand>(); });
    std::vector<std::string> keys, orients;
    e.input.addKeyListener([&](const KeyEvent& k) {
        keys.push_back(k.keyName + " " + k.phase);
        return true;
    });
    e.input.addOrientationListener([&](const OrientationEvent& o) { orients.push_back(o.type); });
    int moves = 0;
    e.input.addTouchListener([&](const TouchEvent& t) {
        // Adds 1 for a Moved touch and 0 for other phases. Returning false leaves the touch
        // unconsumed, so this counter does not take taps away from the scene's button.
        moves += t.phase == TouchPhase::Moved;
        return false;
    });
    auto fields = [] { return std::string(" skoring=250 mundur=60 temp=-"); };

    struct Case {
        const char* line;
        const char* reply;  // "" = no reply at all
    };
    const Case cases[] = {
        {"", ""},
        {"   ", ""},
        {"# a comment", ""},
        {"state", "@ scene=- skoring=250 mundur=60 temp=-\n"},
        {"goto nowhere", "@ error no scene nowhere\n"},
        {"goto stand", "@ ok\n"},
        {"goto stand", "@ ok\n"},
        {"state", "@ scene=stand skoring=250 mundur=60 temp=-\n"},
        {"tap 200 200", "tapped\n@ ok\n"},
        {"tap 900 900", "@ ok\n"},
        {"tap 200", "@ error usage: tap X Y\n"},
        {"tap x 200", "@ error usage: tap X Y\n"},
        {"drag 100 100 100 700 5", "@ ok\n"},
        {"drag 1 2 3", "@ error usage: drag X1 Y1 X2 Y2 STEPS\n"},
        {"key back down", "@ ok\n"},
        {"key back up", "@ ok\n"},
        {"key back sideways", "@ error usage: key NAME down|up\n"},
        {"orientation landscapeLeft", "@ ok\n"},
        {"orientation upsideDownLeft",
         "@ error usage: orientation portrait|portraitUpsideDown|landscapeLeft|landscapeRight\n"},
        {"alert 1", "@ error no alert on screen\n"},
        {"advance 1000", "@ ok\n"},
        {"advance -5", "@ error usage: advance MS\n"},
        {"advance soon", "@ error usage: advance MS\n"},
        {"shot picture.jpg", "@ error usage: shot FILE.png\n"},
        {"dance", "@ error unknown command dance\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Starts false so that the check below proves the command itself returned true. A
        // malformed or unknown command must keep the run going just as a good one does.
        bool goOn = false;
        EXPECT_EQ(run(e, c.line, &goOn, fields), c.reply);
        EXPECT_TRUE(goOn);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"back down", "back up"}));
    EXPECT_EQ(orients, (std::vector<std::string>{"landscapeLeft"}));
    // One Moved touch for each of the 5 steps of the valid drag; the taps and the malformed drag
    // add none.
    EXPECT_EQ(moves, 5);
    // Only "advance 1000" moved the clock. Taps, drags, keys and scene changes take no virtual
    // time, and the rejected advances left it alone.
    EXPECT_DOUBLE_EQ(e.clock.nowMs(), 1000);

    // Without the game's fields every one reads "-".
    EXPECT_EQ(run(e, "state"), "@ scene=stand skoring=- mundur=- temp=-\n");

    // Starts true, the opposite of the loop above, so that quit has to clear it.
    bool goOn = true;
    EXPECT_EQ(run(e, "quit", &goOn), "@ bye\n");
    EXPECT_FALSE(goOn);
}

TEST(Driver, AlertButtonsAndTheGameAskingToExit) {
    Engine e(headless());
    int chosen = 0;
    // Buttons are numbered from 1 in the order given, so 2 is YES. The callback runs inside the
    // driver command, which is how the exit request is already set when the reply is chosen.
    e.system->alerts.show("EXIT", "APA KAMU YAKIN?", {"NO", "YES"}, [&](int i) {
        chosen = i;
        if (i == 2) e.system->requestExit();
    });
    // A number past the last button and a number below 1 get different errors, and neither closes
    // the alert: the third command still finds it open. That one answers "@ exit" in place of "@
    // ok".
    EXPECT_EQ(run(e, "alert 3"), "@ error the alert has no button 3\n");
    EXPECT_EQ(run(e, "alert 0"), "@ error usage: alert N\n");
    EXPECT_EQ(run(e, "alert 2"), "@ exit\n");
    EXPECT_EQ(chosen, 2);

    // The run ends there, with status 0, and later lines are not run.
    std::istringstream rest("advance 100\nstate\n");
    testing::internal::CaptureStdout();
    // The exit request from the alert is still set on this engine, so the output is a single "@
    // exit" with no reply from "state".
    int status = runDriver(e, rest, nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "@ exit\n");
    EXPECT_EQ(status, 0);
}

TEST(Driver, ShotWritesAPng) {
    Engine e(headless());
    newRect(e.stage.root(), 1024, 768, 400, 300)->fill = Color{1, 0, 0, 1};
    // The process id keeps test runs at the same time from writing to one file.
    std::string path = std::filesystem::temp_directory_path() / ("tb-core-shot-" + std::to_string(getpid()) + ".png");
    EXPECT_EQ(run(e, "shot " + path), "@ ok\n");
    std::ifstream in(path, std::ios::binary);
    char sig[8] = {};
    in.read(sig, 8);
    // A PNG file starts with the byte 0x89 followed by the letters PNG, so the comparison skips
    // the first byte. The buffer is zeroed beforehand, so a missing or short file fails the check
    // instead of comparing garbage.
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
    std::filesystem::remove(path);
}

TEST(Driver, CommandLine) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        // Null for the rejected command lines, where only the presence of an error matters.
        std::function<void(const CommandLine&)> check;
    };
    const Case cases[] = {
        {{}, true, [](const CommandLine& c) {
             EXPECT_FALSE(c.headless);
             EXPECT_EQ(c.epoch, -1);
             EXPECT_EQ(c.windowW, 1024);
             EXPECT_EQ(c.windowH, 768);
         }},
        {{"--headless", "--script", "s.txt", "--docs", "/tmp/d", "--epoch", "1700000000", "--assets", "a/"}, true,
         [](const CommandLine& c) {
             EXPECT_TRUE(c.headless);
             EXPECT_EQ(c.script, "s.txt");
             EXPECT_EQ(c.docs, "/tmp/d");
             EXPECT_EQ(c.epoch, 1700000000);
             EXPECT_EQ(c.assets, "a/");
         }},
        {{"--window", "800x600", "--fullscreen"}, true, [](const CommandLine& c) {
             EXPECT_EQ(c.windowW, 800);
             EXPECT_EQ(c.windowH, 600);
             EXPECT_TRUE(c.fullscreen);
         }},
        {{"--window", "800"}, false, nullptr},
        {{"--window", "0x600"}, false, nullptr},
        {{"--epoch", "soon"}, false, nullptr},
        {{"--epoch", "-3"}, false, nullptr},
        {{"--docs"}, false, nullptr},
        {{"--loud"}, false, nullptr},
    };
    for (const auto& c : cases) {
        std::vector<std::string> store{"tembara"};
        store.insert(store.end(), c.args.begin(), c.args.end());
        // These pointers lead into the strings of store, so store must be complete before the
        // first is taken: a later insertion could move the strings and leave the pointers
        // dangling. The program name comes first, as in a real argv.
        std::vector<char*> argv;
        for (auto& s : store) argv.push_back(s.data());
        CommandLine cl = parseCommandLine(static_cast<int>(argv.size()), argv.data());
        SCOPED_TRACE(store.size() > 1 ? store[1] : "no arguments");
        EXPECT_EQ(cl.error.empty(), c.ok) << cl.error;
        if (c.check) c.check(cl);
    }
}

TEST(EngineClock, WholeFramesWithoutDriftAndTheVirtualWallClock) {
    Engine e(headless(1700000000));
    EXPECT_EQ(e.clock.wallSeconds(), 1700000000);
    std::vector<double> fired;
    e.timers.start(1000, [&](const TimerEvent&) { fired.push_back(e.clock.nowMs()); });
    // Due 1 ms after the first advance ends, so it must stay silent until the next frame, at about
    // 1016.67 ms.
    e.timers.start(1001, [&](const TimerEvent&) { fired.push_back(e.clock.nowMs()); });
    e.advance(1000);
    ASSERT_EQ(fired.size(), 1u);  // due at the end of the advance: fired within it
    EXPECT_DOUBLE_EQ(fired[0], 1000);
    e.advance(1);  // rounds up to one whole frame
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_NEAR(e.clock.nowMs(), 1000 + 1000.0 / 60, 1e-9);
    // An hour of single frames lands exactly on the hour.
    for (int i = 0; i < 60 * 3600 - 61; ++i) e.frame(false);
    // The two advances ran 60 + 1 frames and the loop runs the remaining 215939 of the hour's
    // 216000. Adding 1000/60 ms that many times would pile up rounding error beyond the few units
    // in the last place this comparison allows.
    EXPECT_DOUBLE_EQ(e.clock.nowMs(), 3600000);
    EXPECT_EQ(e.clock.wallSeconds(), 1700000000 + 3600);
}

// An advance longer than any count of frames runs until the game asks to
// exit, like any other long advance; it never turns into no time at all.
TEST(EngineClock, AnAdvanceBeyondAnyFrameCountRunsUntilTheGameExits) {
    // At 60 frames a second, 1.6e17 ms is 9.6e15 frames, past 2^53, where a double no longer holds
    // every whole number. 1.6e20 ms is 9.6e18 frames, past the largest signed 64-bit integer.
    // 1e300 fits no integer type, and 1.7e308 overflows to infinity if multiplied by 60 before it
    // is divided.
    for (double ms : {1.6e17, 1.6e20, 1e300, 1.7e308}) {
        SCOPED_TRACE(ms);
        Engine e(headless());
        // This timer is what ends the advance; without it the call would practically never return.
        e.timers.start(1000, [&](const TimerEvent&) { e.requestQuit(); });
        e.advance(ms);
        EXPECT_TRUE(e.quitRequested());
        // The advance stops on the frame that asked to quit, the 60th, and runs no further frame.
        EXPECT_DOUBLE_EQ(e.clock.nowMs(), 1000);
    }
    Engine e(headless());
    e.timers.start(500, [&](const TimerEvent&) { e.requestQuit(); });
    EXPECT_EQ(run(e, "advance 1e300"), "@ exit\n");
    EXPECT_DOUBLE_EQ(e.clock.nowMs(), 500);
}

// Whatever frame a timer, a transition or a tween starts on, what is due at
// the end of an advance of its length happens within that advance.
TEST(EngineClock, DueAtTheEndOfAnAdvanceFromAnyStartingFrame) {
    Engine e(headless());
    auto r = newRect(e.stage.root(), 0, 0, 10, 10);
    // Each delay is a whole number of frames, from 6 for 100 ms to 180 for 3000 ms. The due time
    // therefore falls right on the last frame of the advance, where the smallest rounding error
    // would push it into the next one.
    const double delays[] = {100, 250, 500, 1000, 1500, 3000};
    int timersLate = 0, delayedLate = 0, transitionsLate = 0, tweensLate = 0;
    for (int start = 0; start < 30; ++start) {
        for (double d : delays) {
            bool timer = false, trans = false, tween = false;
            e.timers.start(d, [&](const TimerEvent&) { timer = true; });
            TransitionOptions to;
            to.timeMs = d;
            to.onComplete = [&](DisplayObject&) { trans = true; };
            e.transitions.to(r, Props{.x = 100.0}, to);
            TweenOptions tw;
            tw.seconds = d / 1000;
            tw.onComplete = [&](DisplayObject&) { tween = true; };
            e.tweens.to(r, Props{.y = 50.0}, tw);
            // A transition whose delay ends with the advance has started by then.
            auto late = newRect(e.stage.root(), 0, 0, 10, 10);
            TransitionOptions delayed;
            // With no duration the opacity drops to 0 as soon as the delay is over, so an alpha
            // still at 1 after the advance means the transition has not started.
            delayed.delayMs = d;
            delayed.timeMs = 0;
            e.transitions.to(late, Props{.alpha = 0.0}, delayed);
            e.advance(d);
            // Misses are counted rather than asserted one by one, so a failure shows how many of
            // the 180 combinations were late.
            timersLate += !timer;
            transitionsLate += !trans;
            tweensLate += !tween;
            delayedLate += late->alpha == 1;
            late->removeSelf();
            // The transition drives x and the tween drives y, so they do not compete for a
            // property. Both go back to 0 to give the next round a distance to cover.
            r->x = r->y = 0;
        }
        // One extra frame moves the next round's starting point: the six delays take 381 frames
        // together, so each round begins 382 frames after the last.
        e.frame(false);
    }
    EXPECT_EQ(timersLate, 0);
    EXPECT_EQ(transitionsLate, 0);
    EXPECT_EQ(tweensLate, 0);
    EXPECT_EQ(delayedLate, 0);
}

TEST(EngineInput, AnAlertTakesEveryTap) {
    Engine e(headless());
    int under = 0;
    // Centred at 1024, 768, this covers 0..2048 by 0..1536, so a tap anywhere there that the alert
    // lets through is counted.
    auto b = newRect(e.stage.root(), 1024, 768, 2048, 1536);
    b->setTapListener([&](DisplayObject&) { return ++under, true; });
    int chosen = 0;
    e.system->alerts.show("EXIT", "APA KAMU YAKIN?", {"NO", "YES"}, [&](int i) { chosen = i; });
    e.input.tap(5, 5);  // outside the buttons: still taken
    EXPECT_EQ(under, 0);
    // The button's x and y are its top left corner, so half the size is added to tap its middle.
    auto yes = e.system->alerts.button(2);
    e.input.tap(yes.x + yes.w / 2, yes.y + yes.h / 2);
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(under, 0);
    e.input.tap(5, 5);  // closed: the scene hears taps again
    EXPECT_EQ(under, 1);
}

// The alert is modal: a drag under it moves nothing, and a touch that began
// under it stays the alert's after it closes.
TEST(EngineInput, AnAlertTakesEveryTouchToo) {
    Engine e(headless());
    auto bubble = newRect(e.stage.root(), 300, 300, 200, 200);
    int objectTouches = 0, appTouches = 0, taps = 0;
    // The comma expression counts the touch and then returns true, which consumes it; the app-wide
    // listener below returns false.
    bubble->setTouchListener([&](DisplayObject&, const TouchEvent&) { return ++objectTouches, true; });
    bubble->setTapListener([&](DisplayObject&) { return ++taps, true; });
    e.input.addTouchListener([&](const TouchEvent&) { return ++appTouches, false; });
    int chosen = 0;
    e.system->alerts.show("EXIT", "APA KAMU YAKIN?", {"NO", "YES"}, [&](int i) { chosen = i; });

    e.input.touch(TouchPhase::Began, 0, 300, 300);
    e.input.touch(TouchPhase::Moved, 0, 600, 600);
    e.input.touch(TouchPhase::Ended, 0, 600, 600);
    EXPECT_EQ(objectTouches, 0);
    EXPECT_EQ(appTouches, 0);
    EXPECT_TRUE(e.system->alerts.isShown());  // a drag chooses no button

    // Pressed on NO and closed by it: the rest of the touch is not the scene's.
    auto no = e.system->alerts.button(1);
    // Touch 1 begins on the bubble while the alert is up and ends there after it has closed. If
    // ownership were decided at the end of the touch instead of at its start, the bubble would see
    // a complete tap.
    e.input.touch(TouchPhase::Began, 1, 300, 300);
    e.input.tap(no.x + no.w / 2, no.y + no.h / 2);
    EXPECT_EQ(chosen, 1);
    e.input.touch(TouchPhase::Moved, 1, 310, 310);
    e.input.touch(TouchPhase::Ended, 1, 300, 300);
    EXPECT_EQ(objectTouches, 0);
    EXPECT_EQ(taps, 0);

    // Closed: touches and taps reach the scene again.
    e.input.tap(300, 300);
    EXPECT_EQ(taps, 1);
    // A tap also reaches the object as touches; how many is left open.
    EXPECT_GT(objectTouches, 0);
}

TEST(Binary, AnswersEveryCommand) {
    const char* bin = std::getenv("TB_BINARY");
    if (!bin || access(bin, X_OK) != 0) GTEST_SKIP() << "the tembara binary is not built";
    auto dir = std::filesystem::temp_directory_path() / ("tb-core-bin-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string script = (dir / "script.txt").string(), out = (dir / "out.txt").string();
    {
        // The inner scope closes the file, so the whole script is on disk before the binary reads
        // it.
        std::ofstream s(script);
        s << "# every command once\n\nstate\nadvance 100\ntap 10 10\ndrag 10 10 10 400 4\nkey back down\n"
             "orientation landscapeRight\nalert 1\ngoto no_such_scene\nshot "
          << (dir / "shot.png").string() << "\nbogus\nquit\nstate\n";
    }
    std::string cmd = std::string(bin) + " --headless --epoch 1700000000 --docs " + (dir / "docs").string() +
                      " --script " + script + " > " + out + " 2>/dev/null";
    // Puts --assets straight after the program path and appends the rest of the command unchanged,
    // redirections included.
    if (const char* a = std::getenv("TB_ASSETS")) cmd = std::string(bin) + " --assets " + a + cmd.substr(std::string(bin).size());
    int status = std::system(cmd.c_str());
    // std::system returns a wait status, and its exit code means something only if the process
    // ended normally.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(out);
    std::vector<std::string> replies;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] == '@') replies.push_back(line);
    // The replies in order are state, advance, tap, drag, key, orientation, alert, goto, shot,
    // bogus and quit, at indexes 0 to 10. The comment and the blank line get none, and neither
    // does the "state" after quit.
    ASSERT_EQ(replies.size(), 11u);  // one per command up to quit; nothing after it
    // Finding the text at position 0 is a prefix test; the scene the game starts in is left open.
    EXPECT_EQ(replies[0].rfind("@ scene=", 0), 0u) << replies[0];
    EXPECT_EQ(replies[1], "@ ok");
    EXPECT_EQ(replies[7], "@ error no scene no_such_scene");
    EXPECT_EQ(replies[9], "@ error unknown command bogus");
    EXPECT_EQ(replies[10], "@ bye");
    std::filesystem::remove_all(dir);
}

TEST(EngineFolders, DocumentsFolderGivenOrFreshAndPrivate) {
    std::string fresh;
    {
        Engine e(headless());
        fresh = e.system->documentsDir;
        ASSERT_FALSE(fresh.empty());
        EXPECT_EQ(fresh.back(), '/');
        struct stat st {};
        ASSERT_EQ(stat(fresh.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        // Only the owner may read, write or enter the folder.
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_FALSE(e.system->tempDir.empty());
        EXPECT_NE(e.system->tempDir, fresh);
    }
    // The engine was destroyed at the end of the block above, and its destruction removes the
    // folder.
    EXPECT_FALSE(std::filesystem::exists(fresh)) << "a fresh folder goes with its run";

    // Neither of the two levels exists yet, so the engine has to create the parent as well.
    auto given = std::filesystem::temp_directory_path() / ("tb-core-docs-" + std::to_string(getpid())) / "deeper";
    {
        EngineOptions o = headless();
        o.docsDir = given.string();  // missing, and without a trailing slash
        Engine e(o);
        EXPECT_EQ(e.system->documentsDir, given.string() + "/");
        EXPECT_TRUE(std::filesystem::is_directory(given));
    }
    EXPECT_TRUE(std::filesystem::is_directory(given)) << "a given folder is the player's: it stays";
    // Removes the level named after the process id, and "deeper" along with it.
    std::filesystem::remove_all(given.parent_path());
}
