// Quiz page of Hud.
#include "quiz/QuizPageData.h"

namespace tb {

// Gives the same static object on each call, so its address can identify the page's record.
const QuizPageData& quizRecordPage21() {
    // HUD is three different letters, so three tiles match three right keys. The middle tile, at
    // 995, sits about on the strip's centre of 994, with its neighbours some 170 to either side.
    // The helpChain runs D, U, H, the reverse of the spelling.
    static const QuizPageData record{
        .pageNumber = 21,
        .sceneName = "page_21",
        .prophetName = "hud",
        .answer = "HUD",
        .answerTiles = {
            {'H', "hur_H", "p21_hur_h.png", 62, 99, 825, 931},
            {'U', "hur_U", "p21_hur_u.png", 65, 93, 995, 934},
            {'D', "hur_D", "p21_hur_d.png", 62, 97, 1168, 933},
        },
        .distinctLetterCount = 3,
        .rightKeys = {{'D', "but_d"}, {'H', "but_h"}, {'U', "but_u"}},
        .wrongKeyGlobals = {{'A', "but_a"}, {'M', "but_m"}},
        .helpChain = {{'D', 'D'}, {'U', 'U'}, {'H', 'H'}},
        .strip = {"kotak6", "p21_kotak6.png", 486, 154, 994, 933},
        .prophetPicture = {"nabi_hud", "p21_nabi_hud.png", 958, 538, 1013, 509},
        .infoPanel = {"n_hud", "p21_n_hud.png", 1640, 884, 1007, 686},
        .bookmarkNumber = 21,
        .silentWrongKeys = "",
        .solveKeys = {},
    };
    return record;
}

}  // namespace tb
