// The older game start. No scene opens it; it always leads to page_4, about
// 1.5 s after its view is made, whether or not it is on screen by then.
#include "scenes/FlowScenes.h"
#include "scenes/GameStart.h"

namespace tb {

namespace {

class Bismillah : public GameStartScene {
protected:
    void onCreate(Group& view) override {
        GameStartScene::onCreate(view);
        E().console.print(shared().temp.value_or(0));
        // Not filed: nothing cancels it, whether or not this scene is on
        // screen when it fires.
        SceneChange toPage4;
        toPage4.target = "page_4";
        toPage4.delayMs = 1000;
        toPage4.loadThenGoAfterMs = 500;
        deferredChange(toPage4);
    }
    void onShow(Phase p) override {
        if (timerID().set) E().scenes.purgeHidden();
        if (p != Phase::Did) return;
        E().physics.start();
        playGreeting();
    }
};

}  // namespace

std::unique_ptr<Scene> makeBismillah() { return std::make_unique<Bismillah>(); }

}  // namespace tb
