#pragma once
// Small value types shared by every engine service.
#include <cstdint>
#include <functional>
#include <string>

namespace tb {

// Canvas size in units. Every position is the centre of its object.
constexpr int kCanvasW = 2048;
constexpr int kCanvasH = 1536;
constexpr int kFps = 60;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
};

struct Point {
    double x = 0, y = 0;
};

struct Rect {
    double x = 0, y = 0, w = 0, h = 0;  // top-left corner and size
    bool contains(double px, double py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
};

// How a scene change's fade looks in one frame: the old screen's picture or
// the stage, under a black cover of the given opacity (0 to 1).
struct FadeLook {
    double cover = 0;
    bool oldPicture = false;
    bool active() const { return oldPicture || cover > 0; }
};

// Opaque handle of a timer, transition or tween. 0 is never a live handle.
using Handle = std::uint64_t;

}  // namespace tb
