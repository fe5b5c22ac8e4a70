// What a phone's 16.7 ms a frame asks of the game, measured: the frame on
// three busy screens against plain SDL drawing the same, a quiz page's
// create, the start-up, a whole game headless, and the memory of a game.
//
//   tb_bench [benchmark flags] [--table=FILE]
// prints Google Benchmark's own report and then one summary table (also
// written to FILE).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>

#include "bench/bench_game.h"
#include "shell/SharedState.h"
#include "tests/support/alloc_count.h"
#include "tests/support/headless_game.h"

namespace tb::bench {
namespace {

using Clock = std::chrono::steady_clock;
double sinceNs(Clock::time_point t0) { return std::chrono::duration<double, std::nano>(Clock::now() - t0).count(); }

// ---- frame cost ---------------------------------------------------------------

using Setup = std::function<bool(Game&)>;

// One frame of the game (update and render with the software renderer at
// 1024 x 768) and, right after it, the same textures drawn in the same order
// with plain SDL calls. Both are timed frame by frame, side by side.
void frameCost(benchmark::State& st, const Setup& setup) {
    Game g(Game::Mode::Software);
    if (!setup(g)) {
        st.SkipWithError(("could not reach the screen; on " + g.current()).c_str());
        return;
    }
    Baseline base(1024, 768);
    for (int i = 0; i < 20; ++i) {  // both decode what they draw first
        g.engine().frame(true);
        base.draw(base.capture(g.engine().stage));
    }
    double gameNs = 0, baseNs = 0;
    long ops = 0;
    for (auto _ : st) {
        auto t0 = Clock::now();
        g.engine().frame(true);
        gameNs += sinceNs(t0);
        st.PauseTiming();
        auto calls = base.capture(g.engine().stage);
        ops += static_cast<long>(calls.size());
        st.ResumeTiming();
        auto t1 = Clock::now();
        base.draw(calls);
        baseNs += sinceNs(t1);
    }
    const double n = static_cast<double>(st.iterations());
    st.counters["game_us"] = gameNs / n / 1000;
    st.counters["sdl_us"] = baseNs / n / 1000;
    st.counters["ratio"] = baseNs > 0 ? gameNs / baseNs : 0;
    st.counters["draws"] = ops / n;
}

// The update alone, headless.
void updateCost(benchmark::State& st, const Setup& setup) {
    Game g(Game::Mode::Headless);
    if (!setup(g)) {
        st.SkipWithError("could not reach the screen");
        return;
    }
    for (auto _ : st) g.engine().frame(false);
}

bool onMenu(Game& g) { return g.toMenu() && (g.run(1000, false), g.current() == "page_2"); }
bool onQuiz(Game& g) { return g.toQuizPage(); }
bool onCredits(Game& g) { return g.toCredits() && (g.run(1000, false), g.current() == "page_3"); }

// A few seconds of virtual time per run: the quiz page's countdown must not
// run out under the measurement.
constexpr int kFrames = 240;

void BM_Frame_Menu(benchmark::State& st) { frameCost(st, onMenu); }
void BM_Frame_Quiz(benchmark::State& st) { frameCost(st, onQuiz); }
void BM_Frame_Credits(benchmark::State& st) { frameCost(st, onCredits); }
void BM_Update_Menu(benchmark::State& st) { updateCost(st, onMenu); }
void BM_Update_Quiz(benchmark::State& st) { updateCost(st, onQuiz); }
void BM_Update_Credits(benchmark::State& st) { updateCost(st, onCredits); }
BENCHMARK(BM_Frame_Menu)->Iterations(kFrames)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_Quiz)->Iterations(kFrames)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_Credits)->Iterations(kFrames)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Update_Menu)->Iterations(kFrames * 4)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Update_Quiz)->Iterations(kFrames * 4)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Update_Credits)->Iterations(kFrames * 4)->Repetitions(3)->Unit(benchmark::kMicrosecond);

// ---- heap allocations in a frame -------------------------------------------

// Every frame counted on its own: update and draw with the software renderer
// (operator new only: SDL and its libraries allocate in C, on their own
// account), and update and the headless draw (every malloc, Box2D's world
// step included). A frame in which the game printed a console line (the
// quiz page's countdown, once a second, which also shows a new number) is
// the game's own work and counts apart from the steady ones.
struct FrameCount {
    long frames = 0, steady = 0;  // frames run, and those of them without a console line
    testsupport::Allocations steadyAllocs, all;
};

