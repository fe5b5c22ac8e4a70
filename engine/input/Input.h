#pragma once
// Input routing: touches (mouse and multi-touch), taps, keys and the device
// orientation. The platform backends (SDL, headless driver) feed raw events
// in canvas units; this service turns them into what the game listens to.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/display/Display.h"

namespace tb {

struct KeyEvent {
    std::string keyName;  // "back" for Android's back key and Escape
    std::string phase;    // "down" or "up"
};

struct OrientationEvent {
    std::string type;  // "portrait", "portraitUpsideDown", "landscapeLeft", "landscapeRight", ...
};

class Stage;

class Input {
public:
    explicit Input(Stage& stage) : stage_(stage) {}

    using KeyListener = std::function<bool(const KeyEvent&)>;
    using TouchListener = std::function<bool(const TouchEvent&)>;
    using OrientationListener = std::function<void(const OrientationEvent&)>;

    // App-wide listeners. Key listeners run newest first; one returning true
    // consumes the event. Ids are never reused.
    int addKeyListener(KeyListener l);
    int addTouchListener(TouchListener l);  // whole-screen touches
    int addOrientationListener(OrientationListener l);
    void removeListener(int id);

    // Raw events from a backend, in canvas units. A press and release within
    // kTapSlop units of each other make a tap, delivered on release.
    void touch(TouchPhase phase, int finger, double x, double y);
    void key(const std::string& name, const std::string& phase);
    void orientation(const std::string& type);
    // Convenience for the driver: began + ended at one point.
    void tap(double x, double y);

    static constexpr double kTapSlop = 24;

    // Scroll views and other engine widgets that want the raw touch stream
    // first (return true to take the touch over until it ends).
    using Interceptor = std::function<bool(const TouchEvent&)>;
    int addInterceptor(Interceptor i);

    // Sees every tap before the stage does; returning true takes it (the
    // engine points this at the alert, which takes every tap while shown).
    std::function<bool(double x, double y)> tapFilter;
    // Sees every key event before the listeners; returning true takes it
    // (the engine points this at the alert, which takes the back key).
    std::function<bool(const KeyEvent&)> keyFilter;
    // Asked when a touch begins; true keeps that whole touch from the scene
    // and its widgets (the engine points this at the alert, which is modal:
    // nothing beneath it is dragged or flung). Its tap still goes to tapFilter.
    std::function<bool()> holdTouches;

private:
    struct Finger {
        double x0, y0;
        bool moved = false;      // left the tap slop
        int interceptor = 0;     // id of the interceptor that owns it
        bool held = false;       // began under the alert: the scene never sees it
        std::weak_ptr<DisplayObject> touchTarget;
    };
    Stage& stage_;
    int nextId_ = 1;
    std::map<int, KeyListener> keys_;
    std::map<int, TouchListener> touches_;
    std::map<int, OrientationListener> orients_;
    std::map<int, Interceptor> interceptors_;
    std::map<int, Finger> fingers_;
    void deliverTouch(Finger& f, const TouchEvent& e);
};

}  // namespace tb
