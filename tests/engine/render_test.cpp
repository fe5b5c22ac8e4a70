// Rendering: texture cache, placeholders, sprite frames cut from a sheet
// drawn at another resolution, the canvas stretch, "@2" variants, tiling of
// images larger than a texture may be, opacity, clipping, the fade cover and
// the picture a fade keeps of the old screen.
// Every check renders with the offscreen software renderer and reads pixels
// back from the PNG it writes.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/display/Display.h"
#include "engine/render/Renderer.h"
#include "engine/system/System.h"

namespace fs = std::filesystem;

namespace {

struct Rgb {
    int r, g, b;
};
constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kYellow{255, 255, 0}, kBlack{0, 0, 0},
    kWhite{255, 255, 255};

// A folder of small images made for one test.
class Fixture {
public:
    Fixture() {
        std::string tmpl = (fs::temp_directory_path() / "tb-render-XXXXXX").string();
        root_ = mkdtemp(tmpl.data());
        root_ += "/";
        fs::create_directories(root_ + "images");
        fs::create_directories(root_ + "sprites");
    }
    ~Fixture() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    const std::string& root() const { return root_; }

    // An image of w x h pixels split into cols x rows blocks, the colours
    // given row after row.
    void image(const std::string& file, int w, int h, int cols, int rows, const std::vector<Rgb>& colours) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(s, nullptr);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Rgb& c = colours[(y * rows / h) * cols + (x * cols / w)];
                static_cast<std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] =
                    0xFF000000u | (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | std::uint32_t(c.b);
            }
        ASSERT_EQ(IMG_SavePNG(s, (root_ + file).c_str()), 0);
        SDL_FreeSurface(s);
    }
    void solid(const std::string& file, int w, int h, Rgb c) { image(file, w, h, 1, 1, {c}); }
    void bytes(const std::string& file, const std::string& content) { std::ofstream(root_ + file) << content; }

private:
    std::string root_;
};

