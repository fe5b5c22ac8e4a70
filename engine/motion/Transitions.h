#pragma once
// Transitions: animate properties of a display object over milliseconds with
// an easing and a delay. A transition of 0 ms with no delay takes effect at
// once, inside the call that starts it.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Types.h"
#include "engine/display/Display.h"
#include "engine/motion/Easing.h"
#include "engine/motion/NodeSpares.h"

namespace tb {

struct Props {
    std::optional<double> x{}, y{}, xScale{}, yScale{}, rotation{}, alpha{};
};

struct TransitionOptions {
    double timeMs = 500;
    double delayMs = 0;
    Easing easing = Easing::Linear;
    std::function<void(DisplayObject&)> onComplete{};
};

class Transitions {
public:
    Handle to(const ObjectPtr& target, const Props& to, const TransitionOptions& opt);
    void cancel(Handle h);
    bool isActive(Handle h) const;
    void update(double nowMs);
    void setNow(double nowMs) { now_ = nowMs; }
    std::size_t activeCount() const { return items_.size(); }
    void clear() { items_.clear(); }
    // Start values of the properties named in `to`, read from the object.
    static Props read(const DisplayObject& o, const Props& to);
    // from + (to - from) * k for every property named in `to`.
    static void apply(DisplayObject& o, const Props& from, const Props& to, double k);

private:
    struct Item {
        std::weak_ptr<DisplayObject> target;
        Props to, from;
        bool started = false;
        double startMs;  // when the delay runs out
        double timeMs;
        Easing easing;
        std::function<void(DisplayObject&)> onComplete;
    };
    std::map<Handle, Item> items_;
    NodeSpares<std::map<Handle, Item>> spares_;
    Handle next_ = 1;
    double now_ = 0;
    UpdateOrder order_;
};

}  // namespace tb
