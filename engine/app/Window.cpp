// Window mode: the SDL window, its renderer and sound device, the SDL event
// pump, and the real-time loop.
#include <SDL.h>

#include <cstdlib>
#include <map>
#include <string>

#include "engine/app/Engine.h"
#include "engine/app/Trace.h"

namespace tb {

// What the event pump must remember from one frame to the next: whether the left button is held
// and which fingers are down.
struct Engine::Window {
    SDL_Window* win = nullptr;
    bool mouseDown = false;
    std::map<SDL_FingerID, int> fingers;  // SDL finger -> touch id (the mouse is 0)
    // Counts up for each new press and starts at 1, so a finger never shares id 0 with the mouse.
    int nextFinger = 1;
};

namespace {

// A variable that is set but empty counts as unset.
std::string envOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : fallback;
}

const char* orientationName(int o) {
    switch (o) {
        case SDL_ORIENTATION_PORTRAIT: return "portrait";
        case SDL_ORIENTATION_PORTRAIT_FLIPPED: return "portraitUpsideDown";
        // SDL's landscape has the device's right side up (turned left from
        // portrait); flipped has its left side up.
        case SDL_ORIENTATION_LANDSCAPE: return "landscapeLeft";
        case SDL_ORIENTATION_LANDSCAPE_FLIPPED: return "landscapeRight";
        // Null tells the caller to send no orientation event.
        default: return nullptr;
    }
}

}  // namespace

// Runs inside the Engine constructor, after system is made. If it fails, window_ stays null; the
// constructor then fills any of audio and renderer still missing with the silent and null
// versions, and runWindow refuses to start.
void Engine::initWindow() {
    // Touches arrive as touches and the mouse as the mouse: no synthesized
    // duplicates either way.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    bool withAudio = true;
    trace::mark("window set-up");
    // One failing subsystem fails the whole call, so a machine without sound gets a second try
    // with video and events alone.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) {
        Console::diag(std::string("SDL with sound failed (") + SDL_GetError() + "), trying without");
        withAudio = false;
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Console::diag(std::string("cannot start SDL video: ") + SDL_GetError());
            return;
        }
    }
    window_ = std::make_unique<Window>();
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int w = options.windowW > 0 ? options.windowW : 1024, h = options.windowH > 0 ? options.windowH : 768;
    window_->win = SDL_CreateWindow("Tembara", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    // Undoes the start here, because with window_ null the destructor won't call shutdownWindow
    // and SDL would stay running.
    if (!window_->win) {
        Console::diag(std::string("cannot open the window: ") + SDL_GetError());
        window_.reset();
        SDL_Quit();
        return;
    }
    trace::mark("SDL started, window open");
    renderer = makeWindowRenderer(window_->win, options.assetsRoot);
    trace::mark("renderer made");
    if (withAudio) audio = makeSdlAudio(options.assetsRoot);
    trace::mark("sound device open");
    // Reached with null audio both when SDL started without sound and when the device could not be
    // made.
    if (!audio) Console::diag("no sound device: playing silently");

    if (system) {
        system->device.model = envOr("TB_DEVICE_MODEL", system->device.model);
        system->device.platformName = envOr("TB_PLATFORM", SDL_GetPlatform());
        int pw = 0, ph = 0;
        // On a high-DPI display this differs from the size asked for: a window 1024 points wide
        // may be 2048 pixels. The old values stay unless both sides are positive.
        SDL_GetWindowSizeInPixels(window_->win, &pw, &ph);
        if (pw > 0 && ph > 0) {
            system->device.pixelWidth = pw;
            system->device.pixelHeight = ph;
        }
    }
}