// A software render read back from its PNG.
class Picture {
public:
    Picture(tb::Renderer& r, tb::Stage& stage, int w, int h, const tb::FadeLook& fade = {}) {
        std::string tmpl = (fs::temp_directory_path() / "tb-shot-XXXXXX.png").string();
        int fd = mkstemps(tmpl.data(), 4);
        if (fd >= 0) close(fd);
        ok_ = r.shot(stage, fade, tmpl, w, h);
        if (ok_) {
            SDL_Surface* raw = IMG_Load(tmpl.c_str());
            if (raw) {
                s_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
                SDL_FreeSurface(raw);
            }
        }
        fs::remove(tmpl);
    }
    ~Picture() {
        if (s_) SDL_FreeSurface(s_);
    }
    bool ok() const { return ok_ && s_; }
    int w() const { return s_ ? s_->w : 0; }
    int h() const { return s_ ? s_->h : 0; }
    Rgb at(int x, int y) const {
        std::uint32_t p = static_cast<const std::uint32_t*>(s_->pixels)[y * (s_->pitch / 4) + x];
        return Rgb{int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
    }

private:
    bool ok_ = false;
    SDL_Surface* s_ = nullptr;
};

::testing::AssertionResult near(Rgb got, Rgb want, int tol = 8) {
    if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << got.r << "," << got.g << "," << got.b << ") wanted ("
                                         << want.r << "," << want.g << "," << want.b << ")";
}

// Pixel of a canvas point on a picture of w x h.
Rgb canvasAt(const Picture& p, double cx, double cy) {
    int x = static_cast<int>(cx * p.w() / tb::kCanvasW), y = static_cast<int>(cy * p.h() / tb::kCanvasH);
    return p.at(std::min(x, p.w() - 1), std::min(y, p.h() - 1));
}

std::unique_ptr<tb::Renderer> soft(const Fixture& f, int w = 512, int h = 384) {
    auto r = tb::makeSoftwareRenderer(f.root(), w, h);
    EXPECT_NE(r, nullptr);
    return r;
}

TEST(RenderCache, SecondCreateDecodesNothing) {
    Fixture f;
    f.solid("images/a.png", 8, 8, kRed);
    f.solid("images/b.png", 8, 8, kGreen);
    auto r = soft(f);
    tb::Stage stage;
    auto build = [&] {
        stage.root().clear();
        tb::newImage(stage.root(), "images/a.png", 200, 200, 300, 300);
        tb::newImage(stage.root(), "images/a.png", 200, 200, 600, 300);
        tb::newImage(stage.root(), "images/b.png", 200, 200, 900, 300);
    };
    build();
    r->draw(stage, {});
    EXPECT_EQ(r->stats.texturesDecoded, 2);  // two files, three objects
    EXPECT_EQ(r->stats.objectsDrawn, 3);
    build();  // the scene made again
    r->draw(stage, {});
    r->draw(stage, {});
    EXPECT_EQ(r->stats.texturesDecoded, 2);
    EXPECT_EQ(r->stats.placeholdersDrawn, 0);
}

TEST(RenderCache, OverTheBudgetTheLongestUnusedImagesGo) {
    Fixture f;
    for (char c : std::string("abcde")) f.solid(std::string("images/") + c + ".png", 16, 16, kRed);
    auto r = soft(f);
    r->textureBudget = 3 * 16 * 16 * 4;  // three images
    tb::Stage stage;
    auto show = [&](const std::string& files) {
        stage.root().clear();
        for (char c : files) tb::newImage(stage.root(), std::string("images/") + c + ".png", 100, 100, 500, 500);
        r->draw(stage, {});
        return r->stats.texturesDecoded;
    };
    EXPECT_EQ(show("abc"), 3);
    EXPECT_EQ(show("abc"), 3);  // within the budget nothing is decoded again
    EXPECT_EQ(show("d"), 4);    // four over budget: a and b go, down to three quarters of it
    EXPECT_EQ(show("cd"), 4);   // the newer two stay
    EXPECT_EQ(show("abcde"), 7);  // more than the budget in one frame: all drawn all the same
    EXPECT_EQ(r->stats.placeholdersDrawn, 0);
    EXPECT_EQ(show("e"), 7);  // drawn last frame: still there
}

TEST(RenderCache, AbsolutePathOutsideTheAssets) {
    // A downloaded picture lives in the temporary folder, not under the assets.
    Fixture assets, elsewhere;
    elsewhere.solid("images/icon.png", 4, 4, kBlue);
    std::string icon = elsewhere.root() + "images/icon.png";
    auto r = soft(assets);
    tb::NullRenderer headless(assets.root());
    tb::Stage stage;
    tb::newImage(stage.root(), icon, 1024, 768, 1024, 768);
    headless.draw(stage, {});
    EXPECT_EQ(headless.stats.placeholdersDrawn, 0);
    Picture p(*r, stage, 512, 384);
    ASSERT_TRUE(p.ok());
    EXPECT_TRUE(near(canvasAt(p, 1024, 768), kBlue));
    EXPECT_TRUE(r->missing.empty());
}

TEST(RenderPlaceholder, MissingOrBrokenImageDrawsCheckerAndIsCountedPerFrame) {
    Fixture f;
    f.bytes("images/broken.png", "not a png at all");
    auto r = soft(f);
    tb::Stage stage;
    tb::newImage(stage.root(), "images/nowhere.png", 400, 400, 512, 768);
    tb::newImage(stage.root(), "images/broken.png", 400, 400, 1536, 768);
    tb::newImage(stage.root(), "images/nowhere.png", 100, 100, 1024, 200);
    testing::internal::CaptureStderr();
    r->draw(stage, {});
    r->draw(stage, {});
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(r->stats.placeholdersDrawn, 3);  // this frame only, not summed over frames
    EXPECT_EQ(r->missing, (std::set<std::string>{"images/nowhere.png", "images/broken.png"}));
    // One line per file, however often it is drawn.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;

    Picture p(*r, stage, 512, 384);
    ASSERT_TRUE(p.ok());
    // Magenta and white squares fill the placeholder's box; outside it is black.
    bool magenta = false, white = false;
    for (int x = 512 - 190; x < 512 + 190; x += 7) {
        Rgb c = canvasAt(p, x, 768);
        magenta |= near(c, Rgb{255, 0, 255});
        white |= near(c, kWhite);
        EXPECT_TRUE(near(c, Rgb{255, 0, 255}) || near(c, kWhite)) << "at canvas x " << x;
    }
    EXPECT_TRUE(magenta && white);
    EXPECT_TRUE(near(canvasAt(p, 512, 500), kBlack));
    EXPECT_TRUE(near(canvasAt(p, 1536 + 150, 768), Rgb{255, 0, 255}) || near(canvasAt(p, 1536 + 150, 768), kWhite));
}

TEST(RenderPlaceholder, HeadlessRendererCountsOnlyWhatWouldShow) {
    Fixture f;
    f.solid("images/here.png", 4, 4, kRed);
    tb::NullRenderer r(f.root());
    tb::Stage stage;
    tb::newImage(stage.root(), "images/here.png", 10, 10, 10, 10);
    auto gone = tb::newImage(stage.root(), "images/gone.png", 10, 10, 10, 10);
    auto hidden = tb::newImage(stage.root(), "images/hidden.png", 10, 10, 10, 10);
    hidden->alpha = 0;
    auto g = tb::newGroup(stage.root());
    g->isVisible = false;
    tb::newImage(*g, "images/ingroup.png", 10, 10, 10, 10);
    tb::SpriteSheet sheet{"sprites/nosheet.png", 10, 10, 2, 20, 10};
    tb::newSprite(stage.overlay(), sheet, {tb::SpriteSequence{"s", 1, 2, 100, 0, "forward"}});
    testing::internal::CaptureStderr();
    r.draw(stage, {});
    r.draw(stage, {});
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(r.stats.placeholdersDrawn, 2);
    EXPECT_EQ(r.missing, (std::set<std::string>{"images/gone.png", "sprites/nosheet.png"}));
    gone->removeSelf();
    r.draw(stage, {});
    EXPECT_EQ(r.stats.placeholdersDrawn, 1);
}

TEST(RenderPlaceholder, APictureThatArrivesLaterIsDrawn) {
    Fixture f;
    auto r = soft(f);
    tb::NullRenderer headless(f.root());
    tb::Stage stage;
    tb::newImage(stage.root(), "images/late.png", 2048, 1536, 1024, 768);
    testing::internal::CaptureStderr();
    r->draw(stage, {});
    headless.draw(stage, {});
    EXPECT_EQ(r->stats.placeholdersDrawn, 1);
    EXPECT_EQ(headless.stats.placeholdersDrawn, 1);
    f.bytes("images/late.png", "half a download");
    r->draw(stage, {});
    EXPECT_EQ(r->stats.placeholdersDrawn, 1);  // still not a picture
    f.solid("images/late.png", 4, 4, kGreen);
    r->draw(stage, {});
    headless.draw(stage, {});
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(r->stats.placeholdersDrawn, 0);
    EXPECT_EQ(headless.stats.placeholdersDrawn, 0);
    int decoded = r->stats.texturesDecoded;
    Picture p(*r, stage, 512, 384);
    ASSERT_TRUE(p.ok());
    EXPECT_TRUE(near(canvasAt(p, 1024, 768), kGreen));
    EXPECT_EQ(r->stats.texturesDecoded, decoded);  // and once decoded it stays so
}

TEST(RenderPlaceholder, HeadlessShotDoesNotReportAFileAgain) {
    Fixture f;
    tb::NullRenderer r(f.root());
    tb::Stage stage;
    tb::newImage(stage.root(), "images/gone.png", 400, 400, 1024, 768);
    testing::internal::CaptureStderr();
    r.draw(stage, {});
    Picture p(r, stage, 256, 192);
    Picture q(r, stage, 128, 96);
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_TRUE(near(canvasAt(p, 1024, 768), Rgb{255, 0, 255}) || near(canvasAt(p, 1024, 768), kWhite));
}

TEST(RenderShot, HeadlessShotDefaultsTo1024x768) {
    Fixture f;
    f.solid("images/red.png", 4, 4, kRed);
    tb::NullRenderer r(f.root());
    tb::Stage stage;
    tb::newImage(stage.root(), "images/red.png", 2048, 1536, 1024, 768);
    Picture p(r, stage, 0, 0);
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p.w(), 1024);
    EXPECT_EQ(p.h(), 768);
    EXPECT_TRUE(near(p.at(5, 5), kRed));
    EXPECT_FALSE(r.shot(stage, {}, f.root() + "no/such/folder/x.png", 16, 12));
}

