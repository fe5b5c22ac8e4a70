// Quiz page of Syuaib.
#include "quiz/QuizPageData.h"

namespace tb {

// Builds the record once and returns a reference to it, so scenes made from it read the same data
// each time.
const QuizPageData& quizRecordPage27() {
    // SYUAIB has six distinct letters, and its helpChain follows the spelling. The six tiles
    // spread evenly about the strip: the first belongs near 993 - 2.5 x 170 = 568 and is placed at
    // 567. With timeoutDropsHeart set, running out of time costs a heart here, a setting that page
    // 26 leaves at its default.
    static const QuizPageData record{
        .pageNumber = 27,
        .sceneName = "page_27",
        .prophetName = "syuaib",
        .answer = "SYUAIB",
        .answerTiles = {
            {'S', "hur_S", "p27_hur_s.png", 82, 94, 567, 931},
            {'Y', "hur_Y", "p27_hur_y.png", 73, 95, 734, 929},
            {'U', "hur_U", "p27_hur_u.png", 65, 93, 903, 934},
            {'A', "hur_A", "p27_hur_a.png", 70, 99, 1080, 932},
            {'I', "hur_I", "p27_hur_i.png", 22, 88, 1247, 938},
            {'B', "hur_B", "p27_hur_b.png", 64, 102, 1422, 933},
        },
        .distinctLetterCount = 6,
        .rightKeys = {{'A', "but_a"}, {'B', ""}, {'I', ""}, {'S', ""}, {'U', "but_u"}, {'Y', ""}},
        .wrongKeyGlobals = {{'D', "but_d"}, {'H', "but_h"}, {'M', "but_m"}},
        .helpChain = {{'S', 'S'}, {'Y', 'Y'}, {'U', 'U'}, {'A', 'A'}, {'I', 'I'}, {'B', 'B'}},
        .strip = {"kotak7", "p27_kotak7.png", 996, 154, 993, 933},
        .prophetPicture = {"nabi_syuaib", "p27_nabi_syuaib.png", 724, 400, 1007, 490},
        .infoPanel = {"n_syuaib", "p27_n_syuaib.png", 1640, 884, 1007, 686},
        .bookmarkNumber = 27,
        .timeoutDropsHeart = true,
        .silentWrongKeys = "",
        .solveKeys = {},
    };
    return record;
}

}  // namespace tb
