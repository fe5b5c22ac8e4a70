// Quiz page of Ayyub.
#include "quiz/QuizPageData.h"

namespace tb {

// The two Y tiles stand side by side as hur_Y and hur_Y2, and one tap on Y shows both. The
// distinct count is therefore 4 for five tiles, and B, if found last, brings it from 3 to 4.
const QuizPageData& quizRecordPage15() {
    static const QuizPageData record{
        .pageNumber = 15,
        .sceneName = "page_15",
        .prophetName = "ayyub",
        .answer = "AYYUB",
        .answerTiles = {
            {'A', "hur_A", "p15_hur_a.png", 70, 99, 651, 928},
            {'Y', "hur_Y", "p15_hur_y.png", 73, 95, 823, 929},
            {'Y', "hur_Y2", "p15_hur_y2.png", 73, 95, 993, 929},
            {'U', "hur_U", "p15_hur_u.png", 65, 93, 1165, 934},
            {'B', "hur_B", "p15_hur_b.png", 64, 102, 1338, 929},
        },
        .distinctLetterCount = 4,
        .rightKeys = {{'A', "but_a"}, {'B', ""}, {'U', "but_u"}, {'Y', ""}},
        .wrongKeyGlobals = {{'D', "but_d"}, {'H', "but_h"}, {'M', "but_m"}},
        .helpChain = {{'A', 'A'}, {'Y', 'Y'}, {'U', 'U'}, {'B', 'B'}},
        .strip = {"kotak7", "p15_kotak7.png", 826, 154, 993, 933},
        .prophetPicture = {"nabi_ayyub", "p15_nabi_ayyub.png", 930, 478, 1030, 501},
        .infoPanel = {"n_ayyub", "p15_n_ayyub.png", 1640, 884, 1007, 686},
        .bookmarkNumber = 15,
        .silentWrongKeys = "",
        .solveKeys = {},
    };
    // Every call gives the same object, so pages built from it at different times share one record
    // and must treat it as read-only.
    return record;
}

}  // namespace tb
