// Quiz page of Ishaq.
#include "quiz/QuizPageData.h"

namespace tb {

// Returns the page's one record by reference, building it when the first caller, such as
// allQuizRecords, asks for it.
const QuizPageData& quizRecordPage24() {
    // With no repeated letter in ISHAQ, each tile has exactly one right key and one helpChain
    // entry, five in all. The chain has its own order, I, S, A, H, Q, with A before H, so it
    // cannot be taken from the answer string.
    static const QuizPageData record{
        .pageNumber = 24,
        .sceneName = "page_24",
        .prophetName = "ishaq",
        .answer = "ISHAQ",
        .answerTiles = {
            {'I', "hur_I", "p24_hur_i.png", 22, 88, 651, 934},
            {'S', "hur_S", "p24_hur_s.png", 82, 94, 822, 931},
            {'H', "hur_H", "p24_hur_h.png", 62, 99, 995, 931},
            {'A', "hur_A", "p24_hur_a.png", 70, 99, 1166, 928},
            {'Q', "hur_Q", "p24_hur_q.png", 87, 104, 1335, 934},
        },
        .distinctLetterCount = 5,
        .rightKeys = {{'A', "but_a"}, {'H', "but_h"}, {'I', ""}, {'Q', ""}, {'S', ""}},
        .wrongKeyGlobals = {{'D', "but_d"}, {'M', "but_m"}, {'U', "but_u"}},
        .helpChain = {{'I', 'I'}, {'S', 'S'}, {'A', 'A'}, {'H', 'H'}, {'Q', 'Q'}},
        .strip = {"kotak7", "p24_kotak7.png", 826, 154, 993, 933},
        .prophetPicture = {"nabi_ishaq", "p24_nabi_ishaq.png", 906, 566, 984, 544},
        .infoPanel = {"n_ishaq", "p24_n_ishaq.png", 1640, 884, 1007, 686},
        .bookmarkNumber = 24,
        .silentWrongKeys = "",
        .solveKeys = {},
    };
    return record;
}

}  // namespace tb
