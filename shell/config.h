#pragma once
// The content configuration, fixed at build time: the canvas, how it fills
// the screen, the frame rate and when the "@2" image variants are drawn.
#include <string>

#include "engine/core/Types.h"

namespace tb {

struct ContentConfig {
    int width = kCanvasW;    // landscape: 2048 x 1536 (1536 x 2048 in portrait terms)
    int height = kCanvasH;
    bool stretchToFill = true;  // independent x and y factors, no border, nothing cut
    int fps = kFps;
    std::string variantSuffix = "@2";  // just before the extension
};

const ContentConfig& contentConfig();

// The threshold T: 0.5 on an iPad (model name starting with "iPad") whose
// screen is exactly 1024 pixels high, 0.2 everywhere else.
double variantThreshold(const std::string& model, int pixelHeight);

// Device pixels per canvas unit for a screen of pixelW x pixelH: the smaller
// of the two axis factors.
double variantScaleFactor(int pixelW, int pixelH);

// Whether the "@2" variants are drawn on that screen.
bool useVariants(const std::string& model, int pixelW, int pixelH);

// Start-up: hand the threshold of this device to the renderer.
void applyContentConfig();

}  // namespace tb
