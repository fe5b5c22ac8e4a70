// Quiz page of Ibrahim.
#include "quiz/QuizPageData.h"

namespace tb {

// The first call constructs the record and later calls return it unchanged, which lets
// allQuizRecords hold a plain pointer to it.
const QuizPageData& quizRecordPage22() {
    static const QuizPageData record{
        .pageNumber = 22,
        .sceneName = "page_22",
        .prophetName = "ibrahim",
        .answer = "IBRAHIM",
        .answerTiles = {
            {'I', "hur_I", "p22_hur_i.png", 22, 88, 484, 934},
            {'B', "hur_B", "p22_hur_b.png", 64, 102, 655, 929},
            {'R', "hur_R", "p22_hur_r.png", 64, 97, 825, 929},
            {'A', "hur_A", "p22_hur_a.png", 70, 99, 995, 928},
            {'H', "hur_H", "p22_hur_h.png", 62, 99, 1168, 931},
            {'I', "hur_I2", "p22_hur_i2.png", 22, 88, 1334, 934},
            {'M', "hur_M", "p22_hur_m.png", 85, 98, 1505, 930},
        },
        .distinctLetterCount = 6,
        .rightKeys = {{'A', "but_a"}, {'B', ""}, {'H', "but_h"}, {'I', ""}, {'M', "but_m"}, {'R', ""}},
        .wrongKeyGlobals = {{'D', "but_d"}, {'U', "but_u"}},
        .helpChain = {{'I', 'I'}, {'B', 'B'}, {'A', 'A'}, {'R', 'R'}, {'H', 'H'}, {'M', 'M'}},
        .strip = {"kotak8", "p22_kotak8.png", 1166, 154, 994, 933},
        .prophetPicture = {"nabi_ibrahim", "p22_nabi_ibrahim.png", 402, 554, 955, 497},
        .infoPanel = {"n_ibrahim", "p22_n_ibrahim.png", 1640, 884, 1007, 686},
        .bookmarkNumber = std::nullopt,  // this page writes no bookmark
        .silentWrongKeys = "",
        .solveKeys = {},
    };
    return record;
}

}  // namespace tb
