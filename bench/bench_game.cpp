/*
 * Steps a game engine frame by frame for the benchmarks and taps its way from scene to scene,
 * telling by the current scene's name when it has arrived. Apart from that, it flattens the
 * stage's display tree into a list of texture copies and replays the list with plain SDL. capture
 * decodes and caches whatever is new, so draw is left with the copying alone; the list borrows the
 * cached textures and is good only while its Baseline lives.
 */
#include "bench/bench_game.h"

#include <SDL_image.h>
#include <unistd.h>

#include <cmath>

#include "quiz/QuizPage.h"
#include "quiz/QuizPageData.h"
#include "shell/SharedState.h"
#include "shell/main.h"
#include "shell/scene_list.h"
#include "tests/support/headless_game.h"

#ifndef TB_DEFAULT_ASSETS
#define TB_DEFAULT_ASSETS "assets/"
#endif

namespace tb::bench {

namespace {
constexpr double kFrameMs = 1000.0 / 60;
}  // namespace

std::string assetsRoot() {
    const char* a = std::getenv("TB_ASSETS");
    std::string root = a && *a ? a : TB_DEFAULT_ASSETS;
    if (!root.empty() && root.back() != '/') root += '/';
    return root;
}

int quizPageOf(const std::string& scene) {
    if (scene.rfind("page_", 0) != 0) return 0;
    char* end = nullptr;
    long n = std::strtol(scene.c_str() + 5, &end, 10);
    // The digits must run to the end of the name: page_7 gives 7, while page_2 is out of range and
    // page_score has no digits, so both give 0.
    return *end == '\0' && n >= 4 && n <= 28 ? static_cast<int>(n) : 0;
}

Game::Game(Mode mode, bool start) {
    docs_ = testsupport::makeDocsDir("tb-bench-");
    EngineOptions opt = testsupport::headlessOptions(docs_, assetsRoot().c_str());
    opt.headless = mode != Mode::Window;
    testsupport::resetGameState();
    e_ = testsupport::makeQuietEngine(opt);
    if (mode == Mode::Software) {
        e_->renderer = makeSoftwareRenderer(opt.assetsRoot, 1024, 768);
        e_->renderer->alerts = &e_->system->alerts;
    }
    registerAllScenes(e_->scenes);
    if (start) startGame(*e_);
}

Game::~Game() {
    // The engine goes first, while the folder it was given still exists; the error code keeps a
    // failed removal from throwing out of the destructor.
    e_.reset();
    std::error_code ec;
    std::filesystem::remove_all(docs_, ec);
}

void Game::run(double ms, bool render) {
    // Rounds up to whole frames: 100 ms is 6, and the small subtraction stops a quotient a hair
    // above 6 from becoming 7.
    const auto n = static_cast<long long>(std::ceil(ms / kFrameMs - 1e-9));
    for (long long i = 0; i < n; ++i) e_->frame(render);
}

bool Game::runUntil(const std::string& scene, double limitMs, bool render) {
    // The limit counts nominal frame times, not the engine's clock. A scene already showing costs
    // no frame, and the test after the loop catches one reached by the last frame.
    for (double t = 0; t <= limitMs; t += kFrameMs) {
        if (current() == scene) return true;
        e_->frame(render);
    }
    return current() == scene;
}

bool Game::runUntilQuizPage(double limitMs, bool render) {
    for (double t = 0; t <= limitMs; t += kFrameMs) {
        if (quizPageOf(current())) return true;
        e_->frame(render);
    }
    return quizPageOf(current()) != 0;
}

bool Game::toMenu(bool render) { return runUntil("page_2", 12000, render); }

bool Game::toQuizPage(bool render) {
    if (!toMenu(render)) return false;
    tap(1024, 1065);  // play
    run(100, render);
    return runUntilQuizPage(6000, render);
}

bool Game::toCredits(bool render) {
    if (!toMenu(render)) return false;
    tap(1938, 131);  // the credits button
    return runUntil("page_3", 1500, render);
}

bool Game::solvePage(bool render) {
    const int page = quizPageOf(current());
    if (!page) return false;
    const QuizPageData& r = quizRecord(page);
    run(100, render);
    for (const RightKey& k : r.rightKeys)
        for (const KeyPlace& kp : keyboardLayout())
            if (kp.letter == k.letter) tap(kp.x, kp.y);
    const std::string before = current();
    for (double t = 0; t < 1500 && current() == before; t += kFrameMs) e_->frame(render);
    return current() != before;
}

bool Game::winGame(bool render) {
    if (!toQuizPage(render)) return false;
    // Pages 4 to 28 make 25. solvePage fails at once off a quiz page, so each solved page must
    // lead straight to the next.
    for (int i = 0; i < 25; ++i)
        if (!solvePage(render)) return false;
    return current() == "page_berhasil" && runUntil("page_score", 3500, render);
}

// ---- the baseline ----------------------------------------------------------

Baseline::Baseline(int w, int h) : root_(assetsRoot()) {
    TTF_Init();
    target_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    r_ = target_ ? SDL_CreateSoftwareRenderer(target_) : nullptr;
}

Baseline::~Baseline() {
    // Destroying a renderer also frees its textures, so they go first, and the surface it draws
    // into goes after it. Failed loads are cached as null, hence the checks.
    for (auto& [k, t] : images_)
        if (t.tex) SDL_DestroyTexture(t.tex);
    for (auto& [k, t] : texts_)
        if (t.tex) SDL_DestroyTexture(t.tex);
    for (auto& [px, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (r_) SDL_DestroyRenderer(r_);
    if (target_) SDL_FreeSurface(target_);
    TTF_Quit();
}

namespace {

SDL_Texture* upload(SDL_Renderer* r, SDL_Surface* src, int& w, int& h) {
    SDL_Surface* s = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    w = s->w;
    h = s->h;
    SDL_FreeSurface(s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

// m = {a, b, c, d, tx, ty}: x' = a x + c y + tx, y' = b x + d y + ty.
void compose(const double p[6], const DisplayObject& o, double out[6]) {
    const double rad = o.rotation * M_PI / 180.0, cs = std::cos(rad), sn = std::sin(rad);
    // Scale, then rotate, then move: with a rotation of 90 and xScale 2, the point (1, 0) lands at
    // (x, y + 2).
    const double l[6] = {cs * o.xScale, sn * o.xScale, -sn * o.yScale, cs * o.yScale, o.x, o.y};
    // out must not be the same array as p, whose entries are still read after out is written.
    out[0] = p[0] * l[0] + p[2] * l[1];
    out[1] = p[1] * l[0] + p[3] * l[1];
    out[2] = p[0] * l[2] + p[2] * l[3];
    out[3] = p[1] * l[2] + p[3] * l[3];
    out[4] = p[0] * l[4] + p[2] * l[5] + p[4];
    out[5] = p[1] * l[4] + p[3] * l[5] + p[5];
}

}  // namespace

const Baseline::Tex& Baseline::image(const std::string& file) {
    auto it = images_.find(file);
    if (it != images_.end()) return it->second;
    Tex t;
    if (SDL_Surface* s = IMG_Load((root_ + file).c_str())) {
        t.tex = upload(r_, s, t.w, t.h);
        SDL_FreeSurface(s);
    }
    // A failed load is kept too, so a missing file is tried once. References into an unordered_map
    // survive later insertions, so callers may hold on to the result.
    return images_.emplace(file, t).first->second;
}

const Baseline::Tex& Baseline::text(const std::string& s, int px) {
    const std::string key = std::to_string(px) + '\n' + s;
    auto it = texts_.find(key);
    if (it != texts_.end()) return it->second;
    TTF_Font*& f = fonts_[px];
    if (!f) f = TTF_OpenFont((root_ + "fonts/Porkys.ttf").c_str(), px);
    Tex t;
    if (f)
        if (SDL_Surface* surf = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255})) {
            t.tex = upload(r_, surf, t.w, t.h);
            SDL_FreeSurface(surf);
        }
    return texts_.emplace(key, t).first->second;
}

void Baseline::walk(DisplayObject& o, const double p[6], double parentAlpha, std::vector<Op>& out) {
    if (!o.isVisible) return;
    const double alpha = parentAlpha * o.alpha;
    if (!(alpha > 0)) return;
    double m[6];
    compose(p, o, m);
    if (o.kind() == DisplayObject::Kind::Group) {
        auto& g = static_cast<Group&>(o);
        Point origin = g.childOrigin();
        // The children's origin is shifted in the group's own space: at scale 2 without rotation,
        // an origin x of 10 moves them by 20.
        double cm[6] = {m[0], m[1], m[2], m[3], m[0] * origin.x + m[2] * origin.y + m[4],
                        m[1] * origin.x + m[3] * origin.y + m[5]};
        for (const ObjectPtr& c : g.children())
            if (c) walk(*c, cm, alpha, out);
        return;
    }
    const Tex* t = nullptr;
    SDL_Rect src{0, 0, 0, 0};
    double w = o.width, h = o.height;
    if (o.kind() == DisplayObject::Kind::Image) {
        t = &image(static_cast<ImageObject&>(o).file);
        src = {0, 0, t->w, t->h};
    } else if (o.kind() == DisplayObject::Kind::Sprite) {
        auto& sp = static_cast<SpriteObject&>(o);
        t = &image(sp.sheet.file);
        const double sheetW = sp.sheet.sheetW > 0 ? sp.sheet.sheetW : t->w;
        const double fw = sp.sheet.frameW > 0 ? sp.sheet.frameW : sheetW;
        // The image may differ in width from the sheet's stated width, so frames are scaled to it:
        // with sheetW 400, frameW 100 and a 200 pixel image, kx is 0.5 and frame 3 is cut at x
        // 100, 50 wide.
        const double kx = t->w / sheetW;
        const int cols = std::max(1, int(std::floor(sheetW / fw + 1e-6)));
        const int i = std::max(0, sp.frame() - 1);
        src = {int(std::lround((i % cols) * fw * kx)), 0, int(std::lround(fw * kx)), t->h};
        if (w <= 0 || h <= 0) w = sp.sheet.frameW, h = sp.sheet.frameH;
    } else if (o.kind() == DisplayObject::Kind::Text) {
        auto& tx = static_cast<TextObject&>(o);
        if (tx.text.empty()) return;
        // Glyphs are rendered at the parent's scale, then measured back in its units. At scale
        // 0.5, size 60 gives 30 px, and a texture 90 wide counts as w 180, which the matrix halves
        // again.
        const double pxPerUnit = std::sqrt(std::fabs(p[0] * p[3]));
        const int px = std::clamp(int(std::lround(tx.fontSize * pxPerUnit)), 1, 1024);
        t = &text(tx.text, px);
        src = {0, 0, t->w, t->h};
        w = t->w / pxPerUnit;
        h = t->h / pxPerUnit;
    } else {
        return;  // the game's rectangles are black walls off the canvas
    }
    if (!t->tex) return;
    const double x0 = -o.anchorX * w, y0 = -o.anchorY * h;
    // SDL turns a rectangle about its centre, so the centre is what goes through the matrix, and
    // the unrotated rectangle is laid around it.
    const double cx = m[0] * (x0 + w / 2) + m[2] * (y0 + h / 2) + m[4];
    const double cy = m[1] * (x0 + w / 2) + m[3] * (y0 + h / 2) + m[5];
    const double sw = std::hypot(m[0], m[1]) * w, sh = std::hypot(m[2], m[3]) * h;
    Op op{t->tex, src, {float(cx - sw / 2), float(cy - sh / 2), float(sw), float(sh)},
          std::atan2(m[1], m[0]) * 180.0 / M_PI, Uint8(std::lround(std::clamp(alpha, 0.0, 1.0) * 255))};
    out.push_back(op);
}

std::vector<Baseline::Op> Baseline::capture(Stage& stage) {
    std::vector<Op> ops;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r_, &w, &h);
    const double base[6] = {w / double(kCanvasW), 0, 0, h / double(kCanvasH), 0, 0};
    walk(stage.root(), base, 1.0, ops);
    return ops;
}

void Baseline::draw(const std::vector<Op>& ops) {
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
    for (const Op& op : ops) {
        // The alpha stays with the texture, which several ops may share, so it is set before each
        // copy.
        SDL_SetTextureAlphaMod(op.tex, op.alpha);
        if (std::fabs(op.angle) < 1e-6)
            SDL_RenderCopyF(r_, op.tex, &op.src, &op.dst);
        else
            SDL_RenderCopyExF(r_, op.tex, &op.src, &op.dst, op.angle, nullptr, SDL_FLIP_NONE);
    }
    // SDL may queue draw commands; flushing makes the work happen inside draw, where the caller
    // times it.
    SDL_RenderFlush(r_);
}

}  // namespace tb::bench
