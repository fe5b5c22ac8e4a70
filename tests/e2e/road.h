#pragma once
// A child's road through the real game: where the controls are on the
// canvas, and a player that taps them and keeps the console lines the game
// must have printed so far.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/game_process.h"
#include "quiz/QuizPage.h"
#include "quiz/QuizPageData.h"

namespace tb::e2e {

// Centres of the controls, in canvas units.
struct Point {
    double x, y;
};
inline constexpr Point kMenuPlay{1024, 1065}, kMenuCredits{1938, 131}, kMenuTujuh{378, 1342};
inline constexpr Point kCreditsHome{1939, 97};
inline constexpr Point kQuizHome{1949, 1445}, kQuizYes{832, 874}, kQuizNo{1199, 874};
inline constexpr Point kScoreHome{675, 1390}, kScoreShare{1024, 1390}, kScoreAgain{1374, 1390};
// Star centres of the score screen, in the order they appear.
inline constexpr Point kStars[5] = {{1024, 1150}, {824, 1150}, {1224, 1150}, {624, 1150}, {1424, 1150}};

inline constexpr double kFrameMs = 1000.0 / 60;

inline Point keyPlace(char letter) {
    for (const KeyPlace& k : keyboardLayout())
        if (k.letter == letter) return {double(k.x), double(k.y)};
    ADD_FAILURE() << "no key " << letter;
    return {0, 0};
}

// The page number of a quiz scene name, 0 for any other scene.
inline int quizPageOf(const std::string& scene) {
    if (scene.rfind("page_", 0) != 0) return 0;
    try {
        int n = std::stoi(scene.substr(5));
        return n >= 4 && n <= 28 ? n : 0;
    } catch (...) {
        return 0;
    }
}

// The letters that spell the name, each once, and letters not in it.
inline std::string rightLetters(const QuizPageData& r) {
    std::string out;
    for (const RightKey& k : r.rightKeys) out += k.letter;
    return out;
}
inline std::string wrongLetters(const QuizPageData& r, int n) {
    std::string right = rightLetters(r), out;
    for (char c = 'A'; c <= 'Z' && static_cast<int>(out.size()) < n; ++c)
        if (right.find(c) == std::string::npos && r.answer.find(c) == std::string::npos) out += c;
    return out;
}

// Plays one game on the process and keeps what it must have printed.
class Player {
public:
    explicit Player(GameProcess& g) : g_(g) {}

    std::vector<std::string> expected;  // console lines, in order
    int stage = 0;                      // quiz pages loaded this game
    int score = 0;
    int mundur = 0;

    void tap(Point p) { g_.tap(p.x, p.y); }

    // The game start as the menu's play button opens it, with the greeting
    // and the first page 5.5 s later.
    // Launch to the menu: the splash 2000 ms after launch, the menu about
    // 7.5 s after that.
    void launchToMenu() {
        g_.advance(2000 - kFrameMs);
        EXPECT_EQ(g_.state().scene, "-") << "nothing is shown before 2000 ms";
        g_.advance(kFrameMs);
        EXPECT_EQ(g_.state().scene, "page_1") << "the splash at 2000 ms";
        g_.advance(7400);
        EXPECT_EQ(g_.state().scene, "page_1") << "the menu came before 7.4 s";
        const double late = g_.advanceUntilScene("page_2", 500);
        EXPECT_LT(late, 500) << "no menu by 7.9 s after the splash";
        GameState s = g_.state();
        EXPECT_EQ(s.temp, 0);
        EXPECT_EQ(s.skoring, 250);
        EXPECT_EQ(s.mundur, 60);
    }
    // Play on the menu: the game start at once.
    void playFromMenu() {
        tap(kMenuPlay);
        g_.advance(2 * kFrameMs);
        startAtGameStart(false);
    }

    void startAtGameStart(bool byGoto) {
        if (byGoto) {
            // Past the start-up's own change to the splash, which would
            // otherwise cut in 2000 ms after launch.
            g_.advance(2000);
            ASSERT_EQ(g_.send("goto page_bismillah"), "@ ok");
        }
        ASSERT_EQ(g_.state().scene, "page_bismillah");
        expected.push_back("sekarang0");
        stage = 0;
        score = 250;
        mundur = 60;
        g_.advance(5500 - 3 * kFrameMs);
        EXPECT_EQ(g_.state().scene, "page_bismillah") << "the first page came before 5.5 s";
        g_.advance(6 * kFrameMs);
        enterPage(1);
    }

