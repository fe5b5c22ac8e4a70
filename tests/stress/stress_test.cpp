// The game under a child no child could be: random taps, drags, back keys
// and turns of the device for half an hour of virtual time over the whole
// road, from fixed starting numbers. The game runs in this process so that
// its state can be looked at after every event.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "quiz/QuizPage.h"
#include "quiz/QuizPageData.h"
#include "shell/GameScene.h"
#include "shell/SharedState.h"
#include "shell/main.h"
#include "shell/scene_list.h"
#include "tests/support/headless_game.h"

namespace tb {
namespace {

constexpr double kFrameMs = 1000.0 / 60;

int quizPageOf(const std::string& scene) {
    if (scene.rfind("page_", 0) != 0) return 0;
    char* end = nullptr;
    long n = std::strtol(scene.c_str() + 5, &end, 10);
    return *end == '\0' && n >= 4 && n <= 28 ? static_cast<int>(n) : 0;
}

// The kinds of console line the game prints.
bool lineOfTheGame(const std::string& line) {
    static const std::regex kinds(
        "-?[0-9]+|Table listener called [0-9]+ time\\(s\\)|sekarang[0-9]+|urutan ke [0-9]+ [0-9]+|"
        "go to facebook login page|event\\.name:.*|isError: (true|false)|didComplete: (true|false)|"
        "event\\.type:.*|facebook request|dialog\t.*|kanan|kiri|bawah|atas|[01]  [01]|"
        "portrait|portraitUpsideDown|landscapeLeft|landscapeRight|faceUp|kasep");
    static const std::set<std::string> names = [] {
        std::set<std::string> s;
        for (const QuizPageData* r : allQuizRecords()) s.insert(r->prophetName);
        return s;
    }();
    return names.count(line) != 0 || std::regex_match(line, kinds);
}

struct Place {
    double x, y;
};

// Controls a child finds on each screen (quiz keys come from the page).
const std::map<std::string, std::vector<Place>>& controls() {
    static const std::map<std::string, std::vector<Place>> c = {
        {"page_2", {{1024, 1065}, {1938, 131}, {1766, 134}, {1900, 231}, {977, 503}}},
        {"page_3", {{1939, 97}}},
        {"page_score", {{675, 1390}, {1024, 1390}, {1374, 1390}}},
        {"quiz", {{1949, 1445}, {832, 874}, {1199, 874}, {184, 570}, {1809, 569}, {1007, 686}}},
    };
    return c;
}

class StressRun {
public:
    StressRun(unsigned seed, double virtualMinutes) : rng_(seed), seed_(seed), budgetMs_(virtualMinutes * 60000) {}
    ~StressRun() { shutdown(); }

    void run() {
        boot();
        while (spentMs_ < budgetMs_ && !failed_) {
            step();
            check();
            if (e_->quitRequested()) {
                note("the game exited; launching again");
                shutdown();
                ++launches_;
                boot();
            }
        }
    }

    const std::set<std::string>& shown() const { return shown_; }
    int games() const { return games_; }
    int maxStage() const { return maxStage_; }
    int launches() const { return launches_; }

private:
    // ---- the game ---------------------------------------------------------
    void boot() {
        docs_ = testsupport::makeDocsDir("tb-stress-" + std::to_string(seed_) + "-" + std::to_string(launches_) + "-");
        testsupport::resetGameState();
        e_ = testsupport::makeQuietEngine(
            testsupport::headlessOptions(docs_.string(), nullptr, 1700000000 + seed_ * 1000 + launches_));
        e_->console.tap = [this](const std::string& line) {
            if (!lineOfTheGame(line)) fail("a console line of no kind the game prints: \"" + line + "\"");
            if (line.rfind("urutan ke 1 ", 0) == 0 && e_->scenes.current() == "page_score") ++againThisVisit_;
        };
        e_->scenes.onEvent = [this](const std::string& scene, const std::string& ev, const std::string& phase) {
            noteCountdown();
            if (ev == "create" && scene == "page_2") {
                menuMade_ = true;
                if (e_->scenes.current() == "page_score") homeThisVisit_ = true;
            }
            if (ev == "show" && phase == "did") {
                maxStage_ = std::max(maxStage_, shared().temp.value_or(0));
                shown_.insert(quizPageOf(scene) ? "quiz page" : scene);
                if (scene == "page_bismillah" || (quizPageOf(scene) && shared().temp == 1)) newGame();
                if (scene == "page_score") againThisVisit_ = 0, homeThisVisit_ = false, scoreVisit_ = true;
                if (fromScore_ && scene != "page_score") afterScore(scene);
                fromScore_ = false;
            }
            if (ev == "hide" && phase == "did" && scene == "page_score") {
                scoreVisit_ = false;
                fromScore_ = true;
                scoreAgain_ = againThisVisit_ > 0;
            }
        };
        registerAllScenes(e_->scenes);
        tb::startGame(*e_);
        countdowns_.clear();
        launchedAtMs_ = spentMs_;
        menuMade_ = false;
        scoreVisit_ = homeThisVisit_ = fromScore_ = scoreAgain_ = false;
        againThisVisit_ = 0;
    }

