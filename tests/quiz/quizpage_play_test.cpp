// The quiz page in play on page_4 and page_5: hearts and the try-again
// screen, the countdown, the quit confirmation, the cue channels, the hide
// clean-up and a page reached without a page order.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "pages_harness.h"
#include "quiz/QuizPage.h"

namespace tb {
namespace {

using pagetest::keyLayer;
using pagetest::keyPlace;
using pagetest::QuizPageRun;

constexpr const char* kHearts[3] = {"R_heart1", "R_heart3", "R_heart2"};  // in the order they are lost

QuizPage* quizPage(const QuizPageRun& run, const std::string& name) {
    return run.engine().scenes.findAs<QuizPage>(name);
}

// Runs frames up to the last one before the virtual time ms.
void stopJustBefore(QuizPageRun& run, double ms) {
    while (run.engine().timers.now() + 1000.0 / kFps < ms - 0.5) run.frame();
}

bool countdownRunning(QuizPageRun& run) {
    return timerID().set && run.engine().timers.isActive(timerID().handle);
}

// Scene events as they come, "scene event phase".
std::vector<std::string>& recordEvents(QuizPageRun& run) {
    static std::vector<std::string> events;
    events.clear();
    run.engine().scenes.onEvent = [](const std::string& s, const std::string& ev, const std::string& ph) {
        events.push_back(s + " " + ev + " " + ph);
    };
    return events;
}

// ---- hearts and the third wrong letter ---------------------------------------------

struct WrongCase {
    int page;
    std::string letters;    // three wrong letters, in tap order
    std::vector<int> cues;  // the channel of each cue
};

const WrongCase kWrongCases[] = {
    {4, "NBV", {4, 5, 6}},
    {4, "CKW", {7, 7, 7}},
    {4, "QZO", {4, 5, 7}},
    {5, "DMU", {4, 4, 4}},  // D, M and U run through the published globals
    {5, "QZX", {4, 4, 4}},
};

TEST(QuizPageHearts, LostInTheirOrderAndTheThirdLeadsToTryAgain) {
    for (const WrongCase& c : kWrongCases) {
        SCOPED_TRACE("page_" + std::to_string(c.page) + " " + c.letters);
        QuizPageRun run(QuizPageRun::orderStartingWith(c.page));
        run.start();
        const std::string page = run.current();
        for (int i = 0; i < 2; ++i) {
            run.tapKey(c.letters[i]);
            EXPECT_DOUBLE_EQ(run.alpha(keyLayer(c.letters[i])), 0.0);
            for (int h = 0; h < 3; ++h) EXPECT_DOUBLE_EQ(run.alpha(kHearts[h]), h <= i ? 0.0 : 1.0) << kHearts[h];
            EXPECT_EQ(run.current(), page);
        }
        EXPECT_EQ(*shared().skoring, 250) << "a wrong letter costs no points";

        // The third: at once the last heart goes, try-again is loaded and the
        // countdown stops; the change itself comes 1 ms later.
        ASSERT_TRUE(countdownRunning(run));
        auto [x, y] = keyPlace(c.letters[2]);
        run.engine().input.tap(x, y);
        EXPECT_EQ(run.current(), page);
        EXPECT_DOUBLE_EQ(run.alpha("R_heart2"), 0.0);
        EXPECT_TRUE(run.engine().scenes.hasView("page_cobalagi"));
        EXPECT_TRUE(shared().timerStash.has("newTimer_400"));
        EXPECT_FALSE(countdownRunning(run));
        run.frame();
        EXPECT_EQ(run.current(), "page_cobalagi");
        EXPECT_EQ(run.playsOf("ksalah.mp3"), c.cues);

        run.advance(3000);
        EXPECT_EQ(run.countLine("Table listener called 1 time(s)"), 0);
        EXPECT_EQ(*shared().mundur, 60);
    }
}

TEST(QuizPageHearts, TheSolvedPageStillLosesOnTheThirdWrongLetter) {
    QuizPageRun run(QuizPageRun::orderStartingWith(5));
    run.start();
    run.tapKeys("SHALE");
    ASSERT_DOUBLE_EQ(run.alpha("ceklis"), 1.0);
    run.tapKeys("QWR");
    EXPECT_EQ(run.current(), "page_cobalagi");
    EXPECT_EQ(*shared().skoring, 350) << "the solve's points stay";
    run.advance(1100);
    EXPECT_EQ(run.current(), "page_cobalagi") << "the solve change was cancelled with the page";
}

// ---- the countdown ----------------------------------------------------------------

TEST(QuizPageCountdown, EmptyForASecondThenFiftyNine) {
    for (int page : {4, 5}) {
        SCOPED_TRACE(page);
        QuizPageRun run(QuizPageRun::orderStartingWith(page));
        run.start();
        EXPECT_EQ(run.text("teks"), "");
        stopJustBefore(run, 1000);  // shown at 0
        EXPECT_EQ(run.text("teks"), "");
        EXPECT_EQ(run.countLine("Table listener called 1 time(s)"), 0);
        run.frame();  // 1000 ms
        EXPECT_EQ(run.text("teks"), "59");
        EXPECT_EQ(*shared().mundur, 59);
        ASSERT_GE(run.lines().size(), 2u);
        EXPECT_EQ(run.lines()[run.lines().size() - 2], "Table listener called 1 time(s)");
        EXPECT_EQ(run.lines().back(), "59");
        run.advance(2000);
        EXPECT_EQ(run.text("teks"), "57");
        EXPECT_EQ(run.countLine("Table listener called 3 time(s)"), 1);
    }
}

struct TimeoutCase {
    int page;
    int mundur;          // when the page is shown
    std::string wrong;   // wrong letters before the time runs out
    double hearts[3];    // R_heart1, R_heart3, R_heart2 at the end
};

const TimeoutCase kTimeoutCases[] = {
    {5, 2, "", {1, 1, 0}},   // page_5 drops the last heart
    {4, 2, "", {1, 1, 1}},   // page_4 keeps its hearts
    {5, 1, "Q", {0, 1, 0}},
    {4, 1, "Q", {0, 1, 1}},
    {5, 0, "", {1, 1, 0}},   // shown with no time left: fails at its first tick
    {4, 0, "", {1, 1, 1}},
};

TEST(QuizPageCountdown, TimeOutLeadsToTryAgainAndPage5DropsAHeart) {
    for (const TimeoutCase& c : kTimeoutCases) {
        SCOPED_TRACE("page_" + std::to_string(c.page) + " mundur " + std::to_string(c.mundur));
        QuizPageRun run(QuizPageRun::orderStartingWith(c.page));
        shared().mundur = c.mundur;
        run.start();
        const std::string page = run.current();
        run.tapKeys(c.wrong);
        const int ticks = std::max(c.mundur, 1);
        stopJustBefore(run, ticks * 1000.0);  // shown at 0
        EXPECT_EQ(run.current(), page);
        EXPECT_DOUBLE_EQ(run.alpha("R_heart2"), 1.0);
        run.frame();  // the last tick
        EXPECT_EQ(run.current(), page) << "the change waits 1 ms";
        EXPECT_FALSE(countdownRunning(run));
        EXPECT_TRUE(shared().timerStash.has("newTimer_400"));
        EXPECT_EQ(run.text("teks"), std::to_string(c.mundur - ticks));
        for (int h = 0; h < 3; ++h) EXPECT_DOUBLE_EQ(run.alpha(kHearts[h]), c.hearts[h]) << kHearts[h];
        run.frame();
        EXPECT_EQ(run.current(), "page_cobalagi");
        run.advance(3000);
        EXPECT_EQ(run.countLine("Table listener called " + std::to_string(ticks + 1) + " time(s)"), 0);
    }
}

// The old page's hide "did" cancels its countdown before the next page's
// show starts the next one: one tick a second across pages.
TEST(QuizPageCountdown, OneCountdownAtATimeAcrossPages) {
    QuizPageRun run({4, 5});
    run.start();
    run.advance(1500);
    ASSERT_EQ(*shared().mundur, 59);
    const Handle first = timerID().handle;
    run.tapKeys("MUHAD");
    run.advance(1020);
    ASSERT_EQ(run.current(), "page_5");
    EXPECT_NE(timerID().handle, first);
    EXPECT_FALSE(run.engine().timers.isActive(first));
    const int left = *shared().mundur;
    run.advance(3000);
    EXPECT_EQ(*shared().mundur, left - 3);
}

// ---- home and the quit confirmation ------------------------------------------------

TEST(QuizPageHome, ConfirmationShowsAndNoHidesIt) {
    QuizPageRun run(QuizPageRun::orderStartingWith(4));
    run.start();
    run.tap(1949, 1445);  // buthome4
    run.advance(20);
    for (const char* l : {"choice", "ya", "tidak"}) EXPECT_DOUBLE_EQ(run.alpha(l), 1.0) << l;
    run.tap(1949, 1445);
    run.advance(20);
    for (const char* l : {"choice", "ya", "tidak"}) EXPECT_DOUBLE_EQ(run.alpha(l), 1.0) << l;
    run.tap(1199, 874);  // tidak
    for (const char* l : {"choice", "ya", "tidak"}) EXPECT_DOUBLE_EQ(run.alpha(l), 0.0) << l;
    EXPECT_EQ(run.current(), "page_4");
    EXPECT_TRUE(countdownRunning(run));
    run.advance(1000);
    EXPECT_EQ(run.current(), "page_4");
}

TEST(QuizPageHome, YesGoesToTheMenuAtOnceAndUnhooksYes) {
    for (int page : {4, 5}) {
        SCOPED_TRACE(page);
        QuizPageRun run(QuizPageRun::orderStartingWith(page));
        ASSERT_TRUE(run.engine().scenes.load("page_2"));  // held with a view: recycled first
        auto& events = recordEvents(run);
        run.start();
        const std::string name = run.current();
        run.tap(1949, 1445);
        run.advance(20);
        run.engine().input.tap(832, 874);  // ya
        EXPECT_TRUE(shared().timerStash.has("newTimer_351"));
        EXPECT_EQ(run.current(), name);
        run.frame();
        EXPECT_EQ(run.current(), "page_2");
        EXPECT_NE(std::find(events.begin(), events.end(), "page_2 create "), events.end())
            << "page_2 built afresh after its recycle";
        GameScene* left = run.scene(name);
        ASSERT_NE(left, nullptr);
        ASSERT_NE(left->view(), nullptr);
        EXPECT_FALSE(left->layer("ya")->hasTapListener());
        EXPECT_TRUE(left->layer("tidak")->hasTapListener());
        EXPECT_EQ(*shared().skoring, 250);
        EXPECT_EQ(*shared().temp, 1) << "the quiz page resets nothing of the game";
        run.engine().scenes.onEvent = nullptr;
    }
}

struct UnderChoiceCase {
    int page;
    char letter;
    bool right;
};

// choice takes no taps: keys under it, outside ya and tidak, still answer.
TEST(QuizPageHome, ConfirmationIsNotModal) {
    const UnderChoiceCase kCases[] = {{4, 'W', false}, {4, 'U', true}, {5, 'E', true}, {5, 'R', false},
                                      {5, 'I', false}};
    for (const UnderChoiceCase& c : kCases) {
        SCOPED_TRACE("page_" + std::to_string(c.page) + " " + c.letter);
        QuizPageRun run(QuizPageRun::orderStartingWith(c.page));
        run.start();
        run.tap(1949, 1445);
        run.advance(20);
        ASSERT_DOUBLE_EQ(run.alpha("choice"), 1.0);
        auto [x, y] = keyPlace(c.letter);
        ASSERT_TRUE(run.page()->layer("choice")->hitTest(x, y)) << "the key should lie under choice";
        run.tapKey(c.letter);
        EXPECT_DOUBLE_EQ(run.alpha(keyLayer(c.letter)), 0.0);
        EXPECT_DOUBLE_EQ(run.alpha("R_heart1"), c.right ? 1.0 : 0.0);
        EXPECT_DOUBLE_EQ(run.alpha("choice"), 1.0) << "the confirmation stays";
    }
    // The hint buttons lie beside it and still work too.
    QuizPageRun run(QuizPageRun::orderStartingWith(5));
    run.start();
    run.tap(1949, 1445);
    run.tapHelp();
    EXPECT_EQ(*shared().skoring, 225);
}

// ---- cue channels --------------------------------------------------------------------

TEST(QuizPageChannels, Page4SpreadsItsWrongCuesOverFourChannels) {
    const std::vector<std::pair<int, std::string>> kChannels = {
        {4, "NXJQTI"}, {5, "BZGES"}, {6, "VLYFP"}, {7, "CKWRO"}};
    std::set<char> seen;
    for (const auto& [channel, letters] : kChannels) {
        for (char k : letters) {
            SCOPED_TRACE(std::string(1, k));
            seen.insert(k);
            QuizPageRun run(QuizPageRun::orderStartingWith(4));
            run.start();
            run.tapKey(k);
            EXPECT_EQ(run.playsOf("ksalah.mp3"), std::vector<int>{channel});
            EXPECT_DOUBLE_EQ(run.audio()->volume(channel), 1.0);
            EXPECT_EQ(quizPage(run, "page_4")->wrongCueChannel(k), channel);
        }
    }
    EXPECT_EQ(seen.size(), 21u);
    // The right cue stays on channel 4.
    QuizPageRun run(QuizPageRun::orderStartingWith(4));
    run.start();
    run.tapKeys("MUHAD");
    EXPECT_EQ(run.playsOf("kbenar.mp3"), (std::vector<int>{4, 4, 4, 4, 4}));
    EXPECT_EQ(run.playsOf("soundA.wav"), std::vector<int>{2});
}

// Right keys in the middle of the key order take no channel: on page_5's
// letters with four channels, L (a right key) between Z and K leaves K the
// channel after Z's.
TEST(QuizPageChannels, RightKeysAreSkippedWhenHandingOutChannels) {
    static QuizPageData spread;  // outlives the runs' scenes
    spread = quizRecord(5);
    spread.wrongCueChannels = {4, 5, 6, 7};
    const std::pair<char, int> kCases[] = {{'N', 4}, {'Z', 5}, {'K', 6}, {'Q', 7}, {'F', 4},
                                           {'T', 6}, {'D', 6}, {'U', 4}};
    for (const auto& [k, channel] : kCases) {
        SCOPED_TRACE(std::string(1, k));
        QuizPageRun run({5});
        run.engine().scenes.registerScene("page_5", [] { return makeQuizPage(spread); });
        run.start();
        run.tapKey(k);
        EXPECT_EQ(run.playsOf("ksalah.mp3"), std::vector<int>{channel});
    }
}

TEST(QuizPageChannels, Page5PlaysEveryWrongCueOnChannelFour) {
    for (char k : std::string("BCDFGIJKMNOPQRTUVWXYZ")) {
        SCOPED_TRACE(std::string(1, k));
        QuizPageRun run(QuizPageRun::orderStartingWith(5));
        run.start();
        run.tapKey(k);
        EXPECT_EQ(run.playsOf("ksalah.mp3"), std::vector<int>{4});
        EXPECT_DOUBLE_EQ(run.alpha("R_heart1"), 0.0);
    }
}

TEST(QuizPageChannels, MusicLoopsOnChannelOneWithAFadeIn) {
    QuizPageRun run(QuizPageRun::orderStartingWith(5));
    run.start();
    ASSERT_NE(run.audio(), nullptr);
    int plays = 0;
    for (const AudioCall& a : run.audio()->calls) {
        if (a.op != "play" || a.file != "audio/isi.mp3") continue;
        ++plays;
        EXPECT_EQ(a.channel, 1);
        EXPECT_EQ(a.loops, -1);
        EXPECT_DOUBLE_EQ(a.fadeMs, 500);
    }
    EXPECT_EQ(plays, 1);
    EXPECT_DOUBLE_EQ(run.audio()->volume(1), 1.0);
}

// ---- hide ----------------------------------------------------------------------------

TEST(QuizPageHide, Page4StopsChannelsSixAndSevenBeforeReleasing) {
    QuizPageRun run(QuizPageRun::orderStartingWith(4));
    run.start();
    ASSERT_NE(run.audio(), nullptr);
    run.engine().input.tap(keyPlace('N').first, keyPlace('N').second);  // channel 4
    run.engine().input.tap(keyPlace('C').first, keyPlace('C').second);  // channel 7
    run.engine().input.tap(keyPlace('V').first, keyPlace('V').second);  // channel 6, the third
    ASSERT_TRUE(run.audio()->isActive(6));
    ASSERT_TRUE(run.audio()->isActive(7));
    const size_t from = run.audio()->calls.size();
    run.frame();
    ASSERT_EQ(run.current(), "page_cobalagi");
    std::set<int> stopped;
    size_t firstRelease = 0, lastStop = 0, releases = 0;
    for (size_t i = from; i < run.audio()->calls.size(); ++i) {
        const AudioCall& a = run.audio()->calls[i];
        if (a.op == "stop") stopped.insert(a.channel), lastStop = i;
        if (a.op == "release") {
            if (!releases++) firstRelease = i;
        }
    }
    EXPECT_EQ(stopped, (std::set<int>{1, 4, 6, 7}));
    EXPECT_EQ(releases, 5u);
    EXPECT_LT(lastStop, firstRelease);
    for (int ch = 1; ch <= 7; ++ch) EXPECT_FALSE(run.audio()->isActive(ch)) << ch;
}

TEST(QuizPageHide, Page5StopsChannelsOneToFiveOnly) {
    QuizPageRun run(QuizPageRun::orderStartingWith(5));
    run.start();
    ASSERT_NE(run.audio(), nullptr);
    // A sound on channel 6 is none of the page's: its hide leaves it alone.
    SoundId other = run.engine().audio->load("audio/ksalah.mp3");
    run.engine().audio->play(other, 6, -1, 0);
    const size_t from = run.audio()->calls.size();
    run.tapKeys("QWR");
    ASSERT_EQ(run.current(), "page_cobalagi");
    std::set<int> stopped;
    for (size_t i = from; i < run.audio()->calls.size(); ++i)
        if (run.audio()->calls[i].op == "stop") stopped.insert(run.audio()->calls[i].channel);
    EXPECT_EQ(stopped, (std::set<int>{1, 4}));
    EXPECT_TRUE(run.audio()->isActive(6));
}

// The five sounds go in the order create loaded them, on every page.
TEST(QuizPageHide, SoundsAreReleasedInTheOrderTheyWereLoaded) {
    for (int page : {4, 5}) {
        SCOPED_TRACE(page);
        QuizPageRun run(QuizPageRun::orderStartingWith(page));
        run.start();
        ASSERT_NE(run.audio(), nullptr);
        const size_t from = run.audio()->calls.size();
        run.tapKeys("QWZ");
        ASSERT_EQ(run.current(), "page_cobalagi");
        std::vector<std::string> released;
        for (size_t i = from; i < run.audio()->calls.size(); ++i)
            if (run.audio()->calls[i].op == "release") released.push_back(run.audio()->calls[i].file);
        EXPECT_EQ(released, (std::vector<std::string>{"audio/isi.mp3", "audio/soundA.wav", "audio/soundlampu.wav",
                                                      "audio/kbenar.mp3", "audio/ksalah.mp3"}));
    }
}

// The game never shows a quiz page again without building it afresh, but a
// page brought back straight after its hide (as a test's scene switch can)
// must not touch the sounds that hide let go: nothing is played or released
// a second time.
TEST(QuizPageHide, ShownAgainWithoutCreateTouchesNoReleasedSound) {
    QuizPageRun run(QuizPageRun::orderStartingWith(4));
    run.start();
    ASSERT_NE(run.audio(), nullptr);
    auto& sm = run.engine().scenes;
    ASSERT_TRUE(sm.gotoScene("page_berhasil"));  // a stand-in: it recycles nothing
    ASSERT_TRUE(sm.hasView("page_4"));
    const size_t from = run.audio()->calls.size();
    ASSERT_TRUE(sm.gotoScene("page_4"));
    run.tapKeys("MN");
    run.tapHelp();
    run.tapInfo();
    ASSERT_TRUE(sm.gotoScene("page_berhasil"));
    for (size_t i = from; i < run.audio()->calls.size(); ++i) {
        const AudioCall& a = run.audio()->calls[i];
        EXPECT_NE(a.op, "play") << a.file << " on channel " << a.channel;
        EXPECT_NE(a.op, "release") << a.file;
    }
}

// ---- a page reached without a page order ------------------------------------------------

TEST(QuizPageOrder, WithoutAnOrderThePagePlaysAndItsSolveLeadsHome) {
    QuizPageRun run({});
    shared().urutan.clear();  // the older start leaves the order empty
    ASSERT_TRUE(run.engine().scenes.load("page_cobalagi"));
    ASSERT_TRUE(run.engine().scenes.load("page_4"));
    ASSERT_TRUE(run.engine().scenes.gotoScene("page_4"));
    run.frame();
    EXPECT_EQ(run.current(), "page_4");
    EXPECT_EQ(run.text("stage"), "1");
    EXPECT_FALSE(run.engine().scenes.hasView("page_cobalagi")) << "try-again is still recycled";
    run.advance(1000);
    EXPECT_EQ(run.text("teks"), "59");
    run.tapKeys("MUHAD");
    EXPECT_EQ(*shared().skoring, 350);
    run.advance(1020);
    EXPECT_EQ(run.current(), "page_2");
}

TEST(QuizPageOrder, WithoutAnOrderTheThirdWrongLetterStillFails) {
    QuizPageRun run({});
    shared().urutan.clear();
    ASSERT_TRUE(run.engine().scenes.gotoScene("page_4"));
    run.frame();
    run.tapKeys("QWE");
    EXPECT_EQ(run.current(), "page_cobalagi");
}

// ---- globals --------------------------------------------------------------------------

TEST(QuizPageGlobals, ShowPublishesTheRecordsKeyActions) {
    struct Case {
        int page;
        std::vector<std::string> published;  // by show
        std::vector<std::string> never;
    };
    const Case kCases[] = {
        {5, {"but_ya", "but_tidak", "but_S", "but_L", "but_E", "but_d", "but_m", "but_u"}, {"but_a", "but_h"}},
        {4, {"but_ya", "but_tidak"}, {"but_a", "but_d", "but_h", "but_m", "but_u", "but_A", "but_M"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.page);
        QuizPageRun run(QuizPageRun::orderStartingWith(c.page));
        const std::string name = "page_" + std::to_string(c.page);
        ASSERT_TRUE(run.engine().scenes.load(name));
        for (const std::string& g : c.published) EXPECT_FALSE(hasGlobal(g)) << g << " before show";
        ASSERT_TRUE(run.engine().scenes.gotoScene(name));
        for (const std::string& g : c.published) EXPECT_TRUE(hasGlobal(g)) << g;
        for (const std::string& g : c.never) EXPECT_FALSE(hasGlobal(g)) << g;
    }
}

// A key whose record names a global runs whatever the table holds when the
// tap comes; a key without one runs the page's own action.
TEST(QuizPageGlobals, TapsCallThroughTheTable) {
    QuizPageRun run(QuizPageRun::orderStartingWith(5));
    run.start();
    std::vector<std::string> ran;
    for (const char* g : {"but_d", "but_S", "cek", "but_tidak"})
        publishGlobal(g, [&ran, g](DisplayObject*) { ran.push_back(g); });
    run.tapKey('D');  // but_d: the replacement runs, the key stays
    EXPECT_DOUBLE_EQ(run.alpha("key_D"), 1.0);
    run.tapKey('S');
    EXPECT_DOUBLE_EQ(run.alpha("hur_S"), 0.0);
    run.tapKey('H');  // private: the page's own action
    EXPECT_DOUBLE_EQ(run.alpha("hur_H"), 1.0);
    run.tapKey('Q');  // private wrong key, then the lives check through the table
    EXPECT_DOUBLE_EQ(run.alpha("key_Q"), 0.0);
    EXPECT_DOUBLE_EQ(run.alpha("R_heart1"), 1.0);
    run.tap(1949, 1445);
    run.tap(1199, 874);
    EXPECT_EQ(ran, (std::vector<std::string>{"but_d", "but_S", "cek", "but_tidak"}));
}

}  // namespace
}  // namespace tb