// One frame, counted; steady when the game printed nothing in it.
void countFrame(Game& g, FrameCount& c) {
    const std::size_t lines = g.engine().console.lines().size();
    testsupport::Allocations a;
    {
        testsupport::AllocationCount count;
        g.engine().frame(true);
        a = count.sofar();
    }
    ++c.frames;
    c.all.news += a.news;
    c.all.mallocs += a.mallocs;
    if (g.engine().console.lines().size() != lines) return;
    ++c.steady;
    c.steadyAllocs.news += a.news;
    c.steadyAllocs.mallocs += a.mallocs;
}

void frameAllocs(benchmark::State& st, const Setup& setup) {
    FrameCount drawn, headless;
    {
        Game g(Game::Mode::Software);
        if (!setup(g)) {
            st.SkipWithError("could not reach the screen");
            return;
        }
        g.run(1500, true);  // everything on screen decoded and rendered once
        for (auto _ : st) countFrame(g, drawn);
    }
    {
        // One engine at a time: the headless run comes after, as many frames.
        Game g(Game::Mode::Headless);
        if (!setup(g)) {
            st.SkipWithError("could not reach the screen headless");
            return;
        }
        g.run(1500, true);
        for (long i = 0; i < drawn.frames; ++i) countFrame(g, headless);
    }
    st.counters["frames"] = double(drawn.frames);
    st.counters["steady_frames"] = double(drawn.steady);
    st.counters["steady_news"] = double(drawn.steadyAllocs.news);
    st.counters["steady_mallocs_headless"] = testsupport::countsMalloc() ? double(headless.steadyAllocs.mallocs) : -1;
    st.counters["all_news"] = double(drawn.all.news);
}
void BM_Allocs_Menu(benchmark::State& st) { frameAllocs(st, onMenu); }
void BM_Allocs_Quiz(benchmark::State& st) { frameAllocs(st, onQuiz); }
void BM_Allocs_Credits(benchmark::State& st) { frameAllocs(st, onCredits); }
BENCHMARK(BM_Allocs_Menu)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Allocs_Quiz)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Allocs_Credits)->Iterations(300)->Unit(benchmark::kMicrosecond);

// ---- quiz page create -----------------------------------------------------------

// The game as it stands just before its first page: stage 0, an order.
void prepareGame() { testsupport::setGameStart(testsupport::pagesInOrder()); }

// Cold: a fresh engine, nothing decoded; the load (module top level and
// create) and its first drawn frame.
void BM_QuizCreate_Cold(benchmark::State& st) {
    for (auto _ : st) {
        st.PauseTiming();
        {
            Game g(Game::Mode::Software, /*start=*/false);
            prepareGame();
            st.ResumeTiming();
            g.engine().scenes.gotoScene("page_7");
            g.engine().frame(true);
            st.PauseTiming();
        }
        st.ResumeTiming();
    }
}
BENCHMARK(BM_QuizCreate_Cold)->Iterations(10)->Repetitions(3)->Unit(benchmark::kMillisecond);

// Warm: the page was built before and recycled; create alone runs, and the
// pictures are decoded already.
void BM_QuizCreate_Warm(benchmark::State& st) {
    Game g(Game::Mode::Software, /*start=*/false);
    prepareGame();
    auto& sm = g.engine().scenes;
    sm.gotoScene("page_7");
    g.engine().frame(true);
    sm.gotoScene("page_8");  // something else on screen, page_7 held
    g.engine().frame(true);
    for (auto _ : st) {
        st.PauseTiming();
        sm.recycle("page_7");
        st.ResumeTiming();
        sm.load("page_7");
    }
    st.counters["decoded"] = g.engine().renderer->stats.texturesDecoded;
}
BENCHMARK(BM_QuizCreate_Warm)->Iterations(200)->Repetitions(3)->Unit(benchmark::kMillisecond);

// ---- start-up -------------------------------------------------------------------

