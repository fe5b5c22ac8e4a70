// The quiz page on the pages of Muhammad (page_4) and Shaleh (page_5): what
// a fresh load and create build, the help chain, repeated letters, both
// hints and the solve, played by taps at the real key places.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pages_harness.h"
#include "quiz/QuizPage.h"

namespace tb {
namespace {

using pagetest::keyLayer;
using pagetest::keyPlace;
using pagetest::QuizPageRun;
using pagetest::tilesOf;

// The counters solvedCount, wrongCount, helpUsed and found live on the page object and leave no
// direct trace on screen, so tests that read them go through this lookup by scene name instead of
// the harness's text and alpha readers.
QuizPage* quizPage(const QuizPageRun& run, const std::string& name) {
    return run.engine().scenes.findAs<QuizPage>(name);
}

// Every tile of the page shows exactly when its letter is among `found`.
void expectTilesFor(const QuizPageRun& run, const QuizPageData& r, const std::string& found) {
    // The check runs both ways: a tile that shows too early fails just like one that stays hidden.
    // Because tiles are matched by letter, repeats must appear together. With found "M" on page_4,
    // hur_M, hur_M2 and hur_M3 must be at 1 and the other tiles at 0; with an empty string the
    // whole row must be hidden.
    for (const AnswerTile& t : r.answerTiles) {
        const bool shown = found.find(t.letter) != std::string::npos;
        EXPECT_DOUBLE_EQ(run.alpha(t.layerName), shown ? 1.0 : 0.0) << t.layerName;
    }
}

// ---- fresh load and create -------------------------------------------------

TEST(QuizPageCreate, FreshLoadRaisesTempAndPrintsItThenTheName) {
    struct Case {
        int page;
        const char* name;
    };
    for (const Case c : {Case{4, "muhammad"}, Case{5, "shaleh"}}) {
        SCOPED_TRACE(c.name);
        QuizPageRun run(QuizPageRun::orderStartingWith(c.page));
        // This has to be set before start, because the fresh load is what adds one: 6 becomes 7,
        // and that 7 is then both the first printed line and the stage text.
        shared().temp = 6;  // as if six pages had been played
        run.start();
        EXPECT_EQ(*shared().temp, 7);
        // The next two checks index into the lines, so a shorter log must end the test here.
        ASSERT_GE(run.lines().size(), 2u);
        EXPECT_EQ(run.lines()[0], "7");
        EXPECT_EQ(run.lines()[1], c.name);
        EXPECT_EQ(run.text("stage"), "7");

        // A recycled page builds its view again without a second fresh load.
        const std::string scene = "page_" + std::to_string(c.page);
        // The page is left for the menu first. Recycling then drops its view but keeps the scene
        // object, so the load below has to run create again on a page that has already counted
        // itself.
        run.engine().scenes.gotoScene("page_2");
        run.engine().scenes.recycle(scene);
        ASSERT_TRUE(run.engine().scenes.load(scene));
        EXPECT_EQ(*shared().temp, 7);
        // Still one line with the name: the prints belong to the fresh load, and building the view
        // a second time must not repeat them.
        EXPECT_EQ(run.countLine(c.name), 1);
        ASSERT_NE(quizPage(run, scene), nullptr);
        // page_2 is the current scene at this point, so the stage text is read from the reloaded
        // page by its name.
        EXPECT_EQ(quizPage(run, scene)->layerAs<TextObject>("stage")->text, "7");
    }
}

TEST(QuizPageCreate, FiveSoundsAreLoadedInOrder) {
    QuizPageRun run(QuizPageRun::orderStartingWith(5));
    run.start();
    ASSERT_NE(run.audio(), nullptr);
    std::vector<std::string> loads;
    // Other recorded calls are skipped, so what is compared is the pure load sequence. The whole
    // list is matched, which means an extra, missing or swapped load fails.
    for (const AudioCall& a : run.audio()->calls)
        if (a.op == "load") loads.push_back(a.file);
    EXPECT_EQ(loads, (std::vector<std::string>{"audio/isi.mp3", "audio/soundA.wav", "audio/soundlampu.wav",
                                               "audio/kbenar.mp3", "audio/ksalah.mp3"}));
    // Create publishes the lives check and the two hint costs.
    for (const char* g : {"cek", "minusLampu", "minusA"}) EXPECT_TRUE(hasGlobal(g)) << g;
}

// The layer names of the view, bottom to top, as the page must build them.
std::vector<std::string> expectedLayerOrder(const QuizPageData& r) {
    // Nine layers come first, the strip and the prophet picture among them under the names their
    // record gives. They sit at the bottom, below the keys.
    std::vector<std::string> out = {"background", "lev1", "stage", "bantuan", "keterangan", r.strip.layerName,
                                    r.prophetPicture.layerName, "skor", "keyboardd"};
    for (char k : std::string("IOPASTRDFEQWYUGHJKLZXCVBNM")) out.push_back(keyLayer(k));
    for (const AnswerTile& t : r.answerTiles) out.push_back(t.layerName);
    for (const char* n : {"buthome4", "scores", "teks", "R_heart1", "R_heart3", "R_heart2", "choice", "tidak", "ya",
                          "ceklis"})
        out.push_back(n);
    // The loop above has just added ten names, so end() - 10 points at buthome4 and the panel
    // slips in between the last answer tile and that button. That puts it above the keys, which is
    // why an open panel can catch taps meant for them. A name added to or taken from that loop
    // needs the 10 changed with it.
    out.insert(out.end() - 10, r.infoPanel.layerName);
    return out;
}

// The stacking order is behaviour, not just looks: it decides which layer covers which, and the
// panel tests further down depend on it.
TEST(QuizPageCreate, LayersStackInTheirOrder) {
    for (int page : {4, 5}) {
        SCOPED_TRACE(page);
        const QuizPageData& r = quizRecord(page);
        QuizPageRun run(QuizPageRun::orderStartingWith(page));
        run.start();
        GameScene* p = run.page();
        ASSERT_NE(p, nullptr);
        ASSERT_NE(p->view(), nullptr);
        const std::vector<std::string> names = expectedLayerOrder(r);
        const auto& kids = p->view()->children();
        // A mismatch must stop the test here, since the loop below uses the index of one list in
        // the other.
        ASSERT_EQ(kids.size(), names.size());
        // The 11 is the info panel plus the ten names after it. For page_4 with its eight tiles
        // this gives 9 + 26 + 8 + 11 = 54 layers.
        EXPECT_EQ(names.size(), 9u + 26u + r.answerTiles.size() + 11u);
        for (size_t i = 0; i < names.size(); ++i) {
            ObjectPtr o = p->layer(names[i]);
            ASSERT_NE(o, nullptr) << names[i];
            // The objects themselves are compared, not their names, because texts such as stage
            // and scores record an empty name.
            EXPECT_EQ(kids[i].get(), o.get()) << "place " << i << " should hold " << names[i];
        }
    }
}

// One expected image. The place is the centre of the picture: the background is 2048 wide at x
// 1024, so it spans 0 to 2048, and 1536 high at y 768, so it spans 0 to 1536.
struct LayerRow {
    const char* name;
    const char* file;  // in the image folder
    double w, h, x, y;
    double alpha;  // at the end of create
};

// The shared art of every page.
const LayerRow kCommonRows[] = {
    {"background", "p4_background.png", 2048, 1536, 1024, 768, 1},
    {"lev1", "p4_lev1.png", 186, 292, 1901, 180, 1},
    {"bantuan", "p4_bantuan.png", 184, 184, 184, 570, 1},
    {"keterangan", "p4_keterangan.png", 184, 184, 1809, 569, 1},
    {"keyboardd", "p4_keyboardd.png", 1468, 498, 998, 1279, 1},
    {"buthome4", "p4_buthome4.png", 118, 118, 1949, 1445, 1},
    {"R_heart1", "p4_r_heart1.png", 114, 134, 1449, 51, 1},
    {"R_heart3", "p4_r_heart1.png", 114, 134, 1549, 51, 1},
    {"R_heart2", "p4_r_heart1.png", 114, 134, 1650, 51, 1},
    {"choice", "choice.png", 1300, 800, 1032, 782, 0},
    {"tidak", "tidak.png", 420, 400, 1199, 874, 0},
    {"ya", "ya.png", 420, 400, 832, 874, 0},
    {"ceklis", "ceklis.png", 200, 200, 980, 214, 0},
};

// Each page's own art, and the score icon that page_4 keeps one unit lower.
const std::vector<std::pair<int, LayerRow>> kPageRows = {
    {4, {"skor", "p4_skor.png", 90, 94, 61, 51, 1}},
    {4, {"kotak1", "p4_kotak1.png", 1344, 154, 988, 933, 1}},
    {4, {"nabi_muhammad", "p4_nabi_muhammad.png", 670, 454, 989, 478, 1}},
    {4, {"n_muhammad", "p4_n_muhammad.png", 1640, 884, 1007, 686, 0}},
    {4, {"hur_M", "p4_hur_m.png", 83, 99, 389, 935, 0}},
    {4, {"hur_M3", "p4_hur_m3.png", 83, 99, 1246, 935, 0}},
    {4, {"hur_A2", "p4_hur_a2.png", 70, 100, 1416, 934, 0}},
    {4, {"hur_D", "p4_hur_d.png", 62, 97, 1589, 939, 0}},
    {5, {"skor", "p4_skor.png", 90, 94, 61, 50, 1}},
    {5, {"kotak8", "p5_kotak8.png", 998, 154, 989, 933, 1}},
    {5, {"nabi_shaleh", "p5_nabi_shaleh.png", 820, 388, 1028, 480, 1}},
    {5, {"n_shaleh", "p5_n_shaleh.png", 1640, 884, 1007, 686, 0}},
    {5, {"hur_S", "p5_hur_s.png", 80, 95, 564, 930, 0}},
    {5, {"hur_H", "p5_hur_h.png", 61, 99, 730, 931, 0}},
    {5, {"hur_H2", "p5_hur_h2.png", 61, 99, 1414, 931, 0}},
};

// Checks one image layer against its row. The place is compared twice, as x and y and as oriX and
// oriY, so after create a layer must still stand where it was first put.
void expectRow(const GameScene& p, const LayerRow& row) {
    SCOPED_TRACE(row.name);
    auto img = p.layerAs<ImageObject>(row.name);
    // A failed ASSERT leaves this helper but not the calling test, so the remaining rows are still
    // checked and the trace names the row that broke.
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->file, std::string("images/") + row.file);
    EXPECT_EQ(img->name, row.name);
    EXPECT_DOUBLE_EQ(img->width, row.w);
    EXPECT_DOUBLE_EQ(img->height, row.h);
    EXPECT_DOUBLE_EQ(img->x, row.x);
    EXPECT_DOUBLE_EQ(img->y, row.y);
    EXPECT_DOUBLE_EQ(img->oriX, row.x);
    EXPECT_DOUBLE_EQ(img->oriY, row.y);
    EXPECT_DOUBLE_EQ(img->alpha, row.alpha);
    // Hidden layers keep oldAlpha 1 so that showing them makes them opaque.
    EXPECT_DOUBLE_EQ(img->oldAlpha, 1.0);
}

TEST(QuizPageCreate, ArtSizesPlacesAndHides) {
    for (int page : {4, 5}) {
        SCOPED_TRACE(page);
        QuizPageRun run(QuizPageRun::orderStartingWith(page));
        run.start();
        GameScene* p = run.page();
        ASSERT_NE(p, nullptr);
        for (const LayerRow& row : kCommonRows) expectRow(*p, row);
        for (const auto& [pg, row] : kPageRows)
            if (pg == page) expectRow(*p, row);
        // kPageRows lists just some of the tiles; hur_U and hur_M2 of page_4, for instance, have
        // no row. This loop covers the full set from the record, so no answer letter may be
        // visible at the start.
        for (const AnswerTile& t : quizRecord(page).answerTiles) EXPECT_DOUBLE_EQ(run.alpha(t.layerName), 0.0);
    }
}

TEST(QuizPageCreate, KeyboardRowsAndKeySizes) {
    QuizPageRun run(QuizPageRun::orderStartingWith(4));
    run.start();
    GameScene* p = run.page();
    ASSERT_NE(p, nullptr);
    struct Size {
        char letter;
        double w, h;
    };
    // 124 x 134 unless listed here.
    const Size kOdd[] = {{'S', 126, 136}, {'T', 126, 134}, {'D', 124, 136}, {'F', 124, 136}, {'G', 124, 136},
                         {'H', 124, 136}, {'J', 124, 136}, {'K', 124, 136}, {'L', 124, 136}};
    for (char k = 'A'; k <= 'Z'; ++k) {
        SCOPED_TRACE(std::string(1, k));
        auto img = p->layerAs<ImageObject>(keyLayer(k));
        ASSERT_NE(img, nullptr);
        // File names carry the letter in lower case: subtracting 'A' and adding 'a' turns K into
        // k, giving images/p4_key_k.png, while the layer name comes from keyLayer.
        EXPECT_EQ(img->file, std::string("images/p4_key_") + static_cast<char>(k - 'A' + 'a') + ".png");
        // The expected place comes from the same harness function that the panel test uses to aim
        // its taps. If the page's layout and that function drift apart, this test names the key,
        // where a tap would just miss.
        auto [x, y] = keyPlace(k);
        EXPECT_DOUBLE_EQ(img->x, x);
        EXPECT_DOUBLE_EQ(img->y, y);
        double w = 124, h = 134;
        // The common size is the default and a matching entry replaces it, so S is expected at 126
        // x 136 and A stays at 124 x 134.
        for (const Size& s : kOdd)
            if (s.letter == k) w = s.w, h = s.h;
        EXPECT_DOUBLE_EQ(img->width, w);
        EXPECT_DOUBLE_EQ(img->height, h);
        EXPECT_DOUBLE_EQ(img->alpha, 1.0);
    }
}

TEST(QuizPageCreate, TextsOfStageScoreAndCountdown) {
    struct Row {
        const char* key;
        double size, x, y;
    };
    const Row kTexts[] = {{"stage", 150.39050006866455, 1901, 170},
                          {"scores", 80.39050006866455, 225, 53},
                          {"teks", 80, 984, 53}};
    QuizPageRun run(QuizPageRun::orderStartingWith(5));
    run.start();
    GameScene* p = run.page();
    ASSERT_NE(p, nullptr);
    for (const Row& row : kTexts) {
        SCOPED_TRACE(row.key);
        auto t = p->layerAs<TextObject>(row.key);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->font, "Porky's");
        EXPECT_DOUBLE_EQ(t->fontSize, row.size);
        EXPECT_DOUBLE_EQ(t->x, row.x);
        EXPECT_DOUBLE_EQ(t->y, row.y);
        // With colour channels that run from 0 to 1, a sum of 3 can come from white alone. The
        // float comparison allows for rounding in the sum.
        EXPECT_FLOAT_EQ(t->fill.r + t->fill.g + t->fill.b, 3.0f);
        EXPECT_TRUE(t->name.empty()) << "a text records no name";
    }
    EXPECT_EQ(run.text("stage"), "1");
    EXPECT_EQ(run.text("scores"), "250");
    // The countdown text is there from create but stays blank until the first tick writes a
    // number.
    EXPECT_EQ(run.text("teks"), "");
}

