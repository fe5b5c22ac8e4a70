#include "engine/scene/SceneManager.h"
#include "shell/scene_list.h"

namespace tb {

void registerQuizPages(SceneManager& sm) {
    (void)sm;  // the quiz pages register here
}

}  // namespace tb
