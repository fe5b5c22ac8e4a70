#include "engine/app/Engine.h"

#include "engine/app/Trace.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>
#include <thread>
#include <chrono>

namespace tb {

namespace {

Engine* g_engine = nullptr;

std::string withSlash(std::string d) {
    if (!d.empty() && d.back() != '/') d += '/';
    return d;
}

// A fresh folder only this user can read, for a headless run without --docs.
std::string freshPrivateFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/tembara-docs-XXXXXX";
    std::string buf = tmpl;
    if (!mkdtemp(buf.data())) return "";
    return withSlash(buf);
}

bool ensureFolder(const std::string& d) {
    std::error_code ec;
    std::filesystem::create_directories(d, ec);
    return std::filesystem::is_directory(d, ec);
}

}  // namespace

Engine& engine() {
    if (!g_engine) {
        Console::diag("engine: used before it was made");
        std::abort();
    }
    return *g_engine;
}

bool hasEngine() { return g_engine != nullptr; }

Engine::Engine(const EngineOptions& opt)
    : options(opt),
      clock(opt.headless, opt.epochSeconds),
      input(stage),
      scenes(stage.root()) {
    g_engine = this;
    options.assetsRoot = withSlash(options.assetsRoot);

    system = std::make_unique<System>();
    std::string docs = options.docsDir.empty() ? std::string() : withSlash(options.docsDir);
    if (!docs.empty() && !ensureFolder(docs)) {
        Console::diag("engine: cannot use documents folder " + docs);
        docs.clear();
    }
    if (docs.empty() && !options.headless) docs = prefDocumentsDir();
    if (docs.empty()) {
        docs = freshPrivateFolder();
        ownDocsDir_ = docs;
        if (docs.empty()) Console::diag("engine: no documents folder");
    }
    system->documentsDir = docs;
    system->tempDir = makePrivateTempDir();
    if (system->tempDir.empty()) Console::diag("engine: no private temporary folder");
    analytics.setFolder(system->documentsDir);

    if (options.headless) {
        audio = std::make_unique<NullAudio>(options.assetsRoot);
        renderer = std::make_unique<NullRenderer>(options.assetsRoot);
        social = std::make_unique<NullSocial>();
    } else {
        initWindow();
        if (!audio) audio = std::make_unique<NullAudio>(options.assetsRoot);
        if (!renderer) renderer = std::make_unique<NullRenderer>(options.assetsRoot);
        if (!social) social = makeDesktopSocial(*system);
        system->opener = kDesktopOpener;
    }
    renderer->alerts = &system->alerts;
    // A fading change keeps a picture of the old screen before its hide.
    scenes.keepPicture = [this](const FadeLook& look) {
        if (renderer) renderer->keepPicture(stage, look);
    };
    // An alert on screen takes every tap before the scene sees it.
    input.tapFilter = [this](double x, double y) { return system && system->alerts.handleTap(x, y); };
    // And the back key, which closes it without choosing a button.
    input.keyFilter = [this](const KeyEvent& e) { return system && system->alerts.handleKey(e.keyName, e.phase); };
    // Nor does a touch that begins under it reach the scene (no drags, no flings).
    input.holdTouches = [this] { return system && system->alerts.isShown(); };
}

Engine::~Engine() {
    // Scenes, objects and callbacks may still reach the engine while they go,
    // so they go first, while every service is alive.
    scenes.clearAll();
    timers.clear();
    transitions.clear();
    tweens.clear();
    stage.root().clear();
    stage.overlay().clear();
    physics.clear();
    if (window_) shutdownWindow();
    if (!ownDocsDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(ownDocsDir_, ec);
    }
    if (g_engine == this) g_engine = nullptr;
}

void Engine::frame(bool render) {
    scenes.dropRemoved();
    double now;
    if (clock.isVirtual()) {
        // Time comes from the frame count, so that no error piles up.
        ++frames_;
        now = static_cast<double>(frames_ * 1000) / kFps;
        clock.setVirtualNow(now);
    } else {
        now = clock.nowMs();
    }
    // After a stall on the real clock, motion steps at most a few frames at
    // once (timers still go by the clock itself).
    double dt = std::clamp(now - lastFrameMs_, 0.0, 6 * Clock::kFrameMs);
    lastFrameMs_ = now;
    timers.setNow(now);
    transitions.setNow(now);
    tweens.setNow(now);
    scenes.setNow(now);
    if (audio) audio->update(now);

    // The order of work in a frame (see Engine.h).
    // 1. input
    if (window_) pollSdlEvents();
    // 2. timers
    timers.update(now);
    // 3. motion
    transitions.update(now);
    tweens.update(now);
    stage.updateSprites(dt);
    // 4. physics
    physics.step(dt);
    // 5. network completions
    http.pump();
    // 6. scroll views
    // An update may attach or detach views: the list is copied into room
    // kept from frame to frame, and a view detached meanwhile is skipped.
    scrollScratch_.assign(scrollViews.begin(), scrollViews.end());
    for (ScrollView* v : scrollScratch_)
        if (std::find(scrollViews.begin(), scrollViews.end(), v) != scrollViews.end()) v->update(dt);
    // 7. render (the old screen's picture goes, drawn or not)
    const FadeLook fade = scenes.fadeLook(now);
    if (renderer && !fade.oldPicture) renderer->dropPicture();
    if (render && renderer) {
        renderer->draw(stage, fade);
        if (window_ && presented_ == 0) trace::mark("first frame drawn");
        renderer->present();
        if (window_ && ++presented_ == 1) trace::mark("first frame presented");
    }
}

void Engine::paceFrame() {
    const double waitMs = pacer_.waitAfterFrame(clock.nowMs());
    if (waitMs > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(waitMs));
}

void Engine::advance(double ms) {
    if (!(ms > 0)) return;
    // Whole frames, rounded up: whatever is due by the end fires within it.
    if (!clock.isVirtual()) {
        // A script driving a window: real frames, paced as the window loop
        // paces them, until the time has passed.
        const double begin = clock.nowMs(), end = begin + ms;
        const long long before = presented_;
        // With the trace on: the time from one frame's start to the next,
        // whose median tells the pace apart from the odd stall of a busy
        // machine.
        std::vector<double> gaps;
        double last = begin;
        while (clock.nowMs() < end && !quitRequested()) {
            frame(true);
            paceFrame();
            if (trace::on()) {
                const double t = clock.nowMs();
                gaps.push_back(t - last);
                last = t;
            }
        }
        if (trace::on() && !gaps.empty()) {
            std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
            std::fprintf(stderr, "trace: advance presented %lld frames in %.1f ms, median frame %.3f ms\n",
                         presented_ - before, clock.nowMs() - begin, gaps[gaps.size() / 2]);
        }
        return;
    }
    // More frames than a count holds is as good as forever: the run goes on
    // until the game asks to exit.
    const double frames = std::ceil(ms * kFps / 1000.0 - 1e-9);
    constexpr long long kMost = std::numeric_limits<long long>::max();
    const long long n = frames >= static_cast<double>(kMost) ? kMost : static_cast<long long>(frames);
    for (long long i = 0; i < n && !quitRequested(); ++i) frame(true);
}

}  // namespace tb
