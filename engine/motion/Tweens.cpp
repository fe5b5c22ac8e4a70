/*
 * Moves display object properties linearly between start and target values, in one or more passes
 * that may alternate direction. Starting a tween only stores an item; the update step captures the
 * start values once the delay has run out, then writes interpolated values through
 * Transitions::apply. Finished and paused items stay in the map so rewind can still restore them,
 * until update finds their target gone.
 */
#include "engine/motion/Tweens.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tb {

void Tweens::stopItem(Item& it) {
    it.paused = true;
    it.onComplete = nullptr;
}

Handle Tweens::to(const ObjectPtr& target, const Props& to, const TweenOptions& opt) {
    Handle h = next_++;
    Item it;
    it.target = target;
    it.to = to;
    it.startMs = now_ + std::max(0.0, opt.delaySeconds) * 1000.0;
    it.passMs = std::max(0.0, opt.seconds) * 1000.0;
    it.repeat = opt.repeat < 0 ? -1 : opt.repeat;
    it.reflect = opt.reflect;
    it.onComplete = opt.onComplete;
    // The item is stored already done, so it never counts as running, and the next update erases
    // it.
    if (!target || target->removedInTree()) it.done = true;
    spares_.insert(items_, h, std::move(it));
    return h;
}

void Tweens::pause(Handle h) {
    auto f = items_.find(h);
    if (f != items_.end()) stopItem(f->second);
}

void Tweens::rewind(Handle h) {
    auto f = items_.find(h);
    if (f == items_.end()) return;
    Item& it = f->second;
    // With an empty from, apply writes its target values unchanged, so passing it.from restores
    // the start values. Before the start none have been read.
    if (it.started)
        if (ObjectPtr obj = it.target.lock()) Transitions::apply(*obj, {}, it.from, 1);
    stopItem(it);
}

bool Tweens::isPaused(Handle h) const {
    auto f = items_.find(h);
    return f != items_.end() && f->second.paused;
}

bool Tweens::isRunning(Handle h) const {
    auto f = items_.find(h);
    return f != items_.end() && !f->second.paused && !f->second.done;
}

std::size_t Tweens::runningCount() const {
    return std::count_if(items_.begin(), items_.end(), [](const auto& kv) {
        return !kv.second.paused && !kv.second.done;
    });
}

void Tweens::update(double nowMs) {
    now_ = nowMs;
    const UpdateOrder::Taken order(order_, items_);
    for (Handle h : order.handles()) {
        auto found = items_.find(h);
        if (found == items_.end()) continue;
        Item& it = found->second;
        ObjectPtr obj = it.target.lock();
        if (!obj || obj->removedInTree()) {
            // The layer is gone: the tween ends silently and is forgotten.
            spares_.erase(items_, found);
            continue;
        }
        if (it.paused || it.done) {
            // Kept for rewind; the callback was already let go.
            continue;
        }
        if (!it.started) {
            if (nowMs < it.startMs - 1e-6) continue;
            it.from = Transitions::read(*obj, it.to);  // start values when the delay runs out
            it.started = true;
        }
        double elapsed = std::max(0.0, nowMs - it.startMs);
        if (it.repeat >= 0) {
            double total = it.passMs * (it.repeat + 1);
            if (elapsed >= total - 1e-6) {
                // The last pass ends at its far end: backwards when it was reflected.
                bool backwards = it.reflect && (it.repeat % 2 == 1);
                // With reflect and repeat 1, the second pass runs backwards, so the object ends at
                // its start values.
                Transitions::apply(*obj, it.from, it.to, backwards ? 0 : 1);
                it.done = true;
                // Moved to a local first, so a callback that pauses or rewinds its own tween does
                // not destroy the function while it runs.
                auto cb = std::move(it.onComplete);
                it.onComplete = nullptr;
                if (cb) cb(*obj);
                continue;
            }
        }
        // Only endless tweens get here with a zero pass; this avoids dividing by zero below.
        if (it.passMs <= 0) {
            Transitions::apply(*obj, it.from, it.to, 1);
            continue;
        }
        double passes = std::floor(elapsed / it.passMs);
        double frac = (elapsed - passes * it.passMs) / it.passMs;
        bool backwards = it.reflect && std::fmod(passes, 2.0) == 1.0;
        // With 1000 ms passes, 1250 ms elapsed gives pass 1 and frac 0.25; reflected, that applies
        // 0.75.
        Transitions::apply(*obj, it.from, it.to, backwards ? 1 - frac : frac);
    }
}

}  // namespace tb
