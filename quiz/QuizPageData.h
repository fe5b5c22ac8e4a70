#pragma once
// The content of one quiz page. All twenty-five pages are one form; what
// differs between them is this record.
#include <optional>
#include <string>
#include <string>
#include <vector>

namespace tb {

struct AnswerTile {
    char letter;            // 'A'..'Z'
    std::string layerName;  // "hur_H", later tiles "hur_H2", "hur_H3"
    std::string imageFile;  // "p5_hur_h2.png"
    int width, height;
    int x, y;
};

struct PageImage {
    std::string layerName;  // "kotak8"
    std::string imageFile;  // "p5_kotak8.png"
    int width, height;
    int x, y;
};

// A right key: its letter and the global name show publishes its action
// under ("" = local, private to the page).
struct RightKey {
    char letter;
    std::string global;
};

struct WrongKeyGlobal {
    char letter;
    std::string global;
};

// One help step: test `test`'s found flag, run `run`'s right-key action
// (the same letter for an ordinary step, F>A where they differ).
struct HelpStep {
    char test;
    char run;
};

struct QuizPageData {
    int pageNumber;
    std::string sceneName;
    std::string prophetName;
    std::string answer;
    std::vector<AnswerTile> answerTiles;
    int distinctLetterCount;
    std::vector<RightKey> rightKeys;
    std::vector<WrongKeyGlobal> wrongKeyGlobals;
    std::vector<HelpStep> helpChain;
    PageImage strip;
    PageImage prophetPicture;
    PageImage infoPanel;
    std::optional<int> bookmarkNumber;
    bool timeoutDropsHeart = false;
    std::vector<int> wrongCueChannels{4};
    int infoCueChannel = 4;
    int helpCueChannel = 4;
    bool showRefreshesScore = true;
    std::string silentWrongKeys;  // letters
    // Registry key of each right key's solve change, by letter ("" for a
    // letter = the page's shared solve key).
    std::vector<std::pair<char, std::string>> solveKeys;
    std::string sharedSolveKey = "newTimer_solve";
    // Centre of the score icon `skor` (page_4 has it one unit lower).
    int scoreIconX = 61, scoreIconY = 50;
};

// Every record, by page number 4..28 (records live one per file).
const QuizPageData& quizRecord(int pageNumber);
const std::vector<const QuizPageData*>& allQuizRecords();

}  // namespace tb
