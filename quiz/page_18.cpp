// Quiz page of Idris.
#include "quiz/QuizPageData.h"

namespace tb {

// Returns one shared constant record, created when first asked for; callers get a reference and
// cannot change the page through it.
const QuizPageData& quizRecordPage18() {
    static const QuizPageData record{
        .pageNumber = 18,
        .sceneName = "page_18",
        .prophetName = "idris",
        .answer = "IDRIS",
        .answerTiles = {
            {'I', "hur_I", "p18_hur_i.png", 22, 88, 651, 934},
            {'D', "hur_D", "p18_hur_d.png", 62, 97, 823, 933},
            {'R', "hur_R", "p18_hur_r.png", 64, 97, 998, 929},
            {'I', "hur_I2", "p18_hur_i2.png", 22, 88, 1167, 934},
            {'S', "hur_S", "p18_hur_s.png", 82, 94, 1337, 931},
        },
        .distinctLetterCount = 4,
        .rightKeys = {{'D', "but_d"}, {'I', ""}, {'R', ""}, {'S', ""}},
        .wrongKeyGlobals = {{'A', "but_a"}, {'H', "but_h"}, {'M', "but_m"}, {'U', "but_u"}},
        .helpChain = {{'I', 'I'}, {'D', 'D'}, {'R', 'R'}, {'S', 'S'}},
        .strip = {"kotak7", "p18_kotak7.png", 826, 154, 993, 933},
        .prophetPicture = {"nabi_idris", "p18_nabi_idris.png", 782, 478, 1019, 500},
        .infoPanel = {"n_idris", "p18_n_idris.png", 1640, 884, 1007, 686},
        .bookmarkNumber = 18,
        .silentWrongKeys = "",
        .solveKeys = {},
    };
    return record;
}

}  // namespace tb
