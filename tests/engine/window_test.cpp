// Window mode on SDL's dummy video driver: platform events pushed into SDL's
// queue come out of the engine's frame as the game's touches, taps, keys and
// orientation changes, in canvas units.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/Engine.h"

namespace fs = std::filesystem;

namespace {

// Plain copy of the touch fields the tests check, so they can be compared after the frame that
// delivered them has returned.
struct Seen {
    tb::TouchPhase phase;
    int id;
    double x, y;
};

// The helpers only queue SDL events. Nothing reaches `touches` or a listener until the test runs a
// frame, so a test can line up a whole gesture and then check it in one go.
class WindowTest : public ::testing::Test {
protected:
    // Call this first in a test: `e_` is null until it runs. The width and height are the window's
    // size, not the canvas's.
    void open(int w, int h) {
        // These must be set before the engine is built. The last argument 0 keeps a driver already
        // chosen in the environment, while the 1 on the device model forces the value that a later
        // test compares.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("TB_DEVICE_MODEL", "iPad7,3", 1);
        std::string tmpl = (fs::temp_directory_path() / "tb-window-XXXXXX").string();
        // mkdtemp writes the folder's final name over the X's in place, so it needs a writable
        // buffer.
        docs_ = mkdtemp(tmpl.data());
        tb::EngineOptions o;
        o.headless = false;
        o.docsDir = docs_;
        o.windowW = w;
        o.windowH = h;
        e_ = std::make_unique<tb::Engine>(o);
        e_->input.addTouchListener([this](const tb::TouchEvent& ev) {
            touches.push_back(Seen{ev.phase, ev.id, ev.x, ev.y});
            return false;
        });
    }
    void TearDown() override {
        // The engine goes before its documents folder is deleted. The error_code overload keeps a
        // failed removal from throwing out of the teardown.
        e_.reset();
        unsetenv("TB_DEVICE_MODEL");
        std::error_code ec;
        if (!docs_.empty()) fs::remove_all(docs_, ec);
    }
    // Positions are window pixels. Motion and button events are different members of SDL's event
    // union, so only the one matching the type is filled.
    void mouse(Uint32 type, int x, int y) {
        SDL_Event ev{};
        ev.type = type;
        if (type == SDL_MOUSEMOTION) {
            ev.motion.x = x;
            ev.motion.y = y;
            // The left button is marked as held on every motion, even one sent after the release,
            // so the engine has to remember the press itself to ignore that one.
            ev.motion.state = SDL_BUTTON_LMASK;
        } else {
            ev.button.button = SDL_BUTTON_LEFT;
            ev.button.x = x;
            ev.button.y = y;
            ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        }
        SDL_PushEvent(&ev);
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, not as pixels.
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event ev{};
        ev.type = type;
        ev.tfinger.fingerId = id;
        ev.tfinger.x = x;
        ev.tfinger.y = y;
        SDL_PushEvent(&ev);
    }
    void key(Uint32 type, SDL_Keycode k, bool repeat = false) {
        SDL_Event ev{};
        ev.type = type;
        ev.key.keysym.sym = k;
        ev.key.repeat = repeat ? 1 : 0;
        ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&ev);
    }

    std::unique_ptr<tb::Engine> e_;
    std::string docs_;
    std::vector<Seen> touches;
};

