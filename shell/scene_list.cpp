/*
 * Fills the scene manager area by area, before startGame loads "page_1" by name.
 */
#include "shell/scene_list.h"

namespace tb {

void registerAllScenes(SceneManager& sm) {
    registerFlowScenes(sm);
    registerQuizPages(sm);
    registerPromoScenes(sm);
}

}  // namespace tb
