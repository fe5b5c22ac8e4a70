#pragma once
// Monotonic game clock in milliseconds plus the wall clock in whole seconds.
// Play runs on the real clock; headless runs step a virtual clock in exact
// 60 fps frames and start the wall clock at --epoch.
#include <chrono>
#include <cstdint>
#include <functional>

namespace tb {

class Clock {
public:
    // Where the real wall clock is read (tests hand in their own).
    using WallTime = std::function<std::chrono::system_clock::time_point()>;

    // virtualClock: true for headless runs. epochSeconds < 0: a headless
    // wall clock starts at the real time.
    explicit Clock(bool virtualClock = true, std::int64_t epochSeconds = 0, WallTime wallTime = {});

    bool isVirtual() const { return virtual_; }
    // Milliseconds since the engine started (double: frames are 16.666.. ms).
    double nowMs() const;
    // Advance the virtual clock (no-op on the real clock).
    void advanceVirtual(double ms);
    // Set the virtual clock outright (the engine counts whole frames and
    // derives the time from the count, so that nothing drifts).
    void setVirtualNow(double ms);
    // Wall clock in whole seconds (what scenes seed the random source with):
    // the real time's second on the real clock, --epoch plus the whole
    // seconds of virtual time on the virtual one.
    std::int64_t wallSeconds() const;
    // Frame duration in ms for one 60 fps frame.
    static constexpr double kFrameMs = 1000.0 / 60.0;

private:
    std::int64_t realWallSeconds() const;

    bool virtual_;
    std::int64_t epoch_;
    WallTime wallTime_;
    double virtualNow_ = 0;
    std::int64_t realStartNs_ = 0;
};

}  // namespace tb