    // The quiz page of stage t is on screen: note its load lines.
    void enterPage(int t) {
        GameState s = g_.state();
        ASSERT_NE(quizPageOf(s.scene), 0) << "not a quiz page: " << s.scene;
        stage = t;
        EXPECT_EQ(s.temp, t);
        EXPECT_EQ(s.skoring, score);
        EXPECT_EQ(s.mundur, mundur);
        expected.push_back(std::to_string(t));
        expected.push_back(record().prophetName);
        msOnPage_ = 0;
        ticksOnPage_ = 0;
    }

    // Time on the quiz page on screen: its countdown ticks every whole
    // second since its show (a tick due with a scene change comes first, as
    // it was started first).
    void wait(double ms) {
        g_.advance(ms);
        msOnPage_ += ms;
        while (mundur > 0 && (ticksOnPage_ + 1) * 1000.0 <= msOnPage_ + 1e-6) tick(++ticksOnPage_);
    }

    const QuizPageData& record() { return quizRecord(quizPageOf(scene_ = g_.state().scene)); }

    // Waits waitMs on the page (its countdown ticking), then spells the name
    // and lands on the next scene 1000 ms later.
    void spellPage(double waitMs = 100) {
        const QuizPageData& r = record();
        wait(waitMs);
        for (char c : rightLetters(r)) tap(keyPlace(c));
        wait(1000);
        score += 100;
        if (stage < kPages) {
            g_.advance(2 * kFrameMs);
            enterPage(stage + 1);
        }
    }

    // Three wrong letters at once: the try-again screen 1 ms later.
    void loseByWrongLetters() {
        const QuizPageData& r = record();
        std::string wrong = wrongLetters(r, 3);
        ASSERT_EQ(wrong.size(), 3u);
        wait(100);
        for (char c : wrong) tap(keyPlace(c));
        wait(2 * kFrameMs);
        EXPECT_EQ(g_.state().scene, "page_cobalagi");
    }

    // Lets the countdown run out on the page on screen.
    void waitForTimeout() {
        wait(mundur * 1000.0 + 2 * kFrameMs);
        EXPECT_EQ(mundur, 0);
        EXPECT_EQ(g_.state().scene, "page_cobalagi");
    }

    void tick(int k) {
        expected.push_back("Table listener called " + std::to_string(k) + " time(s)");
        expected.push_back(std::to_string(--mundur));
    }

    // Play again on the score screen: the new page order is printed, the
    // first page is loaded at once and shown 1500 ms later.
    void playAgain() {
        ASSERT_EQ(g_.allLines(), expected) << "lines before play again";
        tap(kScoreAgain);
        const std::vector<std::string> printed(g_.allLines().begin() + static_cast<long>(expected.size()),
                                               g_.allLines().end());
        ASSERT_GE(printed.size(), 27u) << "no page order printed";
        std::vector<bool> seen(29, false);
        for (int i = 1; i <= kPages; ++i) {
            const std::string& l = printed[i - 1];
            const std::string head = "urutan ke " + std::to_string(i) + " ";
            ASSERT_EQ(l.rfind(head, 0), 0u) << l;
            int n = std::stoi(l.substr(head.size()));
            ASSERT_TRUE(n >= 4 && n <= 28 && !seen[n]) << l;
            seen[n] = true;
            expected.push_back(l);
            if (i == 1) firstAgain_ = n;
        }
        score = 250;
        mundur = 60;
        expected.push_back("1");
        expected.push_back(quizRecord(firstAgain_).prophetName);
        EXPECT_EQ(g_.allLines(), expected) << "play again prints the order, then loads the first page";
        g_.advance(1500 - 3 * kFrameMs);
        EXPECT_EQ(g_.state().scene, "page_score") << "the replay came before 1500 ms";
        g_.advance(6 * kFrameMs);
        stage = 1;
        GameState st = g_.state();
        EXPECT_EQ(st.scene, "page_" + std::to_string(firstAgain_));
        EXPECT_EQ(st.temp, 1);
        EXPECT_EQ(st.skoring, 250);
        EXPECT_EQ(st.mundur, 60);
    }
    int firstPageOfReplay() const { return firstAgain_; }

    static constexpr int kPages = 25;

private:
    GameProcess& g_;
    std::string scene_;
    int firstAgain_ = 0;
    double msOnPage_ = 0;
    int ticksOnPage_ = 0;
};

// Whether the game binary knows a scene (the screens of other areas may
// come later).
bool gameHasScene(const std::string& name);

}  // namespace tb::e2e