// ---- the help chain ---------------------------------------------------------------

struct HelpCase {
    // One help tap on a page where some letters are already found. solves is true when `before`
    // holds four of the five distinct letters, so that the revealed one completes the name.
    int page;
    std::string before;  // letters found by their keys first
    char reveals;        // the letter the help tap uncovers
    std::vector<std::string> tiles;  // the tiles that help shows
    bool solves;
};

// The first rows for each page walk the chain in the order of the name, one letter further each
// time. The rows with letters found out of order show that help searches from the start for a gap
// and does not continue after the last find: with "UD" on page_4 it still gives M.
const HelpCase kHelpCases[] = {
    {5, "", 'S', {"hur_S"}, false},
    {5, "S", 'H', {"hur_H", "hur_H2"}, false},
    {5, "SH", 'A', {"hur_A"}, false},
    {5, "SHA", 'L', {"hur_L"}, false},
    {5, "SHAL", 'E', {"hur_E"}, true},
    {5, "H", 'S', {"hur_S"}, false},        // a found letter is skipped
    {5, "HALE", 'S', {"hur_S"}, true},
    {4, "", 'M', {"hur_M", "hur_M2", "hur_M3"}, false},
    {4, "M", 'U', {"hur_U"}, false},
    {4, "MU", 'H', {"hur_H"}, false},
    {4, "MUH", 'A', {"hur_A", "hur_A2"}, false},
    {4, "MUHA", 'D', {"hur_D"}, true},
    {4, "UD", 'M', {"hur_M", "hur_M2", "hur_M3"}, false},
};

