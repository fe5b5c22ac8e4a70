// PCG32 (XSH RR): small, fast and the same on every platform, so that one
// seed always gives one page order.
#include "engine/core/Random.h"

#include <cmath>

namespace tb {

namespace {
constexpr std::uint64_t kMult = 6364136223846793005ULL;
constexpr std::uint64_t kStream = 0xda3e39cb94b95bdbULL;

std::uint32_t step(std::uint64_t& state, std::uint64_t inc) {
    std::uint64_t old = state;
    state = old * kMult + inc;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}
}  // namespace

void Random::seed(std::uint64_t s) {
    inc_ = kStream | 1u;
    state_ = 0;
    step(state_, inc_);
    state_ += s;
    step(state_, inc_);
}

double Random::next01() { return static_cast<double>(step(state_, inc_)) / 4294967296.0; }

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    double span = static_cast<double>(hi) - static_cast<double>(lo) + 1.0;
    return lo + static_cast<int>(std::floor(next01() * span));
}

}  // namespace tb
