/*
 * Runs the whole game without a window and lets a test play it by moving a virtual clock and
 * sending touches. MenuRun owns the engine and a documents directory of its own; it registers the
 * scenes, then records each scene event as one string and remembers when a scene was last shown.
 * Tests move time forward with the advance calls, act through taps, touches and orientation
 * changes, and then read back events, console lines, audio calls and the analytics log. The tables
 * after the class give the canvas places that tests aim at.
 */
#pragma once
// The real game headless on the virtual clock, for the splash, the title
// menu and the credits: every scene registered, taps and drags at canvas
// points, and what the scenes did (events, console lines, sounds, analytics).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/audio/Audio.h"
#include "shell/GameScene.h"
#include "shell/Settings.h"
#include "shell/SharedState.h"
#include "shell/main.h"
#include "shell/scene_list.h"
#include "tests/support/headless_game.h"

namespace tb::menutest {

// One frame at 60 frames per second, about 16.67 ms.
constexpr double kFrameMs = 1000.0 / 60.0;

struct Place {
    double x, y;
};

// The engine's event callback holds a pointer to this object, so it has to stay where it was
// built. It can be neither copied nor moved.
class MenuRun {
public:
    // Launch goes through startGame as the real program does; Bare only registers the scenes and
    // leaves the test to choose the first one.
    enum class Start { Launch, Bare };

    // The order matters: shared state and settings are reset before the engine is made, and the
    // event callback is in place before startGame, so the events of the launch are recorded too.
    explicit MenuRun(Start how = Start::Bare) {
        docs_ = testsupport::makeDocsDir("tb_menu_");
        testsupport::resetGameState();
        setSettings(defaultSettings());
        e_ = testsupport::makeQuietEngine(testsupport::headlessOptions(docs_));
        registerAllScenes(e_->scenes);
        e_->scenes.onEvent = [this](const std::string& scene, const std::string& ev, const std::string& phase) {
            // Joined with spaces, as in "page_2 show did". An event without a phase has no
            // trailing space: "page_2 create".
            const std::string what = scene + " " + ev + (phase.empty() ? "" : " " + phase);
            events_.push_back(what);
            if (ev == "show" && phase == "did") shownAt_[scene] = e_->clock.nowMs();
            // Runs after the event and its time are stored, so a hook can already find both.
            if (auto it = hooks_.find(what); it != hooks_.end()) it->second();
        };
        if (how == Start::Launch) {
            startGame(*e_);
        } else {
            // startGame is not run here, so the tweens that shared state points to are set by
            // hand.
            shared().Tween = &e_->tweens;
        }
    }
    ~MenuRun() {
        // The engine goes first, while its documents directory still exists. The error code keeps
        // a failed removal from throwing out of the destructor.
        e_.reset();
        std::error_code ec;
        std::filesystem::remove_all(docs_, ec);
    }

    Engine& engine() { return *e_; }
    // Throws std::bad_cast if the engine was given any other kind of audio.
    NullAudio& audio() { return dynamic_cast<NullAudio&>(*e_->audio); }
    const std::string& current() const { return e_->scenes.current(); }
    const std::string& docs() const { return docs_; }
    double now() const { return e_->clock.nowMs(); }

    void advance(double ms) { e_->advance(ms); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) e_->advance(kFrameMs);
    }
    // Run until ms after the scene's last show "did".
    void advanceToAfterShow(const std::string& scene, double ms) {
        // Counts from the show, not from now: shown at 2000 with ms = 1500 and the clock at 2400,
        // it advances 1100. If that moment has passed, nothing happens.
        const double until = shownAt(scene) + ms;
        if (until > now()) e_->advance(until - now());
    }
    double shownAt(const std::string& scene) const {
        auto it = shownAt_.find(scene);
        // A scene that was never shown gives -1, which no real show time can be.
        return it == shownAt_.end() ? -1 : it->second;
    }

    // Straight to a scene, as another screen's change would.
    void go(const std::string& scene) {
        e_->scenes.gotoScene(scene);
        // One frame lets the change get under way before the test looks.
        frames(1);
    }

    void tap(double x, double y) { e_->input.tap(x, y); }
    void tap(Place p) { tap(p.x, p.y); }
    // Where a layer of a scene is now.
    Place at(const std::string& scene, const std::string& layer) {
        auto o = layerOf(scene, layer);
        // A missing scene or layer gives a point far off the canvas, so a tap there misses instead
        // of crashing the test.
        return o ? Place{o->x, o->y} : Place{-1e9, -1e9};
    }
    void touch(TouchPhase phase, double x, double y, int finger = 0) { e_->input.touch(phase, finger, x, y); }
    void orientation(const std::string& type) { e_->input.orientation(type); }

