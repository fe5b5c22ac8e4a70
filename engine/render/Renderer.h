#pragma once
// Drawing the stage. The SDL backend uses SDL_Renderer (accelerated where the
// machine has it, software otherwise); the canvas is stretched over the whole
// target by independent x and y factors. A null backend draws nothing.
#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/display/Display.h"

namespace tb {

class Alerts;

struct RenderStats {
    int objectsDrawn = 0;
    int placeholdersDrawn = 0;  // missing or undecodable images drawn this frame
    int texturesDecoded = 0;    // since start (cache misses)
    std::size_t textureBytes = 0;  // pixels of decoded images held now, as textures
};

class Renderer {
public:
    virtual ~Renderer() = default;
    // Draw the stage (or, while a fade shows the old screen, the picture
    // kept of it), then the fade's black cover, then the overlay.
    virtual void draw(Stage& stage, const FadeLook& fade) = 0;
    virtual void present() = 0;
    // Render the current frame with the software renderer into a PNG of
    // width x height pixels (1024 x 768 when 0).
    virtual bool shot(Stage& stage, const FadeLook& fade, const std::string& pngPath, int width = 0,
                      int height = 0) = 0;
    // The picture of the old screen for a fade: the stage as it looks now
    // under the given look, without the overlay, in one texture the size of
    // the output. A second one replaces the first. Without a picture the old
    // screen draws black.
    virtual void keepPicture(Stage& stage, const FadeLook& fade) = 0;
    virtual void dropPicture() = 0;
    virtual bool holdsPicture() const = 0;
    // "@2" variants are used when the screen's scale factor (device pixels per
    // canvas unit) is at least the threshold.
    void setVariantThreshold(double t) { threshold_ = t; }
    double variantThreshold() const { return threshold_; }
    virtual double scaleFactor() const { return 1.0; }
    RenderStats stats;
    // The alert drawn above everything (set by the engine).
    Alerts* alerts = nullptr;
    // Files that drew as placeholders (each logged once on stderr).
    std::set<std::string> missing;
    // Largest texture side to use; bigger images are split into tiles. 0 =
    // whatever the renderer allows (tests set it to force the tiling).
    int maxTextureSize = 0;
    // Bytes of decoded images kept; above it the images drawn longest ago
    // are dropped (and decoded again when next drawn). Images are held at
    // the size they are drawn at, so 0, the default, keeps eight screens
    // of the target's size.
    std::size_t textureBudget = 0;

protected:
    double threshold_ = 0.2;
};

class NullRenderer : public Renderer {
public:
    explicit NullRenderer(std::string assetsRoot);
    // Still checks that every image on the stage exists, so that headless
    // runs notice placeholders; shots go through an offscreen software
    // renderer.
    void draw(Stage& stage, const FadeLook& fade) override;
    void present() override {}
    bool shot(Stage& stage, const FadeLook& fade, const std::string& pngPath, int width, int height) override;
    // The picture is kept by the shot renderer, so that a shot during the
    // fade shows it.
    void keepPicture(Stage& stage, const FadeLook& fade) override;
    void dropPicture() override;
    bool holdsPicture() const override { return soft_ && soft_->holdsPicture(); }

private:
    // The shot renderer at a size, made or remade as needed (null when none
    // can be made).
    Renderer* softAt(int width, int height);
    std::string root_;
    std::unique_ptr<Renderer> soft_;
    int softW_ = 0, softH_ = 0;
    bool softForPicture_ = false;  // made only to keep a picture: let go with it
    std::unordered_map<std::string, bool> exists_;  // files found (a missing one is looked for again)
};

}  // namespace tb
struct SDL_Window;
namespace tb {
// Window renderer: draws into an SDL window.
std::unique_ptr<Renderer> makeWindowRenderer(SDL_Window* window, const std::string& assetsRoot);

// The device nodes a graphics card shows up as (/dev/dri/card*, renderD*,
// /dev/nvidiactl), and whether any of the paths is such a character device.
// A window asks OpenGL what it draws with only where one is there.
std::vector<std::string> graphicsDeviceNodes();
bool anyDeviceNode(const std::vector<std::string>& paths);

// Offscreen software renderer of a given pixel size (shots, benchmarks).
std::unique_ptr<Renderer> makeSoftwareRenderer(const std::string& assetsRoot, int w, int h);

// Choose the "@2" variant of a file when wanted and it exists.
std::string pickVariant(const std::string& root, const std::string& file, bool hiRes);

}  // namespace tb
