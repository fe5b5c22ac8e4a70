/*
 * Hands the scene manager three name and factory pairs; the factories are passed as functions, so
 * no scene is built here.
 */
#include <memory>

#include "engine/scene/SceneManager.h"
#include "shell/scene_list.h"

namespace tb {

// The credits, catalogue and app-portal screens.
std::unique_ptr<Scene> makePage3();
std::unique_ptr<Scene> makeIklan();
std::unique_ptr<Scene> makeOpening();

void registerPromoScenes(SceneManager& sm) {
    sm.registerScene("page_3", makePage3);
    sm.registerScene("iklan", makeIklan);
    sm.registerScene("opening", makeOpening);
}

}  // namespace tb
