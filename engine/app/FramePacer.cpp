#include "engine/app/FramePacer.h"

namespace tb {

double FramePacer::waitAfterFrame(double nowMs) {
    if (!started_) {
        started_ = true;
        deadline_ = nowMs;
    }
    deadline_ += frameMs_;
    if (nowMs > deadline_ + frameMs_) deadline_ = nowMs;  // a stall: a new grid from now
    return deadline_ > nowMs ? deadline_ - nowMs : 0;
}

}  // namespace tb
