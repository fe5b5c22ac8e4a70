// Quiz page of Harun.
#include "quiz/QuizPageData.h"

namespace tb {

// Five different letters, so tiles and distinct letters agree at 5. D and M are wrong keys that
// still have globals, and tapping them costs a heart like any other wrong key.
const QuizPageData& quizRecordPage10() {
    static const QuizPageData record{
        .pageNumber = 10,
        .sceneName = "page_10",
        .prophetName = "harun",
        .answer = "HARUN",
        .answerTiles = {
            {'H', "hur_H", "p10_hur_h.png", 62, 99, 663, 931},
            {'A', "hur_A", "p10_hur_a.png", 70, 99, 831, 928},
            {'R', "hur_R", "p10_hur_r.png", 64, 97, 1004, 929},
            {'U', "hur_U", "p10_hur_u.png", 65, 93, 1179, 934},
            {'N', "hur_N", "p10_hur_n.png", 68, 99, 1346, 931},
        },
        .distinctLetterCount = 5,
        .rightKeys = {{'A', "but_a"}, {'H', "but_h"}, {'N', ""}, {'R', ""}, {'U', "but_u"}},
        .wrongKeyGlobals = {{'D', "but_d"}, {'M', "but_m"}},
        .helpChain = {{'H', 'H'}, {'A', 'A'}, {'R', 'R'}, {'U', 'U'}, {'N', 'N'}},
        .strip = {"kotak8", "p10_kotak8.png", 826, 154, 1002, 933},
        .prophetPicture = {"nabi_harun", "p10_nabi_harun.png", 842, 418, 996, 484},
        .infoPanel = {"n_harun", "p10_n_harun.png", 1640, 884, 1007, 686},
        .bookmarkNumber = 10,
        .silentWrongKeys = "",
        .solveKeys = {},
    };
    // The record is static and stays in place until the program ends, which the page needs because
    // it keeps a reference to it rather than a copy.
    return record;
}

}  // namespace tb
