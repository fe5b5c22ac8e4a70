// Quiz page of Ilyas.
#include "quiz/QuizPageData.h"

namespace tb {

// Builds the record on the first call and hands out that same object on each later one, so
// pointers kept to it stay valid.
const QuizPageData& quizRecordPage16() {
    // ILYAS repeats no letter, so the tiles, distinctLetterCount, rightKeys and helpChain all come
    // to five. The tiles stand about 170 apart around the strip's x of 993: the first belongs near
    // 993 - 2 x 170 = 653 and is placed at 651.
    static const QuizPageData record{
        .pageNumber = 16,
        .sceneName = "page_16",
        .prophetName = "ilyas",
        .answer = "ILYAS",
        .answerTiles = {
            {'I', "hur_I", "p16_hur_i.png", 22, 88, 651, 934},
            {'L', "hur_L", "p16_hur_l.png", 39, 97, 821, 927},
            {'Y', "hur_Y", "p16_hur_y.png", 73, 95, 993, 929},
            {'A', "hur_A", "p16_hur_a.png", 70, 99, 1167, 928},
            {'S', "hur_S", "p16_hur_s.png", 82, 94, 1335, 931},
        },
        .distinctLetterCount = 5,
        .rightKeys = {{'A', "but_a"}, {'I', ""}, {'L', ""}, {'S', ""}, {'Y', ""}},
        .wrongKeyGlobals = {{'D', "but_d"}, {'H', "but_h"}, {'M', "but_m"}, {'U', "but_u"}},
        .helpChain = {{'I', 'I'}, {'S', 'S'}, {'A', 'A'}, {'L', 'L'}, {'Y', 'Y'}},
        .strip = {"kotak7", "p16_kotak7.png", 826, 154, 993, 933},
        .prophetPicture = {"nabi_ilyas", "p16_nabi_ilyas.png", 870, 434, 996, 468},
        .infoPanel = {"n_ilyas", "p16_n_ilyas.png", 1640, 884, 1007, 686},
        .bookmarkNumber = 16,
        .silentWrongKeys = "",
        .solveKeys = {},
    };
    return record;
}

}  // namespace tb
