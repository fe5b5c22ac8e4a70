#include "shell/SharedState.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/app/Engine.h"

namespace tb {

Handle Registry::get(const std::string& key) const {
    auto it = table_.find(key);
    return it == table_.end() ? 0 : it->second;
}

void Registry::cancelAll() {
    // Take the table first: a cancel may run code that files again, and what
    // it files belongs to the new table.
    std::map<std::string, Handle> old;
    old.swap(table_);
    if (cancel_)
        for (const auto& [key, h] : old) cancel_(h);
}

namespace {

// The cancel operations go to whatever engine is running at the time, so a
// shared state made before the engine (or kept across engines in tests)
// still cancels in the right place.
void cancelTimer(Handle h) {
    if (hasEngine()) engine().timers.cancel(h);
}
void cancelTransition(Handle h) {
    if (hasEngine()) engine().transitions.cancel(h);
}
// The tweening facility has no cancel: a paused tween never resumes and never
// completes. It is not rewound, so its layer stays where the tween left it.
void pauseTween(Handle h) {
    if (hasEngine()) engine().tweens.pause(h);
}

}  // namespace

SharedState::SharedState() : timerStash(cancelTimer), trans(cancelTransition), gt(pauseTween) {}

std::string SharedState::sceneOfEntry(int i) const {
    auto it = urutan.find(i);
    if (it == urutan.end()) return "";
    return "page_" + it->second;
}

bool SharedState::kBookmarkIsOne() const {
    if (!kBookmark) return false;
    const std::string& s = *kBookmark;
    // A text that converts to a number: optional blanks around it, nothing else.
    const char* begin = s.c_str();
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(begin, &end);
    if (end == begin || errno == ERANGE) return false;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    if (*end != '\0') return false;
    return v == 1.0;
}

namespace {

SharedState* g_shared = nullptr;

SharedState& sharedSlot() {
    if (!g_shared) g_shared = new SharedState();
    return *g_shared;
}

CountdownHandle g_timerID;

std::map<std::string, GlobalAction>& globals() {
    static std::map<std::string, GlobalAction> table;
    return table;
}

}  // namespace

SharedState& shared() { return sharedSlot(); }

void resetShared() {
    delete g_shared;
    g_shared = new SharedState();
    g_timerID = CountdownHandle{};
    clearGlobals();
}

CountdownHandle& timerID() { return g_timerID; }

void publishGlobal(const std::string& name, GlobalAction a) { globals()[name] = std::move(a); }

bool callGlobal(const std::string& name, DisplayObject* obj) {
    auto it = globals().find(name);
    if (it == globals().end() || !it->second) {
        Console::diag("global action " + name + " is not defined");
        return false;
    }
    // A copy: the action may publish a new one under its own name.
    GlobalAction a = it->second;
    a(obj);
    return true;
}

bool hasGlobal(const std::string& name) {
    auto it = globals().find(name);
    return it != globals().end() && static_cast<bool>(it->second);
}

void clearGlobals() { globals().clear(); }

}  // namespace tb