// A sheet of four frames of 100 x 100 canvas units, drawn from an image at
// half that resolution, in one row or wrapped into two.
TEST(RenderSprite, FramesCutInProportionFromAHalfSizeSheet) {
    struct Case {
        const char* name;
        double sheetW, sheetH;
        int imgW, imgH, cols, rows;
    };
    const Case cases[] = {{"row", 400, 100, 200, 50, 4, 1}, {"wrapped", 200, 200, 100, 100, 2, 2}};
    const Rgb colours[] = {kRed, kGreen, kBlue, kYellow};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.image("sprites/sheet.png", c.imgW, c.imgH, c.cols, c.rows, {kRed, kGreen, kBlue, kYellow});
        auto r = soft(f);
        tb::Stage stage;
        tb::SpriteSheet sheet{"sprites/sheet.png", 100, 100, 4, c.sheetW, c.sheetH};
        std::vector<tb::SpriteSequence> seqs;
        for (int i = 1; i <= 4; ++i) seqs.push_back(tb::SpriteSequence{"f" + std::to_string(i), i, 1, 100, 1, "forward"});
        auto sp = tb::newSprite(stage.root(), sheet, seqs);
        sp->x = 1024;
        sp->y = 768;
        sp->xScale = sp->yScale = 4;  // 400 x 400 canvas units on screen
        for (int i = 1; i <= 4; ++i) {
            sp->setSequence("f" + std::to_string(i));
            ASSERT_EQ(sp->frame(), i);
            Picture p(*r, stage, 512, 384);
            ASSERT_TRUE(p.ok());
            // Near the frame's corners too: a neighbour frame must not bleed in.
            for (auto [dx, dy] : {std::pair{0, 0}, {-180, -180}, {180, 180}, {-180, 180}, {180, -180}})
                EXPECT_TRUE(near(canvasAt(p, 1024 + dx, 768 + dy), colours[i - 1]))
                    << "frame " << i << " at " << dx << "," << dy;
        }
        // Played as one sequence of 400 ms, it shows each frame in turn.
        sp->sequences.push_back(tb::SpriteSequence{"all", 1, 4, 400, 1, "forward"});
        sp->setSequence("all");
        sp->play();
        for (int step = 0; step < 4; ++step) {
            Picture p(*r, stage, 512, 384);
            ASSERT_TRUE(p.ok());
            EXPECT_TRUE(near(canvasAt(p, 1024, 768), colours[step])) << "playing, step " << step;
            sp->update(100);
        }
        EXPECT_EQ(r->stats.texturesDecoded, 1);
    }
}

