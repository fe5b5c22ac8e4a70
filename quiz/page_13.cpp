// Quiz page of Isa.
#include "quiz/QuizPageData.h"

namespace tb {

// The shortest form of the record: three letters, each used once, and a solve at 3. A and U both
// have globals, but here but_a runs the right-key action and but_u the wrong-key one.
const QuizPageData& quizRecordPage13() {
    static const QuizPageData record{
        .pageNumber = 13,
        .sceneName = "page_13",
        .prophetName = "isa",
        .answer = "ISA",
        .answerTiles = {
            {'I', "hur_I", "p13_hur_i.png", 22, 88, 826, 934},
            {'S', "hur_S", "p13_hur_s.png", 82, 94, 996, 931},
            {'A', "hur_A", "p13_hur_a.png", 70, 99, 1162, 928},
        },
        .distinctLetterCount = 3,
        .rightKeys = {{'A', "but_a"}, {'I', ""}, {'S', ""}},
        .wrongKeyGlobals = {{'D', "but_d"}, {'H', "but_h"}, {'M', "but_m"}, {'U', "but_u"}},
        .helpChain = {{'I', 'I'}, {'S', 'S'}, {'A', 'A'}},
        .strip = {"kotak6", "p13_kotak6.png", 486, 154, 994, 933},
        .prophetPicture = {"nabi_isa", "p13_nabi_isa.png", 896, 594, 989, 539},
        .infoPanel = {"n_isa", "p13_n_isa.png", 1640, 884, 1007, 686},
        .bookmarkNumber = 13,
        .silentWrongKeys = "",
        .solveKeys = {},
    };
    return record;
}

}  // namespace tb
