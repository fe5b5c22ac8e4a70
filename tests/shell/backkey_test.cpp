// The back key: its release asks before the app ends; nothing pauses.
#include "shell/BackKey.h"
#include "shell_fixture.h"

using namespace tb;
using namespace tb::shelltest;

namespace {

class BackKeyTest : public ShellTest {
protected:
    // Looks eng up on every call rather than keeping a reference, because one test below runs
    // TearDown and SetUp in the middle of its body.
    Alerts& alerts() { return eng->system->alerts; }
};

// Calls the handler directly, without installing it, so the return value can be compared with the
// alert: a key is taken exactly when the alert goes up. The "Back" row shows that the name is
// matched by case.
TEST_F(BackKeyTest, OnlyTheReleaseOfBackIsTaken) {
    struct Case {
        const char* key;
        const char* phase;
        bool taken;
    };
    const Case cases[] = {
        {"back", "down", false},
        {"back", "up", true},
        {"menu", "up", false},
        {"a", "down", false},
        {"Back", "up", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.phase);
        EXPECT_EQ(backKeyHandler({c.key, c.phase}), c.taken);
        EXPECT_EQ(alerts().isShown(), c.taken);
        // Closes the alert before the next row. Left up after the "back", "up" row, it would make
        // isShown() true for "menu" as well.
        if (alerts().isShown()) alerts().choose(1);
    }
}

TEST_F(BackKeyTest, TheAlertAsksAndNoClosesIt) {
    installBackKeyHandler();
    eng->input.key("back", "up");
    ASSERT_TRUE(alerts().isShown());
    EXPECT_EQ(alerts().title(), "EXIT");
    EXPECT_EQ(alerts().message(), "APA KAMU YAKIN?");
    EXPECT_EQ(alerts().buttons(), (std::vector<std::string>{"NO", "YES"}));
    // Buttons are counted from 1, so with {"NO", "YES"} choose(1) is NO and choose(2) is YES.
    EXPECT_TRUE(alerts().choose(1));
    EXPECT_FALSE(alerts().isShown());
    EXPECT_FALSE(eng->system->exitRequested());
    EXPECT_FALSE(eng->quitRequested());
}

TEST_F(BackKeyTest, YesEndsTheApp) {
    installBackKeyHandler();
    eng->input.key("back", "up");
    EXPECT_TRUE(alerts().choose(2));
    EXPECT_TRUE(eng->system->exitRequested());
    EXPECT_TRUE(eng->quitRequested());
}

// The recording listener is added first and the back key handler second, yet the handler is asked
// first: the recorder gets the press it declined but not the release it took.
TEST_F(BackKeyTest, ThePressIsPassedOnToLaterListeners) {
    std::vector<std::string> seen;
    eng->input.addKeyListener([&](const KeyEvent& e) {
        seen.push_back("old " + e.phase);
        return false;
    });
    installBackKeyHandler();
    eng->input.key("back", "down");
    eng->input.key("back", "up");
    EXPECT_EQ(seen, std::vector<std::string>{"old down"});
}

// Over an alert the back key does what a phone's dialog does with it: the
// alert closes, no button's action runs, no second alert goes up and no key
// listener sees the key. The next release asks again.
TEST_F(BackKeyTest, BackOverAnAlertClosesItWithoutChoosing) {
    const struct {
        const char* what;
        bool ownAlert;  // put up by something else, not by the back key
    } cases[] = {{"the EXIT alert", false}, {"another alert", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Gives each row a fresh fixture. The framework's own SetUp ran before the body and its
        // TearDown follows it, so the calls stay paired.
        TearDown();
        SetUp();
        std::vector<std::string> seen;
        eng->input.addKeyListener([&](const KeyEvent& e) {
            seen.push_back(e.keyName + " " + e.phase);
            return false;
        });
        installBackKeyHandler();
        std::vector<int> chosen;
        if (c.ownAlert)
            alerts().show("T", "M", {"OK", "CANCEL"}, [&](int i) { chosen.push_back(i); });
        else
            eng->input.key("back", "up");
        ASSERT_TRUE(alerts().isShown());
        const std::string title = alerts().title();

        eng->input.key("back", "down");
        EXPECT_TRUE(alerts().isShown());
        EXPECT_EQ(alerts().title(), title);
        eng->input.key("back", "up");
        EXPECT_FALSE(alerts().isShown());
        EXPECT_TRUE(chosen.empty());
        EXPECT_FALSE(eng->system->exitRequested());
        // In the first row the release that opened the alert was taken by the handler before it
        // reached this listener, so even that one is missing here.
        EXPECT_TRUE(seen.empty());

        eng->input.key("back", "up");
        EXPECT_TRUE(alerts().isShown());
        EXPECT_EQ(alerts().title(), "EXIT");
    }
}

TEST_F(BackKeyTest, NothingPausesWhileTheAlertIsUp) {
    installBackKeyHandler();
    standIn("page_4");
    eng->scenes.gotoScene("page_4");
    int ticks = 0;
    eng->timers.start(100, [&](const TimerEvent&) { ++ticks; }, 0);
    auto o = scene("page_4")->layer("button");
    Props to;
    to.x = 900;
    TransitionOptions opt;
    opt.timeMs = 1000;
    eng->transitions.to(o, to, opt);
    // The alert goes up before the clock moves, so the whole 1000 ms pass beneath it: ten ticks of
    // 100 ms, and the transition runs to its end at 900.
    eng->input.key("back", "up");
    eng->advance(1000);
    EXPECT_TRUE(alerts().isShown());
    EXPECT_EQ(ticks, 10);
    EXPECT_DOUBLE_EQ(o->x, 900);
    EXPECT_EQ(eng->scenes.current(), "page_4");
}

}  // namespace