// Pictures are held at the pixel size they are drawn at on the target, not
// at the size of their file.
TEST(RenderResample, AnImageIsHeldAtTheSizeItIsDrawnAt) {
    Fixture f;
    f.solid("images/pic.png", 400, 200, kRed);  // drawn at 400 x 200 canvas units
    struct Case {
        const char* name;
        int targetW, targetH;
        double scale;
        int heldW, heldH;
    };
    const Case cases[] = {
        {"a quarter", 512, 384, 1, 100, 50},
        {"a half", 1024, 768, 1, 200, 100},
        {"uneven stretch", 1024, 384, 1, 200, 50},
        {"scaled down object", 512, 384, 0.5, 100, 50},  // never below its own size on the target
        {"scaled up object", 512, 384, 2, 200, 100},
        {"the whole file", 2048, 1536, 1, 400, 200},
        {"never above the file", 2048, 1536, 3, 400, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = soft(f, c.targetW, c.targetH);
        tb::Stage stage;
        auto img = tb::newImage(stage.root(), "images/pic.png", 400, 200, 1024, 768);
        img->xScale = img->yScale = c.scale;
        Picture p(*r, stage, c.targetW, c.targetH);
        ASSERT_TRUE(p.ok());
        EXPECT_EQ(r->stats.textureBytes, std::size_t(c.heldW) * c.heldH * 4);
        EXPECT_TRUE(near(canvasAt(p, 1024, 768), kRed));
    }
}

// A picture that pulses larger than it is held is made again once, with
// room to spare, and never made smaller again.
TEST(RenderResample, DrawnLargerItIsMadeAgainOnce) {
    Fixture f;
    f.solid("images/pic.png", 400, 200, kGreen);
    auto r = soft(f, 512, 384);
    tb::Stage stage;
    auto img = tb::newImage(stage.root(), "images/pic.png", 400, 200, 1024, 768);
    struct Step {
        double scale;
        int decoded;
        int heldW, heldH;
    };
    // 1.1 times a quarter of 400 x 200, and a quarter more: 138 x 69.
    for (Step s : {Step{1, 1, 100, 50}, Step{1.1, 2, 138, 69}, Step{1.2, 2, 138, 69}, Step{1.35, 2, 138, 69},
                   Step{1, 2, 138, 69}, Step{0.5, 2, 138, 69}}) {
        img->xScale = img->yScale = s.scale;
        r->draw(stage, {});
        EXPECT_EQ(r->stats.texturesDecoded, s.decoded) << "scale " << s.scale;
        EXPECT_EQ(r->stats.textureBytes, std::size_t(s.heldW) * s.heldH * 4) << "scale " << s.scale;
    }
    EXPECT_EQ(r->stats.placeholdersDrawn, 0);
}

// A pattern finer than the pixels it is drawn on is averaged by the filter;
// sampled, it would come out all white or all black. PNG files are read
// smaller row by row, other files are decoded whole first: both filter.
TEST(RenderResample, AFinePatternIsFilteredNotSampled) {
    struct Case {
        const char* file;
        Uint32 format;
    };
    const Case cases[] = {{"images/stripes.png", SDL_PIXELFORMAT_ARGB8888},
                          {"images/stripes_rgb.png", SDL_PIXELFORMAT_RGB24},
                          {"images/stripes.bmp", SDL_PIXELFORMAT_ARGB8888}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Fixture f;
        // Columns of one black and three white pixels: a quarter black.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 400, 200, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(s, nullptr);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 400; ++x)
                static_cast<std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] =
                    x % 4 == 0 ? 0xFF000000u : 0xFFFFFFFFu;
        SDL_Surface* saved = SDL_ConvertSurfaceFormat(s, c.format, 0);
        SDL_FreeSurface(s);
        ASSERT_NE(saved, nullptr);
        const std::string path = f.root() + c.file;
        const bool bmp = path.size() > 4 && path.compare(path.size() - 4, 4, ".bmp") == 0;
        ASSERT_EQ(bmp ? SDL_SaveBMP(saved, path.c_str()) : IMG_SavePNG(saved, path.c_str()), 0);
        SDL_FreeSurface(saved);
        auto r = soft(f, 512, 384);
        tb::Stage stage;
        tb::newImage(stage.root(), c.file, 400, 200, 1024, 768);
        Picture p(*r, stage, 512, 384);
        ASSERT_TRUE(p.ok());
        for (int dx = -180; dx <= 180; dx += 4) {
            Rgb px = canvasAt(p, 1024 + dx, 768);
            EXPECT_TRUE(near(px, Rgb{191, 191, 191}, 4)) << "at canvas x " << 1024 + dx;
        }
        EXPECT_EQ(r->stats.textureBytes, std::size_t(100) * 50 * 4);
    }
}

