/*
 * Maps linear animation progress to eased progress; every curve runs from 0 to 1, and input
 * outside that range is clamped first.
 */
#include "engine/motion/Easing.h"

#include <algorithm>

namespace tb {

double ease(Easing e, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (e) {
        case Easing::Linear:
            return t;
        case Easing::InQuad:
            return t * t;
        case Easing::OutQuad:
            return t * (2 - t);
        case Easing::InOutQuad:
            return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Easing::InCubic:
            return t * t * t;
        case Easing::OutCubic: {
            double u = 1 - t;
            return 1 - u * u * u;
        }
        case Easing::InOutCubic: {
            // Both halves meet at 0.5; t = 0.25 gives 0.0625 and t = 0.75 mirrors it with 0.9375.
            if (t < 0.5) return 4 * t * t * t;
            double u = 1 - t;
            return 1 - 4 * u * u * u;
        }
    }
    return t;
}

}  // namespace tb
