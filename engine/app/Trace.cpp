#include "engine/app/Trace.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace tb::trace {

namespace {

long long realNs() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

struct State {
    bool on = false;
    long long t0 = 0;
    State() {
        const char* v = std::getenv("TB_FRAME_TRACE");
        on = v && *v;
        if (!on) return;
        // A launch time is a count of nanoseconds since 1970 (more than a
        // second's worth); "1" or any other value only turns the lines on.
        char* end = nullptr;
        long long given = std::strtoll(v, &end, 10);
        t0 = end && *end == '\0' && given > 1000000000LL ? given : realNs();
    }
};

State& state() {
    static State s;
    return s;
}

}  // namespace

bool on() { return state().on; }

void mark(const char* what) {
    const State& s = state();
    if (!s.on) return;
    std::fprintf(stderr, "trace: %s %.1f ms\n", what, static_cast<double>(realNs() - s.t0) / 1e6);
}

}  // namespace tb::trace
