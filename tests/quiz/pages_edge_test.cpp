// The edge cases of the twenty-three quiz pages from Adam to Dzulkifli,
// played through the real quiz page: each table row is one page's case, set
// up by key taps as a child would tap them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pages_harness.h"

namespace tb {
namespace {

using pagetest::keyLayer;
using pagetest::QuizPageRun;
using pagetest::tilesOf;

constexpr const char* kHearts[3] = {"R_heart1", "R_heart3", "R_heart2"};  // in the order they are lost

std::string caseName(int page, const std::string& what) { return "page_" + std::to_string(page) + " " + what; }

// Every tile of the page is shown exactly when its letter is among `found`.
void expectTilesShownFor(const QuizPageRun& run, const QuizPageData& r, const std::string& found) {
    for (const AnswerTile& t : r.answerTiles) {
        bool shown = found.find(t.letter) != std::string::npos;
        EXPECT_DOUBLE_EQ(run.alpha(t.layerName), shown ? 1.0 : 0.0) << t.layerName;
    }
}

// ---- help -------------------------------------------------------------------

struct HelpCase {
    int page;
    std::string before;  // letters found by their keys first
    char reveals;        // the letter the help tap uncovers ('-' none)
    bool solves;
};

const HelpCase kHelpCases[] = {
    // Adam: D, M, A
    {6, "", 'D', false}, {6, "D", 'M', false}, {6, "DM", 'A', true}, {6, "M", 'D', false},
    // Yusuf: Y, U, S, F
    {7, "", 'Y', false}, {7, "Y", 'U', false}, {7, "YU", 'S', false}, {7, "YUS", 'F', true}, {7, "SF", 'Y', false},
    // Daud: D, A, U
    {8, "", 'D', false}, {8, "D", 'A', false}, {8, "DA", 'U', true}, {8, "AU", 'D', true},
    // Ismail: I, A, S, M, L
    {9, "", 'I', false}, {9, "I", 'A', false}, {9, "IA", 'S', false}, {9, "ISM", 'A', false},
    {9, "ISMA", 'L', true},
    // Harun: H, A, R, U, N
    {10, "", 'H', false}, {10, "H", 'A', false}, {10, "HA", 'R', false}, {10, "HAR", 'U', false},
    {10, "HARU", 'N', true}, {10, "AR", 'H', false}, {10, "HAU", 'R', false},
    // Yunus: Y, U, N, S
    {11, "", 'Y', false}, {11, "Y", 'U', false}, {11, "YU", 'N', false}, {11, "YUN", 'S', true},
    {11, "U", 'Y', false}, {11, "YUS", 'N', true},
    // Luth: L, T, H, U
    {12, "", 'L', false}, {12, "L", 'T', false}, {12, "LT", 'H', false}, {12, "LTH", 'U', true},
    {12, "TH", 'L', false}, {12, "LU", 'T', false}, {12, "LTU", 'H', true},
    // Isa: I, S, A
    {13, "", 'I', false}, {13, "I", 'S', false}, {13, "IS", 'A', true}, {13, "AS", 'I', true},
    // Nuh: N, U, H
    {14, "", 'N', false}, {14, "N", 'U', false}, {14, "NU", 'H', true}, {14, "UH", 'N', true},
    // Ayyub: A, Y, U, B
    {15, "", 'A', false}, {15, "A", 'Y', false}, {15, "AY", 'U', false}, {15, "AYU", 'B', true},
    {15, "YB", 'A', false},
    // Ilyas: I, S, A, L, Y
    {16, "", 'I', false}, {16, "I", 'S', false}, {16, "IS", 'A', false}, {16, "ISA", 'L', false},
    {16, "ISAL", 'Y', true}, {16, "SA", 'I', false},
    // Yahya: Y, H, A; after the solve by keys help finds nothing and still costs
    {17, "", 'Y', false}, {17, "Y", 'H', false}, {17, "YH", 'A', true}, {17, "YAH", '-', true},
    // Idris: I, D, R, S
    {18, "", 'I', false}, {18, "D", 'I', false}, {18, "I", 'D', false}, {18, "ID", 'R', false},
    {18, "IDR", 'S', true},
    // Ilyasa: I, S, A, L, Y
    {19, "", 'I', false}, {19, "I", 'S', false}, {19, "IS", 'A', false}, {19, "ISA", 'L', false},
    {19, "ISAL", 'Y', true}, {19, "ISAY", 'L', true},
    // Musa: U, S, A, M
    {20, "", 'U', false}, {20, "U", 'S', false}, {20, "M", 'U', false}, {20, "MSA", 'U', true},
    {20, "USA", 'M', true},
    // Hud: D, U, H
    {21, "", 'D', false}, {21, "D", 'U', false}, {21, "DU", 'H', true},
    // Ibrahim: I, B, A, R, H, M
    {22, "", 'I', false}, {22, "IB", 'A', false}, {22, "M", 'I', false}, {22, "IBAR", 'H', false},
    {22, "IBRAH", 'M', true},
    // Zakariya: Z, K, A, R, I, Y
    {23, "", 'Z', false}, {23, "Z", 'K', false}, {23, "ZKA", 'R', false}, {23, "A", 'Z', false},
    {23, "ZKARI", 'Y', true},
    // Ishaq: I, S, A, H, Q
    {24, "", 'I', false}, {24, "SQ", 'I', false}, {24, "IS", 'A', false}, {24, "ISA", 'H', false},
    {24, "ISAH", 'Q', true},
    // Sulaiman: I, S, A, U, L, M, N
    {25, "", 'I', false}, {25, "IS", 'A', false}, {25, "ISAU", 'L', false}, {25, "ISAULM", 'N', true},
    // Yaqub: Y, Q, A, U, B
    {26, "", 'Y', false}, {26, "Y", 'Q', false}, {26, "YQA", 'U', false}, {26, "YQAU", 'B', true},
    // Syuaib: S, Y, U, A, I, B
    {27, "", 'S', false}, {27, "YB", 'S', false}, {27, "SY", 'U', false}, {27, "SYUA", 'I', false},
    {27, "SYUAI", 'B', true},
    // Dzulkifli: D, Z, U, L, K, I, F
    {28, "", 'D', false}, {28, "ZF", 'D', false}, {28, "DZU", 'L', false}, {28, "DZUL", 'K', false},
    {28, "DZULKI", 'F', true},
};

TEST(QuizPagesHelp, RevealsTheFirstMissingLetterOfTheChain) {
    for (const HelpCase& c : kHelpCases) {
        SCOPED_TRACE(caseName(c.page, "found \"" + c.before + "\""));
        const QuizPageData& r = quizRecord(c.page);
        QuizPageRun run(QuizPageRun::orderStartingWith(c.page));
        run.start();
        ASSERT_EQ(run.current(), r.sceneName);
        run.tapKeys(c.before);
        const bool solvedByKeys = static_cast<int>(c.before.size()) == r.distinctLetterCount;
        const int scoreBefore = *shared().skoring;
        const size_t helpCues = run.playsOf("soundA.wav").size();
        const size_t rightCues = run.playsOf("kbenar.mp3").size();

        run.tapHelp();

        std::string found = c.before;
        if (c.reveals != '-') {
            found += c.reveals;
            EXPECT_DOUBLE_EQ(run.alpha(keyLayer(c.reveals)), 0.0);
            const std::vector<int> right = run.playsOf("kbenar.mp3");
            EXPECT_EQ(right.size(), rightCues + 1);
            if (!right.empty()) {
                EXPECT_EQ(right.back(), 4);
            }
        } else {
            EXPECT_EQ(run.playsOf("kbenar.mp3").size(), rightCues);
        }
        expectTilesShownFor(run, r, found);
        const bool solvesNow = c.solves && !solvedByKeys;
        EXPECT_EQ(*shared().skoring, scoreBefore + (solvesNow ? 100 : 0) - 25);
        EXPECT_EQ(run.text("scores"), std::to_string(*shared().skoring));
        EXPECT_DOUBLE_EQ(run.alpha("bantuan"), 0.5);
        EXPECT_DOUBLE_EQ(run.alpha("ceklis"), c.solves ? 1.0 : 0.0);
        // The help cue on channel 4, on this tap and on every later one.
        const std::vector<int> cues = run.playsOf("soundA.wav");
        ASSERT_GT(cues.size(), helpCues);
        EXPECT_EQ(cues[helpCues], 4);

        // A second help tap plays its cue and does nothing else.
        const int scoreAfter = *shared().skoring;
        run.tapHelp();
        EXPECT_EQ(*shared().skoring, scoreAfter);
        expectTilesShownFor(run, r, found);
        EXPECT_EQ(run.playsOf("soundA.wav").back(), 4);

        if (c.solves) {
            run.advance(1000);
            EXPECT_EQ(run.current(), shared().sceneOfEntry(2));
            EXPECT_EQ(*shared().temp, 2);
        }
    }
}

// ---- right keys, repeated letters and the solve ------------------------------

struct SolveCase {
    int page;
    std::string order;                   // the distinct letters, in tap order
    std::vector<std::string> firstTiles;  // what the first tap shows
};

const SolveCase kSolveCases[] = {
    {6, "ADM", {"hur_A", "hur_A2"}},
    {6, "MDA", {"hur_M"}},
    {7, "UYSF", {"hur_U", "hur_U2"}},
    {7, "YSFU", {"hur_Y"}},
    {8, "DAU", {"hur_D", "hur_D2"}},
    {9, "ISMAL", {"hur_I", "hur_I2"}},
    {10, "NURAH", {"hur_N"}},
    {11, "USYN", {"hur_U", "hur_U2"}},
    {12, "HULT", {"hur_H"}},
    {13, "SAI", {"hur_S"}},
    {14, "HNU", {"hur_H"}},
    {15, "YABU", {"hur_Y", "hur_Y2"}},
    {16, "AYLSI", {"hur_A"}},
    {17, "YAH", {"hur_Y", "hur_Y2"}},
    {17, "AHY", {"hur_A", "hur_A2"}},
    {18, "IDRS", {"hur_I", "hur_I2"}},
    {18, "DRSI", {"hur_D"}},
    {19, "ALYSI", {"hur_A", "hur_A2"}},
    {20, "ASUM", {"hur_A"}},
    {21, "UHD", {"hur_U"}},
    {22, "IBRAHM", {"hur_I", "hur_I2"}},
    {23, "AZKRIY", {"hur_A", "hur_A2", "hur_A3"}},
    {24, "AHISQ", {"hur_A"}},
    {25, "ASULIMN", {"hur_A", "hur_A2"}},
    {26, "BUAQY", {"hur_B"}},
    {27, "AUSYIB", {"hur_A"}},
    {28, "LIDZUKF", {"hur_L", "hur_L2"}},
    {28, "IDZULKF", {"hur_I", "hur_I2"}},
};

TEST(QuizPagesSolve, EachDistinctLetterCountsOnceAndTheLastSolves) {
    for (const SolveCase& c : kSolveCases) {
        SCOPED_TRACE(caseName(c.page, c.order));
        const QuizPageData& r = quizRecord(c.page);
        QuizPageRun run(QuizPageRun::orderStartingWith(c.page));
        run.start();
        ASSERT_EQ(run.current(), r.sceneName);

        run.tapKey(c.order[0]);
        for (const AnswerTile& t : r.answerTiles) {
            bool first = std::find(c.firstTiles.begin(), c.firstTiles.end(), t.layerName) != c.firstTiles.end();
            EXPECT_DOUBLE_EQ(run.alpha(t.layerName), first ? 1.0 : 0.0) << t.layerName;
        }
        for (const std::string& t : c.firstTiles) EXPECT_DOUBLE_EQ(run.alpha(t), 1.0) << t;
        EXPECT_DOUBLE_EQ(run.alpha(keyLayer(c.order[0])), 0.0);
        EXPECT_EQ(run.playsOf("kbenar.mp3"), std::vector<int>{4});

        for (size_t i = 1; i + 1 < c.order.size(); ++i) run.tapKey(c.order[i]);
        EXPECT_DOUBLE_EQ(run.alpha("ceklis"), 0.0) << "solved before the last letter";
        EXPECT_EQ(*shared().skoring, 250);
        EXPECT_TRUE(run.playsOf("soundA.wav").empty());

        run.tapKey(c.order.back());
        expectTilesShownFor(run, r, c.order);
        EXPECT_DOUBLE_EQ(run.alpha("ceklis"), 1.0);
        EXPECT_EQ(*shared().skoring, 350);
        EXPECT_EQ(run.text("scores"), "250") << "the solve does not refresh the score text";
        EXPECT_EQ(run.playsOf("soundA.wav"), std::vector<int>{2});
        // No right letter costs a heart.
        for (const char* h : kHearts) EXPECT_DOUBLE_EQ(run.alpha(h), 1.0) << h;

        run.advance(950);
        EXPECT_EQ(run.current(), r.sceneName) << "left before its 1000 ms";
        run.advance(80);
        EXPECT_EQ(run.current(), shared().sceneOfEntry(2));
        EXPECT_EQ(*shared().temp, 2);
        EXPECT_EQ(run.text("scores"), "350") << "the next page shows the new score";
    }
}

// ---- wrong keys, silent keys and the hearts -----------------------------------

struct WrongCase {
    int page;
    std::string letters;  // three wrong letters, in tap order
    std::string silent;   // those among them that play no cue
    std::string before = "";  // right letters found first
};

const WrongCase kWrongCases[] = {
    {6, "HUB", ""},  {7, "AHM", ""},  {8, "HMZ", ""},  {9, "DHU", ""},  {10, "DMQ", ""},
    {11, "HAM", ""}, {12, "ADM", ""}, {13, "DHU", ""}, {14, "JAD", "J"}, {14, "ADJ", "J"},
    {14, "AMX", ""}, {15, "DHM", ""}, {16, "DHU", ""}, {17, "DMU", ""}, {18, "AHM", ""},
    {19, "UDH", ""}, {20, "DHX", ""}, {21, "AMQ", ""}, {22, "DUC", ""}, {23, "DHM", ""},
    {24, "DMU", ""}, {25, "DHB", ""}, {26, "DHM", ""}, {27, "DHM", ""}, {28, "AHM", ""},
    // The third wrong key ends the game however many letters are found,
    // and even in the second after a solve (whose 100 points stay).
    {13, "DHM", "", "IS"}, {16, "DHU", "", "ISAL"}, {19, "UDH", "", "ISA"}, {17, "DMU", "", "YAH"},
    {21, "AMQ", "", "HUD"},
};

TEST(QuizPagesWrong, EachWrongKeyCostsAHeartAndTheThirdEndsTheGame) {
    for (const WrongCase& c : kWrongCases) {
        SCOPED_TRACE(caseName(c.page, c.before + "/" + c.letters));
        const QuizPageData& r = quizRecord(c.page);
        QuizPageRun run(QuizPageRun::orderStartingWith(c.page));
        run.start();
        ASSERT_EQ(run.current(), r.sceneName);
        run.tapKeys(c.before);
        const bool solved = static_cast<int>(c.before.size()) == r.distinctLetterCount;
        const int score = solved ? 350 : 250;

        std::string tapped = c.before;
        size_t cues = 0;
        for (int i = 0; i < 3; ++i) {
            const char k = c.letters[i];
            run.tapKey(k);
            tapped += k;
            if (i == 2) break;  // the page is on its way out
            const bool silent = c.silent.find(k) != std::string::npos;
            if (!silent) ++cues;
            const std::vector<int> plays = run.playsOf("ksalah.mp3");
            EXPECT_EQ(plays.size(), cues) << k;
            if (!silent && !plays.empty()) {
                EXPECT_EQ(plays.back(), 4) << k;
            }
            for (char l = 'A'; l <= 'Z'; ++l) {
                EXPECT_DOUBLE_EQ(run.alpha(keyLayer(l)), tapped.find(l) != std::string::npos ? 0.0 : 1.0)
                    << "after " << k << ", " << keyLayer(l);
            }
            for (int h = 0; h < 3; ++h) EXPECT_DOUBLE_EQ(run.alpha(kHearts[h]), h <= i ? 0.0 : 1.0) << kHearts[h];
            expectTilesShownFor(run, r, c.before);
            EXPECT_EQ(*shared().skoring, score);
        }
        const bool lastSilent = c.silent.find(c.letters[2]) != std::string::npos;
        EXPECT_EQ(run.playsOf("ksalah.mp3").size(), cues + (lastSilent ? 0 : 1));
        run.advance(20);
        EXPECT_EQ(run.current(), "page_cobalagi");
        // The countdown went with the page.
        run.advance(2000);
        EXPECT_EQ(run.current(), "page_cobalagi");
        EXPECT_EQ(*shared().mundur, 60);
        EXPECT_EQ(*shared().skoring, score);
        GameScene* left = run.scene(r.sceneName);
        if (left && left->view()) {
            for (const char* h : kHearts) EXPECT_DOUBLE_EQ(left->layer(h)->alpha, 0.0) << h;
        }
    }
}

// The five shared key names are right keys on some pages and wrong keys on
// others: after a page that published one the other way, this page's key
// still runs this page's own action.
struct AfterCase {
    int previous, page;
    char letter;
    bool right;
};

const AfterCase kAfterCases[] = {
    {21, 22, 'A', true},  {22, 21, 'D', true},  {21, 22, 'D', false}, {12, 6, 'H', false},
    {28, 25, 'A', true},  {25, 28, 'M', false}, {25, 27, 'M', false}, {23, 24, 'H', true},
    {24, 23, 'H', false}, {20, 17, 'M', false}, {17, 20, 'M', true},  {6, 8, 'D', true},
};

TEST(QuizPagesWrong, KeysRunThisPagesActionsAfterAnotherPage) {
    for (const AfterCase& c : kAfterCases) {
        SCOPED_TRACE(caseName(c.page, std::string("after page_") + std::to_string(c.previous) + " key " + c.letter));
        std::vector<int> order{c.previous, c.page};
        for (int p = 4; p <= 28; ++p)
            if (p != c.previous && p != c.page) order.push_back(p);
        QuizPageRun run(order);
        run.start();
        for (const RightKey& k : quizRecord(c.previous).rightKeys) run.tapKey(k.letter);
        run.advance(1020);
        const QuizPageData& r = quizRecord(c.page);
        ASSERT_EQ(run.current(), r.sceneName);
        run.tapKey(c.letter);
        EXPECT_DOUBLE_EQ(run.alpha(keyLayer(c.letter)), 0.0);
        expectTilesShownFor(run, r, c.right ? std::string(1, c.letter) : "");
        EXPECT_DOUBLE_EQ(run.alpha("R_heart1"), c.right ? 1.0 : 0.0);
        EXPECT_EQ(*shared().skoring, 350);
    }
}

// A silent key leaves a cue that is still sounding alone.
TEST(QuizPagesWrong, SilentKeyLeavesChannelFourAlone) {
    QuizPageRun run(QuizPageRun::orderStartingWith(14));
    run.start();
    run.tapKey('N');  // the right cue starts on channel 4
    ASSERT_NE(run.audio(), nullptr);
    const size_t calls = run.audio()->calls.size();
    run.tapKey('J');
    for (size_t i = calls; i < run.audio()->calls.size(); ++i) {
        const AudioCall& a = run.audio()->calls[i];
        EXPECT_FALSE((a.op == "play" || a.op == "stop" || a.op == "volume") && a.channel == 4)
            << a.op << " on channel 4";
    }
    EXPECT_DOUBLE_EQ(run.alpha("key_J"), 0.0);
    EXPECT_DOUBLE_EQ(run.alpha("R_heart1"), 0.0);
    EXPECT_DOUBLE_EQ(run.alpha("R_heart3"), 1.0);
}

// ---- the countdown's end -------------------------------------------------------

struct TimeoutCase {
    int page;
    std::string wrongFirst;
    double hearts[3];  // R_heart1, R_heart3, R_heart2 when the time is out
};

std::vector<TimeoutCase> timeoutCases() {
    std::vector<TimeoutCase> out;
    for (int p = 6; p <= 28; ++p)
        out.push_back(p == 27 ? TimeoutCase{p, "", {1, 1, 0}} : TimeoutCase{p, "", {1, 1, 1}});
    out.push_back({27, "DH", {0, 0, 0}});
    out.push_back({27, "D", {0, 1, 0}});
    out.push_back({6, "HU", {0, 0, 1}});
    return out;
}

TEST(QuizPagesCountdown, TheLastSecondLeadsToTryAgain) {
    for (const TimeoutCase& c : timeoutCases()) {
        SCOPED_TRACE(caseName(c.page, "wrong \"" + c.wrongFirst + "\""));
        const QuizPageData& r = quizRecord(c.page);
        QuizPageRun run(QuizPageRun::orderStartingWith(c.page));
        shared().mundur = 1;
        run.start();
        ASSERT_EQ(run.current(), r.sceneName);
        EXPECT_EQ(run.text("teks"), "");
        run.tapKeys(c.wrongFirst);
        GameScene* p = run.page();
        ASSERT_NE(p, nullptr);
        run.advance(1100);
        EXPECT_EQ(run.current(), "page_cobalagi");
        EXPECT_EQ(*shared().mundur, 0);
        EXPECT_EQ(run.countLine("Table listener called 1 time(s)"), 1);
        EXPECT_EQ(run.countLine("0"), 1);
        if (p->view()) {
            for (int h = 0; h < 3; ++h) EXPECT_DOUBLE_EQ(p->layer(kHearts[h])->alpha, c.hearts[h]) << kHearts[h];
            EXPECT_EQ(p->layerAs<TextObject>("teks")->text, "0");
        } else {
            ADD_FAILURE() << "the page's view is gone before its hearts could be read";
        }
        run.advance(2000);
        EXPECT_EQ(run.countLine("Table listener called 2 time(s)"), 0) << "the countdown ran on";
    }
}

// ---- the bookmark --------------------------------------------------------------

TEST(QuizPagesBookmark, ShowWritesThePageNumberOrNothing) {
    for (int page = 6; page <= 28; ++page) {
        SCOPED_TRACE(caseName(page, "bookmark"));
        const bool none = page == 22 || page == 23;
        QuizPageRun run(QuizPageRun::orderStartingWith(page));
        shared().kBookmark = "1";
        run.start();
        auto book = run.readDoc("book.txt");
        if (none) {
            EXPECT_FALSE(book.has_value()) << *book;
        } else {
            ASSERT_TRUE(book.has_value());
            EXPECT_EQ(*book, std::to_string(page) + "\n1");
        }
    }
    // Without the switch no page writes it.
    for (int page : {6, 17, 28}) {
        QuizPageRun run(QuizPageRun::orderStartingWith(page));
        run.start();
        EXPECT_FALSE(run.readDoc("book.txt").has_value()) << page;
    }
}

// ---- the information hint ---------------------------------------------------------

TEST(QuizPagesInfo, PanelCostsFiftyOnceAndClosesForGood) {
    for (int page : {10, 11, 12, 25}) {
        SCOPED_TRACE(caseName(page, "info"));
        const QuizPageData& r = quizRecord(page);
        QuizPageRun run(QuizPageRun::orderStartingWith(page));
        run.start();
        const std::string panel = r.infoPanel.layerName;
        EXPECT_DOUBLE_EQ(run.alpha(panel), 0.0);
        run.tapInfo();
        run.advance(150);
        EXPECT_DOUBLE_EQ(run.alpha(panel), 1.0);
        EXPECT_DOUBLE_EQ(run.alpha("keterangan"), 0.5);
        EXPECT_EQ(*shared().skoring, 200);
        EXPECT_EQ(run.text("scores"), "200");
        EXPECT_EQ(run.playsOf("soundlampu.wav"), std::vector<int>{4});
        // The shown panel lies over the top row: a tap there closes it and
        // leaves the key alone.
        auto [qx, qy] = pagetest::keyPlace('Q');
        run.tap(qx + 10, 1100);
        run.advance(150);
        EXPECT_DOUBLE_EQ(run.alpha(panel), 0.0);
        EXPECT_DOUBLE_EQ(run.alpha("key_Q"), 1.0);
        // Information again: only its cue.
        run.tapInfo();
        run.advance(150);
        EXPECT_DOUBLE_EQ(run.alpha(panel), 0.0);
        EXPECT_EQ(*shared().skoring, 200);
        EXPECT_EQ(run.playsOf("soundlampu.wav").size(), 2u);
        // Both hints on one page cost 75.
        run.tapHelp();
        EXPECT_EQ(*shared().skoring, 175);
        EXPECT_EQ(run.text("scores"), "175");
    }
}

// ---- the fresh load ---------------------------------------------------------------

TEST(QuizPagesLoad, FreshLoadPrintsStageAndName) {
    for (int page = 6; page <= 28; ++page) {
        const QuizPageData& r = quizRecord(page);
        QuizPageRun run(QuizPageRun::orderStartingWith(page));
        run.start();
        // The stage, then the prophet's name, each on a line of its own.
        const auto& l = run.lines();
        auto at = std::find(l.begin(), l.end(), r.prophetName);
        ASSERT_NE(at, l.end()) << r.sceneName;
        ASSERT_NE(at, l.begin()) << r.sceneName;
        EXPECT_EQ(*(at - 1), "1") << r.sceneName;
        EXPECT_EQ(std::count(l.begin(), l.end(), r.prophetName), 1) << r.sceneName;
        EXPECT_EQ(run.text("stage"), "1") << r.sceneName;
        EXPECT_DOUBLE_EQ(run.alpha(r.prophetPicture.layerName), 1.0) << r.sceneName;
        EXPECT_DOUBLE_EQ(run.alpha(r.strip.layerName), 1.0) << r.sceneName;
    }
}

}  // namespace
}  // namespace tb
