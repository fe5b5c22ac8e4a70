// Quiz page of Sulaiman.
#include "quiz/QuizPageData.h"

namespace tb {

// Yields a constant record that is made on first use and shared by whoever asks for it afterwards.
const QuizPageData& quizRecordPage25() {
    // SULAIMAN has eight tiles and seven distinct letters, the second A being hur_A2. The last
    // tile lies three and a half steps right of the strip's centre: 1001 + 3.5 x 170 = 1596. The
    // picture's layer and file are spelled with sulaeman while the panel uses sulaiman, so these
    // names cannot be built from prophetName.
    static const QuizPageData record{
        .pageNumber = 25,
        .sceneName = "page_25",
        .prophetName = "sulaiman",
        .answer = "SULAIMAN",
        .answerTiles = {
            {'S', "hur_S", "p25_hur_s.png", 82, 94, 405, 931},
            {'U', "hur_U", "p25_hur_u.png", 65, 93, 575, 934},
            {'L', "hur_L", "p25_hur_l.png", 39, 97, 744, 927},
            {'A', "hur_A", "p25_hur_a.png", 70, 99, 915, 928},
            {'I', "hur_I", "p25_hur_i.png", 22, 88, 1089, 934},
            {'M', "hur_M", "p25_hur_m.png", 85, 98, 1257, 930},
            {'A', "hur_A2", "p25_hur_a2.png", 70, 99, 1428, 928},
            {'N', "hur_N", "p25_hur_n.png", 68, 99, 1596, 931},
        },
        .distinctLetterCount = 7,
        .rightKeys = {{'A', "but_a"}, {'I', ""}, {'L', ""}, {'M', "but_m"}, {'N', ""}, {'S', ""}, {'U', "but_u"}},
        .wrongKeyGlobals = {{'D', "but_d"}, {'H', "but_h"}},
        .helpChain = {{'I', 'I'}, {'S', 'S'}, {'A', 'A'}, {'U', 'U'}, {'L', 'L'}, {'M', 'M'}, {'N', 'N'}},
        .strip = {"kotak9", "p25_kotak9.png", 1334, 154, 1001, 933},
        .prophetPicture = {"nabi_sulaeman", "p25_nabi_sulaeman.png", 858, 436, 1025, 467},
        .infoPanel = {"n_sulaiman", "p25_n_sulaiman.png", 1640, 884, 1007, 686},
        .bookmarkNumber = 25,
        .silentWrongKeys = "",
        .solveKeys = {},
    };
    return record;
}

}  // namespace tb
