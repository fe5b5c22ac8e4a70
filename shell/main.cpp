#include "shell/main.h"

#include "engine/app/Engine.h"
#include "shell/BackKey.h"
#include "shell/Settings.h"
#include "shell/SharedState.h"
#include "shell/VarStore.h"
#include "shell/config.h"

namespace tb {

void startGame(Engine& e) {
    // Before anything: the content configuration and the settings file.
    applyContentConfig();
    setSettings(loadSettings(e.asset("settings.json")));

    resetShared();
    SharedState& s = shared();
    // 1. Gesture and multi-touch (the input service always takes every finger).
    s.gestureLoaded = true;
    s.multiTouchLoaded = true;
    // 2. The tweening facility.
    s.Tween = &e.tweens;
    // 3. Analytics.
    e.analytics.init(settings().analyticsKey);
    // 4.
    s.tav_readMe = 0;
    e.system->hideStatusBar();
    // 5. Folders.
    s.imgDir = "images/";
    s.audioDir = "audio/";
    s.videoDir = "video/";
    s.spriteDir = "sprites/";
    s.thumbDir = "thumbnails/";
    // 6.
    s.lang = "";
    s.kBidi = false;
    s.kAutoPlay = 0;
    s.goPage = 1;
    // 7. The back key.
    installBackKeyHandler();
    // 8. The variable store.
    tavVarInit();
    // 9. The registries start empty (made with the shared state above).
    // 10. The splash is built now and shown 2000 ms later by a timer that no
    // registry holds.
    e.scenes.load("page_1");
    e.timers.start(2000, [](const TimerEvent&) { engine().scenes.gotoScene("page_1"); });
}

std::string stateFields() {
    auto field = [](const char* name, const std::optional<int>& v) {
        return std::string(" ") + name + "=" + (v ? std::to_string(*v) : std::string("-"));
    };
    const SharedState& s = shared();
    return field("skoring", s.skoring) + field("mundur", s.mundur) + field("temp", s.temp);
}

}  // namespace tb
