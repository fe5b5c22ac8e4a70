// The "fade" scene change through the headless engine: its events and their
// moments, and what driver shots show from the first frame to the last.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/Driver.h"
#include "engine/app/Engine.h"

using namespace tb;
namespace fs = std::filesystem;

namespace {

struct Rgb {
    int r, g, b;
};

// A scene that fills the canvas with one colour. Like the score screen, the
// red one takes its layers away in its hide clean-up, so that only a picture
// taken before the hide can still show it.
struct Colour : Scene {
    Color fill;
    bool clearsOnHide;
    Colour(Color c, bool clears) : fill(c), clearsOnHide(clears) {}
    void create(Group& view) override { newRect(view, 1024, 768, 2048, 1536)->fill = fill; }
    void hide(Phase p) override {
        if (p == Phase::Will && clearsOnHide) view()->clear();
    }
};

struct Moment {
    std::string what;
    double atMs;
    bool operator==(const Moment& o) const { return what == o.what && atMs == o.atMs; }
};

std::ostream& operator<<(std::ostream& os, const Moment& m) { return os << m.what << " @" << m.atMs; }

class FadeChange : public ::testing::Test {
protected:
    void SetUp() override {
        EngineOptions o;
        o.headless = true;
        const char* a = std::getenv("TB_ASSETS");
        o.assetsRoot = a ? a : "";
        e = std::make_unique<Engine>(o);
        e->scenes.registerScene("red", [] { return std::make_unique<Colour>(Color{1, 0, 0, 1}, true); });
        e->scenes.registerScene("blue", [] { return std::make_unique<Colour>(Color{0, 0, 1, 1}, false); });
        e->scenes.onEvent = [this](const std::string& scene, const std::string& ev, const std::string& phase) {
            log.push_back({scene + ":" + ev + (phase.empty() ? "" : " " + phase), e->clock.nowMs()});
        };
        dir = fs::temp_directory_path() / ("tb-fade-" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        e.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // A driver shot, read back at a canvas point.
    Rgb shotAt(const std::string& name, double cx, double cy) {
        std::string path = (dir / name).string();
        testing::internal::CaptureStdout();
        runDriverCommand(*e, "shot " + path, nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "@ ok\n");
        Rgb out{-1, -1, -1};
        if (SDL_Surface* raw = IMG_Load(path.c_str())) {
            if (SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0)) {
                int x = static_cast<int>(cx * s->w / kCanvasW), y = static_cast<int>(cy * s->h / kCanvasH);
                std::uint32_t p = static_cast<const std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
                out = Rgb{int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
                SDL_FreeSurface(s);
            }
            SDL_FreeSurface(raw);
        }
        return out;
    }

    std::unique_ptr<Engine> e;
    std::vector<Moment> log;
    fs::path dir;
};

::testing::AssertionResult near(Rgb got, Rgb want) {
    if (std::abs(got.r - want.r) <= 3 && std::abs(got.g - want.g) <= 3 && std::abs(got.b - want.b) <= 3)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << got.r << "," << got.g << "," << got.b << ") wanted ("
                                         << want.r << "," << want.g << "," << want.b << ")";
}

}  // namespace

TEST_F(FadeChange, TheOldScreenFadesToBlackAndTheNewOneComesUpFromIt) {
    ASSERT_TRUE(e->scenes.gotoScene("red"));
    e->advance(100);
    log.clear();
    // Changed from a timer, as a deferred scene change does.
    e->timers.start(50, [this](const TimerEvent&) { e->scenes.gotoScene("blue", SceneEffect::Fade, 400); });
    e->advance(50);
    const double at = e->clock.nowMs();
    // Every event at the change, in the order of a cut.
    EXPECT_EQ(log, (std::vector<Moment>{{"blue:create", at},
                                        {"red:hide will", at},
                                        {"red:hide did", at},
                                        {"blue:show will", at},
                                        {"blue:show did", at}}));
    EXPECT_EQ(e->scenes.current(), "blue");

    // One shot every 100 ms, from the frame of the change to the end. The
    // picture of the old screen is held until the midpoint, not after.
    struct Step {
        const char* name;
        Rgb want;
        bool picture;
    };
    const Step steps[] = {
        {"start.png", {255, 0, 0}, true},     {"fading-out.png", {128, 0, 0}, true}, {"black.png", {0, 0, 0}, false},
        {"fading-in.png", {0, 0, 128}, false}, {"end.png", {0, 0, 255}, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.name) + " at " + std::to_string(e->clock.nowMs() - at) + " ms");
        EXPECT_TRUE(near(shotAt(s.name, 1024, 768), s.want));
        EXPECT_TRUE(near(shotAt(s.name, 100, 1400), s.want));
        EXPECT_EQ(e->renderer->holdsPicture(), s.picture);
        e->advance(100);
    }
    EXPECT_EQ(log.size(), 5u);  // nothing more happened to either scene
    EXPECT_FALSE(e->scenes.fadeLook(e->clock.nowMs()).active());
}

// A run that draws no frames still lets the picture go at the midpoint.
TEST_F(FadeChange, ThePictureGoesAtTheMidpointWithoutDrawing) {
    ASSERT_TRUE(e->scenes.gotoScene("red"));
    e->frame(false);
    e->scenes.gotoScene("blue", SceneEffect::Fade, 400);
    EXPECT_TRUE(e->renderer->holdsPicture());
    for (int i = 0; i < 11; ++i) e->frame(false);  // 183 ms
    EXPECT_TRUE(e->renderer->holdsPicture());
    e->frame(false);  // 200 ms
    EXPECT_FALSE(e->renderer->holdsPicture());
}
