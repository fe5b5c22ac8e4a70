/*
 * Runs a timed closing scene from one EndScreenData record. Creation builds the pictures and loads
 * the sound; the Did phase of the show then starts the sound, the change to page_score and the
 * tweens. The Will phase of hiding cleans up.
 */
#include "scenes/EndScreen.h"

#include "shell/Settings.h"

namespace tb {

// Stores a reference and not a copy, so the record has to outlive the scene.
EndScreen::EndScreen(const EndScreenData& data) : data_(data) {
    if (data_.purgeOnFreshLoad) E().scenes.purgeHidden();
    if (data_.startAnalyticsOnFreshLoad) E().analytics.init(settings().analyticsKey);
}

void EndScreen::onCreate(Group&) {
    if (data_.purgeOnCreate) E().scenes.purgeHidden();
    buildImages(*this, data_.layers);
    loadSound(data_.soundKey, data_.soundFile);
}

void EndScreen::onShow(Phase p) {
    if (p != Phase::Did) return;
    E().scenes.purgeHidden();
    if (data_.soundAfterMs <= 0) {
        playSound(data_.soundKey, data_.channel);
    } else {
        // Not filed. The timer may outlive the view, so it plays only while
        // this scene still holds its sound.
        const std::string scene = sceneName();
        // The callback takes the record's address and the scene's name instead of this, which may
        // be gone when the timer fires; it looks the scene up again by name.
        const EndScreenData* d = &data_;
        E().timers.start(data_.soundAfterMs, [scene, d](const TimerEvent&) {
            auto* self = E().scenes.findAs<EndScreen>(scene);
            if (self && self->sounds.count(d->soundKey)) self->playSound(d->soundKey, d->channel);
        });
    }
    if (data_.logFailGames) E().analytics.logEvent("failGames");
    SceneChange toScore;
    toScore.target = "page_score";
    toScore.delayMs = data_.scoreAfterMs;
    deferredChange(toScore);
    for (const auto& t : data_.tweens) {
        TweenOptions opt;
        opt.seconds = t.seconds;
        opt.delaySeconds = t.delaySeconds;
        opt.repeat = -1;
        opt.reflect = t.reflect;
        fileTween(t.key, layer(t.layer), t.to, opt);
    }
}

void EndScreen::onHide(Phase p) {
    if (p != Phase::Will) return;
    hideCleanup({.stopPhysics = false, .cancelTimers = data_.cancelTimersOnHide, .channels = {data_.channel}});
}

}  // namespace tb
