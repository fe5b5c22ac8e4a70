/*
 * Gives the scene manager the names and makers of seven scenes; "page_bismillah" and "bismillah"
 * are separate entries, each with a maker of its own.
 */
#include "engine/scene/SceneManager.h"
#include "scenes/FlowScenes.h"
#include "shell/scene_list.h"

namespace tb {

void registerFlowScenes(SceneManager& sm) {
    sm.registerScene("page_1", makePage1);
    sm.registerScene("page_2", makePage2);
    sm.registerScene("page_bismillah", makePageBismillah);
    sm.registerScene("bismillah", makeBismillah);
    sm.registerScene("page_berhasil", makePageBerhasil);
    sm.registerScene("page_cobalagi", makePageCobalagi);
    sm.registerScene("page_score", makePageScore);
}

}  // namespace tb
