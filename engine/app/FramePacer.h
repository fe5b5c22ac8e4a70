#pragma once
// The one place the window loop's pace is set: frames start on a fixed grid
// of 60 a second on the monotonic clock. Each deadline is the last one plus
// a frame, never "now plus a frame", so that the sleeps' overshoot does not
// pile up into a slower rate. A frame that ends late starts the next one at
// once, still on the grid; one more than a frame late (a stall, or a display
// that refreshes a little slower than 60 a second) starts a new grid from
// now instead of racing to catch up. The window's present may also wait for
// the display (vsync): the pacer then finds its deadline near or passed and
// sleeps less, so the two waits never add up, and a display faster than 60
// a second is still shown 60 frames a second.
namespace tb {

class FramePacer {
public:
    explicit FramePacer(double frameMs = 1000.0 / 60) : frameMs_(frameMs) {}
    // A frame ended at nowMs: how long to wait before the next one begins.
    double waitAfterFrame(double nowMs);

private:
    double frameMs_;
    double deadline_ = 0;
    bool started_ = false;
};

}  // namespace tb