TEST_F(WindowTest, MouseAndFingersArriveInCanvasUnitsByIndependentFactors) {
    // The canvas is 2048 by 1536, so the factors are 2048 / 1000 and 1536 / 500. The press at 500,
    // 250 lands on 1024, 768.
    open(1000, 500);  // x factor 2.048, y factor 3.072
    ASSERT_NE(e_->renderer, nullptr);
    int taps = 0;
    auto button = tb::newRect(e_->stage.root(), 1024, 768, 100, 100);
    button->setTapListener([&](tb::DisplayObject&) {
        ++taps;
        return true;
    });
    mouse(SDL_MOUSEBUTTONDOWN, 500, 250);
    mouse(SDL_MOUSEMOTION, 505, 252);
    // The release maps to 1034.24, 774.144, still on the button, so the small drag counts as a
    // tap.
    mouse(SDL_MOUSEBUTTONUP, 505, 252);
    mouse(SDL_MOUSEMOTION, 600, 300);  // no button held: not a touch
    e_->frame(false);
    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(touches[0].phase, tb::TouchPhase::Began);
    EXPECT_EQ(touches[0].id, 0);
    EXPECT_NEAR(touches[0].x, 1024, 1e-6);
    EXPECT_NEAR(touches[0].y, 768, 1e-6);
    EXPECT_NEAR(touches[2].x, 505 * 2.048, 1e-6);
    EXPECT_NEAR(touches[2].y, 252 * 3.072, 1e-6);
    EXPECT_EQ(touches[2].phase, tb::TouchPhase::Ended);
    EXPECT_EQ(taps, 1);

    // Two fingers at once keep apart, each with its own id.
    touches.clear();
    // 0.25 of 2048 is 512 and 0.5 of 1536 is 768. The second finger lifts first, which shows that
    // one finger's release leaves the other's id alone.
    finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 78, 0.75f, 0.25f);
    finger(SDL_FINGERMOTION, 77, 0.3f, 0.5f);
    finger(SDL_FINGERUP, 78, 0.75f, 0.25f);
    finger(SDL_FINGERUP, 77, 0.3f, 0.5f);
    finger(SDL_FINGERUP, 99, 0.1f, 0.1f);  // never went down: ignored
    e_->frame(false);
    ASSERT_EQ(touches.size(), 5u);
    int a = touches[0].id, b = touches[1].id;
    EXPECT_NE(a, b);
    // The mouse reported id 0 above, so a finger must not share it.
    EXPECT_NE(a, 0);
    EXPECT_NEAR(touches[0].x, 512, 1e-3);
    EXPECT_NEAR(touches[0].y, 768, 1e-3);
    EXPECT_NEAR(touches[1].x, 1536, 1e-3);
    EXPECT_NEAR(touches[1].y, 384, 1e-3);
    EXPECT_EQ(touches[2].id, a);
    EXPECT_EQ(touches[2].phase, tb::TouchPhase::Moved);
    EXPECT_EQ(touches[3].id, b);
    EXPECT_EQ(touches[4].id, a);
    EXPECT_EQ(touches[4].phase, tb::TouchPhase::Ended);
}

TEST_F(WindowTest, BackKeysOrientationAndQuit) {
    open(1024, 768);
    std::vector<std::string> keys, turns;
    e_->input.addKeyListener([&](const tb::KeyEvent& k) {
        // Escape and the Android back key must both arrive under the name "back".
        keys.push_back(k.keyName + " " + k.phase);
        return true;
    });
    e_->input.addOrientationListener([&](const tb::OrientationEvent& o) { turns.push_back(o.type); });
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    key(SDL_KEYDOWN, SDLK_ESCAPE, true);  // auto-repeat: no second "down"
    key(SDL_KEYUP, SDLK_ESCAPE);
    key(SDL_KEYDOWN, SDLK_AC_BACK);
    key(SDL_KEYUP, SDLK_AC_BACK);
    key(SDL_KEYDOWN, SDLK_a);  // not a key the game hears
    // The first four match `turns` in order; the unknown orientation must add no entry.
    const int orientations[] = {SDL_ORIENTATION_PORTRAIT, SDL_ORIENTATION_PORTRAIT_FLIPPED, SDL_ORIENTATION_LANDSCAPE,
                                SDL_ORIENTATION_LANDSCAPE_FLIPPED, SDL_ORIENTATION_UNKNOWN};
    for (int o : orientations) {
        SDL_Event ev{};
        ev.type = SDL_DISPLAYEVENT;
        ev.display.event = SDL_DISPLAYEVENT_ORIENTATION;
        ev.display.data1 = o;
        SDL_PushEvent(&ev);
    }
    e_->frame(false);
    EXPECT_EQ(keys, (std::vector<std::string>{"back down", "back up", "back down", "back up"}));
    EXPECT_EQ(turns, (std::vector<std::string>{"portrait", "portraitUpsideDown", "landscapeLeft", "landscapeRight"}));

    // Neither the back keys nor the turns may have asked to quit.
    EXPECT_FALSE(e_->quitRequested());
    SDL_Event q{};
    q.type = SDL_QUIT;
    // Queued before the loop starts, since runWindow returns only once something ends it.
    SDL_PushEvent(&q);
    EXPECT_EQ(e_->runWindow(), 0);  // the loop ends on the quit event
    EXPECT_TRUE(e_->quitRequested());
}

TEST_F(WindowTest, DeviceFactsFromTheWindowAndSettings) {
    open(800, 600);
    EXPECT_EQ(e_->system->device.model, "iPad7,3");
    EXPECT_FALSE(e_->system->device.platformName.empty());
    EXPECT_EQ(e_->system->device.pixelWidth, 800);
    EXPECT_EQ(e_->system->device.pixelHeight, 600);
    ASSERT_NE(e_->renderer, nullptr);
    // Both ratios are 0.390625 here, because 800 by 600 has the canvas's 4:3 shape.
    EXPECT_DOUBLE_EQ(e_->renderer->scaleFactor(), std::min(800 / 2048.0, 600 / 1536.0));
    // A window frame draws and presents without trouble.
    tb::newRect(e_->stage.root(), 1024, 768, 500, 500);
    e_->frame(true);
    // The rectangle is the only object this test puts on the stage, hence exactly one.
    EXPECT_EQ(e_->renderer->stats.objectsDrawn, 1);
}

}  // namespace
