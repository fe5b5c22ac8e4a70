#include "engine/scene/SceneManager.h"
#include "shell/scene_list.h"

namespace tb {

void registerPromoScenes(SceneManager& sm) {
    (void)sm;  // the credits, catalogue and app-portal screens register here
}

}  // namespace tb
