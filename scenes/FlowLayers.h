#pragma once
// Image layers of the game-start and end screens, as tables: each scene lists
// its layers in creation order and builds them with buildImages().
#include <span>
#include <string>

#include "shell/GameScene.h"

namespace tb {

struct ImageLayer {
    const char* name;
    const char* file;  // in the image folder
    double w, h;
    double x, y;
};

// End values of the screens' tweens.
inline Props turnTo(double degrees) {
    Props p;
    p.rotation = degrees;
    return p;
}
inline Props scaleTo(double scale) {
    Props p;
    p.xScale = scale;
    p.yScale = scale;
    return p;
}

inline void buildImages(GameScene& scene, std::span<const ImageLayer> table) {
    for (const auto& l : table) scene.addImage(l.name, l.file, l.w, l.h, l.x, l.y);
}

}  // namespace tb