// From nothing to the first presented frame in a window (SDL's dummy video
// driver when there is no display): the engine, the window, the renderer and
// sound device, the start-up of the game with the splash loaded.
void BM_Startup(benchmark::State& st) {
    for (auto _ : st) {
        auto t0 = Clock::now();
        auto* g = new Game(Game::Mode::Window);
        g->engine().frame(true);
        st.SetIterationTime(sinceNs(t0) / 1e9);
        delete g;
    }
}
BENCHMARK(BM_Startup)->Iterations(10)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- a whole game ---------------------------------------------------------------

// Launch to the score screen of a won game, headless on the virtual clock.
void BM_WholeGame(benchmark::State& st) {
    double virtualMs = 0, realNs = 0;
    for (auto _ : st) {
        Game g(Game::Mode::Headless);
        auto t0 = Clock::now();
        if (!g.winGame(true)) {
            st.SkipWithError(("the game was not won; on " + g.current()).c_str());
            return;
        }
        const double ns = sinceNs(t0);
        st.SetIterationTime(ns / 1e9);
        realNs += ns;
        virtualMs += g.engine().clock.nowMs();
    }
    st.counters["virtual_s"] = virtualMs / 1000 / double(st.iterations());
    st.counters["speedup"] = realNs > 0 ? virtualMs * 1e6 / realNs : 0;
}
BENCHMARK(BM_WholeGame)->Iterations(3)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- memory ---------------------------------------------------------------------

// A whole won game drawn frame by frame with the software renderer (or
// headless), in a child process of its own so that nothing else counts; its
// peak resident memory in MB, as the child itself reads it at the end.
double peakMemoryOfAGame(bool drawn) {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return -1;
    self[n] = '\0';
    const std::string cmd =
        std::string("'") + self + "' --tb-whole-game-child " + (drawn ? "drawn" : "headless") + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    long kb = -1;
    if (std::fscanf(p, "%ld", &kb) != 1) kb = -1;
    return pclose(p) == 0 && kb > 0 ? kb / 1024.0 : -1;
}

int wholeGameChild(bool drawn) {
    bool won;
    {
        Game g(drawn ? Game::Mode::Software : Game::Mode::Headless);
        won = g.winGame(true);
    }
    // The high-water mark of this process's memory (VmHWM, in kB).
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) std::printf("%ld\n", std::strtol(line.c_str() + 6, nullptr, 10));
    return won ? 0 : 1;
}

// ---- the table ------------------------------------------------------------------

class Collector : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::vector<Run>> runs;
    void ReportRuns(const std::vector<Run>& report) override {
        for (const Run& r : report)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred) runs[r.run_name.function_name].push_back(r);
        ConsoleReporter::ReportRuns(report);
    }
    // The median over repetitions of a counter, or of the time per iteration
    // in ms.
    double median(const std::string& bm, const std::string& counter = "") const {
        auto it = runs.find(bm);
        if (it == runs.end() || it->second.empty()) return -1;
        std::vector<double> v;
        for (const Run& r : it->second) {
            if (counter.empty()) {
                const double perIterS = r.real_accumulated_time / std::max<double>(1, double(r.iterations));
                v.push_back(perIterS * 1000);
            } else {
                auto c = r.counters.find(counter);
                if (c != r.counters.end()) v.push_back(c->second.value);
            }
        }
        if (v.empty()) return -1;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
};

std::string num(double v, int decimals) {
    if (v < 0) return "not measured";
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(decimals);
    s << v;
    return s.str();
}

std::string verdict(bool measured, bool met) { return !measured ? "-" : met ? "met" : "missed"; }

