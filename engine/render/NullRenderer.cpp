// The headless renderer: draws nothing, but still notices images that would
// draw as placeholders, and renders shots through an offscreen software
// renderer.
#include <sys/stat.h>

#include "engine/core/Console.h"
#include "engine/render/Renderer.h"

namespace tb {

namespace {

void countMissing(DisplayObject& o, double parentAlpha, NullRenderer& r,
                  const std::function<bool(const std::string&)>& exists) {
    if (!o.isVisible) return;
    double alpha = parentAlpha * o.alpha;
    if (!(alpha > 0)) return;
    const std::string* file = nullptr;
    switch (o.kind()) {
        case DisplayObject::Kind::Group:
            for (const ObjectPtr& c : static_cast<Group&>(o).children())
                if (c) countMissing(*c, alpha, r, exists);
            return;
        case DisplayObject::Kind::Image:
            file = &static_cast<ImageObject&>(o).file;
            break;
        case DisplayObject::Kind::Sprite:
            file = &static_cast<SpriteObject&>(o).sheet.file;
            break;
        case DisplayObject::Kind::Text:
            if (static_cast<TextObject&>(o).text.empty()) return;
            break;
        case DisplayObject::Kind::Rect:
            break;
    }
    ++r.stats.objectsDrawn;
    if (file && !exists(*file)) {
        ++r.stats.placeholdersDrawn;
        if (r.missing.insert(*file).second) Console::diag("image missing, drawn as a placeholder: " + *file);
    }
}

}  // namespace

NullRenderer::NullRenderer(std::string assetsRoot) : root_(std::move(assetsRoot)) {}

void NullRenderer::draw(Stage& stage, const FadeLook&) {
    stats.objectsDrawn = 0;
    stats.placeholdersDrawn = 0;
    auto exists = [this](const std::string& file) {
        // Found files are remembered; a missing one is looked for again,
        // since a downloaded picture may arrive later.
        auto it = exists_.find(file);
        if (it != exists_.end()) return it->second;
        struct stat st;
        // Relative to the assets root, or absolute (a downloaded image).
        std::string path = !file.empty() && file[0] == '/' ? file : root_ + file;
        bool ok = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
        if (ok) exists_.emplace(file, true);
        return ok;
    };
    countMissing(stage.root(), 1.0, *this, exists);
    countMissing(stage.overlay(), 1.0, *this, exists);
}

Renderer* NullRenderer::softAt(int width, int height) {
    // A held picture lives in the shot renderer: it is kept, and a shot of
    // another size goes through it.
    bool keep = soft_ && soft_->holdsPicture();
    if (!soft_ || (!keep && (softW_ != width || softH_ != height))) {
        soft_ = makeSoftwareRenderer(root_, width, height);
        softW_ = width;
        softH_ = height;
        softForPicture_ = false;
    }
    if (!soft_) {
        Console::diag("shot: no software renderer");
        return nullptr;
    }
    soft_->setVariantThreshold(threshold_);
    soft_->alerts = alerts;
    soft_->maxTextureSize = maxTextureSize;
    // A file already reported is not reported again by the shot.
    soft_->missing.insert(missing.begin(), missing.end());
    return soft_.get();
}

bool NullRenderer::shot(Stage& stage, const FadeLook& fade, const std::string& pngPath, int width, int height) {
    if (width <= 0 || height <= 0) {
        width = 1024;
        height = 768;
    }
    Renderer* soft = softAt(width, height);
    if (!soft) return false;
    softForPicture_ = false;  // shots are taken: keep it as before
    bool ok = soft->shot(stage, fade, pngPath, width, height);
    missing.insert(soft->missing.begin(), soft->missing.end());
    return ok;
}

void NullRenderer::keepPicture(Stage& stage, const FadeLook& fade) {
    bool made = !soft_;
    Renderer* soft = softAt(softW_ > 0 ? softW_ : 1024, softH_ > 0 ? softH_ : 768);
    if (!soft) return;
    if (made) softForPicture_ = true;
    soft->keepPicture(stage, fade);
    missing.insert(soft->missing.begin(), soft->missing.end());
}

void NullRenderer::dropPicture() {
    if (!soft_) return;
    // A run that takes no shots keeps nothing decoded after the fade.
    if (softForPicture_) {
        soft_.reset();
        softW_ = softH_ = 0;
        softForPicture_ = false;
        return;
    }
    soft_->dropPicture();
}

}  // namespace tb
