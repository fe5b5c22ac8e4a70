// The game start: greets the player, resets the score and the stage, shuffles
// the page order and opens the first quiz page 5.5 seconds after the show.
#include <array>

#include "scenes/FlowLayers.h"
#include "scenes/FlowScenes.h"
#include "scenes/GameStart.h"
#include "scenes/PageOrder.h"

namespace tb {

namespace {

constexpr std::array<ImageLayer, 2> kLayers{{
    {"background", "p2_background.png", 2048, 1536, 1024, 768},
    {"bismillah", "p2_bismillah.png", 2050, 1536, 1023, 768},
}};

// 12 frames of 1857 x 430 side by side, played once in 3000 ms.
const SpriteSheet kLoadingSheet{"loadiiing.png", 1857, 430, 12, 22284, 430};
const SpriteSequence kLoadingRun{"tes", 1, 12, 3000, 1, "forward"};

constexpr int kGreetingChannel = 6;
constexpr double kFirstPageAfterMs = 5000;
constexpr double kCutAfterLoadMs = 500;

}  // namespace

GameStartScene::GameStartScene() {
    E().scenes.purgeHidden();
    resetGameFields();
}

void GameStartScene::onCreate(Group&) {
    loadSound("bismillah", "bismillah.mp3");
    buildImages(*this, kLayers);
    auto sprite = addSprite("loadiiing_ac", kLoadingSheet, {kLoadingRun}, 1034, 780, 1857, 430);
    sprite->setSequence("tes");  // paused on its first frame until the show
}

void GameStartScene::playGreeting() {
    playSound("bismillah", kGreetingChannel);
    if (auto sprite = layerAs<SpriteObject>("loadiiing_ac")) {
        sprite->setSequence("tes");
        sprite->play();
    }
}

void GameStartScene::onHide(Phase p) {
    if (p != Phase::Will) return;
    // The pending change to the first page must survive: no timers cancelled.
    hideCleanup({.stopPhysics = true, .cancelTimers = false, .channels = {kGreetingChannel}});
}

namespace {

class PageBismillah : public GameStartScene {
protected:
    void onShow(Phase p) override {
        if (p != Phase::Did) return;
        auto& s = shared();
        E().console.print("sekarang" + std::to_string(s.temp.value_or(0)));
        E().physics.start();
        s.skoring = 250;
        s.temp = 0;
        writePageOrder("bismillah");
        fileTimer("newTimer_321", kFirstPageAfterMs, [] {
            recycleNeighbours({shared().sceneOfEntry(shared().temp.value_or(0) + 1)});
            shared().mundur = 60;
            startFirstPage(kCutAfterLoadMs);
        });
        playGreeting();
    }
};

}  // namespace

std::unique_ptr<Scene> makePageBismillah() { return std::make_unique<PageBismillah>(); }

}  // namespace tb
