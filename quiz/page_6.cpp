// Quiz page of Adam.
#include "quiz/QuizPageData.h"

namespace tb {

const QuizPageData& quizRecordPage6() {
    static const QuizPageData record{
        .pageNumber = 6,
        .sceneName = "page_6",
        .prophetName = "adam",
        .answer = "ADAM",
        .answerTiles = {
            {'A', "hur_A", "p6_hur_a.png", 70, 99, 739, 928},
            {'D', "hur_D", "p6_hur_d.png", 62, 97, 909, 933},
            {'A', "hur_A2", "p6_hur_a2.png", 70, 99, 1082, 928},
            // Fourth box of the strip: its boxes stand 170 apart about the
            // strip's centre 996, so the fourth of four is at 996 + 1.5 x 170.
            {'M', "hur_M", "p6_hur_m.png", 83, 98, 1251, 930},
        },
        .distinctLetterCount = 3,
        .rightKeys = {{'A', ""}, {'D', ""}, {'M', ""}},
        .wrongKeyGlobals = {{'H', "but_h"}, {'U', "but_u"}},
        .helpChain = {{'D', 'D'}, {'M', 'M'}, {'A', 'A'}},
        .strip = {"kotak6", "p6_kotak6.png", 658, 154, 996, 933},
        .prophetPicture = {"nabi_adam", "p6_nabi_adam.png", 352, 574, 989, 480},
        .infoPanel = {"n_adam", "p6_n_adam.png", 1640, 884, 1007, 686},
        .bookmarkNumber = 6,
        .silentWrongKeys = "",
        .solveKeys = {},
    };
    return record;
}

}  // namespace tb
