#include "engine/core/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace tb {

namespace {

std::int64_t steadyNs() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t realSeconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

}  // namespace

Clock::Clock(bool virtualClock, std::int64_t epochSeconds) : virtual_(virtualClock), epoch_(epochSeconds) {
    realStartNs_ = steadyNs();
    realEpochAtStart_ = realSeconds();
    // A headless run without --epoch starts its wall clock at the real time.
    if (epoch_ < 0) epoch_ = realEpochAtStart_;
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

std::int64_t Clock::wallSeconds() const {
    if (virtual_) return epoch_ + static_cast<std::int64_t>(std::floor(virtualNow_ / 1000.0));
    return realEpochAtStart_ + (steadyNs() - realStartNs_) / 1000000000LL;
}

}  // namespace tb
