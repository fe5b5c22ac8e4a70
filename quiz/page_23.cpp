// Quiz page of Zakariya.
#include "quiz/QuizPageData.h"

namespace tb {

// Hands back a record with static storage; it is built once and its strings and lists remain in
// place for later readers.
const QuizPageData& quizRecordPage23() {
    // A stands three times in ZAKARIYA, as hur_A, hur_A2 and hur_A3, so eight tiles leave 8 - 2 =
    // 6 distinct letters, and rightKeys and helpChain hold six entries each. Adding or removing a
    // tile changes these counts only when the letter is new or disappears. As the bookmark has no
    // value, it must be checked before use.
    static const QuizPageData record{
        .pageNumber = 23,
        .sceneName = "page_23",
        .prophetName = "zakariya",
        .answer = "ZAKARIYA",
        .answerTiles = {
            {'Z', "hur_Z", "p23_hur_z.png", 82, 91, 384, 930},
            {'A', "hur_A", "p23_hur_a.png", 70, 99, 558, 928},
            {'K', "hur_K", "p23_hur_k.png", 66, 101, 726, 929},
            {'A', "hur_A2", "p23_hur_a2.png", 70, 99, 897, 928},
            {'R', "hur_R", "p23_hur_r.png", 64, 97, 1069, 929},
            {'I', "hur_I", "p23_hur_i.png", 22, 88, 1241, 934},
            {'Y', "hur_Y", "p23_hur_y.png", 73, 95, 1410, 929},
            {'A', "hur_A3", "p23_hur_a3.png", 70, 99, 1580, 928},
        },
        .distinctLetterCount = 6,
        .rightKeys = {{'A', "but_a"}, {'I', ""}, {'K', ""}, {'R', ""}, {'Y', ""}, {'Z', ""}},
        .wrongKeyGlobals = {{'D', "but_d"}, {'H', "but_h"}, {'M', "but_m"}, {'U', "but_u"}},
        .helpChain = {{'Z', 'Z'}, {'K', 'K'}, {'A', 'A'}, {'R', 'R'}, {'I', 'I'}, {'Y', 'Y'}},
        .strip = {"kotak8", "p23_kotak8.png", 1343, 154, 982, 933},
        .prophetPicture = {"nabi_zakariya", "p23_nabi_zakariya.png", 530, 654, 969, 537},
        .infoPanel = {"n_zakariya", "p23_n_zakariya.png", 1640, 884, 1007, 686},
        .bookmarkNumber = std::nullopt,  // this page writes no bookmark
        .silentWrongKeys = "",
        .solveKeys = {},
    };
    return record;
}

}  // namespace tb
