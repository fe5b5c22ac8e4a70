#include "shell/config.h"

#include <algorithm>

#include "engine/app/Engine.h"

namespace tb {

const ContentConfig& contentConfig() {
    static const ContentConfig c;
    return c;
}

double variantThreshold(const std::string& model, int pixelHeight) {
    return model.compare(0, 4, "iPad") == 0 && model.size() >= 4 && pixelHeight == 1024 ? 0.5 : 0.2;
}

// The canvas is stretched by independent factors, so a screen has two: pixels
// across per canvas unit and pixels down per canvas unit. The smaller one is
// the scale factor, so that a variant is never picked where one axis would
// still be undersampled by the plain file.
double variantScaleFactor(int pixelW, int pixelH) {
    const ContentConfig& c = contentConfig();
    if (pixelW <= 0 || pixelH <= 0) return 0;
    return std::min(static_cast<double>(pixelW) / c.width, static_cast<double>(pixelH) / c.height);
}

bool useVariants(const std::string& model, int pixelW, int pixelH) {
    return variantScaleFactor(pixelW, pixelH) >= variantThreshold(model, pixelH);
}

void applyContentConfig() {
    Engine& e = engine();
    if (!e.renderer || !e.system) return;
    e.renderer->setVariantThreshold(variantThreshold(e.system->device.model, e.system->device.pixelHeight));
}

}  // namespace tb
