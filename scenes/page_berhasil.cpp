// The success screen, the lead-out of the page order: a turning orange burst
// behind a pulsing banner, the jingle, and the score screen 3 s later.
#include "scenes/EndScreen.h"
#include "scenes/FlowScenes.h"

namespace tb {

namespace {

const EndScreenData kBerhasil{
    .purgeOnFreshLoad = true,
    .layers = {{"backorange", "backorange.png", 3124, 3102, 1002, 668},
               {"berhasil", "berhasil.png", 1786, 1014, 1032, 782}},
    .soundKey = "berhasil",
    .soundFile = "berhasil.mp3",
    .channel = 9,
    .scoreAfterMs = 3000,
    .tweens = {{"rotasiorange", "backorange", turnTo(360), 3, false, 0.1},
               {"pulse_cobalagi", "berhasil", scaleTo(1.2), 1, true, 0.1}},
    .cancelTimersOnHide = false,
};

}  // namespace

std::unique_ptr<Scene> makePageBerhasil() { return std::make_unique<EndScreen>(kBerhasil); }

}  // namespace tb
