// Quiz page of Yusuf.
#include "quiz/QuizPageData.h"

namespace tb {

// Returns a shared record, created on first use, that callers can read but not alter.
const QuizPageData& quizRecordPage7() {
    // The U of YUSUF is on two tiles, hur_U and hur_U2, so five tiles count four distinct letters.
    // F, S, U and Y are the right keys, and A, D, H and M the wrong ones. The third tile and the
    // strip share the centre x 993.
    static const QuizPageData record{
        .pageNumber = 7,
        .sceneName = "page_7",
        .prophetName = "yusuf",
        .answer = "YUSUF",
        .answerTiles = {
            {'Y', "hur_Y", "p7_hur_y.png", 72, 95, 649, 929},
            {'U', "hur_U", "p7_hur_u.png", 64, 93, 817, 934},
            {'S', "hur_S", "p7_hur_s.png", 81, 94, 993, 931},
            {'U', "hur_U2", "p7_hur_u2.png", 64, 93, 1164, 934},
            {'F', "hur_F", "p7_hur_f.png", 47, 99, 1341, 928},
        },
        .distinctLetterCount = 4,
        .rightKeys = {{'F', ""}, {'S', ""}, {'U', "but_u"}, {'Y', ""}},
        .wrongKeyGlobals = {{'A', "but_a"}, {'D', "but_d"}, {'H', "but_h"}, {'M', "but_m"}},
        .helpChain = {{'Y', 'Y'}, {'U', 'U'}, {'S', 'S'}, {'F', 'F'}},
        .strip = {"kotak7", "p7_kotak7.png", 826, 154, 993, 933},
        .prophetPicture = {"nabi_yusuf", "p7_nabi_yusuf.png", 656, 428, 982, 465},
        .infoPanel = {"n_yusuf", "p7_n_yusuf.png", 1640, 884, 1007, 686},
        .bookmarkNumber = 7,
        .silentWrongKeys = "",
        .solveKeys = {},
    };
    return record;
}

}  // namespace tb
