// Quiz page of Ilyasa.
#include "quiz/QuizPageData.h"

namespace tb {

// The record is a static local, so the reference outlives the call; a plain local would leave the
// list in allQuizRecords with a dangling pointer.
const QuizPageData& quizRecordPage19() {
    // Six tiles spell ILYASA, and the second A brings the distinct letters down to five. With an
    // even number of tiles none sits on the strip's centre of 1008: the first belongs near 1008 -
    // 2.5 x 170 = 583 and is placed at 581.
    static const QuizPageData record{
        .pageNumber = 19,
        .sceneName = "page_19",
        .prophetName = "ilyasa",
        .answer = "ILYASA",
        .answerTiles = {
            {'I', "hur_I", "p19_hur_i.png", 22, 88, 581, 924},
            {'L', "hur_L", "p19_hur_l.png", 39, 97, 749, 917},
            {'Y', "hur_Y", "p19_hur_y.png", 73, 95, 919, 919},
            {'A', "hur_A", "p19_hur_a.png", 70, 99, 1092, 918},
            {'S', "hur_S", "p19_hur_s.png", 82, 94, 1261, 921},
            {'A', "hur_A2", "p19_hur_a2.png", 70, 99, 1434, 918},
        },
        .distinctLetterCount = 5,
        .rightKeys = {{'A', "but_a"}, {'I', ""}, {'L', ""}, {'S', ""}, {'Y', ""}},
        .wrongKeyGlobals = {{'D', "but_d"}, {'H', "but_h"}, {'M', "but_m"}, {'U', "but_u"}},
        .helpChain = {{'I', 'I'}, {'S', 'S'}, {'A', 'A'}, {'L', 'L'}, {'Y', 'Y'}},
        .strip = {"kotak7", "p19_kotak7.png", 996, 154, 1008, 916},
        .prophetPicture = {"nabi_ilyasa", "p19_nabi_ilyasa.png", 820, 418, 993, 486},
        .infoPanel = {"n_ilyasa", "p19_n_ilyasa.png", 1640, 884, 1007, 686},
        .bookmarkNumber = 19,
        .silentWrongKeys = "",
        .solveKeys = {},
    };
    return record;
}

}  // namespace tb
