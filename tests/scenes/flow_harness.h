#pragma once
// Runs the road of one game headless: the game start, stand-in quiz pages
// that keep the stage protocol of the real ones (raise temp on their fresh
// load, recycle their neighbours, one countdown, solve and fail changes),
// the end screens and the score screen, on the virtual clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/social/Social.h"
#include "scenes/PageOrder.h"
#include "shell/GameScene.h"
#include "shell/Settings.h"
#include "shell/SharedState.h"
#include "shell/scene_list.h"
#include "tests/support/headless_game.h"

namespace tb::flowtest {

// A quiz page reduced to what the road relies on. The test solves or fails
// it directly instead of tapping its keys.
class StandInQuizPage : public GameScene {
public:
    explicit StandInQuizPage(int page) : page_(page) {
        auto& s = shared();
        s.temp = s.temp.value_or(0) + 1;
        stage_ = *s.temp;
        E().console.print(stage_);
        E().console.print("stand-in " + std::to_string(page_));
    }
    int page() const { return page_; }
    int stage() const { return stage_; }
    std::string stageText() const {
        auto t = layerAs<TextObject>("stage");
        return t ? t->text : "";
    }

    void solve() {
        fileTimer("newTimer_solve", 1000, [] {
            const int t = shared().temp.value_or(0);
            recycleNeighbours({shared().sceneOfEntry(t - 1)});
            E().scenes.gotoScene(shared().sceneOfEntry(t + 1));
        });
    }
    void fail() {
        E().scenes.load("page_cobalagi");
        fileTimer("newTimer_400", 1, [] {
            recycleNeighbours({"page_cobalagi"});
            E().scenes.gotoScene("page_cobalagi");
        });
    }

protected:
    void onCreate(Group&) override { addText("stage", std::to_string(shared().temp.value_or(0)), 80, 100, 100); }
    void onShow(Phase p) override {
        if (p != Phase::Did) return;
        const int t = shared().temp.value_or(0);
        recycleNeighbours({shared().sceneOfEntry(t - 1), shared().sceneOfEntry(t + 1), "page_cobalagi"});
        const std::string me = sceneName();
        timerID() = CountdownHandle{true, E().timers.start(
                                              1000,
                                              [me](const TimerEvent&) {
                                                  auto& m = *shared().mundur;
                                                  m -= 1;
                                                  if (m == 0)
                                                      if (auto* page = E().scenes.findAs<StandInQuizPage>(me))
                                                          page->fail();
                                              },
                                              60)};
    }
    void onHide(Phase p) override {
        if (p == Phase::Will) hideCleanup({.stopPhysics = false, .cancelTimers = true, .channels = {1}});
        if (p == Phase::Did) E().timers.cancel(timerID().handle);
    }

private:
    int page_;
    int stage_ = 0;
};

// The menu as far as a game cares: its top level purges and resets the
// fields, its show purges once a game has been played.
class StandInMenu : public GameScene {
public:
    StandInMenu() {
        E().scenes.purgeHidden();
        resetGameFields();
    }

protected:
    void onShow(Phase p) override {
        if (timerID().set) E().scenes.purgeHidden();
        if (p == Phase::Did) recycleNeighbours({"page_1", "page_3", "page_score"});
    }
};

// Canvas places of the score screen's buttons.
constexpr double kHomeX = 675, kShareX = 1024, kLagiX = 1374, kButtonsY = 1390;

class FlowRun {
public:
    // assets: where sounds are measured; nullptr for the built assets.
    explicit FlowRun(long long epoch = 1700000000, const char* assets = nullptr) {
        docs_ = testsupport::makeDocsDir("tb_flow_");
        testsupport::resetGameState();
        setSettings(defaultSettings());
        e_ = testsupport::makeQuietEngine(testsupport::headlessOptions(docs_, assets, epoch));
        registerFlowScenes(e_->scenes);
        for (int p = kFirstQuizPage; p <= kLastQuizPage; ++p)
            e_->scenes.registerScene("page_" + std::to_string(p),
                                     [p] { return std::make_unique<StandInQuizPage>(p); });
        if (!e_->scenes.isRegistered("page_2"))
            e_->scenes.registerScene("page_2", [] { return std::make_unique<StandInMenu>(); });
        e_->scenes.onEvent = [this](const std::string& scene, const std::string& ev, const std::string& phase) {
            events_.push_back(scene + " " + ev + (phase.empty() ? "" : " " + phase));
            if (ev == "create") createdAtSecond_[scene] = e_->clock.wallSeconds();
            if (ev == "show" && phase == "did") shownAt_[scene] = e_->clock.nowMs();
        };
    }
    ~FlowRun() {
        e_.reset();
        std::error_code ec;
        std::filesystem::remove_all(docs_, ec);
    }