TEST(QuizPageHelp, RevealsTheFirstMissingLetterOfTheChain) {
    for (const HelpCase& c : kHelpCases) {
        SCOPED_TRACE("page_" + std::to_string(c.page) + " found \"" + c.before + "\"");
        const QuizPageData& r = quizRecord(c.page);
        QuizPageRun run(QuizPageRun::orderStartingWith(c.page));
        run.start();
        run.tapKeys(c.before);
        // Text, cue count and solved count are all read before the help tap, because the keys
        // tapped above have already moved the last two. The checks after it compare against these
        // values.
        const std::string scoreText = run.text("scores");
        const size_t rightCues = run.playsOf("kbenar.mp3").size();
        QuizPage* qp = quizPage(run, r.sceneName);
        ASSERT_NE(qp, nullptr);
        const int solvedBefore = qp->solvedCount();

        run.tapHelp();

        for (const std::string& t : c.tiles) EXPECT_DOUBLE_EQ(run.alpha(t), 1.0) << t;
        // Beyond the listed tiles this also proves that nothing else appeared: just the letters
        // found earlier and the one revealed now may show.
        expectTilesFor(run, r, c.before + c.reveals);
        EXPECT_DOUBLE_EQ(run.alpha(keyLayer(c.reveals)), 0.0);
        EXPECT_TRUE(qp->found(c.reveals));
        EXPECT_EQ(qp->solvedCount(), solvedBefore + 1);
        EXPECT_EQ(run.playsOf("kbenar.mp3").size(), rightCues + 1);
        EXPECT_DOUBLE_EQ(run.alpha("bantuan"), 0.5);
        EXPECT_TRUE(qp->helpUsed());
        EXPECT_EQ(run.lines().back(), "1") << "help prints helpUsed";
        EXPECT_DOUBLE_EQ(run.alpha("ceklis"), c.solves ? 1.0 : 0.0);
        // The score text: 25 less, or 75 more when the help step solved.
        EXPECT_EQ(run.text("scores"), std::to_string(std::stoi(scoreText) + (c.solves ? 75 : -25)));
        // Help costs 25 and completing the name pays 100. From 250 that leaves 225 for a plain
        // step and 250 - 25 + 100 = 325 for a solving one. The keys in `before` add nothing, since
        // they never complete the name.
        EXPECT_EQ(*shared().skoring, 250 + (c.solves ? 75 : -25));

        // Later taps only play the cue.
        const size_t cues = run.playsOf("soundA.wav").size();
        // No time has passed since the first help tap, so even a solved page is still the current
        // scene and takes this tap; its change of scene waits for the clock.
        run.tapHelp();
        EXPECT_EQ(run.playsOf("soundA.wav").size(), cues + 1);
        EXPECT_EQ(qp->solvedCount(), solvedBefore + 1);
        EXPECT_EQ(*shared().skoring, 250 + (c.solves ? 75 : -25));
        EXPECT_EQ(run.playsOf("kbenar.mp3").size(), rightCues + 1);
    }
}

