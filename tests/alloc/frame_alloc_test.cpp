// A steady frame allocates nothing: update and draw on the menu (with its
// physics world), a quiz page and the credits, once drawn with the software
// renderer and once headless. Drawn, only operator new counts (SDL and its
// libraries allocate in C, and their work is theirs); headless, nothing of
// SDL runs and every malloc counts, Box2D's included.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "bench/bench_game.h"
#include "tests/support/alloc_count.h"

namespace tb {
namespace {

using bench::Game;
using testsupport::AllocationCount;
using testsupport::Allocations;

struct Screen {
    const char* name;
    std::function<bool(Game&)> reach;
};

const Screen kScreens[] = {
    {"menu", [](Game& g) { return g.toMenu() && g.engine().physics.bodyCount() >= 25; }},
    {"quiz page", [](Game& g) { return g.toQuizPage(); }},
    {"credits", [](Game& g) { return g.toCredits(); }},
};

// The zeros below mean something only if the count sees what is there.
TEST(FrameAllocations, TheCountSeesAllocations) {
    AllocationCount count;
    int* volatile n = new int(7);  // volatile: the compiler may not drop the pair
    delete n;
    std::string grown(100, 'x');
    Allocations a = count.sofar();
    EXPECT_EQ(a.news, 2);
    if (testsupport::countsMalloc()) {
        EXPECT_GE(a.mallocs, 2);
    }
}

// Frames until everything on screen has been drawn once (decoded textures,
// rendered texts, grown scratch space), then the frames that count.
constexpr int kWarmFrames = 90;

// The quiz page's countdown prints two console lines a second and shows a
// number it has not drawn before: the game's own work, which allocates.
// Every other frame is a steady one and must allocate nothing.
struct Steady {
    Allocations allocs;  // over the steady frames
    int frames = 0;      // steady frames among those run
};

Steady countSteadyFrames(Game& g, int frames) {
    Steady s;
    for (int i = 0; i < frames; ++i) {
        const std::size_t lines = g.engine().console.lines().size();
        Allocations a;
        {
            AllocationCount count;
            g.engine().frame(true);
            a = count.sofar();
        }
        if (g.engine().console.lines().size() != lines) continue;
        ++s.frames;
        s.allocs.news += a.news;
        s.allocs.mallocs += a.mallocs;
    }
    return s;
}

void expectSteady(Game::Mode mode, int frames) {
    for (const Screen& sc : kScreens) {
        SCOPED_TRACE(sc.name);
        Game g(mode);
        ASSERT_TRUE(sc.reach(g)) << "on " << g.current();
        const std::string scene = g.current();
        g.run(kWarmFrames * 1000.0 / 60, true);
        Steady s = countSteadyFrames(g, frames);
        EXPECT_GE(s.frames, frames * 9 / 10);
        EXPECT_EQ(s.allocs.news, 0);
        if (mode == Game::Mode::Headless && testsupport::countsMalloc()) {
            EXPECT_EQ(s.allocs.mallocs, 0);
        }
        EXPECT_EQ(g.current(), scene) << "the screen changed while counting";
    }
}

TEST(FrameAllocations, DrawnFramesMakeNoNews) { expectSteady(Game::Mode::Software, 120); }

TEST(FrameAllocations, HeadlessFramesMakeNoMallocs) { expectSteady(Game::Mode::Headless, 300); }

}  // namespace
}  // namespace tb
