#pragma once
// The engine: every service in one place, and the frame.
//
// Order of work inside one frame (the only place it is written down):
//   0. clock      - the frame's time goes to every service (sound channels
//                   that have run out stop counting as active)
//   1. input      - queued platform events (touches, keys, orientation)
//   2. timers     - every timer due by the end of the frame, in due order
//   3. motion     - transitions, then tweens, then sprite frames
//   4. physics    - one world step, bodies drive their objects
//   5. network    - completions handed back from the worker
//   6. scroll     - scroll views settle
//   7. render     - draw and present (skipped headless unless asked); the
//                   picture a fade keeps of the old screen goes as soon as
//                   the fade no longer shows it
#include <memory>
#include <string>
#include <vector>

#include "engine/analytics/Analytics.h"
#include "engine/app/FramePacer.h"
#include "engine/audio/Audio.h"
#include "engine/core/Clock.h"
#include "engine/core/Console.h"
#include "engine/core/Random.h"
#include "engine/display/Display.h"
#include "engine/input/Input.h"
#include "engine/motion/Timers.h"
#include "engine/motion/Transitions.h"
#include "engine/motion/Tweens.h"
#include "engine/net/Http.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scroll/ScrollView.h"
#include "engine/social/Social.h"
#include "engine/system/System.h"

namespace tb {

struct EngineOptions {
    bool headless = true;
    std::string assetsRoot;   // ends with '/'
    std::string docsDir;      // "" = SDL pref path (or a temp folder headless)
    long long epochSeconds = 0;  // headless wall clock start; play uses real time
    int windowW = 1024, windowH = 768;
    bool fullscreen = false;
};

class Engine {
public:
    explicit Engine(const EngineOptions& opt);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    EngineOptions options;
    Clock clock;
    Console console;
    Random random;
    Stage stage;
    Input input;
    Timers timers;
    Transitions transitions;
    Tweens tweens;
    SceneManager scenes;
    Physics physics;
    Analytics analytics;
    Http http;
    std::unique_ptr<Audio> audio;
    std::unique_ptr<System> system;
    std::unique_ptr<Social> social;
    std::unique_ptr<Renderer> renderer;
    std::vector<ScrollView*> scrollViews;  // registered by ScrollView::attach

    // Asset path helper: assetsRoot + relative path.
    std::string asset(const std::string& rel) const { return options.assetsRoot + rel; }

    // One 60 fps frame (virtual clock: advances exactly one frame).
    void frame(bool render);
    // Headless: run ms of virtual time in whole frames (rounded up, so that a
    // timer due at or before the end fires within it).
    void advance(double ms);
    // Window mode: the real-time loop until exit is requested.
    int runWindow();

    bool quitRequested() const { return quit_ || (system && system->exitRequested()); }
    void requestQuit() { quit_ = true; }

private:
    // Window mode (engine/app/Window.cpp): open the window, the renderer and
    // SDL audio; pump SDL events into Input.
    void initWindow();
    void pollSdlEvents();
    void shutdownWindow();
    // Window mode: wait until the next frame is due (see FramePacer).
    void paceFrame();
    bool quit_ = false;
    FramePacer pacer_{Clock::kFrameMs};
    struct Window;
    // Shared rather than unique so that Window can stay private to Window.cpp
    // (the deleter is taken where the type is complete).
    std::shared_ptr<Window> window_;
    double lastFrameMs_ = 0;
    std::vector<ScrollView*> scrollScratch_;
    long long frames_ = 0;       // virtual clock: frames run so far
    long long presented_ = 0;    // window: frames presented so far
    std::string ownDocsDir_;     // a fresh documents folder we made (removed at the end)
};

// The engine of the running game (set by the Engine constructor, cleared by
// its destructor). The game layer reaches services through it.
Engine& engine();
bool hasEngine();

}  // namespace tb
