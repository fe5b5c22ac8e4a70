#pragma once
// The two short screens that end a game, the success screen and the try-again
// screen: an animated picture, one sound, and the score screen after a fixed
// time. Each states its own data; EndScreen runs it.
#include <string>
#include <vector>

#include "scenes/FlowLayers.h"

namespace tb {

struct EndTween {
    const char* key;  // in gt
    const char* layer;
    Props to;
    double seconds;
    bool reflect;
    double delaySeconds;
};

struct EndScreenData {
    bool purgeOnFreshLoad = false;
    bool startAnalyticsOnFreshLoad = false;
    bool purgeOnCreate = false;
    std::vector<ImageLayer> layers;
    const char* soundKey;
    const char* soundFile;
    int channel;
    double soundAfterMs = 0;  // 0: at the show; otherwise a one-shot timer, not filed
    bool logFailGames = false;
    double scoreAfterMs;      // the one-shot timer (not filed) that goes to page_score
    std::vector<EndTween> tweens;  // all linear and endless
    bool cancelTimersOnHide = false;
};

class EndScreen : public GameScene {
public:
    explicit EndScreen(const EndScreenData& data);

protected:
    void onCreate(Group& view) override;
    void onShow(Phase p) override;
    void onHide(Phase p) override;

private:
    const EndScreenData& data_;
};

}  // namespace tb