// Each frame of a sheet is resampled on its own: at a scaled size the
// pixels along a frame's edge keep its colour, with nothing of the next.
TEST(RenderResample, SheetFramesDoNotBleedAtAScaledSize) {
    Fixture f;
    // Four frames of 100 x 100 px, dark and light by turns.
    const Rgb dark{100, 100, 100}, light{255, 255, 255};
    f.image("sprites/sheet.png", 400, 100, 4, 1, {dark, light, dark, light});
    // 600 px across: a frame of 200 canvas units is 58.6 px, from 100.
    auto r = soft(f, 600, 450);
    tb::Stage stage;
    tb::SpriteSheet sheet{"sprites/sheet.png", 200, 200, 4, 800, 200};
    std::vector<tb::SpriteSequence> seqs;
    for (int i = 1; i <= 4; ++i) seqs.push_back(tb::SpriteSequence{"f" + std::to_string(i), i, 1, 100, 1, "forward"});
    auto sp = tb::newSprite(stage.root(), sheet, seqs);
    sp->x = 1024;
    sp->y = 768;
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        sp->setSequence("f" + std::to_string(i));
        Picture p(*r, stage, 600, 450);
        ASSERT_TRUE(p.ok());
        // The frame's columns on the black target, first to last.
        int first = -1, last = -1;
        for (int x = 0; x < p.w(); ++x)
            if (!near(p.at(x, 225), kBlack, 20)) {
                if (first < 0) first = x;
                last = x;
            }
        ASSERT_GE(first, 0);
        EXPECT_NEAR(last - first + 1, 59, 1);
        const Rgb want = i % 2 ? dark : light;
        for (int x : {first, (first + last) / 2, last}) EXPECT_TRUE(near(p.at(x, 225), want, 4)) << "at x " << x;
    }
    EXPECT_EQ(r->stats.texturesDecoded, 1);
}

