// Whole games over the real quiz pages, from the game start to the score
// screen, won and lost, with every console line and analytics event.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "quiz/pages_harness.h"

namespace tb {
namespace {

using pagetest::QuizPageRun;

// Joins the letters of the record's right keys in the order they are stored. Tapping this string
// is how solve() fills in a page's name.
std::string distinctLetters(const QuizPageData& r) {
    std::string out;
    for (const RightKey& k : r.rightKeys) out += k.letter;
    return out;
}

// Walks the alphabet from A and keeps letters the answer does not contain. For an answer ADAM and
// n = 3 it returns BCE: A and D are skipped. The result is shorter than n if the alphabet runs out
// first.
std::string wrongLetters(const QuizPageData& r, int n) {
    std::string out;
    for (char c = 'A'; c <= 'Z' && static_cast<int>(out.size()) < n; ++c)
        if (r.answer.find(c) == std::string::npos) out += c;
    return out;
}

// Parses the log as one JSON object per line. A log that was never written gives an empty vector,
// and a malformed line throws out of the test.
std::vector<nlohmann::json> analytics(const QuizPageRun& run) {
    std::vector<nlohmann::json> out;
    std::ifstream in(run.docs() + "analytics.jsonl");
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) out.push_back(nlohmann::json::parse(line));
    return out;
}

// The params start as an empty object, so event("failGames") compares equal to a logged {} and not
// to a null.
nlohmann::json event(const std::string& name, std::map<std::string, std::string> params = {}) {
    nlohmann::json j;
    j["event"] = name;
    j["params"] = nlohmann::json::object();
    for (const auto& [k, v] : params) j["params"][k] = v;
    return j;
}

// Works on its own copy and drops the "t" field, so that whole events can be compared with ==.
std::vector<nlohmann::json> withoutTimes(std::vector<nlohmann::json> v) {
    for (auto& j : v) j.erase("t");
    return v;
}

class FlowRealGame : public ::testing::Test {
protected:
    // The console is cleared just before the greeting scene is entered, so expected_ can list
    // every line from there on. The wait of 5520 ms carries the run past the greeting to the first
    // quiz page.
    void SetUp() override {
        run_ = std::make_unique<QuizPageRun>(std::vector<int>{}, /*realScenes=*/true);
        run_->engine().console.clear();
        run_->engine().scenes.gotoScene("page_bismillah");
        expected_.push_back("sekarang0");
        run_->advance(5500 + 20);
    }
    // The order table holds page numbers as text. Only stages 1 to 25 are valid here: entry 26 is
    // the word "berhasil", on which stoi throws.
    const QuizPageData& pageAt(int t) { return quizRecord(std::stoi(shared().urutan.at(t))); }

    // Spell the name of the page at stage t; its countdown ticks once first.
    void solve(int t) {
        // A failed ASSERT leaves this helper only; the calling test goes on.
        const QuizPageData& r = pageAt(t);
        ASSERT_EQ(run_->current(), r.sceneName);
        expected_.push_back(std::to_string(t));
        expected_.push_back(r.prophetName);
        run_->tapKeys(distinctLetters(r));
        // Long enough for one countdown tick and for the change to the next page, which the next
        // solve() or the test itself asserts.
        run_->advance(1020);
        expected_.push_back("Table listener called 1 time(s)");
        // Read after the advance, so it is the value left by the tick.
        expected_.push_back(std::to_string(*shared().mundur));
    }
    void lose(int t) {
        const QuizPageData& r = pageAt(t);
        ASSERT_EQ(run_->current(), r.sceneName);
        expected_.push_back(std::to_string(t));
        expected_.push_back(r.prophetName);
        // Three wrong letters lose the game. Only 20 ms pass, so no countdown line is expected for
        // this stage.
        run_->tapKeys(wrongLetters(r, 3));
        run_->advance(20);
        ASSERT_EQ(run_->current(), "page_cobalagi");
    }

    std::unique_ptr<QuizPageRun> run_;
    std::vector<std::string> expected_;
};

TEST_F(FlowRealGame, WonGameEndsOnTheScoreScreenWithFiveStars) {
    for (int t = 1; t <= 25; ++t) solve(t);
    ASSERT_EQ(run_->current(), "page_berhasil");
    run_->advance(3000 + 20);
    ASSERT_EQ(run_->current(), "page_score");
    EXPECT_EQ(run_->lines(), expected_);
    // The score is the starting 250 plus 100 for each of 25 pages: 2750.
    EXPECT_EQ(withoutTimes(analytics(*run_)),
              (std::vector<nlohmann::json>{event("gamePuzzleSuccess", {{"level", "Hard"}, {"yourScore", "2750"}})}));
    auto* score = run_->scene("page_score");
    for (int i = 1; i <= 5; ++i) EXPECT_DOUBLE_EQ(score->layer("bintang" + std::to_string(i))->alpha, 1.0) << i;
}

TEST_F(FlowRealGame, LostGameThenPlayAgain) {
    for (int t = 1; t <= 11; ++t) solve(t);
    lose(12);
    run_->advance(4000 + 20);
    ASSERT_EQ(run_->current(), "page_score");
    EXPECT_EQ(run_->lines(), expected_);
    // Eleven pages solved before the loss at stage 12: 250 + 1100 = 1350.
    const std::string score = std::to_string(250 + 11 * 100);
    EXPECT_EQ(withoutTimes(analytics(*run_)),
              (std::vector<nlohmann::json>{event("failGames"),
                                           event("gamePuzzleSuccess", {{"level", "Hard"}, {"yourScore", score}})}));
    auto* screen = run_->scene("page_score");
    std::vector<std::string> shown;
    for (int i = 1; i <= 5; ++i)
        if (screen->layer("bintang" + std::to_string(i))->alpha > 0) shown.push_back("bintang" + std::to_string(i));
    EXPECT_EQ(shown, (std::vector<std::string>{"bintang1", "bintang2"}));

    // Play again: the new order is printed, the first page follows 1500 ms later.
    run_->tap(1374, 1390);
    for (int i = 1; i <= 25; ++i) expected_.push_back("urutan ke " + std::to_string(i) + " " + shared().urutan.at(i));
    // The first page is loaded by the tap itself, so its two lines are already printed while the
    // score screen is still showing.
    expected_.push_back("1");
    expected_.push_back(pageAt(1).prophetName);
    EXPECT_EQ(run_->lines(), expected_);
    run_->advance(1500);
    ASSERT_EQ(run_->current(), pageAt(1).sceneName);
    EXPECT_EQ(run_->text("stage"), "1");
    EXPECT_EQ(run_->text("scores"), "250");
    // solve(1) pushes the same two lines again, so they are taken off first to keep them from
    // being expected twice.
    expected_.pop_back();
    expected_.pop_back();
    solve(1);
    lose(2);
    run_->advance(4000 + 20);
    ASSERT_EQ(run_->current(), "page_score");
    EXPECT_EQ(run_->lines(), expected_);
    EXPECT_EQ(run_->scene("page_score")->layerAs<TextObject>("scores")->text, "350");
    // The log runs on across both games: a failure and a score event for each.
    EXPECT_EQ(analytics(*run_).size(), 4u);
}

}  // namespace
}  // namespace tb
