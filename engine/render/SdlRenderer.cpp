// The SDL_Renderer backend: draws the stage tree onto a window or onto an
// offscreen surface (shots, benchmarks).
//
// Every object is drawn as a quad through one affine transform per object
// (canvas stretch x parent groups x the object's own position, rotation and
// scale). Axis-aligned quads go through SDL_RenderCopyExF / FillRect, which
// is the fast path on the software renderer; rotated ones (or rotated under
// an uneven stretch, which shears them) go through SDL_RenderGeometry.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <png.h>
#include <stb_image_resize.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <functional>
#include <map>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unordered_map>
#include <vector>

#include "engine/core/Console.h"
#include "engine/render/Renderer.h"
#include "engine/system/System.h"

namespace tb {

namespace {

// Files are named relative to the assets root; an absolute path (a remote
// image saved in the temporary folder) is taken as it is.
std::string underRoot(const std::string& root, const std::string& file) {
    return !file.empty() && file[0] == '/' ? file : root + file;
}

// Changes when a file appears, goes or is rewritten; -1 when it is missing.
long long fileStamp(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return -1;
    return static_cast<long long>(st.st_mtim.tv_sec) * 1000000007LL + st.st_mtim.tv_nsec + st.st_size * 31LL;
}

bool fileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// x' = a*x + c*y + tx, y' = b*x + d*y + ty
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Affine operator*(const Affine& o) const {
        Affine r;
        r.a = a * o.a + c * o.b;
        r.b = b * o.a + d * o.b;
        r.c = a * o.c + c * o.d;
        r.d = b * o.c + d * o.d;
        r.tx = a * o.tx + c * o.ty + tx;
        r.ty = b * o.tx + d * o.ty + ty;
        return r;
    }
    SDL_FPoint apply(double x, double y) const {
        return SDL_FPoint{static_cast<float>(a * x + c * y + tx), static_cast<float>(b * x + d * y + ty)};
    }
    static Affine translate(double x, double y) {
        Affine r;
        r.tx = x;
        r.ty = y;
        return r;
    }
    static Affine scale(double sx, double sy) {
        Affine r;
        r.a = sx;
        r.d = sy;
        return r;
    }
    // Degrees, clockwise on screen (y points down).
    static Affine rotate(double deg) {
        Affine r;
        if (deg == 0) return r;
        double rad = deg * M_PI / 180.0;
        double cs = std::cos(rad), sn = std::sin(rad);
        r.a = cs;
        r.b = sn;
        r.c = -sn;
        r.d = cs;
        return r;
    }
};

Affine localTransform(const DisplayObject& o) {
    return Affine::translate(o.x, o.y) * Affine::rotate(o.rotation) * Affine::scale(o.xScale, o.yScale);
}

Uint8 to8(double v) {
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return static_cast<Uint8>(std::lround(v * 255.0));
}

struct Rgba {
    Uint8 r = 255, g = 255, b = 255, a = 255;
};

Rgba tint(const Color& c, double alpha) { return Rgba{to8(c.r), to8(c.g), to8(c.b), to8(c.a * alpha)}; }

const std::string kFontFile = "fonts/Porkys.ttf";

// Cell edges of a sheet's frame grid as fractions of the whole, the last
// one closing the file; {0, 1} without a grid.
std::vector<double> cellEdges(double cell) {
    std::vector<double> e{0};
    if (cell > 0 && cell < 1)
        for (int i = 1; i * cell < 1 - 1e-6; ++i) e.push_back(i * cell);
    e.push_back(1);
    return e;
}

// The cells between those edges along one axis, each as its first pixel and
// its length in the source and in the picture made from it (cells that round
// to nothing are passed over). Stops at the first cell `f` fails on.
template <class F>
bool eachCell(const std::vector<double>& edges, int srcLen, int dstLen, F&& f) {
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        const int s0 = int(std::lround(edges[i] * srcLen)), s1 = int(std::lround(edges[i + 1] * srcLen));
        const int d0 = int(std::lround(edges[i] * dstLen)), d1 = int(std::lround(edges[i + 1] * dstLen));
        if (s1 <= s0 || d1 <= d0) continue;
        if (!f(s0, s1 - s0, d0, d1 - d0)) return false;
    }
    return true;
}

// One resampling of a block of pixels, area-averaged: at half size exactly
// the mean of each 2 x 2 block. Colour is weighed by alpha, so transparent
// edges keep no dark fringe.
bool resampleBlock(const unsigned char* in, int inW, int inH, int inPitch, unsigned char* out, int outW, int outH,
                   int outPitch, int channels, int alpha) {
    return stbir_resize_uint8_generic(in, inW, inH, inPitch, out, outW, outH, outPitch, channels,
                                      alpha < 0 ? STBIR_ALPHA_CHANNEL_NONE : alpha, 0, STBIR_EDGE_CLAMP,
                                      STBIR_FILTER_BOX, STBIR_COLORSPACE_LINEAR, nullptr) == 1;
}

// The size a picture is to be held at, asked once the file's size is known.
struct Target {
    int w = 0, h = 0;
    double cellW = 0, cellH = 0;  // a sheet's frame as a share of the file
};

// What libpng may jump over: plain memory, freed by whoever sees it last.
struct PngRead {
    FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    unsigned char* row = nullptr;
    SDL_Surface* across = nullptr;  // each row resampled across: w x file height
    SDL_Surface* out = nullptr;
    ~PngRead() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        std::free(row);
        SDL_FreeSurface(across);
        SDL_FreeSurface(out);
        if (file) std::fclose(file);
    }
};

