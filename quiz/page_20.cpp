// Quiz page of Musa.
#include "quiz/QuizPageData.h"

namespace tb {

// Initialises the record once, on the first call, and returns it by constant reference without
// copying its lists.
const QuizPageData& quizRecordPage20() {
    // A letter belongs either to rightKeys or to wrongKeyGlobals, not to both. MUSA uses A, M and
    // U, so their globals stand among the right keys here and just D and H remain wrong. A changed
    // answer means moving letters between the two lists.
    static const QuizPageData record{
        .pageNumber = 20,
        .sceneName = "page_20",
        .prophetName = "musa",
        .answer = "MUSA",
        .answerTiles = {
            {'M', "hur_M", "p20_hur_m.png", 85, 98, 718, 930},
            {'U', "hur_U", "p20_hur_u.png", 65, 93, 887, 934},
            {'S', "hur_S", "p20_hur_s.png", 82, 94, 1060, 931},
            {'A', "hur_A", "p20_hur_a.png", 70, 99, 1230, 928},
        },
        .distinctLetterCount = 4,
        .rightKeys = {{'A', "but_a"}, {'M', "but_m"}, {'S', ""}, {'U', "but_u"}},
        .wrongKeyGlobals = {{'D', "but_d"}, {'H', "but_h"}},
        .helpChain = {{'U', 'U'}, {'S', 'S'}, {'A', 'A'}, {'M', 'M'}},
        .strip = {"kotak5", "p20_kotak5.png", 656, 154, 976, 933},
        .prophetPicture = {"nabi_musa", "p20_nabi_musa.png", 850, 386, 981, 508},
        .infoPanel = {"n_musa", "p20_n_musa.png", 1640, 884, 1007, 686},
        .bookmarkNumber = 20,
        .silentWrongKeys = "",
        .solveKeys = {},
    };
    return record;
}

}  // namespace tb
