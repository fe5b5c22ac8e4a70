// Quiz page of Luth.
#include "quiz/QuizPageData.h"

namespace tb {

// The help chain does not follow the spelling: it goes L, T, H, U. With only L found, help
// therefore gives T, the third letter, and U comes last.
const QuizPageData& quizRecordPage12() {
    static const QuizPageData record{
        .pageNumber = 12,
        .sceneName = "page_12",
        .prophetName = "luth",
        .answer = "LUTH",
        .answerTiles = {
            {'L', "hur_L", "p12_hur_l.png", 39, 97, 730, 927},
            {'U', "hur_U", "p12_hur_u.png", 65, 93, 903, 934},
            {'T', "hur_T", "p12_hur_t.png", 66, 97, 1077, 928},
            {'H', "hur_H", "p12_hur_h.png", 62, 99, 1247, 931},
        },
        .distinctLetterCount = 4,
        .rightKeys = {{'H', "but_h"}, {'L', ""}, {'T', ""}, {'U', "but_u"}},
        .wrongKeyGlobals = {{'A', "but_a"}, {'D', "but_d"}, {'M', "but_m"}},
        .helpChain = {{'L', 'L'}, {'T', 'T'}, {'H', 'H'}, {'U', 'U'}},
        .strip = {"kotak6", "p12_kotak6.png", 658, 154, 990, 933},
        .prophetPicture = {"nabi_luth", "p12_nabi_luth.png", 1030, 426, 1001, 509},
        .infoPanel = {"n_luth", "p12_n_luth.png", 1640, 884, 1007, 686},
        .bookmarkNumber = 12,
        .silentWrongKeys = "",
        .solveKeys = {},
    };
    // The strip is 658 wide around 990 and so runs from 661 to 1319, which holds the four tiles
    // centred from 730 to 1247.
    return record;
}

}  // namespace tb
