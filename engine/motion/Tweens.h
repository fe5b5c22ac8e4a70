#pragma once
// The tweening facility: durations and delays in seconds, linear easing,
// repeat counts (endless included), reflection and a completion callback.
// Start values are taken when the delay runs out. Pause stops a tween for
// good; rewind puts the target back to its start values and pauses it.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Types.h"
#include "engine/display/Display.h"
#include "engine/motion/NodeSpares.h"
#include "engine/motion/Transitions.h"

namespace tb {

struct TweenOptions {
    double seconds = 1;
    double delaySeconds = 0;
    int repeat = 0;        // extra passes after the first; -1 = endless
    bool reflect = false;  // every other pass runs backwards
    std::function<void(DisplayObject&)> onComplete{};  // only after a finite count
};

class Tweens {
public:
    Handle to(const ObjectPtr& target, const Props& to, const TweenOptions& opt);
    void pause(Handle h);
    void rewind(Handle h);
    bool isPaused(Handle h) const;
    bool isRunning(Handle h) const;  // started or waiting, not paused, not done
    void update(double nowMs);
    void setNow(double nowMs) { now_ = nowMs; }
    std::size_t runningCount() const;
    void clear() { items_.clear(); }

private:
    struct Item {
        std::weak_ptr<DisplayObject> target;
        Props to, from;
        bool started = false, paused = false, done = false;
        double startMs;
        double passMs;
        int repeat;
        bool reflect;
        std::function<void(DisplayObject&)> onComplete;
    };
    // Pause for good and let go of the callback (and what it holds).
    static void stopItem(Item& it);
    std::map<Handle, Item> items_;
    NodeSpares<std::map<Handle, Item>> spares_;
    Handle next_ = 1;
    double now_ = 0;
    UpdateOrder order_;
};

}  // namespace tb