TEST(QuizPageHelp, AfterTheSolveHelpRevealsNothingAndStillCosts) {
    for (int page : {4, 5}) {
        SCOPED_TRACE(page);
        const QuizPageData& r = quizRecord(page);
        QuizPageRun run(QuizPageRun::orderStartingWith(page));
        run.start();
        std::string all;
        // The letters come from the record's right keys, so tapping them all solves the page
        // whichever name it holds.
        for (const RightKey& k : r.rightKeys) all += k.letter;
        run.tapKeys(all);
        ASSERT_EQ(*shared().skoring, 350);
        const size_t rightCues = run.playsOf("kbenar.mp3").size();
        run.tapHelp();
        // The price is charged although there is nothing left to reveal: 350 - 25 = 325. The solve
        // by keys had left the text at 250, and it is the help tap that brings the text level with
        // the total.
        EXPECT_EQ(*shared().skoring, 325);
        EXPECT_EQ(run.text("scores"), "325");
        EXPECT_EQ(run.playsOf("kbenar.mp3").size(), rightCues);
        EXPECT_EQ(quizPage(run, r.sceneName)->solvedCount(), r.distinctLetterCount);
    }
}

// On page_5 the right keys S, L and E run published globals: a help step
// runs them the way a tap does, through the table.
TEST(QuizPageHelp, StepsRunTheKeysPublishedAction) {
    QuizPageRun run(QuizPageRun::orderStartingWith(5));
    run.start();
    int calls = 0;
    // Published after start, so that it takes the place of the action that stands under this name
    // once the page is built. The lambda holds `calls` by reference and may therefore run only
    // while this test body does.
    publishGlobal("but_S", [&calls](DisplayObject* key) {
        ++calls;
        EXPECT_NE(key, nullptr);
        if (key) {
            // The action must be handed the key's own image, as a real tap would do, since the
            // action learns from its argument which key it is working on.
            EXPECT_EQ(key->name, "key_S");
        }
    });
    run.tapHelp();
    EXPECT_EQ(calls, 1);
    EXPECT_DOUBLE_EQ(run.alpha("hur_S"), 0.0) << "the stand-in ran instead of the page's action";
    // The price belongs to the help tap, not to the key's action: 250 - 25 = 225 is charged even
    // though the replacement found no letter.
    EXPECT_EQ(*shared().skoring, 225);
}

