/*
 * Turns raw touches, keys and orientation changes into listener calls. Each finger has a record
 * from its begin to its end or cancel, and that record decides whether the modal filter, an
 * interceptor or the touched object and app-wide listeners hear it, and whether its release is a
 * tap. Callbacks may change the listener maps or feed in new events, so the code works from copies
 * and looks records up again after calling out.
 */
#include "engine/input/Input.h"

#include <cmath>
#include <vector>

namespace tb {

namespace {
// Ids only grow, so reverse key order is newest first. The list is a snapshot: listeners added
// during a dispatch wait for the next event.
template <class M>
std::vector<int> idsNewestFirst(const M& m) {
    std::vector<int> ids;
    for (auto it = m.rbegin(); it != m.rend(); ++it) ids.push_back(it->first);
    return ids;
}
}  // namespace

int Input::addKeyListener(KeyListener l) {
    int id = nextId_++;
    keys_[id] = std::move(l);
    return id;
}

int Input::addTouchListener(TouchListener l) {
    int id = nextId_++;
    touches_[id] = std::move(l);
    return id;
}

int Input::addOrientationListener(OrientationListener l) {
    int id = nextId_++;
    orients_[id] = std::move(l);
    return id;
}

// All four maps share one counter starting at 1, which leaves 0 (no owner) and -1 (owner removed)
// free as marks in Finger::interceptor.
int Input::addInterceptor(Interceptor i) {
    int id = nextId_++;
    interceptors_[id] = std::move(i);
    return id;
}

void Input::removeListener(int id) {
    keys_.erase(id);
    touches_.erase(id);
    orients_.erase(id);
    interceptors_.erase(id);
    for (auto& [fid, f] : fingers_)
        if (f.interceptor == id) f.interceptor = -1;  // its touch is still not a tap
}

// The object the touch began on hears it first; when it does not take the
// event, the app-wide listeners hear it, newest first.
void Input::deliverTouch(Finger& f, const TouchEvent& e) {
    // The finger holds its target weakly; the lock keeps the object alive while its own listener
    // runs.
    if (ObjectPtr target = f.touchTarget.lock()) {
        if (!target->removedInTree() && target->dispatchTouch(e)) return;
    }
    for (int id : idsNewestFirst(touches_)) {
        auto it = touches_.find(id);
        if (it == touches_.end()) continue;
        // Call a copy, since a listener that removes itself would otherwise destroy the function
        // being run.
        TouchListener l = it->second;
        if (l && l(e)) return;
    }
}

void Input::touch(TouchPhase phase, int finger, double x, double y) {
    if (phase == TouchPhase::Began) {
        Finger f;
        f.x0 = x;
        f.y0 = y;
        // Decided once per touch: an alert that opens or closes midway does not change who hears
        // the rest.
        f.held = holdTouches && holdTouches();
        if (!f.held)
            if (DisplayObject* o = stage_.hitTouch(x, y)) f.touchTarget = o->shared_from_this();
        fingers_[finger] = f;
    }
    auto fit = fingers_.find(finger);
    if (fit == fingers_.end()) return;  // moved or ended without a begin
    if (fit->second.held) {
        // Only the alert hears it, and only as a tap.
        if (std::hypot(x - fit->second.x0, y - fit->second.y0) > kTapSlop) fit->second.moved = true;
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
            bool isTap = phase == TouchPhase::Ended && !fit->second.moved;
            fingers_.erase(fit);
            if (isTap && tapFilter) tapFilter(x, y);
        }
        return;
    }
    TouchEvent e{phase, finger, x, y, fit->second.x0, fit->second.y0};
    {
        Finger& f = fit->second;
        // Moved stays set even if the finger returns. From (100, 100), a move to (115, 120) is 25
        // units, past the slop of 24; (112, 116) is 20 and still a tap.
        if (std::hypot(x - f.x0, y - f.y0) > kTapSlop) f.moved = true;
    }

    // A widget that has taken the touch over gets the rest of it alone.
    int owner = fit->second.interceptor;
    if (owner > 0) {
        auto ii = interceptors_.find(owner);
        if (ii != interceptors_.end()) {
            Interceptor i = ii->second;
            i(e);
        }
    } else if (owner == 0) {
        // Until one takes the touch, interceptors are asked at every event, oldest first.
        for (auto& [id, i] : std::map<int, Interceptor>(interceptors_)) {
            if (!interceptors_.count(id)) continue;
            if (i && i(e)) {
                fit = fingers_.find(finger);
                if (fit != fingers_.end()) fit->second.interceptor = id;
                break;
            }
        }
    }

    fit = fingers_.find(finger);
    if (fit == fingers_.end()) return;
    // An owner of -1 counts as taken too, so the rest of that touch reaches nobody.
    bool taken = fit->second.interceptor != 0;
    if (!taken) deliverTouch(fit->second, e);

    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        fit = fingers_.find(finger);
        // A touch listener that consumed the event does not prevent the tap.
        bool isTap = fit != fingers_.end() && phase == TouchPhase::Ended && !fit->second.moved &&
                     fit->second.interceptor == 0;
        // Erased before the tap goes out, so a listener that feeds in new touches finds no old
        // record.
        if (fit != fingers_.end()) fingers_.erase(fit);
        if (isTap) {
            if (tapFilter && tapFilter(x, y)) return;
            stage_.dispatchTap(x, y);
        }
    }
}

void Input::key(const std::string& name, const std::string& phase) {
    KeyEvent e{name, phase};
    if (keyFilter && keyFilter(e)) return;
    for (int id : idsNewestFirst(keys_)) {
        auto it = keys_.find(id);
        if (it == keys_.end()) continue;
        KeyListener l = it->second;
        if (l && l(e)) return;
    }
}

void Input::orientation(const std::string& type) {
    OrientationEvent e{type};
    // Every listener hears this, oldest first; none can consume it.
    for (auto& [id, l] : std::map<int, OrientationListener>(orients_)) {
        if (!orients_.count(id)) continue;
        if (l) l(e);
    }
}

void Input::tap(double x, double y) {
    touch(TouchPhase::Began, 0, x, y);
    touch(TouchPhase::Ended, 0, x, y);
}

}  // namespace tb
