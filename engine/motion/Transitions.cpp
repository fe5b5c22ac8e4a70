#include "engine/motion/Transitions.h"

#include <algorithm>
#include <vector>

namespace tb {

Props Transitions::read(const DisplayObject& o, const Props& to) {
    Props p;
    if (to.x) p.x = o.x;
    if (to.y) p.y = o.y;
    if (to.xScale) p.xScale = o.xScale;
    if (to.yScale) p.yScale = o.yScale;
    if (to.rotation) p.rotation = o.rotation;
    if (to.alpha) p.alpha = o.alpha;
    return p;
}

void Transitions::apply(DisplayObject& o, const Props& from, const Props& to, double k) {
    auto lerp = [k](const std::optional<double>& a, double b) { return a ? *a + (b - *a) * k : b; };
    if (to.x) o.x = lerp(from.x, *to.x);
    if (to.y) o.y = lerp(from.y, *to.y);
    if (to.xScale) o.xScale = lerp(from.xScale, *to.xScale);
    if (to.yScale) o.yScale = lerp(from.yScale, *to.yScale);
    if (to.rotation) o.rotation = lerp(from.rotation, *to.rotation);
    if (to.alpha) o.alpha = std::clamp(lerp(from.alpha, *to.alpha), 0.0, 1.0);
}

Handle Transitions::to(const ObjectPtr& target, const Props& to, const TransitionOptions& opt) {
    Handle h = next_++;
    if (!target || target->removedInTree()) return h;  // nothing to move: ends silently
    if (opt.timeMs <= 0 && opt.delayMs <= 0) {
        // 0 ms means at once: the values are in place when this returns, so a
        // key hidden this way takes no further tap in the same frame.
        apply(*target, {}, to, 1);
        if (opt.onComplete) opt.onComplete(*target);
        return h;
    }
    Item it;
    it.target = target;
    it.to = to;
    it.startMs = now_ + std::max(0.0, opt.delayMs);
    it.timeMs = std::max(0.0, opt.timeMs);
    it.easing = opt.easing;
    it.onComplete = opt.onComplete;
    if (opt.delayMs <= 0) {
        it.from = read(*target, to);
        it.started = true;
    }
    spares_.insert(items_, h, std::move(it));
    return h;
}

void Transitions::cancel(Handle h) {
    auto it = items_.find(h);
    if (it != items_.end()) spares_.erase(items_, it);
}

bool Transitions::isActive(Handle h) const { return items_.count(h) != 0; }

void Transitions::update(double nowMs) {
    now_ = nowMs;
    const UpdateOrder::Taken order(order_, items_);
    for (Handle h : order.handles()) {
        auto found = items_.find(h);
        if (found == items_.end()) continue;  // cancelled by an earlier completion
        Item& it = found->second;
        ObjectPtr obj = it.target.lock();
        if (!obj || obj->removedInTree()) {
            spares_.erase(items_, found);
            continue;
        }
        if (!it.started) {
            if (nowMs < it.startMs - 1e-6) continue;
            it.from = read(*obj, it.to);  // start values when the delay runs out
            it.started = true;
        }
        double k = it.timeMs > 0 ? (nowMs - it.startMs) / it.timeMs : 1;
        // A hair short of the end in floating point counts as the end.
        if (k >= 1 - 1e-9) {
            apply(*obj, it.from, it.to, 1);
            auto done = std::move(it.onComplete);
            spares_.erase(items_, found);
            if (done) done(*obj);
        } else {
            apply(*obj, it.from, it.to, ease(it.easing, std::max(0.0, k)));
        }
    }
}

}  // namespace tb