    void shutdown() {
        if (e_) {
            e_->console.tap = nullptr;
            e_->scenes.onEvent = nullptr;
        }
        e_.reset();
        std::error_code ec;
        if (!docs_.empty()) std::filesystem::remove_all(docs_, ec);
    }

    // A new game: decide how this child plays it.
    void newGame() {
        ++games_;
        // Most games are played to win, fast; some are played anyhow.
        winner_ = pick(100) < 60;
    }

    // The first scene after the score screen: home leads to the menu, play
    // again to the first page of a new order, never both.
    void afterScore(const std::string& scene) {
        if (scoreAgain_) {
            if (quizPageOf(scene) == 0 || shared().temp != 1)
                fail("play again led to " + scene + " at stage " + std::to_string(shared().temp.value_or(-1)));
        } else if (scene != "page_2") {
            fail("home led to " + scene);
        }
    }

    // ---- events -------------------------------------------------------------
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    double pickMs(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }

    void tap(double x, double y) {
        note("tap " + std::to_string(int(x)) + " " + std::to_string(int(y)));
        e_->input.tap(x, y);
    }

    void step() {
        const std::string scene = e_->scenes.current();
        const int page = quizPageOf(scene);
        int r = pick(1000);
        // A child playing to win mostly taps the letters of the name.
        if (page != 0 && winner_ && r < 900) r = e_->system->alerts.isShown() ? 0 : 999;
        if (e_->system->alerts.isShown() && r < 600) {
            // Mostly the child says no; now and then yes.
            const int button = pick(10) == 0 ? 2 : 1;
            note("alert " + std::to_string(button));
            e_->system->alerts.choose(button);
        } else if (r < 20) {
            note("back key");
            e_->input.key("back", "down");
            e_->input.key("back", "up");
        } else if (r < 45) {
            static const char* kTypes[] = {"portrait", "portraitUpsideDown", "landscapeLeft", "landscapeRight",
                                           "faceUp"};
            const char* t = kTypes[pick(5)];
            note(std::string("orientation ") + t);
            e_->input.orientation(t);
        } else if (r < 120) {
            drag(scene);
        } else if (r < 300) {
            tap(pickMs(0, 2048), pickMs(0, 1536));
        } else if (page != 0) {
            quizTap(page);
        } else {
            auto it = controls().find(scene);
            if (it != controls().end()) {
                const Place& p = it->second[pick(static_cast<int>(it->second.size()))];
                tap(p.x, p.y);
            } else {
                tap(pickMs(0, 2048), pickMs(0, 1536));
            }
        }
        // Then time goes by: mostly a moment, sometimes long enough for a
        // timeline to play out or the countdown to run down.
        const int w = pick(100);
        double ms = w < 70 ? pickMs(0, 250) : w < 95 ? pickMs(250, 2000) : pickMs(2000, 12000);
        if (page != 0 && winner_) ms = pickMs(0, 120);
        advance(ms);
    }

    void quizTap(int page) {
        const QuizPageData& rec = quizRecord(page);
        auto* qp = e_->scenes.findAs<QuizPage>(rec.sceneName);
        if (winner_ && qp && pick(100) < 97) {
            for (const RightKey& k : rec.rightKeys)
                if (!qp->found(k.letter)) {
                    for (const KeyPlace& kp : keyboardLayout())
                        if (kp.letter == k.letter) tap(kp.x, kp.y);
                    return;
                }
            return;  // solved: wait for the next page
        }
        if (pick(100) < 70) {
            const KeyPlace& kp = keyboardLayout()[static_cast<std::size_t>(pick(26))];
            tap(kp.x + pickMs(-50, 50), kp.y + pickMs(-50, 50));
        } else {
            const auto& c = controls().at("quiz");
            const Place& p = c[static_cast<std::size_t>(pick(static_cast<int>(c.size())))];
            tap(p.x, p.y);
        }
    }

    void drag(const std::string& scene) {
        double x1 = pickMs(0, 2048), y1 = pickMs(0, 1536);
        // On the menu, usually fling a bubble from where it is now.
        if (scene == "page_2" && pick(100) < 80) {
            if (auto* menu = e_->scenes.findAs<GameScene>("page_2")) {
                std::vector<ObjectPtr> bubbles;
                for (const auto& [name, o] : menu->layers)
                    if (o && !o->myName.empty() && !o->removed()) bubbles.push_back(o);
                if (!bubbles.empty()) {
                    const auto& b = bubbles[static_cast<std::size_t>(pick(static_cast<int>(bubbles.size())))];
                    x1 = b->x;
                    y1 = b->y;
                }
            }
        }
        const double x2 = x1 + pickMs(-600, 600), y2 = y1 + pickMs(-600, 600);
        const int steps = 1 + pick(8);
        std::ostringstream d;
        d << "drag " << int(x1) << " " << int(y1) << " " << int(x2) << " " << int(y2) << " " << steps;
        note(d.str());
        // Frames pass between the moves of a finger.
        e_->input.touch(TouchPhase::Began, 0, x1, y1);
        for (int i = 1; i <= steps; ++i) {
            const double k = double(i) / steps;
            e_->input.touch(TouchPhase::Moved, 0, x1 + (x2 - x1) * k, y1 + (y2 - y1) * k);
            advance(kFrameMs);
            check();
        }
        e_->input.touch(TouchPhase::Ended, 0, x2, y2);
    }

