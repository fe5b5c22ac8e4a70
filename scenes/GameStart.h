#pragma once
// The game start: the greeting screen `page_bismillah`, and `bismillah`, the
// older start that no scene opens. Both share the top level (purge, the game
// resets, the random source set from the clock), the layers, the loading
// sprite, the greeting on channel 6 and the hide clean-up.
#include <memory>

#include "shell/GameScene.h"

namespace tb {

class GameStartScene : public GameScene {
public:
    GameStartScene();

protected:
    void onCreate(Group& view) override;
    void onHide(Phase p) override;
    // The greeting once on channel 6, then the loading sprite's "tes".
    void playGreeting();
};

}  // namespace tb
