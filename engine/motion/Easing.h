#pragma once
#include <string>

namespace tb {

enum class Easing { Linear, InOutCubic, InQuad, OutQuad, InOutQuad, OutCubic, InCubic };

// t in [0, 1] -> eased progress.
double ease(Easing e, double t);

}  // namespace tb