void pngFailed(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngWarning(png_structp, png_const_charp) {}

// A PNG decoded row by row, each row resampled across as it comes and the
// rows resampled down at the end, so that a big file is never held whole:
// a picture the target's width by the file's height at the most. `want`
// gives the target from the file's size, or false to keep the whole file.
// Null, with whole set or not, when the file is to go through IMG_Load
// (not a PNG, interlaced, broken, or wanted whole).
SDL_Surface* readPngResampled(const std::string& path, const std::function<bool(int, int, Target&)>& want,
                              int& fileW, int& fileH, bool& whole) {
    whole = false;
    auto r = std::make_unique<PngRead>();
    r->file = std::fopen(path.c_str(), "rb");
    unsigned char sig[8];
    if (!r->file || std::fread(sig, 1, sizeof sig, r->file) != sizeof sig || png_sig_cmp(sig, 0, sizeof sig) != 0)
        return nullptr;
    r->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFailed, pngWarning);
    if (!r->png) return nullptr;
    r->info = png_create_info_struct(r->png);
    if (!r->info) return nullptr;
    PngRead* held = r.get();  // not changed after setjmp
    if (setjmp(png_jmpbuf(held->png))) return nullptr;  // r frees what there is
    png_init_io(held->png, held->file);
    png_set_sig_bytes(held->png, sizeof sig);
    png_read_info(held->png, held->info);
    fileW = int(png_get_image_width(held->png, held->info));
    fileH = int(png_get_image_height(held->png, held->info));
    if (png_get_interlace_type(held->png, held->info) != PNG_INTERLACE_NONE) return nullptr;
    Target t;
    if (!want(fileW, fileH, t)) {
        whole = true;
        return nullptr;
    }
    // 8 bits a channel, RGB or RGBA, as SDL_image would give it.
    png_set_strip_16(held->png);
    png_set_packing(held->png);
    png_set_expand(held->png);
    png_set_gray_to_rgb(held->png);
    png_read_update_info(held->png, held->info);
    const int channels = png_get_channels(held->png, held->info);
    if (channels != 3 && channels != 4) return nullptr;
    const Uint32 format = channels == 4 ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;
    const int alpha = channels == 4 ? 3 : -1;
    // Rows are read a band at a time, and each band resampled across in one go.
    constexpr int kBand = 64;
    const std::size_t rowBytes = png_get_rowbytes(held->png, held->info);
    held->row = static_cast<unsigned char*>(std::malloc(rowBytes * kBand));
    held->across = SDL_CreateRGBSurfaceWithFormat(0, t.w, fileH, channels * 8, format);
    held->out = SDL_CreateRGBSurfaceWithFormat(0, t.w, t.h, channels * 8, format);
    if (!held->row || !held->across || !held->out) return nullptr;
    const std::vector<double> ex = cellEdges(t.cellW), ey = cellEdges(t.cellH);
    auto* across = static_cast<unsigned char*>(held->across->pixels);
    for (int y = 0; y < fileH; y += kBand) {
        const int n = std::min(kBand, fileH - y);
        for (int k = 0; k < n; ++k) png_read_row(held->png, held->row + std::size_t(k) * rowBytes, nullptr);
        const bool ok = eachCell(ex, fileW, t.w, [&](int sx, int sw, int dx, int dw) {
            return resampleBlock(held->row + std::size_t(sx) * channels, sw, n, int(rowBytes),
                                 across + std::size_t(y) * held->across->pitch + std::size_t(dx) * channels, dw, n,
                                 held->across->pitch, channels, alpha);
        });
        if (!ok) return nullptr;
    }
    auto* out = static_cast<unsigned char*>(held->out->pixels);
    const bool ok = eachCell(ey, fileH, t.h, [&](int sy, int sh, int dy, int dh) {
        return resampleBlock(across + std::size_t(sy) * held->across->pitch, t.w, sh, held->across->pitch,
                             out + std::size_t(dy) * held->out->pitch, t.w, dh, held->out->pitch, channels, alpha);
    });
    if (!ok) return nullptr;
    SDL_Surface* done = held->out;
    held->out = nullptr;
    return done;
}

// A decoded picture is megabytes held for a moment. glibc would serve such
// blocks from the heap once one of that size has been freed, and a heap
// that is cut up by them does not shrink again: with a fixed threshold every
// block above it is mapped on its own and goes back to the system when freed.
void keepBigBlocksOutOfTheHeap() {
#if defined(__GLIBC__)
    static const bool once = mallopt(M_MMAP_THRESHOLD, 256 * 1024) == 1;
    (void)once;
#endif
}

class SdlRenderer : public Renderer {
public:
    // target: the surface of an offscreen renderer (owned), else null.
    SdlRenderer(SDL_Renderer* r, SDL_Surface* target, std::string root, bool windowed)
        : r_(r), target_(target), root_(std::move(root)), windowed_(windowed) {
        keepBigBlocksOutOfTheHeap();
        forgetNotes();
        ttf_ = TTF_Init() == 0;
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(r_, &info) == 0) {
            maxTexW_ = info.max_texture_width;
            maxTexH_ = info.max_texture_height;
        }
        if (windowed_) {
            if (const char* dir = std::getenv("TB_WINDOW_SHOTS"); dir && *dir) {
                shotDir_ = dir;
                if (shotDir_.back() != '/') shotDir_ += '/';
                if (const char* every = std::getenv("TB_WINDOW_SHOT_EVERY_MS"); every && *every)
                    shotEveryMs_ = std::max(1.0, std::atof(every));
                lastShotMs_ = static_cast<double>(SDL_GetTicks64());
            }
        }
        updateOutputSize();
    }

    ~SdlRenderer() override {
        shotR_.reset();
        dropPicture();
        for (auto& [k, t] : textures_) freeTex(t);
        for (auto& [k, t] : texts_) freeTex(t.tex);
        if (placeholder_) SDL_DestroyTexture(placeholder_);
        for (auto& [s, f] : fonts_)
            if (f) TTF_CloseFont(f);
        if (ttf_) TTF_Quit();
        if (r_) SDL_DestroyRenderer(r_);
        if (target_) SDL_FreeSurface(target_);
    }

    double scaleFactor() const override {
        // Device pixels per canvas unit. With an uneven stretch the smaller
        // factor counts, so that a variant is never skipped where one axis
        // would be undersampled by the plain image.
        return std::min(outW_ / double(kCanvasW), outH_ / double(kCanvasH));
    }

    void draw(Stage& stage, const FadeLook& fade) override {
        stats.objectsDrawn = 0;
        stats.placeholdersDrawn = 0;
        ++frameNo_;
        drawScreen(stage, fade);
        drawObject(stage.overlay(), base_, 1.0);
        if (alerts && alerts->isShown()) drawAlert(*alerts);
        SDL_RenderSetClipRect(r_, nullptr);
        trimTextCache();
        trimTextures();
    }

    void present() override {
        if (!windowed_) {
            SDL_RenderFlush(r_);
            return;
        }
        if (!shotDir_.empty()) {
            double now = static_cast<double>(SDL_GetTicks64());
            if (now - lastShotMs_ >= shotEveryMs_ && shotsTaken_ < kMaxWindowShots) {
                lastShotMs_ = now;
                char name[64];
                std::snprintf(name, sizeof name, "window_%04d.png", ++shotsTaken_);
                saveOutput(shotDir_ + name);
            }
        }
        SDL_RenderPresent(r_);
    }

    bool shot(Stage& stage, const FadeLook& fade, const std::string& pngPath, int width, int height) override {
        if (width <= 0 || height <= 0) {
            width = 1024;
            height = 768;
        }
        if (target_ && target_->w == width && target_->h == height) {
            draw(stage, fade);
            SDL_RenderFlush(r_);
            return savePng(target_, pngPath);
        }
        if (!shotR_ || shotW_ != width || shotH_ != height) {
            shotR_ = makeSoftware(root_, width, height);
            shotW_ = width;
            shotH_ = height;
        }
        if (!shotR_) return false;
        shotR_->setVariantThreshold(threshold_);
        shotR_->alerts = alerts;
        shotR_->maxTextureSize = maxTextureSize;
        shotR_->missing.insert(missing.begin(), missing.end());
        // The shot renderer is another SDL renderer: it borrows a copy of the
        // old screen's picture for this one shot.
        bool lent = fade.oldPicture && picture_ && lendPicture(*shotR_);
        bool ok = shotR_->shot(stage, fade, pngPath, width, height);
        if (lent) shotR_->dropPicture();
        missing.insert(shotR_->missing.begin(), shotR_->missing.end());
        return ok;
    }

    void keepPicture(Stage& stage, const FadeLook& fade) override {
        updateOutputSize();
        SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, outW_, outH_);
        if (!t || SDL_SetRenderTarget(r_, t) != 0) {
            Console::diag(std::string("fade: no picture of the old screen: ") + SDL_GetError());
            if (t) SDL_DestroyTexture(t);
            dropPicture();
            return;
        }
        // Drawn as a frame would be (the picture of a fade still running
        // included), then the old picture goes.
        RenderStats frameStats = stats;
        drawScreen(stage, fade);
        stats = frameStats;
        SDL_SetRenderTarget(r_, nullptr);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        dropPicture();
        picture_ = t;
    }

    void dropPicture() override {
        if (!picture_) return;
        SDL_DestroyTexture(picture_);
        picture_ = nullptr;
    }

    bool holdsPicture() const override { return picture_ != nullptr; }

    static std::unique_ptr<SdlRenderer> makeSoftware(const std::string& assetsRoot, int w, int h) {
        if (w <= 0 || h <= 0) return nullptr;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!s) return nullptr;
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
        if (!r) {
            Console::diag(std::string("no software renderer: ") + SDL_GetError());
            SDL_FreeSurface(s);
            return nullptr;
        }
        return std::make_unique<SdlRenderer>(r, s, assetsRoot, false);
    }

