#pragma once
// Timers in milliseconds with a repeat count. A callback may cancel or start
// timers, its own included. A timer due at or before the end of a frame fires
// within that frame, in due order (ties in start order).
#include <functional>
#include <map>

#include "engine/motion/NodeSpares.h"

#include "engine/core/Types.h"

namespace tb {

struct TimerEvent {
    Handle source = 0;
    int count = 0;  // 1 for the first firing
};

class Timers {
public:
    using Callback = std::function<void(const TimerEvent&)>;
    static constexpr int kForever = 0;
    // delayMs after now (and every delayMs after that); iterations 1 = once,
    // 0 = forever.
    Handle start(double delayMs, Callback cb, int iterations = 1);
    // Cancelling an unknown, finished or cancelled timer does nothing.
    void cancel(Handle h);
    bool isActive(Handle h) const;
    // Fire everything due at or before nowMs.
    void update(double nowMs);
    // The time the service counts from (set by the engine each frame).
    void setNow(double nowMs) { now_ = nowMs; }
    double now() const { return now_; }
    std::size_t activeCount() const { return timers_.size(); }
    // Drop every timer without firing it (engine shutdown).
    void clear() { timers_.clear(); }

private:
    struct Entry {
        double due;
        double period;
        int iterations;
        int fired;
        Callback cb;
        std::uint64_t order;
        std::uint64_t skipPass = 0;  // a 0 ms repeat fires once per update
    };
    std::map<Handle, Entry> timers_;
    NodeSpares<std::map<Handle, Entry>> spares_;
    Handle next_ = 1;
    std::uint64_t order_ = 0;
    double now_ = 0;
    std::uint64_t pass_ = 0;
};

}  // namespace tb