// Drains the whole SDL queue at the input step of a frame, so timers and motion in that frame
// already see its effects.
void Engine::pollSdlEvents() {
    if (!window_) return;
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_->win, &ww, &wh);
    // Keeps the divisions in cx and cy away from zero.
    if (ww <= 0) ww = 1;
    if (wh <= 0) wh = 1;
    // Window points back into canvas units, each axis by its own factor.
    auto cx = [&](double x) { return x * kCanvasW / ww; };
    // In a window twice as high as the canvas, y 300 becomes 150. The size is read once per call,
    // so a resize found in the queue affects the mapping from the next frame on.
    auto cy = [&](double y) { return y * kCanvasH / wh; };
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
                requestQuit();
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Mouse events SDL derives from touches are skipped, as the finger cases below
                // handle those; otherwise one press would count twice.
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
                window_->mouseDown = true;
                input.touch(TouchPhase::Began, 0, cx(ev.button.x), cy(ev.button.y));
                break;
            case SDL_MOUSEMOTION:
                // Motion without the button held is dropped, so a Moved for id 0 comes only after
                // a Began.
                if (ev.motion.which == SDL_TOUCH_MOUSEID || !window_->mouseDown) break;
                input.touch(TouchPhase::Moved, 0, cx(ev.motion.x), cy(ev.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
                // A release whose press was not seen here sends no Ended.
                if (!window_->mouseDown) break;
                window_->mouseDown = false;
                input.touch(TouchPhase::Ended, 0, cx(ev.button.x), cy(ev.button.y));
                break;
            case SDL_FINGERDOWN: {
                int id = window_->nextFinger++;
                window_->fingers[ev.tfinger.fingerId] = id;
                // Finger positions come normalised to the window, 0..1.
                input.touch(TouchPhase::Began, id, ev.tfinger.x * kCanvasW, ev.tfinger.y * kCanvasH);
                break;
            }
            case SDL_FINGERMOTION: {
                auto it = window_->fingers.find(ev.tfinger.fingerId);
                // A finger with no recorded press is ignored, here and on release.
                if (it == window_->fingers.end()) break;
                input.touch(TouchPhase::Moved, it->second, ev.tfinger.x * kCanvasW, ev.tfinger.y * kCanvasH);
                break;
            }
            case SDL_FINGERUP: {
                auto it = window_->fingers.find(ev.tfinger.fingerId);
                if (it == window_->fingers.end()) break;
                // The id is copied out first, since erase invalidates the iterator.
                int id = it->second;
                window_->fingers.erase(it);
                input.touch(TouchPhase::Ended, id, ev.tfinger.x * kCanvasW, ev.tfinger.y * kCanvasH);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                SDL_Keycode k = ev.key.keysym.sym;
                // Escape stands in for the back key on a desktop. Repeats are dropped, so holding
                // the key gives one "down" and one "up".
                if ((k == SDLK_ESCAPE || k == SDLK_AC_BACK) && !ev.key.repeat)
                    input.key("back", ev.type == SDL_KEYDOWN ? "down" : "up");
                break;
            }
            case SDL_DISPLAYEVENT:
                if (ev.display.event == SDL_DISPLAYEVENT_ORIENTATION) {
                    if (const char* o = orientationName(ev.display.data1)) input.orientation(o);
                }
                break;
            case SDL_WINDOWEVENT:
                // Keeps the reported pixel size in step with the window after a resize or a switch
                // to another size.
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && system) {
                    int pw = 0, ph = 0;
                    SDL_GetWindowSizeInPixels(window_->win, &pw, &ph);
                    if (pw > 0 && ph > 0) {
                        system->device.pixelWidth = pw;
                        system->device.pixelHeight = ph;
                    }
                }
                break;
            default:
                break;
        }
    }
}

// Returns 1 if the window never opened and 0 after a requested exit. The request is tested between
// frames, so the frame in which it comes is still finished.
int Engine::runWindow() {
    if (!window_) {
        Console::diag("no window to run in");
        return 1;
    }
    while (!quitRequested()) {
        frame(true);
        paceFrame();
    }
    return 0;
}

// The destructor calls this after scenes, timers and the stage are cleared, so nothing of theirs
// still needs the renderer or audio dropped here.
void Engine::shutdownWindow() {
    if (!window_) return;
    // Whatever draws into the window or plays on the device goes first.
    renderer.reset();
    audio.reset();
    if (window_->win) SDL_DestroyWindow(window_->win);
    // With window_ null again, a second call returns at the top. SDL_Quit comes last, once the
    // window and its users are gone.
    window_.reset();
    SDL_Quit();
}

}  // namespace tb