std::string table(const Collector& c, double peakMb, double headlessPeakMb) {
    std::ostringstream t;
    t << "| measure | figure | goal | |\n|---|---|---|---|\n";
    const struct {
        const char* bm;
        const char* label;
    } frames[] = {{"BM_Frame_Menu", "menu `page_2` (25 bodies)"},
                  {"BM_Frame_Quiz", "a quiz page"},
                  {"BM_Frame_Credits", "credits `page_3`"}};
    for (const auto& f : frames) {
        const double game = c.median(f.bm, "game_us"), sdl = c.median(f.bm, "sdl_us"), ratio = c.median(f.bm, "ratio");
        t << "| frame, update + software render 1024 x 768, " << f.label << " | " << num(game / 1000, 2)
          << " ms against " << num(sdl / 1000, 2) << " ms plain SDL: ratio " << num(ratio, 2) << " | ratio <= 1.2 | "
          << verdict(ratio >= 0, ratio >= 0 && ratio <= 1.2) << " |\n";
    }
    const struct {
        const char* bm;
        const char* label;
    } updates[] = {{"BM_Update_Menu", "menu `page_2`"},
                   {"BM_Update_Quiz", "a quiz page"},
                   {"BM_Update_Credits", "credits `page_3`"}};
    for (const auto& u : updates) {
        const double ms = c.median(u.bm);
        t << "| frame, update only, headless, " << u.label << " | " << num(ms * 1000, 1) << " us ("
          << num(ms / (1000.0 / 60) * 100, 2) << " % of a 60 fps frame) | - | - |\n";
    }
    const struct {
        const char* bm;
        const char* label;
    } allocs[] = {{"BM_Allocs_Menu", "menu `page_2` (25 bodies)"},
                  {"BM_Allocs_Quiz", "a quiz page"},
                  {"BM_Allocs_Credits", "credits `page_3`"}};
    for (const auto& a : allocs) {
        const double news = c.median(a.bm, "steady_news"), mallocs = c.median(a.bm, "steady_mallocs_headless");
        const double steady = c.median(a.bm, "steady_frames"), frames = c.median(a.bm, "frames"),
                     all = c.median(a.bm, "all_news");
        const bool measured = news >= 0 && steady > 0;
        t << "| heap allocations in steady frames, update + software render (operator new) and headless (every "
             "malloc), "
          << a.label << " | " << num(news, 0) << " and " << (mallocs < 0 ? "not counted" : num(mallocs, 0))
          << " in " << num(steady, 0) << " of " << num(frames, 0) << " frames";
        if (frames > steady) t << "; " << num(all, 0) << " with the countdown's frames";
        t << " | 0 | " << verdict(measured, measured && news == 0 && mallocs <= 0) << " |\n";
    }
    const double cold = c.median("BM_QuizCreate_Cold"), warm = c.median("BM_QuizCreate_Warm");
    t << "| quiz page create, cold (fresh engine, load and first drawn frame) | " << num(cold, 2) << " ms | - | - |\n";
    t << "| quiz page create, warm (recycled, create again) | " << num(warm, 3) << " ms | <= 2 ms | "
      << verdict(warm >= 0, warm >= 0 && warm <= 2) << " |\n";
    const double start = c.median("BM_Startup");
    t << "| start-up to the first presented frame (window, software renderer) | " << num(start, 1)
      << " ms | <= 300 ms | " << verdict(start >= 0, start >= 0 && start <= 300) << " |\n";
    const double speed = c.median("BM_WholeGame", "speedup"), game = c.median("BM_WholeGame"),
                 virt = c.median("BM_WholeGame", "virtual_s");
    t << "| a whole won game headless (" << num(virt, 1) << " s of play in " << num(game, 0) << " ms) | "
      << num(speed, 0) << " x real time | >= 500 x | " << verdict(speed >= 0, speed >= 500) << " |\n";
    t << "| peak resident memory over a whole won game, drawn every frame | " << num(peakMb, 0)
      << " MB | <= 150 MB | " << verdict(peakMb >= 0, peakMb >= 0 && peakMb <= 150) << " |\n";
    t << "| peak resident memory over a whole won game, headless (nothing decoded) | " << num(headlessPeakMb, 0)
      << " MB | - | - |\n";
    return t.str();
}

}  // namespace
}  // namespace tb::bench

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (argc > 2 && std::strcmp(argv[1], "--tb-whole-game-child") == 0)
        return tb::bench::wholeGameChild(std::strcmp(argv[2], "drawn") == 0);
    std::string tableFile;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--table=", 8) == 0)
            tableFile = argv[i] + 8;
        else
            args.push_back(argv[i]);
    }
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
    tb::bench::Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    const double peak = tb::bench::peakMemoryOfAGame(true);
    const double headlessPeak = tb::bench::peakMemoryOfAGame(false);
    const std::string t = tb::bench::table(collector, peak, headlessPeak);
    std::cout << "\n" << t << std::flush;
    if (!tableFile.empty()) std::ofstream(tableFile) << t;
    benchmark::Shutdown();
    return 0;
}
