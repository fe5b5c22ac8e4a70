// Quiz page of Yunus.
#include "quiz/QuizPageData.h"

namespace tb {

// U occurs twice, so there are five tiles but a distinct count of 4; with 5 the page could never
// be solved. The second U needs its own layer name, hur_U2, because tiles are shown by name.
const QuizPageData& quizRecordPage11() {
    static const QuizPageData record{
        .pageNumber = 11,
        .sceneName = "page_11",
        .prophetName = "yunus",
        .answer = "YUNUS",
        .answerTiles = {
            {'Y', "hur_Y", "p11_hur_y.png", 73, 95, 645, 929},
            {'U', "hur_U", "p11_hur_u.png", 65, 93, 816, 934},
            {'N', "hur_N", "p11_hur_n.png", 68, 99, 989, 931},
            {'U', "hur_U2", "p11_hur_u2.png", 65, 93, 1156, 934},
            {'S', "hur_S", "p11_hur_s.png", 82, 94, 1330, 931},
        },
        .distinctLetterCount = 4,
        .rightKeys = {{'N', ""}, {'S', ""}, {'U', "but_u"}, {'Y', ""}},
        .wrongKeyGlobals = {{'A', "but_a"}, {'D', "but_d"}, {'H', "but_h"}, {'M', "but_m"}},
        .helpChain = {{'Y', 'Y'}, {'U', 'U'}, {'N', 'N'}, {'S', 'S'}},
        .strip = {"kotak8", "p11_kotak8.png", 826, 154, 987, 933},
        .prophetPicture = {"nabi_yunus", "p11_nabi_yunus.png", 530, 460, 1003, 472},
        .infoPanel = {"n_yunus", "p11_n_yunus.png", 1640, 884, 1007, 686},
        .bookmarkNumber = 11,
        .silentWrongKeys = "",
        .solveKeys = {},
    };
    // The help chain lists U once, since a single run of that key uncovers both of its tiles.
    return record;
}

}  // namespace tb
