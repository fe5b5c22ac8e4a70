// The record check: every quiz page record is read against the rules that
// the quiz page relies on (tiles spell the answer over their strip, one
// right key and one help step per distinct letter, the naming of the page
// art). The checker runs over all 25 records, and over broken copies of a
// real record to show that each rule does catch its fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "quiz/QuizPageData.h"

namespace tb {
namespace {

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string distinctSorted(const std::string& answer) {
    std::set<char> s(answer.begin(), answer.end());
    return std::string(s.begin(), s.end());
}

// Pages whose picture layer is not "nabi_" + prophetName.
const std::map<int, std::string> kPictureExceptions = {
    {25, "nabi_sulaeman"},
};

constexpr int kBoxPitch = 170;     // centre to centre of the strip's boxes
constexpr int kBoxHalfWidth = 73;  // a box is 146 wide: 170 less the 24 gap
constexpr int kStripHeight = 154;

// Every rule the record breaks, one line each; empty when the record is sound.
std::vector<std::string> recordProblems(const QuizPageData& r) {
    std::vector<std::string> out;
    auto fail = [&](const std::string& what) { out.push_back(what); };
    const std::string prefix = "p" + std::to_string(r.pageNumber) + "_";

    if (r.pageNumber < 4 || r.pageNumber > 28) fail("page number out of range");
    if (r.sceneName != "page_" + std::to_string(r.pageNumber)) fail("scene name");
    if (r.prophetName.empty() || r.prophetName != lower(r.prophetName)) fail("prophet name not lower case");

    // The answer and its tiles.
    if (r.answer.size() < 3 || r.answer.size() > 9) fail("answer length");
    for (char c : r.answer)
        if (c < 'A' || c > 'Z') fail("answer holds a non-letter");
    std::string spelt;
    for (const AnswerTile& t : r.answerTiles) spelt += t.letter;
    if (spelt != r.answer) fail("tiles spell " + spelt + ", not " + r.answer);
    for (size_t i = 1; i < r.answerTiles.size(); ++i)
        if (r.answerTiles[i].x <= r.answerTiles[i - 1].x) fail("tiles not left to right at " + r.answerTiles[i].layerName);

    std::map<char, int> seen;
    std::set<std::string> layerNames;
    for (const AnswerTile& t : r.answerTiles) {
        int n = ++seen[t.letter];
        std::string layer = std::string("hur_") + t.letter + (n > 1 ? std::to_string(n) : "");
        if (t.layerName != layer) fail("tile layer " + t.layerName + ", expected " + layer);
        if (t.imageFile != prefix + lower(layer) + ".png") fail("tile image " + t.imageFile);
        if (!layerNames.insert(t.layerName).second) fail("tile layer twice: " + t.layerName);
        if (t.width <= 0 || t.height <= 0) fail("tile size " + t.layerName);
    }

    // Distinct letters, right keys and wrong-key globals.
    const std::string distinct = distinctSorted(r.answer);
    if (r.distinctLetterCount != static_cast<int>(distinct.size())) fail("distinct letter count");
    std::string rightLetters;
    for (const RightKey& k : r.rightKeys) {
        rightLetters += k.letter;
        if (!k.global.empty() && lower(k.global) != lower(std::string("but_") + k.letter))
            fail(std::string("right key ") + k.letter + " published as " + k.global);
    }
    if (rightLetters != distinct) fail("right keys " + rightLetters + ", expected " + distinct);
    for (const WrongKeyGlobal& k : r.wrongKeyGlobals) {
        if (r.answer.find(k.letter) != std::string::npos)
            fail(std::string("wrong-key global for a letter of the answer: ") + k.letter);
        if (lower(k.global) != lower(std::string("but_") + k.letter))
            fail(std::string("wrong key ") + k.letter + " published as " + k.global);
    }
    for (char c : r.silentWrongKeys)
        if (r.answer.find(c) != std::string::npos) fail(std::string("silent key in the answer: ") + c);

    // The help chain: each distinct letter once, each step running the
    // letter it tests (no page of the game tests one letter and runs another).
    std::string tested;
    for (const HelpStep& s : r.helpChain) {
        tested += s.test;
        if (s.run != s.test) fail(std::string("help step tests ") + s.test + " but runs " + s.run);
        if (r.answer.find(s.run) == std::string::npos) fail(std::string("help step runs a foreign letter ") + s.run);
    }
    std::string testedSorted = tested;
    std::sort(testedSorted.begin(), testedSorted.end());
    if (testedSorted != distinct) fail("help chain " + tested + " does not name each letter once");

    // The page's own images.
    if (r.strip.layerName.rfind("kotak", 0) != 0 || r.strip.layerName.size() == 5 ||
        r.strip.layerName.find_first_not_of("0123456789", 5) != std::string::npos)
        fail("strip layer " + r.strip.layerName);
    if (r.strip.height != kStripHeight) fail("strip height");
    auto pictureIt = kPictureExceptions.find(r.pageNumber);
    std::string picture = pictureIt != kPictureExceptions.end() ? pictureIt->second : "nabi_" + r.prophetName;
    if (r.prophetPicture.layerName != picture) fail("picture layer " + r.prophetPicture.layerName);
    if (r.infoPanel.layerName != "n_" + r.prophetName) fail("info panel layer " + r.infoPanel.layerName);
    if (r.infoPanel.width != 1640 || r.infoPanel.height != 884 || r.infoPanel.x != 1007 || r.infoPanel.y != 686)
        fail("info panel place");
    for (const PageImage* im : {&r.strip, &r.prophetPicture, &r.infoPanel})
        if (im->imageFile != prefix + lower(im->layerName) + ".png") fail("image " + im->imageFile);

    // Every tile sits inside its own box of the strip: one box per letter,
    // 170 apart about the strip's centre.
    const int n = static_cast<int>(r.answerTiles.size());
    if (std::abs(r.strip.width - (kBoxPitch * n - 24)) > 10)
        fail("strip " + std::to_string(r.strip.width) + " wide does not hold " + std::to_string(n) + " boxes");
    for (int i = 0; i < n; ++i) {
        const AnswerTile& t = r.answerTiles[i];
        double boxX = r.strip.x + (i - (n - 1) / 2.0) * kBoxPitch;
        if (std::abs(t.x - boxX) + t.width / 2.0 > kBoxHalfWidth ||
            std::abs(t.y - r.strip.y) + t.height / 2.0 > kStripHeight / 2.0)
            fail("tile " + t.layerName + " off its box");
    }
    return out;
}

TEST(QuizRecords, AllTwentyFivePagesOnce) {
    const auto& all = allQuizRecords();
    ASSERT_EQ(all.size(), 25u);
    std::set<int> pages;
    for (const QuizPageData* r : all) pages.insert(r->pageNumber);
    EXPECT_EQ(pages.size(), 25u);
    EXPECT_EQ(*pages.begin(), 4);
    EXPECT_EQ(*pages.rbegin(), 28);
    for (int p = 4; p <= 28; ++p) EXPECT_EQ(quizRecord(p).pageNumber, p);
    EXPECT_THROW(quizRecord(3), std::out_of_range);
}

TEST(QuizRecords, EveryRecordIsSound) {
    for (const QuizPageData* r : allQuizRecords()) {
        for (const std::string& p : recordProblems(*r)) ADD_FAILURE() << r->sceneName << ": " << p;
    }
}

// The pages that step away from the common form, as their content gives it.
TEST(QuizRecords, PageVariations) {
    struct Case {
        int page;
        bool bookmark;
        bool timeoutDropsHeart;
        std::string silent;
    };
    const Case cases[] = {
        {14, true, false, "J"},  {22, false, false, ""}, {23, false, false, ""},
        {27, true, true, ""},    {6, true, false, ""},   {28, true, false, ""},
    };
    for (const Case& c : cases) {
        const QuizPageData& r = quizRecord(c.page);
        SCOPED_TRACE(r.sceneName);
        EXPECT_EQ(r.bookmarkNumber.has_value(), c.bookmark);
        if (c.bookmark) {
            EXPECT_EQ(*r.bookmarkNumber, c.page);
        }
        EXPECT_EQ(r.timeoutDropsHeart, c.timeoutDropsHeart);
        EXPECT_EQ(r.silentWrongKeys, c.silent);
    }
    // Pages 6 to 28 keep every cue on channel 4 and refresh the score on show.
    for (int p = 6; p <= 28; ++p) {
        const QuizPageData& r = quizRecord(p);
        EXPECT_EQ(r.wrongCueChannels, std::vector<int>{4}) << r.sceneName;
        EXPECT_EQ(r.infoCueChannel, 4) << r.sceneName;
        EXPECT_EQ(r.helpCueChannel, 4) << r.sceneName;
        EXPECT_TRUE(r.showRefreshesScore) << r.sceneName;
    }
}

// The five shared key names. From Yusuf on, every page publishes all five
// afresh, each as a right or a wrong key of its own, so that no key of the
// page can reach an action another page left behind. Adam publishes two.
TEST(QuizRecords, SharedKeyNamesPublished) {
    const std::set<std::string> five = {"but_a", "but_d", "but_h", "but_m", "but_u"};
    for (int p = 6; p <= 28; ++p) {
        const QuizPageData& r = quizRecord(p);
        std::set<std::string> published;
        for (const RightKey& k : r.rightKeys)
            if (!k.global.empty()) published.insert(k.global);
        for (const WrongKeyGlobal& k : r.wrongKeyGlobals) published.insert(k.global);
        if (p == 6) {
            EXPECT_EQ(published, (std::set<std::string>{"but_h", "but_u"}));
        } else {
            EXPECT_EQ(published, five) << r.sceneName;
        }
    }
}

// Every image a record names is among the built assets.
TEST(QuizRecords, EveryPageImageIsBuilt) {
    const char* assets = std::getenv("TB_ASSETS");
    if (!assets || !*assets) GTEST_SKIP() << "TB_ASSETS not set";
    const std::string dir = std::string(assets) + "images/";
    auto exists = [&](const std::string& f) { return static_cast<bool>(std::ifstream(dir + f)); };
    for (const QuizPageData* r : allQuizRecords()) {
        for (const AnswerTile& t : r->answerTiles) EXPECT_TRUE(exists(t.imageFile)) << t.imageFile;
        for (const PageImage* im : {&r->strip, &r->prophetPicture, &r->infoPanel})
            EXPECT_TRUE(exists(im->imageFile)) << im->imageFile;
    }
}

// Each rule catches its fault: broken copies of a real record.
TEST(QuizRecords, CheckerCatchesBrokenRecords) {
    struct Case {
        const char* name;
        void (*breakIt)(QuizPageData&);
        const char* expect;  // a piece of the problem line
    };
    const Case cases[] = {
        {"tile letter", [](QuizPageData& r) { r.answerTiles[1].letter = 'B'; }, "tiles spell"},
        {"tiles swapped", [](QuizPageData& r) { std::swap(r.answerTiles[0].x, r.answerTiles[1].x); }, "left to right"},
        {"repeat number", [](QuizPageData& r) { r.answerTiles[2].layerName = "hur_A"; }, "tile layer hur_A,"},
        {"tile image", [](QuizPageData& r) { r.answerTiles[2].imageFile = "p6_hur_a.png"; }, "tile image"},
        {"count", [](QuizPageData& r) { r.distinctLetterCount = 4; }, "distinct letter count"},
        {"right key missing", [](QuizPageData& r) { r.rightKeys.pop_back(); }, "right keys"},
        {"right key order", [](QuizPageData& r) { std::swap(r.rightKeys[0], r.rightKeys[1]); }, "right keys"},
        {"wrong global in answer", [](QuizPageData& r) { r.wrongKeyGlobals.push_back({'A', "but_a"}); },
         "wrong-key global for a letter"},
        {"help twice", [](QuizPageData& r) { r.helpChain[2] = {'D', 'D'}; }, "each letter once"},
        {"help step runs another letter", [](QuizPageData& r) { r.helpChain[0] = {'D', 'M'}; }, "but runs"},
        {"silent key in answer", [](QuizPageData& r) { r.silentWrongKeys = "M"; }, "silent key"},
        {"tile off its box", [](QuizPageData& r) { r.answerTiles[3].x = 1340; }, "off its box"},
        {"tile below the strip", [](QuizPageData& r) { r.answerTiles[0].y = 1010; }, "off its box"},
        {"strip too narrow", [](QuizPageData& r) { r.strip.width = 486; }, "does not hold"},
        {"picture name", [](QuizPageData& r) { r.prophetPicture.layerName = "nabi_adham"; }, "picture layer"},
        {"panel image", [](QuizPageData& r) { r.infoPanel.imageFile = "p4_n_adam.png"; }, "image p4_n_adam"},
    };
    ASSERT_TRUE(recordProblems(quizRecord(6)).empty());
    for (const Case& c : cases) {
        QuizPageData r = quizRecord(6);
        c.breakIt(r);
        auto problems = recordProblems(r);
        bool found = std::any_of(problems.begin(), problems.end(),
                                 [&](const std::string& p) { return p.find(c.expect) != std::string::npos; });
        EXPECT_TRUE(found) << c.name;
    }
    // The picture exception holds only for its own page.
    QuizPageData r = quizRecord(6);
    r.prophetPicture = {"nabi_sulaeman", "p6_nabi_sulaeman.png", 10, 10, 0, 0};
    EXPECT_FALSE(recordProblems(r).empty());
}

}  // namespace
}  // namespace tb
