// The try-again screen: a turning burst behind a pulsing banner, the voice
// 1.5 s in, "failGames" on every visit, and the score screen 4 s later.
#include "scenes/EndScreen.h"
#include "scenes/FlowScenes.h"

namespace tb {

namespace {

const EndScreenData kCobalagi{
    .startAnalyticsOnFreshLoad = true,
    .purgeOnCreate = true,
    .layers = {{"putih", "p4_putih.png", 2048, 1536, 1024, 768},
               {"aset47", "p4_aset47.png", 2124, 2102, 1002, 668},
               {"aset48", "p4_aset48.png", 1786, 1014, 1032, 782}},
    .soundKey = "cobalagi",
    .soundFile = "cobalagi.mp3",
    .channel = 10,
    .soundAfterMs = 1500,
    .logFailGames = true,
    .scoreAfterMs = 4000,
    .tweens = {{"rotasi_ungu", "aset47", turnTo(360), 3, false, 0},
               {"pulse_cobalagi", "aset48", scaleTo(1.2), 1, true, 0.8}},
    .cancelTimersOnHide = true,
};

}  // namespace

std::unique_ptr<Scene> makePageCobalagi() { return std::make_unique<EndScreen>(kCobalagi); }

}  // namespace tb
