// Quiz page of Yaqub.
#include "quiz/QuizPageData.h"

namespace tb {

// Keeps the record in a static local, so the returned reference stays good after the function
// ends.
const QuizPageData& quizRecordPage26() {
    // Five different letters make five tiles, right keys and helpChain entries. A and U are part
    // of YAQUB, which leaves D, H and M as the wrong keys. The designated fields must stay in the
    // order in which QuizPageData declares them, or the initialiser does not compile.
    static const QuizPageData record{
        .pageNumber = 26,
        .sceneName = "page_26",
        .prophetName = "yaqub",
        .answer = "YAQUB",
        .answerTiles = {
            {'Y', "hur_Y", "p26_hur_y.png", 73, 95, 660, 929},
            {'A', "hur_A", "p26_hur_a.png", 70, 99, 829, 928},
            {'Q', "hur_Q", "p26_hur_q.png", 87, 104, 1005, 935},
            {'U', "hur_U", "p26_hur_u.png", 65, 93, 1174, 935},
            {'B', "hur_B", "p26_hur_b.png", 64, 102, 1346, 930},
        },
        .distinctLetterCount = 5,
        .rightKeys = {{'A', "but_a"}, {'B', ""}, {'Q', ""}, {'U', "but_u"}, {'Y', ""}},
        .wrongKeyGlobals = {{'D', "but_d"}, {'H', "but_h"}, {'M', "but_m"}},
        .helpChain = {{'Y', 'Y'}, {'Q', 'Q'}, {'A', 'A'}, {'U', 'U'}, {'B', 'B'}},
        .strip = {"kotak6", "p26_kotak6.png", 826, 154, 1004, 933},
        .prophetPicture = {"nabi_yaqub", "p26_nabi_yaqub.png", 766, 364, 996, 485},
        .infoPanel = {"n_yaqub", "p26_n_yaqub.png", 1640, 884, 1007, 686},
        .bookmarkNumber = 26,
        .silentWrongKeys = "",
        .solveKeys = {},
    };
    return record;
}

}  // namespace tb