    void advance(double ms) {
        const auto frames = static_cast<long long>(ms / kFrameMs) + 1;
        for (long long i = 0; i < frames && !e_->quitRequested(); ++i) {
            e_->frame(true);
            spentMs_ += kFrameMs;
            noteCountdown();
        }
    }

    // ---- invariants ---------------------------------------------------------
    void noteCountdown() {
        if (timerID().set) countdowns_.insert(timerID().handle);
    }

    void check() {
        if (failed_) return;
        const std::string& scene = e_->scenes.current();
        // At most one countdown, and none off the quiz pages.
        int running = 0;
        for (auto it = countdowns_.begin(); it != countdowns_.end();) {
            if (e_->timers.isActive(*it)) {
                ++running;
                ++it;
            } else {
                it = countdowns_.erase(it);  // a cancelled timer never runs again
            }
        }
        if (running > 1) fail(std::to_string(running) + " countdowns running on " + scene);
        if (running > 0 && quizPageOf(scene) == 0) fail("a countdown runs on " + scene);
        // The stage counter, once the menu has set it.
        const auto& temp = shared().temp;
        if (!menuMade_ && temp) fail("temp set before the menu was made");
        if (temp && (*temp < 0 || *temp > 25)) fail("temp is " + std::to_string(*temp));
        // Home and play again never both start from one score screen.
        if (scoreVisit_ && againThisVisit_ + (homeThisVisit_ ? 1 : 0) > 1)
            fail("home and play again both started (" + std::to_string(againThisVisit_) + " plays again)");
        // The scene on screen is one the game has.
        if (!scene.empty() && !e_->scenes.isRegistered(scene)) fail("unregistered scene on screen: " + scene);
        if (scene.empty() && spentMs_ - launchedAtMs_ > 2100) fail("no scene on screen");
        // Every picture drawn is a real one.
        if (!e_->renderer->missing.empty()) fail("placeholder drawn for " + *e_->renderer->missing.begin());
    }

    void note(const std::string& what) {
        std::ostringstream s;
        s << int(spentMs_) << " ms, " << e_->scenes.current() << ": " << what;
        recent_.push_back(s.str());
        if (recent_.size() > 25) recent_.pop_front();
    }

    void fail(const std::string& why) {
        if (failed_) return;
        failed_ = true;
        std::ostringstream s;
        s << "seed " << seed_ << ", launch " << launches_ << ", after " << int(spentMs_) << " ms: " << why
          << "\nlast events:";
        for (const auto& r : recent_) s << "\n  " << r;
        ADD_FAILURE() << s.str();
    }

    std::mt19937 rng_;
    unsigned seed_;
    double budgetMs_, spentMs_ = 0, launchedAtMs_ = 0;
    std::unique_ptr<Engine> e_;
    std::filesystem::path docs_;
    std::set<Handle> countdowns_;
    std::set<std::string> shown_;
    std::deque<std::string> recent_;
    bool failed_ = false, menuMade_ = false, winner_ = false;
    bool scoreVisit_ = false, homeThisVisit_ = false, fromScore_ = false, scoreAgain_ = false;
    int againThisVisit_ = 0;
    int games_ = 0, launches_ = 0, maxStage_ = 0;
};

// Half an hour of virtual time over three starting numbers; together they
// must have seen every screen of the road.
TEST(Stress, HalfAnHourOfRandomPlayKeepsTheGameWhole) {
    std::set<std::string> shown;
    for (unsigned seed : {11u, 23u, 37u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        StressRun run(seed, 10);
        run.run();
        shown.insert(run.shown().begin(), run.shown().end());
        std::cerr << "stress seed " << seed << ": " << run.games() << " games, " << run.launches()
                  << " relaunches, highest stage " << run.maxStage() << ", screens:";
        for (const auto& s : run.shown()) std::cerr << " " << s;
        std::cerr << "\n";
        if (HasFailure()) return;
    }
    for (const char* s : {"page_1", "page_2", "page_3", "page_bismillah", "quiz page", "page_berhasil",
                          "page_cobalagi", "page_score"})
        EXPECT_EQ(shown.count(s), 1u) << s << " was never reached";
}

}  // namespace
}  // namespace tb
