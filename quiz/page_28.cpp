// Quiz page of Dzulkifli.
#include "quiz/QuizPageData.h"

namespace tb {

// The static record is filled on the first call; from then on the function just returns the
// reference, which makes repeated lookups cheap.
const QuizPageData& quizRecordPage28() {
    static const QuizPageData record{
        .pageNumber = 28,
        .sceneName = "page_28",
        .prophetName = "dzulkifli",
        .answer = "DZULKIFLI",
        .answerTiles = {
            {'D', "hur_D", "p28_hur_d.png", 62, 97, 312, 933},
            {'Z', "hur_Z", "p28_hur_z.png", 82, 91, 486, 930},
            {'U', "hur_U", "p28_hur_u.png", 65, 93, 650, 934},
            {'L', "hur_L", "p28_hur_l.png", 39, 97, 820, 927},
            {'K', "hur_K", "p28_hur_k.png", 66, 101, 996, 929},
            {'I', "hur_I", "p28_hur_i.png", 22, 88, 1168, 934},
            {'F', "hur_F", "p28_hur_f.png", 47, 99, 1339, 928},
            {'L', "hur_L2", "p28_hur_l2.png", 39, 97, 1505, 927},
            {'I', "hur_I2", "p28_hur_i2.png", 22, 88, 1672, 934},
        },
        .distinctLetterCount = 7,
        .rightKeys = {{'D', "but_d"}, {'F', ""}, {'I', ""}, {'K', ""}, {'L', ""}, {'U', "but_u"}, {'Z', ""}},
        .wrongKeyGlobals = {{'A', "but_a"}, {'H', "but_h"}, {'M', "but_m"}},
        .helpChain = {{'D', 'D'}, {'Z', 'Z'}, {'U', 'U'}, {'L', 'L'}, {'K', 'K'}, {'I', 'I'}, {'F', 'F'}},
        .strip = {"kotak9", "p28_kotak9.png", 1508, 154, 990, 933},
        .prophetPicture = {"nabi_dzulkifli", "p28_nabi_dzulkifli.png", 748, 344, 995, 466},
        .infoPanel = {"n_dzulkifli", "p28_n_dzulkifli.png", 1640, 884, 1007, 686},
        .bookmarkNumber = 28,
        .silentWrongKeys = "",
        .solveKeys = {},
    };
    return record;
}

}  // namespace tb