private:
    struct Tile {
        SDL_Texture* tex = nullptr;
        int x = 0, y = 0, w = 0, h = 0;
    };
    struct Tex {
        bool ok = false;
        int w = 0, h = 0;          // pixels held
        int fileW = 0, fileH = 0;  // pixels of the decoded file
        std::vector<Tile> tiles;
        long long usedFrame = 0;
        long long failStamp = 0;  // a failure: what the file looked like then
        std::size_t bytes() const { return ok ? std::size_t(w) * h * 4 : 0; }
    };
    struct TextTex {
        Tex tex;
        double scale = 1;  // pixels per canvas unit it was rendered at
        int px = 0;
        long long usedFrame = 0;
    };
    static constexpr int kMaxWindowShots = 200;
    static constexpr std::size_t kTextCacheCap = 256;

    static void freeTex(Tex& t) {
        for (auto& tile : t.tiles)
            if (tile.tex) SDL_DestroyTexture(tile.tex);
        t.tiles.clear();
        t.ok = false;
    }

    static bool savePng(SDL_Surface* s, const std::string& path) {
        if (IMG_SavePNG(s, path.c_str()) != 0) {
            Console::diag("shot: cannot write " + path + ": " + IMG_GetError());
            return false;
        }
        return true;
    }

    bool saveOutput(const std::string& path) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, outW_, outH_, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!s) return false;
        bool ok = SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0 &&
                  savePng(s, path);
        SDL_FreeSurface(s);
        return ok;
    }

    void updateOutputSize() {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(r_, &w, &h) == 0 && w > 0 && h > 0) {
            outW_ = w;
            outH_ = h;
        }
    }

    // ---- textures ---------------------------------------------------------

    // How one draw shows a file: the local size of what is drawn, the
    // device pixels per local unit along each axis, and for a sheet the
    // frame drawn and the whole sheet in the sheet's own units (a sheet
    // without a size is its pixel size).
    struct Use {
        double w = 0, h = 0;
        double pxX = 1, pxY = 1;
        double frameW = 0, frameH = 0;  // 0: the whole file is drawn
        double sheetW = 0, sheetH = 0;
        // Local units the whole file spans.
        static double span(double drawn, double frame, double sheet, int filePx) {
            return frame > 0 ? drawn * (sheet > 0 ? sheet : filePx) / frame : drawn;
        }
        // One frame as a share of the file (0: no grid).
        static double cell(double frame, double sheet, int filePx) {
            return frame > 0 ? frame / (sheet > 0 ? sheet : filePx) : 0;
        }
        double spanW(int filePx) const { return span(w, frameW, sheetW, filePx); }
        double spanH(int filePx) const { return span(h, frameH, sheetH, filePx); }
        double cellW(int filePx) const { return cell(frameW, sheetW, filePx); }
        double cellH(int filePx) const { return cell(frameH, sheetH, filePx); }
    };

    // Textures a little too small are made again with some room, so that a
    // picture pulsing up to a quarter larger is decoded once more at most.
    static constexpr double kGrowRoom = 1.25;
    // Above this share of the file's pixels the file is held as it is.
    static constexpr double kWholeFile = 0.95;
    // Images kept decoded by default: this many screens of the target (the
    // screen on show and the last one or two before it).
    static constexpr std::size_t kBudgetScreens = 8;

    std::size_t budget() const {
        return textureBudget ? textureBudget : kBudgetScreens * std::size_t(outW_) * outH_ * 4;
    }

    void dropImages() {
        for (auto& [k, t] : textures_) freeTex(t);
        textures_.clear();
        forgetNotes();
        textureBytes_ = 0;
        stats.textureBytes = 0;
    }

    // The share of the file's pixels (per axis, at most 1) that a use needs,
    // given how many device pixels per local unit it is drawn at.
    static double share(double pxPerUnit, double span, int filePx) {
        if (!(span > 0) || filePx <= 0) return 1;
        return std::min(1.0, pxPerUnit * span / filePx);
    }

    // Where the filter finds alpha in a pixel of this surface: a byte index,
    // -1 for none, -2 when the pixels are not whole bytes per channel (a
    // palette), which has to be converted first.
    static int alphaByte(const SDL_Surface* s) {
        const SDL_PixelFormat* f = s->format;
        if (SDL_ISPIXELFORMAT_INDEXED(f->format) || (f->BytesPerPixel != 3 && f->BytesPerPixel != 4)) return -2;
        if (f->Amask == 0) return -1;
        if (f->BytesPerPixel != 4 || f->Ashift % 8 != 0 || (f->Amask >> f->Ashift) != 0xFF) return -2;
        return SDL_BYTEORDER == SDL_LIL_ENDIAN ? f->Ashift / 8 : 3 - f->Ashift / 8;
    }

    // Resample a decoded file to w x h pixels of the same format, cell by
    // cell for a sheet, so that no frame bleeds into its neighbour. The
    // filter averages the area each pixel covers: at half size (a 2048 x
    // 1536 canvas in a 1024 x 768 window) exactly the mean of each 2 x 2
    // block, as sharp as the full picture drawn at half size, and without
    // the shimmer of sampling at other sizes. (A PNG is read smaller as it
    // is decoded; this is for other files.)
    static SDL_Surface* resample(SDL_Surface* src, int w, int h, double cellW, double cellH) {
        const int alpha = alphaByte(src);
        if (alpha < -1) return nullptr;
        const int bpp = src->format->BytesPerPixel;
        SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, bpp * 8, src->format->format);
        if (!dst) return nullptr;
        const std::vector<double> ex = cellEdges(cellW), ey = cellEdges(cellH);
        SDL_LockSurface(src);
        SDL_LockSurface(dst);
        const bool ok = eachCell(ey, src->h, h, [&](int sy, int sh, int dy, int dh) {
            return eachCell(ex, src->w, w, [&](int sx, int sw, int dx, int dw) {
                const auto* in = static_cast<const unsigned char*>(src->pixels) + std::size_t(sy) * src->pitch +
                                 std::size_t(sx) * bpp;
                auto* out = static_cast<unsigned char*>(dst->pixels) + std::size_t(dy) * dst->pitch +
                            std::size_t(dx) * bpp;
                return resampleBlock(in, sw, sh, src->pitch, out, dw, dh, dst->pitch, bpp, alpha);
            });
        });
        SDL_UnlockSurface(dst);
        SDL_UnlockSurface(src);
        if (!ok) {
            SDL_FreeSurface(dst);
            return nullptr;
        }
        return dst;
    }

    // asked file -> file drawn
    const std::pair<const std::string, std::string>& resolve(const std::string& file) {
        auto it = variants_.find(file);
        if (it != variants_.end()) return *it;
        return *variants_.emplace(file, pickVariant(root_, file, hiRes_)).first;
    }

    // Every note an object holds of this renderer's pictures goes stale, for
    // a texture or a variant was let go. Generations are never reused, not
    // even by a later renderer at the same address.
    void forgetNotes() {
        static std::uint64_t lastGeneration = 0;
        generation_ = ++lastGeneration;
    }

    // The picture of an object, by its note when that is still good and the
    // picture is held large enough for this draw.
    const Tex& imageOf(const DisplayObject& o, const std::string& file, const Use& use) {
        DisplayObject::DrawNote& n = o.drawNote;
        if (n.renderer == this && n.generation == generation_ && n.file && *n.file == file) {
            Tex& t = *static_cast<Tex*>(n.picture);
            if (t.ok && holdsEnough(t, use)) {
                t.usedFrame = frameNo_;
                return t;
            }
        }
        const std::string* asked = nullptr;
        const Tex& t = image(file, use, &asked);
        // A failure is not noted: it is looked at again as before.
        if (t.ok) n = {this, generation_, asked, const_cast<Tex*>(&t)};
        return t;
    }

    // Whether a held picture has the pixels this draw needs.
    bool holdsEnough(const Tex& t, const Use& use) const {
        double needX = share(use.pxX, use.spanW(t.fileW), t.fileW);
        double needY = share(use.pxY, use.spanH(t.fileH), t.fileH);
        bool smallX = t.w < t.fileW && needX * t.fileW > t.w * 1.01 + 0.5;
        bool smallY = t.h < t.fileH && needY * t.fileH > t.h * 1.01 + 0.5;
        return !smallX && !smallY;
    }

    // Upload a surface, split into tiles no larger than the renderer allows.
    Tex upload(SDL_Surface* src) {
        Tex t;
        // A surface already in the texture format is used as it is (no
        // second full-size copy of a big picture).
        bool converted = src->format->format != SDL_PIXELFORMAT_ARGB8888;
        SDL_Surface* s = converted ? SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0) : src;
        if (!s) return t;
        int limW = maxTexW_ > 0 ? maxTexW_ : s->w, limH = maxTexH_ > 0 ? maxTexH_ : s->h;
        if (maxTextureSize > 0) {
            limW = std::min(limW, maxTextureSize);
            limH = std::min(limH, maxTextureSize);
        }
        limW = std::max(1, limW);
        limH = std::max(1, limH);
        t.w = s->w;
        t.h = s->h;
        t.ok = true;
        SDL_LockSurface(s);
        for (int y = 0; y < s->h && t.ok; y += limH) {
            for (int x = 0; x < s->w; x += limW) {
                Tile tile{nullptr, x, y, std::min(limW, s->w - x), std::min(limH, s->h - y)};
                tile.tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, tile.w, tile.h);
                if (!tile.tex) {
                    t.ok = false;
                    break;
                }
                const Uint8* px = static_cast<const Uint8*>(s->pixels) + std::size_t(y) * s->pitch + std::size_t(x) * 4;
                SDL_UpdateTexture(tile.tex, nullptr, px, s->pitch);
                SDL_SetTextureBlendMode(tile.tex, SDL_BLENDMODE_BLEND);
                t.tiles.push_back(tile);
            }
        }
        SDL_UnlockSurface(s);
        if (converted) SDL_FreeSurface(s);
        if (!t.ok) freeTex(t);
        return t;
    }

    // The decoded image of a file (the "@2" variant where it applies),
    // held at the pixel size it is drawn at: never smaller than at its own
    // size on this target, larger when a draw asks for more, never larger
    // than the file. A file that cannot be decoded stays in the cache as a
    // failure, so it is tried (and logged) only once.
    const Tex& image(const std::string& file, const Use& use, const std::string** asked = nullptr) {
        const auto& variant = resolve(file);
        if (asked) *asked = &variant.first;
        const std::string& path = variant.second;
        auto it = textures_.find(path);
        if (it != textures_.end()) {
            Tex& t = it->second;
            if (t.ok) {
                t.usedFrame = frameNo_;
                if (holdsEnough(t, use)) return t;
                // Drawn larger than it is held: made again with some room.
                double needX = share(use.pxX, use.spanW(t.fileW), t.fileW);
                double needY = share(use.pxY, use.spanH(t.fileH), t.fileH);
                double wantX = std::max(double(t.w) / t.fileW, std::min(1.0, needX * kGrowRoom));
                double wantY = std::max(double(t.h) / t.fileH, std::min(1.0, needY * kGrowRoom));
                textureBytes_ -= t.bytes();
                freeTex(t);
                textures_.erase(it);
                forgetNotes();
                return decode(path, use, wantX, wantY);
            }
            // A file that failed is tried again once it has changed (a
            // picture that arrives later), never on every frame otherwise.
            if (fileStamp(underRoot(root_, path)) == t.failStamp) {
                t.usedFrame = frameNo_;
                return t;
            }
            textures_.erase(it);
            forgetNotes();
        }
        return decode(path, use, 0, 0);
    }

    // Decode a file into a texture of at least the shares atLeastX, atLeastY
    // of its pixels and at least what the use needs at the object's own size.
    const Tex& decode(const std::string& path, const Use& use, double atLeastX, double atLeastY) {
        ++stats.texturesDecoded;
        Tex t;
        // What this draw needs, and never less than the file at the object's
        // own size on this target (an object zooming in from small is not
        // made again frame after frame); false when that is the whole file.
        auto want = [&](int fileW, int fileH, Target& to) {
            const double spanW = use.spanW(fileW), spanH = use.spanH(fileH);
            double kx = std::max({atLeastX, share(use.pxX, spanW, fileW), share(base_.a, spanW, fileW)});
            double ky = std::max({atLeastY, share(use.pxY, spanH, fileH), share(base_.d, spanH, fileH)});
            to.w = std::clamp(int(std::lround(kx * fileW)), 1, fileW);
            to.h = std::clamp(int(std::lround(ky * fileH)), 1, fileH);
            to.cellW = use.cellW(fileW);
            to.cellH = use.cellH(fileH);
            return to.w < fileW * kWholeFile || to.h < fileH * kWholeFile;
        };
        const std::string full = underRoot(root_, path);
        int fileW = 0, fileH = 0;
        bool whole = false;
        SDL_Surface* s = readPngResampled(full, want, fileW, fileH, whole);
        if (!s && (s = IMG_Load(full.c_str()))) {
            // The filter reads the file's own pixel format, so that only
            // the small picture is converted; a palette is converted first.
            // Either way the decoded file goes before the upload: a big
            // backdrop is held twice at the most, not three times.
            if (alphaByte(s) < -1) {
                SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
                SDL_FreeSurface(s);
                s = c;
            }
            if (s) {
                fileW = s->w;
                fileH = s->h;
                Target to;
                if (want(fileW, fileH, to)) {
                    SDL_Surface* small = resample(s, to.w, to.h, to.cellW, to.cellH);
                    SDL_FreeSurface(s);
                    s = small;
                }
            }
        }
        if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888) {
            SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
            s = c;
        }
        if (s) {
            t = upload(s);
            SDL_FreeSurface(s);
            t.fileW = fileW;
            t.fileH = fileH;
        }
        t.usedFrame = frameNo_;
        if (!t.ok) t.failStamp = fileStamp(underRoot(root_, path));
        textureBytes_ += t.bytes();
        stats.textureBytes = textureBytes_;
        return textures_.emplace(path, std::move(t)).first->second;
    }

    // Twenty-five quiz pages of full-screen pictures would not fit in memory
    // together: above the budget, the images drawn longest ago go first
    // (never one drawn this frame). Recent scenes stay decoded.
    void trimTextures() {
        const std::size_t textureBudget = budget();
        if (textureBytes_ <= textureBudget) return;
        std::vector<std::pair<long long, std::string>> old;
        for (auto& [path, t] : textures_)
            if (t.ok && t.usedFrame != frameNo_) old.emplace_back(t.usedFrame, path);
        std::sort(old.begin(), old.end());
        for (auto& [frame, path] : old) {
            if (textureBytes_ <= textureBudget * 3 / 4) break;
            auto it = textures_.find(path);
            textureBytes_ -= it->second.bytes();
            freeTex(it->second);
            textures_.erase(it);
            forgetNotes();
        }
        stats.textureBytes = textureBytes_;
    }

    SDL_Texture* placeholder() {
        if (placeholder_) return placeholder_;
        // An 8 x 8 magenta and white checker, drawn stretched with nearest
        // sampling so the squares stay sharp at any size.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!s) return nullptr;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = ((x + y) & 1) ? 0xFFFFFFFFu : 0xFFFF00FFu;
        placeholder_ = SDL_CreateTextureFromSurface(r_, s);
        SDL_FreeSurface(s);
        if (placeholder_) {
            SDL_SetTextureScaleMode(placeholder_, SDL_ScaleModeNearest);
            SDL_SetTextureBlendMode(placeholder_, SDL_BLENDMODE_BLEND);
        }
        return placeholder_;
    }

    void noteMissing(const std::string& file) {
        ++stats.placeholdersDrawn;
        if (missing.insert(file).second)
            Console::diag("image missing or unreadable, drawn as a placeholder: " + file);
    }

    // ---- fonts and text ---------------------------------------------------

    TTF_Font* font(int px) {
        if (!ttf_) {
            if (!fontFailed_) {
                fontFailed_ = true;
                Console::diag(std::string("no font engine; texts are not drawn: ") + TTF_GetError());
            }
            return nullptr;
        }
        auto it = fonts_.find(px);
        if (it != fonts_.end()) return it->second;
        TTF_Font* f = nullptr;
        if (!fontFailed_) {
            f = TTF_OpenFont((root_ + kFontFile).c_str(), px);
            if (!f) {
                fontFailed_ = true;
                Console::diag("font " + root_ + kFontFile + " cannot be loaded; texts are not drawn: " +
                              TTF_GetError());
            }
        }
        fonts_[px] = f;
        return f;
    }

    const TextTex* text(const TextObject& t, double pxPerUnit) {
        int px = std::clamp(static_cast<int>(std::lround(t.fontSize * pxPerUnit)), 1, 1024);
        // The note holds the cache key, "<px>\n<text>", of the texture drawn last.
        DisplayObject::DrawNote& n = t.drawNote;
        if (n.renderer == this && n.generation == generation_ && n.file) {
            auto* tt = static_cast<TextTex*>(n.picture);
            const std::string& k = *n.file;
            if (tt->px == px && k.size() > t.text.size() && k[k.size() - t.text.size() - 1] == '\n' &&
                k.compare(k.size() - t.text.size(), t.text.size(), t.text) == 0) {
                tt->usedFrame = frameNo_;
                return tt->tex.ok ? tt : nullptr;
            }
        }
        // Every font name draws with the game's one font.
        std::string key = std::to_string(px) + '\n' + t.text;
        auto it = texts_.find(key);
        if (it != texts_.end()) {
            it->second.usedFrame = frameNo_;
            n = {this, generation_, &it->first, &it->second};
            return it->second.tex.ok ? &it->second : nullptr;
        }
        TextTex tt;
        tt.usedFrame = frameNo_;
        tt.scale = pxPerUnit;
        tt.px = px;
        if (TTF_Font* f = font(px)) {
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, t.text.c_str(), SDL_Color{255, 255, 255, 255})) {
                tt.tex = upload(s);
                SDL_FreeSurface(s);
            }
        }
        auto& entry = *texts_.emplace(std::move(key), std::move(tt)).first;
        n = {this, generation_, &entry.first, &entry.second};
        return entry.second.tex.ok ? &entry.second : nullptr;
    }

    void trimTextCache() {
        if (texts_.size() <= kTextCacheCap) return;
        for (auto it = texts_.begin(); it != texts_.end();) {
            if (it->second.usedFrame != frameNo_) {
                freeTex(it->second.tex);
                it = texts_.erase(it);
                forgetNotes();
            } else {
                ++it;
            }
        }
    }

    // ---- drawing ----------------------------------------------------------

    // A 1 x 1 white texture for rotated fills (freed with the renderer).
    SDL_Texture* whiteTexture() {
        if (!white_) {
            white_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
            if (white_) {
                const Uint32 px = 0xFFFFFFFFu;
                SDL_UpdateTexture(white_, nullptr, &px, 4);
                SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
            }
        }
        return white_;
    }
    SDL_Texture* white_ = nullptr;
    bool isSoftware() {
        if (software_ < 0) {
            SDL_RendererInfo info{};
            software_ = (SDL_GetRendererInfo(r_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) ? 1 : 0;
        }
        return software_ == 1;
    }
    int software_ = -1;

    // One textured (or, with tex null, filled) quad: the local rectangle
    // (x0, y0)-(x1, y1) under m, showing the texture's part (u0, v0)-(u1, v1)
    // in pixels of that texture.
    void quad(const Affine& m, double x0, double y0, double x1, double y1, SDL_Texture* tex, double u0, double v0,
              double u1, double v1, int texW, int texH, Rgba col) {
        if (col.a == 0) return;
        SDL_FPoint p0 = m.apply(x0, y0), p1 = m.apply(x1, y0), p2 = m.apply(x1, y1), p3 = m.apply(x0, y1);
        const double eps = 1e-6;
        bool axisAligned = std::fabs(m.b) < eps && std::fabs(m.c) < eps;
        if (axisAligned) {
            SDL_FRect dst{std::min(p0.x, p2.x), std::min(p0.y, p2.y), std::fabs(p2.x - p0.x), std::fabs(p2.y - p0.y)};
            if (dst.w <= 0 || dst.h <= 0) return;
            if (!tex) {
                SDL_SetRenderDrawColor(r_, col.r, col.g, col.b, col.a);
                SDL_RenderFillRectF(r_, &dst);
                return;
            }
            int flip = SDL_FLIP_NONE;
            if (p2.x < p0.x) flip |= SDL_FLIP_HORIZONTAL;
            if (p2.y < p0.y) flip |= SDL_FLIP_VERTICAL;
            SDL_Rect src{static_cast<int>(std::lround(u0)), static_cast<int>(std::lround(v0)), 0, 0};
            src.w = std::max(1, static_cast<int>(std::lround(u1)) - src.x);
            src.h = std::max(1, static_cast<int>(std::lround(v1)) - src.y);
            // Drawn at its own pixel size (within a pixel): on whole pixels,
            // one texel to one pixel, or a linear filter would blur it by
            // half a pixel wherever it lands between two.
            if (std::fabs(dst.w - src.w) <= 1 && std::fabs(dst.h - src.h) <= 1) {
                dst.x = std::round(dst.x + (dst.w - src.w) / 2);
                dst.y = std::round(dst.y + (dst.h - src.h) / 2);
                dst.w = float(src.w);
                dst.h = float(src.h);
            }
            SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
            SDL_SetTextureAlphaMod(tex, col.a);
            if (flip == SDL_FLIP_NONE)
                SDL_RenderCopyF(r_, tex, &src, &dst);
            else
                SDL_RenderCopyExF(r_, tex, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
            return;
        }
        // Rotated but not sheared: a rotated copy. SDL 2.26's software
        // renderer crashes in SDL_RenderGeometry on rotated quads that reach
        // outside the target, so geometry is kept for sheared quads only.
        double e1x = p1.x - p0.x, e1y = p1.y - p0.y, e2x = p3.x - p0.x, e2y = p3.y - p0.y;
        double len1 = std::hypot(e1x, e1y), len2 = std::hypot(e2x, e2y);
        if (len1 <= 0 || len2 <= 0) return;
        // On the software renderer a sheared quad is drawn as the nearest
        // rotated copy too (a window stretched unevenly), rather than risk
        // the crash.
        if (std::fabs(e1x * e2x + e1y * e2y) <= 1e-3 * len1 * len2 || isSoftware()) {
            SDL_Texture* t = tex ? tex : whiteTexture();
            if (!t) return;
            SDL_Rect src{0, 0, 1, 1};
            if (tex) {
                src = {static_cast<int>(std::lround(u0)), static_cast<int>(std::lround(v0)), 0, 0};
                src.w = std::max(1, static_cast<int>(std::lround(u1)) - src.x);
                src.h = std::max(1, static_cast<int>(std::lround(v1)) - src.y);
            }
            float cx = float((p0.x + p2.x) / 2), cy = float((p0.y + p2.y) / 2);
            SDL_FRect dst{cx - float(len1 / 2), cy - float(len2 / 2), float(len1), float(len2)};
            double angle = std::atan2(e1y, e1x) * 180.0 / M_PI;
            bool mirrored = e1x * e2y - e1y * e2x < 0;
            SDL_SetTextureColorMod(t, col.r, col.g, col.b);
            SDL_SetTextureAlphaMod(t, col.a);
            SDL_RenderCopyExF(r_, t, &src, &dst, angle, nullptr, mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
            return;
        }
        SDL_Color c{col.r, col.g, col.b, col.a};
        float tu0 = 0, tv0 = 0, tu1 = 1, tv1 = 1;
        if (tex && texW > 0 && texH > 0) {
            tu0 = float(u0 / texW);
            tv0 = float(v0 / texH);
            tu1 = float(u1 / texW);
            tv1 = float(v1 / texH);
        }
        SDL_Vertex v[4] = {{p0, c, {tu0, tv0}}, {p1, c, {tu1, tv0}}, {p2, c, {tu1, tv1}}, {p3, c, {tu0, tv1}}};
        static const int idx[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(r_, tex, v, 4, idx, 6);
    }

    // Draw the part src (in pixels of the whole image) of a decoded image
    // onto the local rectangle (x0, y0, w, h), tile by tile.
    void drawImagePart(const Tex& t, const Affine& m, double x0, double y0, double w, double h, double sx, double sy,
                       double sw, double sh, Rgba col) {
        if (sw <= 0 || sh <= 0) return;
        for (const Tile& tile : t.tiles) {
            double ix0 = std::max(sx, double(tile.x)), ix1 = std::min(sx + sw, double(tile.x + tile.w));
            double iy0 = std::max(sy, double(tile.y)), iy1 = std::min(sy + sh, double(tile.y + tile.h));
            if (ix1 <= ix0 || iy1 <= iy0) continue;
            double lx0 = x0 + (ix0 - sx) / sw * w, lx1 = x0 + (ix1 - sx) / sw * w;
            double ly0 = y0 + (iy0 - sy) / sh * h, ly1 = y0 + (iy1 - sy) / sh * h;
            quad(m, lx0, ly0, lx1, ly1, tile.tex, ix0 - tile.x, iy0 - tile.y, ix1 - tile.x, iy1 - tile.y, tile.w,
                 tile.h, col);
        }
    }

    void drawPlaceholder(const Affine& m, double x0, double y0, double w, double h, double alpha) {
        if (SDL_Texture* p = placeholder())
            quad(m, x0, y0, x0 + w, y0 + h, p, 0, 0, 8, 8, 8, 8, Rgba{255, 255, 255, to8(alpha)});
    }

    // The screen below the overlay: the stage, or the old screen's picture
    // while a fade shows it, then the fade's black cover.
    void drawScreen(Stage& stage, const FadeLook& fade) {
        updateOutputSize();
        if (outW_ != texOutW_ || outH_ != texOutH_) {
            // Images are held at the size they are drawn at on this target:
            // a new size makes them again, from the file, as they are drawn.
            dropImages();
            texOutW_ = outW_;
            texOutH_ = outH_;
        }
        bool hi = scaleFactor() >= threshold_;
        if (hi != hiRes_) {
            hiRes_ = hi;
            variants_.clear();
            forgetNotes();
        }
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
        SDL_RenderSetClipRect(r_, nullptr);
        SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
        SDL_RenderClear(r_);
        base_ = Affine::scale(outW_ / double(kCanvasW), outH_ / double(kCanvasH));
        clip_ = SDL_Rect{0, 0, outW_, outH_};
        if (!fade.oldPicture)
            drawObject(stage.root(), base_, 1.0);
        else if (picture_)
            SDL_RenderCopy(r_, picture_, nullptr, nullptr);  // stretched if the output has changed size
        if (fade.cover > 0) fillCanvas(Color{0, 0, 0, 1}, std::min(1.0, fade.cover));
    }

    // Give another renderer a copy of the picture (read back through a
    // surface that goes again at once).
    bool lendPicture(SdlRenderer& to) {
        int w = 0, h = 0;
        if (SDL_QueryTexture(picture_, nullptr, nullptr, &w, &h) != 0) return false;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!s) return false;
        bool ok = SDL_SetRenderTarget(r_, picture_) == 0 &&
                  SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
        SDL_SetRenderTarget(r_, nullptr);
        if (ok) {
            to.dropPicture();
            to.picture_ = SDL_CreateTextureFromSurface(to.r_, s);
            ok = to.picture_ != nullptr;
            if (ok) SDL_SetTextureBlendMode(to.picture_, SDL_BLENDMODE_NONE);
        }
        SDL_FreeSurface(s);
        return ok;
    }

    void fillCanvas(const Color& c, double alpha) {
        quad(base_, 0, 0, kCanvasW, kCanvasH, nullptr, 0, 0, 0, 0, 0, 0, tint(c, alpha));
    }

    void drawObject(DisplayObject& o, const Affine& parent, double parentAlpha) {
        if (!o.isVisible) return;
        double alpha = parentAlpha * o.alpha;
        if (!(alpha > 0)) return;
        Affine m = parent * localTransform(o);
        double w = o.width, h = o.height;
        double x0 = -o.anchorX * w, y0 = -o.anchorY * h;
        switch (o.kind()) {
            case DisplayObject::Kind::Group:
                drawGroup(static_cast<Group&>(o), m, alpha);
                return;
            case DisplayObject::Kind::Rect: {
                auto& r = static_cast<RectObject&>(o);
                ++stats.objectsDrawn;
                quad(m, x0, y0, x0 + w, y0 + h, nullptr, 0, 0, 0, 0, 0, 0, tint(r.fill, alpha));
                if (r.strokeWidth > 0 && r.stroke.a > 0) {
                    // The stroke runs along the edge, half inside and half out.
                    double s = r.strokeWidth, hs = s / 2;
                    Rgba sc = tint(r.stroke, alpha);
                    quad(m, x0 - hs, y0 - hs, x0 + w + hs, y0 + hs, nullptr, 0, 0, 0, 0, 0, 0, sc);
                    quad(m, x0 - hs, y0 + h - hs, x0 + w + hs, y0 + h + hs, nullptr, 0, 0, 0, 0, 0, 0, sc);
                    quad(m, x0 - hs, y0 + hs, x0 + hs, y0 + h - hs, nullptr, 0, 0, 0, 0, 0, 0, sc);
                    quad(m, x0 + w - hs, y0 + hs, x0 + w + hs, y0 + h - hs, nullptr, 0, 0, 0, 0, 0, 0, sc);
                }
                return;
            }
            case DisplayObject::Kind::Image: {
                auto& img = static_cast<ImageObject&>(o);
                ++stats.objectsDrawn;
                const Tex& t = imageOf(img, img.file, Use{w, h, std::hypot(m.a, m.b), std::hypot(m.c, m.d)});
                if (!t.ok) {
                    noteMissing(img.file);
                    drawPlaceholder(m, x0, y0, w, h, alpha);
                    return;
                }
                drawImagePart(t, m, x0, y0, w, h, 0, 0, t.w, t.h, tint(img.fill, alpha));
                return;
            }
            case DisplayObject::Kind::Sprite: {
                auto& sp = static_cast<SpriteObject&>(o);
                ++stats.objectsDrawn;
                const SpriteSheet& sh = sp.sheet;
                if (w <= 0 || h <= 0) {
                    w = sh.frameW;
                    h = sh.frameH;
                    x0 = -o.anchorX * w;
                    y0 = -o.anchorY * h;
                }
                const Tex& t = imageOf(sp, sh.file, Use{w, h, std::hypot(m.a, m.b), std::hypot(m.c, m.d), sh.frameW,
                                                  sh.frameH, sh.sheetW, sh.sheetH});
                if (!t.ok) {
                    noteMissing(sh.file);
                    drawPlaceholder(m, x0, y0, w, h, alpha);
                    return;
                }
                // The sheet is declared in canvas units; the real image may
                // be drawn at another resolution, so cut in proportion.
                double sheetW = sh.sheetW > 0 ? sh.sheetW : t.fileW, sheetH = sh.sheetH > 0 ? sh.sheetH : t.fileH;
                double fw = sh.frameW > 0 ? sh.frameW : sheetW, fh = sh.frameH > 0 ? sh.frameH : sheetH;
                double kx = t.w / sheetW, ky = t.h / sheetH;
                int cols = std::max(1, static_cast<int>(std::floor(sheetW / fw + 1e-6)));
                int i = std::clamp(sp.frame() - 1, 0, std::max(0, sh.frameCount - 1));
                int col = i % cols, row = i / cols;
                drawImagePart(t, m, x0, y0, w, h, col * fw * kx, row * fh * ky, fw * kx, fh * ky, tint(sp.fill, alpha));
                return;
            }
            case DisplayObject::Kind::Text: {
                auto& tx = static_cast<TextObject&>(o);
                if (tx.text.empty()) return;
                ++stats.objectsDrawn;
                // Rendered at the canvas stretch, so it is crisp at scale 1
                // and a pulsing text does not render anew every frame.
                double pxPerUnit = std::max(1e-3, std::sqrt(base_.a * base_.d));
                const TextTex* tt = text(tx, pxPerUnit);
                if (!tt) return;
                double tw = tt->tex.w / tt->scale, th = tt->tex.h / tt->scale;
                // The factory only guessed the size; this is the real one.
                tx.width = tw;
                tx.height = th;
                double tx0 = -o.anchorX * tw, ty0 = -o.anchorY * th;
                drawImagePart(tt->tex, m, tx0, ty0, tw, th, 0, 0, tt->tex.w, tt->tex.h, tint(tx.fill, alpha));
                return;
            }
        }
    }

    void drawGroup(Group& g, const Affine& m, double alpha) {
        SDL_Rect saved = clip_;
        bool clipped = g.clip.w > 0 && g.clip.h > 0;
        if (clipped) {
            SDL_FPoint c[4] = {m.apply(g.clip.x, g.clip.y), m.apply(g.clip.x + g.clip.w, g.clip.y),
                               m.apply(g.clip.x + g.clip.w, g.clip.y + g.clip.h), m.apply(g.clip.x, g.clip.y + g.clip.h)};
            float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
            for (auto& p : c) {
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y);
                maxY = std::max(maxY, p.y);
            }
            SDL_Rect want{static_cast<int>(std::lround(minX)), static_cast<int>(std::lround(minY)), 0, 0};
            want.w = static_cast<int>(std::lround(maxX)) - want.x;
            want.h = static_cast<int>(std::lround(maxY)) - want.y;
            SDL_Rect inter;
            if (!SDL_IntersectRect(&saved, &want, &inter)) return;  // nothing of it shows
            clip_ = inter;
            SDL_RenderSetClipRect(r_, &clip_);
        }
        Point o = g.childOrigin();
        Affine cm = m * Affine::translate(o.x, o.y);
        // Drawing runs no code of the game, so the tree holds still.
        for (const ObjectPtr& c : g.children())
            if (c) drawObject(*c, cm, alpha);
        if (clipped) {
            clip_ = saved;
            if (clip_.x == 0 && clip_.y == 0 && clip_.w == outW_ && clip_.h == outH_)
                SDL_RenderSetClipRect(r_, nullptr);
            else
                SDL_RenderSetClipRect(r_, &clip_);
        }
    }

    void drawLabel(const std::string& s, double size, double cx, double cy) {
        TextObject t;
        t.text = s;
        t.fontSize = size;
        t.x = cx;
        t.y = cy;
        drawObject(t, base_, 1.0);
    }

    void drawBox(const Alerts::Box& b, Color c) {
        quad(base_, b.x, b.y, b.x + b.w, b.y + b.h, nullptr, 0, 0, 0, 0, 0, 0, tint(c, 1.0));
    }

    void drawAlert(const Alerts& a) {
        fillCanvas(Color{0, 0, 0, 1}, 0.45);
        Alerts::Box p = a.panel();
        drawBox(Alerts::Box{p.x - 4, p.y - 4, p.w + 8, p.h + 8}, Color{0.85f, 0.88f, 0.95f, 1});
        drawBox(p, Color{0.16f, 0.2f, 0.32f, 1});
        drawLabel(a.title(), 64, p.x + p.w / 2, p.y + 90);
        drawLabel(a.message(), 48, p.x + p.w / 2, p.y + 210);
        for (std::size_t i = 0; i < a.buttons().size(); ++i) {
            Alerts::Box b = a.button(static_cast<int>(i) + 1);
            drawBox(b, Color{0.2f, 0.5f, 0.85f, 1});
            drawLabel(a.buttons()[i], 44, b.x + b.w / 2, b.y + b.h / 2);
        }
    }

    SDL_Renderer* r_;
    SDL_Surface* target_;
    std::string root_;
    bool windowed_;
    bool ttf_ = false;
    bool fontFailed_ = false;
    int maxTexW_ = 0, maxTexH_ = 0;
    int outW_ = kCanvasW, outH_ = kCanvasH;
    bool hiRes_ = false;
    long long frameNo_ = 0;
    std::uint64_t generation_ = 0;  // of the notes objects hold (forgetNotes)
    Affine base_;
    SDL_Rect clip_{0, 0, 0, 0};
    std::unordered_map<std::string, std::string> variants_;  // asked file -> file drawn
    std::unordered_map<std::string, Tex> textures_;          // file drawn -> texture
    std::size_t textureBytes_ = 0;
    int texOutW_ = 0, texOutH_ = 0;  // the target size the images are held for
    std::unordered_map<std::string, TextTex> texts_;
    std::map<int, TTF_Font*> fonts_;
    SDL_Texture* placeholder_ = nullptr;
    SDL_Texture* picture_ = nullptr;  // the old screen during a fade
    std::unique_ptr<SdlRenderer> shotR_;
    int shotW_ = 0, shotH_ = 0;
    std::string shotDir_;
    double shotEveryMs_ = 1000, lastShotMs_ = 0;
    int shotsTaken_ = 0;
};

}  // namespace

