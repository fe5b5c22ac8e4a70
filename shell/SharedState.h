#pragma once
// The game-wide record every scene reads and writes, its three registries
// with their cancel-all operations, the countdown handle and the table of
// global actions that scenes publish.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Types.h"
#include "engine/display/Display.h"
#include "engine/motion/Tweens.h"

namespace tb {

// A registry: key -> handle. Filing under a taken key replaces the entry (the
// earlier one can then no longer be cancelled here). Entries stay until the
// next cancel-all, which cancels each and then starts an empty table.
class Registry {
public:
    using CancelFn = std::function<void(Handle)>;
    explicit Registry(CancelFn cancel) : cancel_(std::move(cancel)) {}
    void file(const std::string& key, Handle h) { table_[key] = h; }
    Handle get(const std::string& key) const;
    bool has(const std::string& key) const { return table_.count(key) != 0; }
    std::size_t size() const { return table_.size(); }
    void cancelAll();
    const std::map<std::string, Handle>& table() const { return table_; }

private:
    CancelFn cancel_;
    std::map<std::string, Handle> table_;
};

struct SharedState {
    SharedState();

    // Game fields: unset until the menu's first fresh load.
    std::optional<int> skoring, mundur, temp;
    // The page order, entries 0 to 26 as text: "bismillah" or "2" at 0,
    // "4".."28" at 1..25, "berhasil" at 26. Missing entry: no scene.
    std::map<int, std::string> urutan;
    // Scene of entry i: "page_" + entry, or "" when the entry is missing.
    std::string sceneOfEntry(int i) const;

    double kAutoPlay = 0;
    std::optional<std::string> kBookmark;  // never set by the game
    bool kBookmarkIsOne() const;           // the number 1 or a text that converts to 1
    bool kBidi = false;
    std::string lang;
    int goPage = 1;
    int tav_readMe = 0;
    std::string imgDir = "images/", audioDir = "audio/", spriteDir = "sprites/", videoDir = "video/",
                thumbDir = "thumbnails/";
    std::optional<std::string> test;  // cleared by every hide "did"
    bool gestureLoaded = false, multiTouchLoaded = false;
    Tweens* Tween = nullptr;  // the tweening facility, set at start-up

    Registry timerStash, trans, gt;
    void cancelAllTimers() { timerStash.cancelAll(); }
    void cancelAllTransitions() { trans.cancelAll(); }
    void cancelAllTweens() { gt.cancelAll(); }  // pauses, never rewinds
};

// The one shared state of the running game. Reset by resetShared() (tests
// and start-up).
SharedState& shared();
void resetShared();

// The countdown of the quiz page on screen: set by every quiz page's show,
// never cleared once set.
struct CountdownHandle {
    bool set = false;
    Handle handle = 0;
};
CountdownHandle& timerID();

// Global actions that scenes publish under names ("cek", "minusLampu",
// "but_ya", "but_a", ...). A tap listener calls through the table by name,
// so the page that published last is the one that runs.
using GlobalAction = std::function<void(DisplayObject*)>;
void publishGlobal(const std::string& name, GlobalAction a);
bool callGlobal(const std::string& name, DisplayObject* obj = nullptr);
bool hasGlobal(const std::string& name);
void clearGlobals();

}  // namespace tb
