// Quiz page of Muhammad.
#include "quiz/QuizPageData.h"

namespace tb {

const QuizPageData& quizRecordPage4() {
    static const QuizPageData record{
        .pageNumber = 4,
        .sceneName = "page_4",
        .prophetName = "muhammad",
        .answer = "MUHAMMAD",
        .answerTiles = {
            {'M', "hur_M", "p4_hur_m.png", 83, 99, 389, 935},
            {'U', "hur_U", "p4_hur_u.png", 63, 94, 560, 940},
            {'H', "hur_H", "p4_hur_h.png", 61, 99, 730, 937},
            {'A', "hur_A", "p4_hur_a.png", 70, 100, 903, 934},
            {'M', "hur_M2", "p4_hur_m2.png", 83, 99, 1074, 935},
            {'M', "hur_M3", "p4_hur_m3.png", 83, 99, 1246, 935},
            {'A', "hur_A2", "p4_hur_a2.png", 70, 100, 1416, 934},
            {'D', "hur_D", "p4_hur_d.png", 62, 97, 1589, 939},
        },
        .distinctLetterCount = 5,
        .rightKeys = {{'A', ""}, {'D', ""}, {'H', ""}, {'M', ""}, {'U', ""}},
        .wrongKeyGlobals = {},
        .helpChain = {{'M', 'M'}, {'U', 'U'}, {'H', 'H'}, {'A', 'A'}, {'D', 'D'}},
        .strip = {"kotak1", "p4_kotak1.png", 1344, 154, 988, 933},
        .prophetPicture = {"nabi_muhammad", "p4_nabi_muhammad.png", 670, 454, 989, 478},
        .infoPanel = {"n_muhammad", "p4_n_muhammad.png", 1640, 884, 1007, 686},
        .bookmarkNumber = 4,
        // The wrong cues take channels 4 to 7 in turn, in key order, so that
        // quick wrong taps do not cut each other off.
        .wrongCueChannels = {4, 5, 6, 7},
        .infoCueChannel = 3,
        .helpCueChannel = 2,
        .silentWrongKeys = "",
        .solveKeys = {},
        // The score icon sits one unit lower than on the other pages.
        .scoreIconY = 51,
    };
    return record;
}

}  // namespace tb