std::string pickVariant(const std::string& root, const std::string& file, bool hiRes) {
    if (!hiRes) return file;
    std::size_t slash = file.find_last_of('/');
    std::size_t dot = file.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = file.size();
    std::string v = file.substr(0, dot) + "@2" + file.substr(dot);
    return fileExists(underRoot(root, v)) ? v : file;
}

bool anyDeviceNode(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode)) return true;
    }
    return false;
}

std::vector<std::string> graphicsDeviceNodes() {
    std::vector<std::string> nodes = {"/dev/nvidiactl"};
    if (DIR* d = ::opendir("/dev/dri")) {
        while (const dirent* e = ::readdir(d)) {
            const std::string n = e->d_name;
            if (n.rfind("card", 0) == 0 || n.rfind("renderD", 0) == 0) nodes.push_back("/dev/dri/" + n);
        }
        ::closedir(d);
    }
    return nodes;
}

namespace {

// OpenGL drivers that draw with the processor: no faster than SDL's own
// software renderer for this game, and far heavier in memory.
constexpr const char* kSoftwareGl[] = {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"};

// The GL_RENDERER of an OpenGL renderer just made (its context is current),
// or "" for any other kind of renderer.
std::string glRendererName(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::string(info.name).rfind("opengl", 0) != 0) return {};
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : std::string();
}

bool isSoftwareGl(const std::string& glRenderer) {
    for (const char* s : kSoftwareGl)
        if (glRenderer.find(s) != std::string::npos) return true;
    return false;
}

// Without a graphics device node there is nothing for OpenGL to draw with but
// the processor. Asking OpenGL for its name first would load Mesa and LLVM
// (over 100 ms and 50 MiB) only to hear so; a renderer named in
// SDL_RENDER_DRIVER is still tried as asked.
bool worthAskingOpenGl() {
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return (asked && *asked) || anyDeviceNode(graphicsDeviceNodes());
}

}  // namespace

std::unique_ptr<Renderer> makeWindowRenderer(SDL_Window* window, const std::string& assetsRoot) {
    if (!window) return nullptr;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // The software renderer draws into the window's own surface; without
    // this SDL would put an OpenGL renderer behind that surface.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* r = nullptr;
    if (worthAskingOpenGl()) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    else Console::diag("no graphics device here: using the software renderer");
    if (r) {
        const std::string gl = glRendererName(r);
        if (isSoftwareGl(gl)) {
            Console::diag("OpenGL here is " + gl + ", drawn by the processor: using the software renderer");
            SDL_DestroyRenderer(r);
            r = nullptr;
        }
    }
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        Console::diag(std::string("no renderer for the window: ") + SDL_GetError());
        return nullptr;
    }
    return std::make_unique<SdlRenderer>(r, nullptr, assetsRoot, true);
}

std::unique_ptr<Renderer> makeSoftwareRenderer(const std::string& assetsRoot, int w, int h) {
    return SdlRenderer::makeSoftware(assetsRoot, w, h);
}

}  // namespace tb