    GameScene* scene(const std::string& name) { return e_->scenes.findAs<GameScene>(name); }
    ObjectPtr layerOf(const std::string& scene, const std::string& layer) {
        auto* s = this->scene(scene);
        return s ? s->layer(layer) : nullptr;
    }
    // The topmost object that would take a tap at the point (nullptr: none).
    DisplayObject* tapTarget(double x, double y) {
        auto c = e_->stage.tapCandidates(x, y);
        return c.empty() ? nullptr : c.front();
    }

    const std::vector<std::string>& lines() const { return e_->console.lines(); }
    void clearLines() { e_->console.clear(); }
    std::vector<std::string>& events() { return events_; }
    // Counts exact matches of the whole string, so the phase has to be included where there is
    // one.
    int count(const std::string& event) const {
        int n = 0;
        for (const auto& e : events_) n += e == event;
        return n;
    }
    // Run code when a scene event happens ("page_3 hide did").
    void onEvent(const std::string& what, std::function<void()> f) { hooks_[what] = std::move(f); }

    // Plays of a sound file ("audio/vonabi.mp3"), optionally on one channel.
    std::vector<AudioCall> plays(const std::string& file, int channel = 0) {
        // Channel 0 stands for any channel. The calls are returned as copies, in the order they
        // were made.
        std::vector<AudioCall> out;
        for (const auto& c : audio().calls)
            if (c.op == "play" && c.file == file && (channel == 0 || c.channel == channel)) out.push_back(c);
        return out;
    }

    int analyticsCount(const std::string& event) const {
        // Looks for the name inside its quotes, so "share" does not count "shareFB". It counts
        // lines, and a log that does not exist gives 0.
        std::ifstream in(docs_ + "analytics.jsonl");
        std::string line;
        int n = 0;
        while (std::getline(in, line)) n += line.find("\"" + event + "\"") != std::string::npos;
        return n;
    }

private:
    std::string docs_;
    std::unique_ptr<Engine> e_;
    std::vector<std::string> events_;
    // Holds the latest show only; a second visit overwrites the first.
    std::map<std::string, double> shownAt_;
    // Keyed by the same string as the recorded events, with one hook for each: setting another
    // replaces it.
    std::map<std::string, std::function<void()>> hooks_;
};

// The menu's bubbles with their starting places and sizes.
struct Bubble {
    const char* name;
    // Size comes before place: "satu" is 224 wide and 208 high and starts at (101, 1450).
    double w, h, x, y;
};
// Built on the first call and shared by all callers.
inline const std::vector<Bubble>& menuBubbles() {
    static const std::vector<Bubble> b{
        {"dualima", 208, 172, 1104, 1302},     {"dua_empat", 210, 186, 1806, 1446},
        {"duatiga", 146, 194, 1972, 1435},     {"duadua", 220, 206, 1655, 1431},
        {"duasatu", 194, 148, 90, 1259},       {"duapuluh", 190, 146, 1501, 1455},
        {"sembilanbelas", 202, 158, 1304, 1464}, {"delapanbelas", 212, 178, 1744, 1275},
        {"tujuhwelas", 204, 166, 533, 1362},   {"enambelas", 206, 162, 189, 1323},
        {"limabelas", 208, 170, 1946, 1263},   {"empatbelas", 188, 142, 1125, 1466},
        {"tigabelas", 188, 140, 1237, 1317},   {"duabelas", 188, 140, 257, 1462},
        {"sebelas", 196, 152, 1537, 1303},     {"sepuluh", 214, 190, 589, 1266},
        {"sembilan", 208, 180, 1388, 1298},    {"delapan", 188, 142, 735, 1318},
        {"tujuh", 194, 148, 378, 1342},        {"enam", 206, 164, 608, 1462},
        {"lima", 196, 150, 757, 1468},         {"empat", 206, 170, 935, 1331},
        {"tiga", 200, 158, 968, 1467},         {"dua", 188, 140, 408, 1480},
        {"satu", 224, 208, 101, 1450},
    };
    return b;
}

// Controls of the menu and the credits, at their canvas places.
constexpr Place kPlay{1024, 1065};
constexpr Place kCredits{1938, 131};
constexpr Place kInstructions{1766, 134};
constexpr Place kLogo{977, 503};
constexpr Place kHome{1939, 97};

// Tests the object's position alone, edges included. One that sticks out over the edge still
// counts as long as its x and y are inside.
inline bool onCanvas(const DisplayObject& o) {
    return o.x >= 0 && o.x <= kCanvasW && o.y >= 0 && o.y <= kCanvasH;
}

}  // namespace tb::menutest
