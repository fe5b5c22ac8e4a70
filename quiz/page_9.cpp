// Quiz page of Ismail.
#include "quiz/QuizPageData.h"

namespace tb {

// The record comes into being on the first call; later calls return the same object, so stored
// pointers and new references agree.
const QuizPageData& quizRecordPage9() {
    // ISMAIL has six tiles but five distinct letters, since hur_I and hur_I2 show the same one.
    // The helpChain order, I, A, S, M, L, differs from the spelling and has to be kept by hand.
    // From the strip's centre, the last tile belongs near 995 + 2.5 x 170 = 1420 and is placed at
    // 1422.
    static const QuizPageData record{
        .pageNumber = 9,
        .sceneName = "page_9",
        .prophetName = "ismail",
        .answer = "ISMAIL",
        .answerTiles = {
            {'I', "hur_I", "p9_hur_i.png", 22, 88, 569, 934},
            {'S', "hur_S", "p9_hur_s.png", 82, 94, 738, 931},
            {'M', "hur_M", "p9_hur_m.png", 85, 98, 909, 930},
            {'A', "hur_A", "p9_hur_a.png", 70, 99, 1081, 928},
            {'I', "hur_I2", "p9_hur_i2.png", 22, 88, 1251, 934},
            {'L', "hur_L", "p9_hur_l.png", 39, 97, 1422, 927},
        },
        .distinctLetterCount = 5,
        .rightKeys = {{'A', "but_a"}, {'I', ""}, {'L', ""}, {'M', "but_m"}, {'S', ""}},
        .wrongKeyGlobals = {{'D', "but_d"}, {'H', "but_h"}, {'U', "but_u"}},
        .helpChain = {{'I', 'I'}, {'A', 'A'}, {'S', 'S'}, {'M', 'M'}, {'L', 'L'}},
        .strip = {"kotak8", "p9_kotak8.png", 998, 154, 995, 933},
        .prophetPicture = {"nabi_ismail", "p9_nabi_ismail.png", 794, 470, 981, 502},
        .infoPanel = {"n_ismail", "p9_n_ismail.png", 1640, 884, 1007, 686},
        .bookmarkNumber = 9,
        .silentWrongKeys = "",
        .solveKeys = {},
    };
    return record;
}

}  // namespace tb
