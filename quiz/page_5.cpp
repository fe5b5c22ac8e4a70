// Quiz page of Shaleh.
#include "quiz/QuizPageData.h"

namespace tb {

// Makes the record on the first call and returns that object from then on, so a pointer to it
// never needs freeing.
const QuizPageData& quizRecordPage5() {
    // SHALEH has six tiles and five distinct letters, as H comes twice. Their x values follow from
    // the strip: 989 - 2.5 x 170 = 564 for the first tile and 989 + 2.5 x 170 = 1414 for the last.
    // The solveKeys list has one differing name for each letter in rightKeys, so a letter added to
    // or dropped from one list has to change in the other too.
    static const QuizPageData record{
        .pageNumber = 5,
        .sceneName = "page_5",
        .prophetName = "shaleh",
        .answer = "SHALEH",
        .answerTiles = {
            {'S', "hur_S", "p5_hur_s.png", 80, 95, 564, 930},
            {'H', "hur_H", "p5_hur_h.png", 61, 99, 730, 931},
            {'A', "hur_A", "p5_hur_a.png", 70, 100, 906, 928},
            {'L', "hur_L", "p5_hur_l.png", 38, 98, 1074, 927},
            {'E', "hur_E", "p5_hur_e.png", 59, 99, 1247, 927},
            {'H', "hur_H2", "p5_hur_h2.png", 61, 99, 1414, 931},
        },
        .distinctLetterCount = 5,
        .rightKeys = {{'A', ""}, {'E', "but_E"}, {'H', ""}, {'L', "but_L"}, {'S', "but_S"}},
        .wrongKeyGlobals = {{'D', "but_d"}, {'M', "but_m"}, {'U', "but_u"}},
        .helpChain = {{'S', 'S'}, {'H', 'H'}, {'A', 'A'}, {'L', 'L'}, {'E', 'E'}},
        .strip = {"kotak8", "p5_kotak8.png", 998, 154, 989, 933},
        .prophetPicture = {"nabi_shaleh", "p5_nabi_shaleh.png", 820, 388, 1028, 480},
        .infoPanel = {"n_shaleh", "p5_n_shaleh.png", 1640, 884, 1007, 686},
        .bookmarkNumber = 4,
        // Running out of time here also takes the last heart.
        .timeoutDropsHeart = true,
        .silentWrongKeys = "",
        // Each right key files its solve change under its own key.
        .solveKeys = {{'A', "newTimer_428"},
                      {'S', "newTimer_440"},
                      {'H', "newTimer_451"},
                      {'L', "newTimer_462"},
                      {'E', "newTimer_472"}},
    };
    return record;
}

}  // namespace tb
