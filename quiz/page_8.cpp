// Quiz page of Daud.
#include "quiz/QuizPageData.h"

namespace tb {

// Keeps a single static copy of the record, so the reference is valid for the rest of the run.
const QuizPageData& quizRecordPage8() {
    // DAUD starts and ends with D, so four tiles need three right keys and three helpChain
    // entries. The first tile lies one and a half steps left of the strip's centre: 998 - 1.5 x
    // 170 = 743.
    static const QuizPageData record{
        .pageNumber = 8,
        .sceneName = "page_8",
        .prophetName = "daud",
        .answer = "DAUD",
        .answerTiles = {
            {'D', "hur_D", "p8_hur_d.png", 62, 97, 743, 933},
            {'A', "hur_A", "p8_hur_a.png", 70, 99, 917, 928},
            {'U', "hur_U", "p8_hur_u.png", 65, 93, 1083, 934},
            {'D', "hur_D2", "p8_hur_d2.png", 62, 97, 1257, 933},
        },
        .distinctLetterCount = 3,
        .rightKeys = {{'A', "but_a"}, {'D', "but_d"}, {'U', "but_u"}},
        .wrongKeyGlobals = {{'H', "but_h"}, {'M', "but_m"}},
        .helpChain = {{'D', 'D'}, {'A', 'A'}, {'U', 'U'}},
        .strip = {"kotak7", "p8_kotak7.png", 656, 154, 998, 933},
        .prophetPicture = {"nabi_daud", "p8_nabi_daud.png", 702, 342, 995, 478},
        .infoPanel = {"n_daud", "p8_n_daud.png", 1640, 884, 1007, 686},
        .bookmarkNumber = 8,
        .silentWrongKeys = "",
        .solveKeys = {},
    };
    return record;
}

}  // namespace tb
