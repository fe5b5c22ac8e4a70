#pragma once
// The one random source of the game. Deterministic for a given seed on every
// platform (our own generator, not std:: distributions).
#include <cstdint>

namespace tb {

class Random {
public:
    void seed(std::uint64_t s);
    // Uniform float in [0, 1).
    double next01();
    // Uniform integer in [lo, hi], both included (lo <= hi).
    int range(int lo, int hi);

private:
    std::uint64_t state_ = 0x853c49e6748fea9bULL;
    std::uint64_t inc_ = 0xda3e39cb94b95bdbULL;
};

}  // namespace tb
