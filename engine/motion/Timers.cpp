#include "engine/motion/Timers.h"

#include <algorithm>

namespace tb {

namespace {
// Frame times are sums of a third of a millisecond: a timer due at the end of
// a frame may come out a hair later in floating point, and must still fire.
constexpr double kDueSlackMs = 1e-6;
}  // namespace

Handle Timers::start(double delayMs, Callback cb, int iterations) {
    Handle h = next_++;
    double d = std::max(0.0, delayMs);
    spares_.insert(timers_, h, Entry{now_ + d, d, std::max(0, iterations), 0, std::move(cb), order_++});
    return h;
}

void Timers::cancel(Handle h) {
    auto it = timers_.find(h);
    if (it != timers_.end()) spares_.erase(timers_, it);
}

bool Timers::isActive(Handle h) const { return timers_.count(h) != 0; }

void Timers::update(double nowMs) {
    now_ = nowMs;
    ++pass_;
    // Timers started by a callback of this update wait for the next one, so a
    // 0 ms timer always means "next frame" and nothing can loop for ever.
    const std::uint64_t startedBefore = order_;
    for (;;) {
        auto best = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            const Entry& e = it->second;
            if (e.order >= startedBefore || e.skipPass == pass_ || e.due > nowMs + kDueSlackMs) continue;
            if (best == timers_.end() || e.due < best->second.due ||
                (e.due == best->second.due && e.order < best->second.order))
                best = it;
        }
        if (best == timers_.end()) return;
        Handle h = best->first;
        Entry& e = best->second;
        TimerEvent ev{h, ++e.fired};
        // The callback is moved out while it runs (it may cancel its own
        // timer) and back in afterwards if the timer goes on.
        Callback cb = std::move(e.cb);
        e.cb = nullptr;
        const bool last = e.iterations != kForever && e.fired >= e.iterations;
        if (last) {
            spares_.erase(timers_, best);
        } else {
            e.due += e.period;
            if (e.period <= 0) e.skipPass = pass_;
        }
        if (cb) cb(ev);
        if (!last) {
            auto again = timers_.find(h);
            if (again != timers_.end() && !again->second.cb) again->second.cb = std::move(cb);
        }
    }
}

}  // namespace tb
