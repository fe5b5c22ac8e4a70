#include "engine/core/Clock.h"

#include <cmath>

namespace tb {

namespace {

std::int64_t steadyNs() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

Clock::Clock(bool virtualClock, std::int64_t epochSeconds, WallTime wallTime)
    : virtual_(virtualClock), epoch_(epochSeconds), wallTime_(std::move(wallTime)) {
    if (!wallTime_) wallTime_ = [] { return std::chrono::system_clock::now(); };
    realStartNs_ = steadyNs();
    // A headless run without --epoch starts its wall clock at the real time.
    if (epoch_ < 0) epoch_ = realWallSeconds();
}

double Clock::nowMs() const {
    if (virtual_) return virtualNow_;
    return static_cast<double>(steadyNs() - realStartNs_) / 1e6;
}

void Clock::advanceVirtual(double ms) {
    if (virtual_ && ms > 0) virtualNow_ += ms;
}

void Clock::setVirtualNow(double ms) {
    if (virtual_ && ms >= virtualNow_) virtualNow_ = ms;
}

std::int64_t Clock::realWallSeconds() const {
    // The second the wall clock is in now; floor, so that a time before
    // 1970 still rounds down.
    using namespace std::chrono;
    return floor<seconds>(wallTime_().time_since_epoch()).count();
}

std::int64_t Clock::wallSeconds() const {
    if (virtual_) return epoch_ + static_cast<std::int64_t>(std::floor(virtualNow_ / 1000.0));
    return realWallSeconds();
}

}  // namespace tb
