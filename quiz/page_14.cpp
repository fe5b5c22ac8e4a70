// Quiz page of Nuh.
#include "quiz/QuizPageData.h"

namespace tb {

// J is listed as silent, so a wrong tap on it plays no cue yet still counts towards the three that
// fail the page.
const QuizPageData& quizRecordPage14() {
    static const QuizPageData record{
        .pageNumber = 14,
        .sceneName = "page_14",
        .prophetName = "nuh",
        .answer = "NUH",
        .answerTiles = {
            {'N', "hur_N", "p14_hur_n.png", 68, 99, 834, 931},
            {'U', "hur_U", "p14_hur_u.png", 65, 93, 1004, 934},
            {'H', "hur_H", "p14_hur_h.png", 62, 99, 1176, 931},
        },
        .distinctLetterCount = 3,
        .rightKeys = {{'H', "but_h"}, {'N', ""}, {'U', "but_u"}},
        .wrongKeyGlobals = {{'A', "but_a"}, {'D', "but_d"}, {'M', "but_m"}},
        .helpChain = {{'N', 'N'}, {'U', 'U'}, {'H', 'H'}},
        .strip = {"kotak5", "p14_kotak5.png", 486, 154, 1006, 933},
        .prophetPicture = {"nabi_nuh", "p14_nabi_nuh.png", 852, 528, 990, 488},
        .infoPanel = {"n_nuh", "p14_n_nuh.png", 1640, 884, 1007, 686},
        .bookmarkNumber = 14,
        .silentWrongKeys = "J",
        .solveKeys = {},
    };
    // The solve key list is empty, so whichever of N, U and H comes last, the change to the next
    // page is made under the shared solve key.
    return record;
}

}  // namespace tb