    Engine& engine() { return *e_; }
    NullAudio& audio() { return dynamic_cast<NullAudio&>(*e_->audio); }
    NullSocial& social() { return dynamic_cast<NullSocial&>(*e_->social); }
    const std::string& current() const { return e_->scenes.current(); }
    void advance(double ms) { e_->advance(ms); }
    // Run until ms after the last show of the scene (frames are whole, so a
    // little past it).
    void advanceToAfterShow(const std::string& scene, double ms) {
        const double until = shownAt_.at(scene) + ms;
        const double now = e_->clock.nowMs();
        if (until > now) e_->advance(until - now);
    }
    void tap(double x, double y) { e_->input.tap(x, y); }
    StandInQuizPage* page() { return e_->scenes.findAs<StandInQuizPage>(current()); }
    GameScene* scene(const std::string& name) { return e_->scenes.findAs<GameScene>(name); }
    const std::vector<std::string>& lines() const { return e_->console.lines(); }
    std::vector<std::string>& events() { return events_; }
    long long createdAtSecond(const std::string& scene) const { return createdAtSecond_.at(scene); }
    int count(const std::string& event) const {
        int n = 0;
        for (const auto& e : events_) n += e == event;
        return n;
    }

    // Straight to the game start, as the menu's play button does.
    void startGame() {
        shared().mundur = 60;
        e_->scenes.gotoScene("page_bismillah");
    }
    // From the game start to the first quiz page on screen.
    void toFirstPage() {
        startGame();
        advance(5500 + 20);
    }
    // Solve the page on screen and wait until the next scene is shown.
    void solvePage() {
        ASSERT_NE(page(), nullptr) << current();
        page()->solve();
        advance(1000 + 20);
    }
    // A game won: 25 solves, the success screen, the score screen.
    void winGame() {
        toFirstPage();
        for (int i = 0; i < kQuizPageCount; ++i) solvePage();
        advance(3000 + 20);
    }
    // A game lost on the page of stage t.
    void loseAt(int t) {
        toFirstPage();
        for (int i = 1; i < t; ++i) solvePage();
        ASSERT_NE(page(), nullptr);
        page()->fail();
        advance(20);
    }

    std::vector<int> order() const {
        std::vector<int> v;
        for (int i = 1; i <= kQuizPageCount; ++i) v.push_back(std::stoi(shared().urutan.at(i)));
        return v;
    }

    // The analytics events written so far, in order.
    std::vector<nlohmann::json> analytics() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(docs_ + "analytics.jsonl");
        std::string line;
        while (std::getline(in, line))
            if (!line.empty()) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    int analyticsCount(const std::string& name) const {
        int n = 0;
        for (const auto& j : analytics()) n += j.value("event", "") == name;
        return n;
    }

private:
    std::string docs_;
    std::unique_ptr<Engine> e_;
    std::vector<std::string> events_;
    std::map<std::string, long long> createdAtSecond_;
    std::map<std::string, double> shownAt_;
};

// The stars that show on the score screen, by name.
inline std::set<std::string> shownStars(GameScene& score) {
    std::set<std::string> out;
    for (int i = 1; i <= 5; ++i) {
        const std::string n = "bintang" + std::to_string(i);
        if (auto o = score.layer(n); o && o->alpha > 0) out.insert(n);
    }
    return out;
}

}  // namespace tb::flowtest