// The window's size changes: pictures are made again for the new size,
// smaller as well as larger.
TEST(RenderResample, ANewWindowSizeMakesThePicturesAgain) {
    Fixture f;
    f.solid("images/pic.png", 400, 200, kBlue);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* win = SDL_CreateWindow("render test", 0, 0, 512, 384, SDL_WINDOW_RESIZABLE);
    ASSERT_NE(win, nullptr) << SDL_GetError();
    {
        testing::internal::CaptureStderr();
        auto r = tb::makeWindowRenderer(win, f.root());
        testing::internal::GetCapturedStderr();
        ASSERT_NE(r, nullptr);
        tb::Stage stage;
        tb::newImage(stage.root(), "images/pic.png", 400, 200, 1024, 768);
        struct Step {
            int w, h, decoded, heldW, heldH;
        };
        for (Step s : {Step{512, 384, 1, 100, 50}, Step{1024, 768, 2, 200, 100}, Step{512, 384, 3, 100, 50},
                       Step{512, 384, 3, 100, 50}}) {
            SDL_SetWindowSize(win, s.w, s.h);
            SDL_PumpEvents();
            r->draw(stage, {});
            r->present();
            EXPECT_EQ(r->stats.texturesDecoded, s.decoded) << s.w << "x" << s.h;
            EXPECT_EQ(r->stats.textureBytes, std::size_t(s.heldW) * s.heldH * 4) << s.w << "x" << s.h;
        }
    }
    SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(RenderStretch, CanvasStretchedByIndependentFactors) {
    Fixture f;
    f.solid("images/green.png", 4, 4, kGreen);
    struct Case {
        int w, h;
    };
    for (Case c : {Case{400, 100}, Case{100, 400}, Case{512, 384}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        auto r = soft(f, c.w, c.h);
        tb::Stage stage;
        // The middle half of the canvas in each direction.
        tb::newImage(stage.root(), "images/green.png", 1024, 768, 1024, 768);
        Picture p(*r, stage, c.w, c.h);
        ASSERT_TRUE(p.ok());
        int x0 = c.w / 4, x1 = c.w * 3 / 4, y0 = c.h / 4, y1 = c.h * 3 / 4;
        EXPECT_TRUE(near(p.at(x0 + 1, y0 + 1), kGreen));
        EXPECT_TRUE(near(p.at(x1 - 2, y1 - 2), kGreen));
        EXPECT_TRUE(near(p.at(x0 - 2, c.h / 2), kBlack));
        EXPECT_TRUE(near(p.at(x1 + 1, c.h / 2), kBlack));
        EXPECT_TRUE(near(p.at(c.w / 2, y0 - 2), kBlack));
        EXPECT_TRUE(near(p.at(c.w / 2, y1 + 1), kBlack));
        // The whole canvas covers the whole target: no letterbox.
        stage.root().clear();
        tb::newImage(stage.root(), "images/green.png", 2048, 1536, 1024, 768);
        Picture full(*r, stage, c.w, c.h);
        for (auto [x, y] : {std::pair{0, 0}, {c.w - 1, 0}, {0, c.h - 1}, {c.w - 1, c.h - 1}})
            EXPECT_TRUE(near(full.at(x, y), kGreen)) << x << "," << y;
        EXPECT_DOUBLE_EQ(r->scaleFactor(), std::min(c.w / 2048.0, c.h / 1536.0));
    }
}

TEST(RenderVariant, PickVariantRules) {
    Fixture f;
    f.solid("images/logo.png", 2, 2, kRed);
    f.solid("images/logo@2.png", 2, 2, kRed);
    fs::create_directories(f.root() + "images/v1.0");
    f.solid("images/v1.0/plain@2", 2, 2, kRed);
    struct Case {
        const char* file;
        bool hiRes;
        const char* want;
    };
    const Case cases[] = {
        {"images/logo.png", true, "images/logo@2.png"},
        {"images/logo.png", false, "images/logo.png"},
        {"images/other.png", true, "images/other.png"},     // no variant: the plain file
        {"images/v1.0/plain", true, "images/v1.0/plain@2"},  // a dot in a folder is no extension
    };
    for (const Case& c : cases)
        EXPECT_EQ(tb::pickVariant(f.root(), c.file, c.hiRes), c.want) << c.file << " hiRes=" << c.hiRes;
}

TEST(RenderVariant, VariantDrawnFromTheThresholdOnAndPlainFileOtherwise) {
    Fixture f;
    f.solid("images/pic.png", 4, 4, kRed);
    f.solid("images/pic@2.png", 8, 8, kGreen);
    f.solid("images/only.png", 4, 4, kBlue);
    auto r = soft(f, 512, 384);  // scale factor 0.25
    tb::Stage stage;
    tb::newImage(stage.root(), "images/pic.png", 512, 512, 512, 768);
    tb::newImage(stage.root(), "images/only.png", 512, 512, 1536, 768);
    struct Case {
        double threshold;
        Rgb pic;
    };
    for (Case c : {Case{0.2, kGreen}, Case{0.25, kGreen}, Case{0.5, kRed}, Case{0.2, kGreen}}) {
        r->setVariantThreshold(c.threshold);
        Picture p(*r, stage, 512, 384);
        ASSERT_TRUE(p.ok());
        EXPECT_TRUE(near(canvasAt(p, 512, 768), c.pic)) << "threshold " << c.threshold;
        EXPECT_TRUE(near(canvasAt(p, 1536, 768), kBlue)) << "threshold " << c.threshold;
    }
    EXPECT_EQ(r->stats.placeholdersDrawn, 0);
}

TEST(RenderTiles, ImagesAndSheetsLargerThanATextureStillDraw) {
    Fixture f;
    // 4 x 3 blocks of 10 px; the texture limit of 16 px cuts across blocks.
    const std::vector<Rgb> colours = {kRed,   kGreen, kBlue,  kYellow, kGreen, kBlue,
                                      kYellow, kRed,  kBlue,  kYellow, kRed,   kGreen};
    f.image("images/big.png", 40, 30, 4, 3, colours);
    auto r = soft(f, 512, 384);
    r->maxTextureSize = 16;
    tb::Stage stage;
    auto img = tb::newImage(stage.root(), "images/big.png", 2048, 1536, 1024, 768);
    Picture p(*r, stage, 512, 384);
    ASSERT_TRUE(p.ok());
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
            double cx = (col + 0.5) * 512, cy = (row + 0.5) * 512;
            EXPECT_TRUE(near(canvasAt(p, cx, cy), colours[row * 4 + col])) << "block " << col << "," << row;
        }
    EXPECT_EQ(r->stats.placeholdersDrawn, 0);

    // A sheet of 2 x 2 frames over the same image: frame 4 is the lower right
    // 20 x 15 px, which lies on three tiles.
    img->removeSelf();
    tb::SpriteSheet sheet{"images/big.png", 1024, 768, 4, 2048, 1536};
    auto sp = tb::newSprite(stage.root(), sheet, {tb::SpriteSequence{"last", 4, 1, 100, 1, "forward"}});
    sp->x = 1024;
    sp->y = 768;
    sp->xScale = sp->yScale = 2;
    Picture q(*r, stage, 512, 384);
    ASSERT_TRUE(q.ok());
    // Frame 4 holds blocks (2,1) (3,1) (2,2) (3,2) and half a block row.
    EXPECT_TRUE(near(canvasAt(q, 512, 256), colours[1 * 4 + 2]));
    EXPECT_TRUE(near(canvasAt(q, 1536, 256), colours[1 * 4 + 3]));
    EXPECT_TRUE(near(canvasAt(q, 512, 1300), colours[2 * 4 + 2]));
    EXPECT_TRUE(near(canvasAt(q, 1536, 1300), colours[2 * 4 + 3]));
}

TEST(RenderLook, OpacityMultipliesRotationAndClipping) {
    Fixture f;
    auto r = soft(f, 512, 384);
    tb::Stage stage;
    struct Case {
        const char* name;
        double groupAlpha, childAlpha;
        int want;
    };
    for (Case c : {Case{"opaque", 1, 1, 255}, Case{"group half", 0.5, 1, 128}, Case{"both half", 0.5, 0.5, 64},
                   Case{"group zero", 0, 1, 0}, Case{"child zero", 1, 0, 0}}) {
        stage.root().clear();
        auto g = tb::newGroup(stage.root());
        g->alpha = c.groupAlpha;
        auto rect = tb::newRect(*g, 1024, 768, 800, 800);
        rect->alpha = c.childAlpha;
        Picture p(*r, stage, 512, 384);
        ASSERT_TRUE(p.ok());
        EXPECT_TRUE(near(canvasAt(p, 1024, 768), Rgb{c.want, c.want, c.want}, 3)) << c.name;
    }

    // A bar 1600 x 100 turned by 90 degrees stands upright, also under an
    // uneven stretch.
    for (auto [w, h] : {std::pair{512, 384}, {600, 200}}) {
        auto rr = soft(f, w, h);
        stage.root().clear();
        auto bar = tb::newRect(stage.root(), 1024, 768, 1600, 100);
        bar->fill = tb::Color{0, 0, 1, 1};
        bar->rotation = 90;
        Picture p(*rr, stage, w, h);
        ASSERT_TRUE(p.ok());
        EXPECT_TRUE(near(canvasAt(p, 1024, 768 - 600), kBlue)) << w << "x" << h;
        EXPECT_TRUE(near(canvasAt(p, 1024, 768 + 600), kBlue));
        EXPECT_TRUE(near(canvasAt(p, 1024 + 600, 768), kBlack));
        EXPECT_TRUE(near(canvasAt(p, 1024 - 600, 768), kBlack));
    }

    // A clipping window shows its content only inside, and the content moves
    // by the group's content offset.
    stage.root().clear();
    auto view = tb::newGroup(stage.root());
    view->x = 512;
    view->y = 384;
    view->clip = tb::Rect{0, 0, 1024, 768};
    auto inner = tb::newRect(*view, 512, 384, 2048, 1536);
    inner->fill = tb::Color{1, 0, 0, 1};
    auto marker = tb::newRect(*view, 100, 100, 100, 100);
    marker->fill = tb::Color{0, 1, 0, 1};
    view->contentOffsetY = 200;
    Picture p(*r, stage, 512, 384);
    ASSERT_TRUE(p.ok());
    EXPECT_TRUE(near(canvasAt(p, 1024, 768), kRed));
    EXPECT_TRUE(near(canvasAt(p, 400, 768), kBlack));
    EXPECT_TRUE(near(canvasAt(p, 1700, 768), kBlack));
    EXPECT_TRUE(near(canvasAt(p, 1024, 300), kBlack));
    EXPECT_TRUE(near(canvasAt(p, 1024, 1250), kBlack));
    EXPECT_TRUE(near(canvasAt(p, 512 + 100, 384 + 300), kGreen));  // moved down by the offset
    EXPECT_TRUE(near(canvasAt(p, 512 + 100, 384 + 100), kRed));
}

TEST(RenderLook, FadeCoverDarkensTheSceneButNotTheOverlay) {
    Fixture f;
    auto r = soft(f, 512, 384);
    tb::Stage stage;
    tb::newRect(stage.root(), 1024, 768, 2048, 1536);
    auto top = tb::newRect(stage.overlay(), 200, 200, 200, 200);
    top->fill = tb::Color{0, 1, 0, 1};
    for (auto [fade, want] : {std::pair{0.0, 255}, {0.5, 128}, {1.0, 0}}) {
        Picture p(*r, stage, 512, 384, tb::FadeLook{fade, false});
        ASSERT_TRUE(p.ok());
        EXPECT_TRUE(near(canvasAt(p, 1024, 768), Rgb{want, want, want}, 3)) << "fade " << fade;
        EXPECT_TRUE(near(canvasAt(p, 200, 200), kGreen)) << "fade " << fade;
    }
}

// A fade keeps a picture of the old screen: red, made of an image and a
// rectangle; the stage then turns blue. The overlay is drawn live above it all.
TEST(RenderLook, AFadeShowsTheKeptPictureThenTheStageThroughBlack) {
    Fixture f;
    f.solid("images/old.png", 16, 16, kRed);
    auto window = soft(f, 512, 384);  // stands for the window: shots of another size go through a second renderer
    tb::NullRenderer headless(f.root());
    for (tb::Renderer* r : {window.get(), static_cast<tb::Renderer*>(&headless)}) {
        SCOPED_TRACE(r == window.get() ? "software renderer" : "headless renderer");
        tb::Stage stage;
        tb::newImage(stage.root(), "images/old.png", 2048, 768, 1024, 384);
        tb::newRect(stage.root(), 1024, 1152, 2048, 768)->fill = tb::Color{1, 0, 0, 1};
        tb::newRect(stage.overlay(), 200, 200, 200, 200)->fill = tb::Color{0, 1, 0, 1};
        EXPECT_FALSE(r->holdsPicture());
        r->keepPicture(stage, {});
        EXPECT_TRUE(r->holdsPicture());
        stage.root().clear();
        tb::newRect(stage.root(), 1024, 768, 2048, 1536)->fill = tb::Color{0, 0, 1, 1};
        struct Case {
            tb::FadeLook look;
            Rgb want;
        };
        const Case cases[] = {
            {{0, true}, kRed},           {{0.5, true}, Rgb{128, 0, 0}}, {{1, true}, kBlack},
            {{1, false}, kBlack},        {{0.5, false}, Rgb{0, 0, 128}}, {{0, false}, kBlue},
        };
        for (const Case& c : cases)
            for (auto [w, h] : {std::pair{512, 384}, {256, 192}}) {
                SCOPED_TRACE("cover " + std::to_string(c.look.cover) + (c.look.oldPicture ? " old" : " new") +
                             " at " + std::to_string(w));
                Picture p(*r, stage, w, h, c.look);
                ASSERT_TRUE(p.ok());
                EXPECT_TRUE(near(canvasAt(p, 1024, 300), c.want, 3));
                EXPECT_TRUE(near(canvasAt(p, 1024, 1300), c.want, 3));
                EXPECT_TRUE(near(canvasAt(p, 200, 200), kGreen));
            }
        EXPECT_TRUE(r->holdsPicture());  // a shot leaves it where it is

        // A picture kept during a fade holds the look of that moment, and
        // replaces the first.
        r->keepPicture(stage, {0.5, false});
        stage.root().clear();
        Picture again(*r, stage, 512, 384, {0, true});
        ASSERT_TRUE(again.ok());
        EXPECT_TRUE(near(canvasAt(again, 1024, 768), Rgb{0, 0, 128}, 3));

        // Once it is dropped the old screen draws black, never the stage.
        r->dropPicture();
        EXPECT_FALSE(r->holdsPicture());
        tb::newRect(stage.root(), 1024, 768, 2048, 1536)->fill = tb::Color{0, 0, 1, 1};
        Picture gone(*r, stage, 512, 384, {0, true});
        ASSERT_TRUE(gone.ok());
        EXPECT_TRUE(near(canvasAt(gone, 1024, 768), kBlack));
    }
}

TEST(RenderText, TextDrawsWhiteWithTheGameFontAndNothingWithoutIt) {
    const char* candidates[] = {"/usr/share/fonts/truetype/andika/Andika-Bold.ttf",
                                "/usr/share/fonts/truetype/andika/Andika-Regular.ttf",
                                "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
    std::string font;
    for (const char* c : candidates)
        if (fs::exists(c)) {
            font = c;
            break;
        }
    if (font.empty()) GTEST_SKIP() << "no TrueType font on this machine to stand in for the game's";
    Fixture withFont, without;
    fs::create_directories(withFont.root() + "fonts");
    fs::copy_file(font, withFont.root() + "fonts/Porkys.ttf");
    for (Fixture* f : {&withFont, &without}) {
        bool has = f == &withFont;
        SCOPED_TRACE(has ? "with the font" : "without it");
        auto r = soft(*f, 512, 384);
        tb::Stage stage;
        // Any font name draws with the game's font.
        auto t = tb::newText(stage.root(), "HHHH", has ? "Porky's" : "Arial", 200, 1024, 768);
        testing::internal::CaptureStderr();
        Picture p(*r, stage, 512, 384);
        Picture again(*r, stage, 512, 384);
        std::string err = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(p.ok());
        int white = 0;
        for (int y = 0; y < p.h(); ++y)
            for (int x = 0; x < p.w(); ++x) {
                Rgb c = p.at(x, y);
                white += (c.r > 215 && c.g > 215 && c.b > 215) ? 1 : 0;
            }
        if (has) {
            EXPECT_GT(white, 200);
            EXPECT_TRUE(err.empty()) << err;
            EXPECT_GT(t->width, 300);  // measured: four wide letters at size 200
            EXPECT_LT(t->width, 900);
        } else {
            EXPECT_EQ(white, 0);
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;  // logged once
        }
    }
}

TEST(RenderAlert, AlertDrawnAboveEverythingUntilClosed) {
    Fixture f;
    auto r = soft(f, 512, 384);
    tb::Alerts alerts;
    r->alerts = &alerts;
    tb::Stage stage;
    tb::newRect(stage.root(), 1024, 768, 2048, 1536);  // a white scene
    int id = alerts.show("EXIT", "APA KAMU YAKIN?", {"NO", "YES"}, [](int) {});
    tb::Alerts::Box panel = alerts.panel(), no = alerts.button(1), yes = alerts.button(2);
    Picture p(*r, stage, 512, 384);
    ASSERT_TRUE(p.ok());
    Rgb panelColour = canvasAt(p, panel.x + 12, panel.y + panel.h / 2);
    Rgb buttonColour = canvasAt(p, no.x + 12, no.y + 12);
    EXPECT_TRUE(near(canvasAt(p, yes.x + yes.w - 12, yes.y + yes.h - 12), buttonColour));
    EXPECT_FALSE(near(panelColour, kWhite, 60));
    EXPECT_FALSE(near(buttonColour, panelColour, 30));
    // The scene around it is dimmed, not hidden.
    Rgb around = canvasAt(p, 100, 100);
    EXPECT_GT(around.r, 60);
    EXPECT_LT(around.r, 200);
    alerts.close(id);
    Picture q(*r, stage, 512, 384);
    EXPECT_TRUE(near(canvasAt(q, panel.x + 12, panel.y + panel.h / 2), kWhite));
}

}  // namespace

// A window asks OpenGL what it draws with only where a graphics card's device
// node is there: a character device counts, a file, a folder or nothing does not.
TEST(RenderWindow, OnlyACharacterDeviceCountsAsAGraphicsCard) {
    Fixture f;
    f.solid("images/file.png", 1, 1, kBlue);
    const std::string file = f.root() + "images/file.png";
    const std::string folder = f.root() + "images";
    struct Case {
        std::vector<std::string> paths;
        bool device;
    };
    for (const Case& c : {Case{{}, false}, Case{{file}, false}, Case{{folder}, false},
                          Case{{f.root() + "no-such-node"}, false}, Case{{"/dev/null"}, true},
                          Case{{file, folder, "/dev/null"}, true}}) {
        std::string label;
        for (const auto& p : c.paths) label += p + " ";
        EXPECT_EQ(tb::anyDeviceNode(c.paths), c.device) << label;
    }
    for (const std::string& node : tb::graphicsDeviceNodes())
        EXPECT_TRUE(node == "/dev/nvidiactl" || node.rfind("/dev/dri/", 0) == 0) << node;
}
