#include "engine/scene/SceneManager.h"
#include "shell/scene_list.h"

namespace tb {

void registerFlowScenes(SceneManager& sm) {
    (void)sm;  // the splash, menu, game start and end screens register here
}

}  // namespace tb
