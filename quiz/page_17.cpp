// Quiz page of Yahya.
#include "quiz/QuizPageData.h"

namespace tb {

// The reference points to a function-local static, so allQuizRecords can store its address for as
// long as the program runs.
const QuizPageData& quizRecordPage17() {
    // YAHYA has five tiles but three distinct letters, so distinctLetterCount, rightKeys and
    // helpChain count three. The second Y and A need layer names of their own, hur_Y2 and hur_A2,
    // because a name shared by two tiles could not tell them apart.
    static const QuizPageData record{
        .pageNumber = 17,
        .sceneName = "page_17",
        .prophetName = "yahya",
        .answer = "YAHYA",
        .answerTiles = {
            {'Y', "hur_Y", "p17_hur_y.png", 73, 95, 650, 929},
            {'A', "hur_A", "p17_hur_a.png", 70, 99, 820, 928},
            {'H', "hur_H", "p17_hur_h.png", 62, 99, 993, 931},
            {'Y', "hur_Y2", "p17_hur_y2.png", 73, 95, 1165, 929},
            {'A', "hur_A2", "p17_hur_a2.png", 70, 99, 1331, 928},
        },
        .distinctLetterCount = 3,
        .rightKeys = {{'A', "but_a"}, {'H', "but_h"}, {'Y', ""}},
        .wrongKeyGlobals = {{'D', "but_d"}, {'M', "but_m"}, {'U', "but_u"}},
        .helpChain = {{'Y', 'Y'}, {'H', 'H'}, {'A', 'A'}},
        .strip = {"kotak7", "p17_kotak7.png", 826, 154, 993, 933},
        .prophetPicture = {"nabi_yahya", "p17_nabi_yahya.png", 872, 540, 995, 506},
        .infoPanel = {"n_yahya", "p17_n_yahya.png", 1640, 884, 1007, 686},
        .bookmarkNumber = 17,
        .silentWrongKeys = "",
        .solveKeys = {},
    };
    return record;
}

}  // namespace tb