// ---- letters that repeat -----------------------------------------------------------

TEST(QuizPageKeys, OneKeyShowsEveryTileOfItsLetter) {
    struct Case {
        int page;
        char letter;
        std::vector<std::string> tiles;
    };
    const Case kCases[] = {
        {4, 'M', {"hur_M", "hur_M2", "hur_M3"}}, {4, 'A', {"hur_A", "hur_A2"}}, {4, 'U', {"hur_U"}},
        {4, 'D', {"hur_D"}},                    {5, 'H', {"hur_H", "hur_H2"}}, {5, 'E', {"hur_E"}},
        {5, 'S', {"hur_S"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE("page_" + std::to_string(c.page) + " " + c.letter);
        const QuizPageData& r = quizRecord(c.page);
        QuizPageRun run(QuizPageRun::orderStartingWith(c.page));
        run.start();
        run.tapKey(c.letter);
        // First makes sure that the harness's own list of tiles for the letter agrees with the
        // table.
        EXPECT_EQ(tilesOf(r, c.letter), c.tiles);
        expectTilesFor(run, r, std::string(1, c.letter));
        EXPECT_DOUBLE_EQ(run.alpha(keyLayer(c.letter)), 0.0);
        EXPECT_EQ(quizPage(run, r.sceneName)->solvedCount(), 1);
        // One cue on channel 4 for the tap, not one per tile: M uncovers three tiles and still
        // counts as a single solved letter.
        EXPECT_EQ(run.playsOf("kbenar.mp3"), std::vector<int>{4});
        // The vanished key takes no more taps.
        run.tapKey(c.letter);
        EXPECT_EQ(quizPage(run, r.sceneName)->solvedCount(), 1);
        EXPECT_EQ(run.playsOf("kbenar.mp3").size(), 1u);
    }
}

// ---- the solve ----------------------------------------------------------------------

struct SolveCase {
    int page;
    std::string order;  // distinct letters in tap order, the last one solves
    const char* key;    // where the solve change is filed
};

// On page_5 the key depends on the letter that completes the name, so there is a row for each of
// its five letters in last place. On page_4 the rows ending in D and in M share one key.
const SolveCase kSolveCases[] = {
    {5, "SHLEA", "newTimer_428"}, {5, "HALES", "newTimer_440"}, {5, "SALEH", "newTimer_451"},
    {5, "SHAEL", "newTimer_462"}, {5, "SHALE", "newTimer_472"}, {4, "MUHAD", "newTimer_solve"},
    {4, "DAHUM", "newTimer_solve"},
};

TEST(QuizPageSolve, FiledUnderItsKeyAndLeadsOnASecondLater) {
    for (const SolveCase& c : kSolveCases) {
        SCOPED_TRACE("page_" + std::to_string(c.page) + " " + c.order);
        const QuizPageData& r = quizRecord(c.page);
        // Entry 2 is the menu's number, so the page stays held with its view
        // after the change and its keys can be read.
        QuizPageRun run({c.page, 2});
        // The page's show and its later change deal with the previous entry of the order. That
        // entry needs a view of its own here, or the recycling checked at the end would have
        // nothing to remove.
        ASSERT_TRUE(run.engine().scenes.load("page_bismillah"));  // entry 0, held with a view
        run.start();
        run.tapKeys(c.order.substr(0, c.order.size() - 1));
        // Four right letters out of five file nothing and pay nothing; both the pending change and
        // the 100 points come with the fifth.
        EXPECT_FALSE(shared().timerStash.has(c.key));
        EXPECT_EQ(*shared().skoring, 250);
        run.tapKey(c.order.back());
        // The change is filed within the tap itself, although it fires a second later.
        EXPECT_TRUE(shared().timerStash.has(c.key));
        EXPECT_EQ(shared().timerStash.size(), 1u) << "a page has one solve";
        EXPECT_EQ(*shared().skoring, 350);
        EXPECT_EQ(run.text("scores"), "250") << "the solve leaves the score text alone";
        EXPECT_DOUBLE_EQ(run.alpha("ceklis"), 1.0);
        EXPECT_EQ(run.playsOf("soundA.wav"), std::vector<int>{2});
        expectTilesFor(run, r, c.order);

        // The two steps bracket the delay: the page must still be there at 960 ms and gone at 1000
        // ms, so the change falls in the last 40 ms.
        run.advance(960);
        EXPECT_EQ(run.current(), r.sceneName);
        run.advance(40);
        EXPECT_EQ(run.current(), "page_2");
        // The previous entry was recycled, the last key unhooked, the others not.
        EXPECT_TRUE(run.engine().scenes.isHeld("page_bismillah"));
        EXPECT_FALSE(run.engine().scenes.hasView("page_bismillah"));
        GameScene* left = run.scene(r.sceneName);
        ASSERT_NE(left, nullptr);
        ASSERT_NE(left->view(), nullptr);
        // Only the key that completed the name loses its listener. The first key still has one
        // though it has vanished, so a found key ignores taps because it is hidden, not because it
        // was unhooked.
        EXPECT_FALSE(left->layer(keyLayer(c.order.back()))->hasTapListener());
        EXPECT_TRUE(left->layer(keyLayer(c.order.front()))->hasTapListener());
    }
}

TEST(QuizPageSolve, NextPageOfTheOrderShowsTheNewScoreAndFullHearts) {
    QuizPageRun run({5, 4});
    run.start();
    // Q and W are the wrong letters; S, H, A, L and E complete the name, with E as the last tap.
    run.tapKeys("QSHWALE");  // two hearts lost on the way
    // Hearts go in the order R_heart1, then R_heart3, which is left to right on screen (x 1449,
    // then 1549). The second one being gone shows that both mistakes counted before the solve.
    ASSERT_DOUBLE_EQ(run.alpha("R_heart3"), 0.0);
    run.advance(1020);
    EXPECT_EQ(run.current(), "page_4");
    for (const char* h : {"R_heart1", "R_heart3", "R_heart2"}) EXPECT_DOUBLE_EQ(run.alpha(h), 1.0) << h;
    // Mistakes belong to one page: the two made on page_5 do not carry over, while the score and
    // the stage number do.
    EXPECT_EQ(quizPage(run, "page_4")->wrongCount(), 0);
    EXPECT_EQ(*shared().temp, 2);
    EXPECT_EQ(run.text("stage"), "2");
    // page_5 kept showing 250 after its solve, so the 100 points first become visible here.
    EXPECT_EQ(run.text("scores"), "350");
    // page_4's show recycled page_5, its previous entry.
    EXPECT_TRUE(run.engine().scenes.isHeld("page_5"));
    EXPECT_FALSE(run.engine().scenes.hasView("page_5"));
}

// ---- the two hints --------------------------------------------------------------------

TEST(QuizPageHints, BothCostSeventyFiveAndPlayTheirCueOnEveryTap) {
    struct Case {
        int page;
        bool infoFirst;
        int infoChannel, helpChannel;
    };
    // The cue channels depend on the page, not on which hint comes first. Page_4 uses 3 for info
    // and 2 for help, page_5 uses 4 for both.
    for (const Case c : {Case{4, true, 3, 2}, Case{4, false, 3, 2}, Case{5, true, 4, 4}, Case{5, false, 4, 4}}) {
        SCOPED_TRACE("page_" + std::to_string(c.page) + (c.infoFirst ? " info first" : " help first"));
        const QuizPageData& r = quizRecord(c.page);
        QuizPageRun run(QuizPageRun::orderStartingWith(c.page));
        run.start();
        if (c.infoFirst) {
            run.tapInfo();
            EXPECT_EQ(run.text("scores"), "200");
            run.tapHelp();
        } else {
            run.tapHelp();
            EXPECT_EQ(run.text("scores"), "225");
            run.tapInfo();
        }
        // Info costs 50 and help 25, so the total is 250 - 75 = 175 in either order; the
        // intermediate texts 200 and 225 tell the two prices apart.
        EXPECT_EQ(*shared().skoring, 175);
        EXPECT_EQ(run.text("scores"), "175");
        // The panel opens over time, so the clock must run before it can be seen. Once open it is
        // 1640 wide around x 1007 and covers 187 to 1827. The button keterangan reaches 1901,
        // which leaves a strip on its right where a tap still gets through.
        run.advance(150);
        EXPECT_DOUBLE_EQ(run.alpha(r.infoPanel.layerName), 1.0);
        EXPECT_DOUBLE_EQ(run.alpha("keterangan"), 0.5);
        EXPECT_DOUBLE_EQ(run.alpha("bantuan"), 0.5);

        // Second taps cost nothing; the cues keep their channels.
        run.tap(1870, 569);  // the outer edge of keterangan, beside the panel
        run.tapHelp();
        EXPECT_EQ(*shared().skoring, 175);
        // Two plays for two taps, though the second was free: the cue does not depend on whether
        // the hint is charged.
        EXPECT_EQ(run.playsOf("soundlampu.wav"), (std::vector<int>{c.infoChannel, c.infoChannel}));
        EXPECT_EQ(run.playsOf("soundA.wav"), (std::vector<int>{c.helpChannel, c.helpChannel}));
    }
}

TEST(QuizPageHints, PanelTakesTheTapsOverTheTopRowUntilClosed) {
    for (int page : {4, 5}) {
        SCOPED_TRACE(page);
        const QuizPageData& r = quizRecord(page);
        QuizPageRun run(QuizPageRun::orderStartingWith(page));
        run.start();
        run.tapInfo();
        run.advance(150);
        ASSERT_DOUBLE_EQ(run.alpha(r.infoPanel.layerName), 1.0);
        // The upper edge of key W (a wrong key on both pages) lies under the panel.
        auto [wx, wy] = keyPlace('W');
        // The panel is 884 high around y 686, so its lower edge is at 1128. A key is 134 high, so
        // 40 above the centre is still well inside W's own area, and whichever layer is on top
        // gets the tap.
        run.tap(wx, wy - 40);
        // W is a wrong key on both pages, so had the tap reached it, the key would have vanished
        // and the first heart with it. The tap closes the panel instead.
        EXPECT_DOUBLE_EQ(run.alpha("key_W"), 1.0);
        EXPECT_DOUBLE_EQ(run.alpha("R_heart1"), 1.0);
        // Closing takes time as well, and the panel keeps covering the key until it is done.
        run.advance(150);
        EXPECT_DOUBLE_EQ(run.alpha(r.infoPanel.layerName), 0.0);
        // Closed for good: the same tap now reaches the key, and the hint
        // button shows nothing again.
        run.tap(wx, wy - 40);
        EXPECT_DOUBLE_EQ(run.alpha("key_W"), 0.0);
        EXPECT_DOUBLE_EQ(run.alpha("R_heart1"), 0.0);
        run.tapInfo();
        run.advance(150);
        EXPECT_DOUBLE_EQ(run.alpha(r.infoPanel.layerName), 0.0);
        // 250 - 50: the hint was paid for once, and the tap after closing charged nothing.
        EXPECT_EQ(*shared().skoring, 200);
    }
}

TEST(QuizPageHints, PanelCoversPartsOfBothHintButtons) {
    QuizPageRun run(QuizPageRun::orderStartingWith(5));
    run.start();
    run.tapInfo();
    run.advance(150);
    // The inner edge of bantuan is under the panel: the tap closes it.
    run.tap(250, 570);
    // bantuan spans x 92 to 276 and the panel starts at 187, so a tap at 250 hits both. Help
    // staying unused proves that the panel on top took it.
    EXPECT_FALSE(quizPage(run, "page_5")->helpUsed());
    run.advance(150);
    EXPECT_DOUBLE_EQ(run.alpha("n_shaleh"), 0.0);
    // Its outer edge is not.
    run.tap(120, 570);
    // At x 120 the button lies outside the panel's area, so this tap reaches it.
    EXPECT_TRUE(quizPage(run, "page_5")->helpUsed());
}

// ---- the bookmark and the score refresh -----------------------------------------------

TEST(QuizPageShow, BookmarkOnlyWithTheSwitch) {
    struct Case {
        int page;
        std::optional<std::string> kBookmark;
        std::optional<std::string> book;
    };
    // Page_4 and page_5 expect the same text, so its first line does not follow the page number. A
    // switch of "0" must behave like one that was never set: no bookmark is written.
    const Case kCases[] = {{4, "1", "4\n1"}, {5, "1", "4\n1"}, {5, std::nullopt, std::nullopt}, {4, "0", std::nullopt}};
    for (const Case& c : kCases) {
        SCOPED_TRACE("page_" + std::to_string(c.page) + " kBookmark " + c.kBookmark.value_or("unset"));
        QuizPageRun run(QuizPageRun::orderStartingWith(c.page));
        // The switch has to be in place before start, because the bookmark is written while the
        // page starts.
        shared().kBookmark = c.kBookmark;
        run.start();
        EXPECT_EQ(run.readDoc("book.txt"), c.book);
    }
}

TEST(QuizPageShow, ScoreTextRefreshedOnShowUnlessTheRecordSaysNot) {
    for (bool refresh : {true, false}) {
        SCOPED_TRACE(refresh);
        QuizPageRun run({5});
        static QuizPageData copy;  // outlives the run's scenes
        // Assigned rather than used as the initialiser, since a static is initialised once and the
        // second round needs a fresh record with its own flag.
        copy = quizRecord(5);
        copy.showRefreshesScore = refresh;
        // Must come before the load, so that page_5 is built from the changed copy and not from
        // the usual record.
        run.engine().scenes.registerScene("page_5", [] { return makeQuizPage(copy); });
        // Loading without going to the page runs create but not show. This opens the gap in which
        // the score can move.
        ASSERT_TRUE(run.engine().scenes.load("page_5"));
        ASSERT_NE(run.scene("page_5"), nullptr);
        EXPECT_EQ(run.scene("page_5")->layerAs<TextObject>("scores")->text, "250");
        shared().skoring = 310;  // the score moved between create and show
        ASSERT_TRUE(run.engine().scenes.gotoScene("page_5"));
        // Create printed 250 and the total is now 310, so the text tells whether show wrote it
        // again.
        EXPECT_EQ(run.text("scores"), refresh ? "310" : "250");
    }
}

}  // namespace
}  // namespace tb
