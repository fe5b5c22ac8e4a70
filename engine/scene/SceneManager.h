#pragma once
// Named scenes with "create", "show", "hide" and "destroy" events.
//
// A scene module is built by its factory: constructing it is the module's
// top level (a fresh load). Loading is synchronous. States: not held; held
// with a view (hidden or on screen); recycled (held, no view).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/Display.h"

namespace tb {

enum class Phase { Will, Did };

class Scene {
public:
    virtual ~Scene() = default;
    // The view is the group the scene builds its layers into.
    virtual void create(Group& view) { (void)view; }
    virtual void show(Phase phase) { (void)phase; }
    virtual void hide(Phase phase) { (void)phase; }
    virtual void destroy() {}
    // The end of a fresh load: the module's top level (its constructor) has
    // run; "create" comes next.
    virtual void topLevelDone() {}
    // Set by the manager before create; valid while the scene has a view.
    Group* view() const { return view_.get(); }
    const std::string& sceneName() const { return name_; }

private:
    friend class SceneManager;
    std::shared_ptr<Group> view_;
    std::string name_;
};

// Every change runs its events at once. A cut shows the new scene in the
// same frame; a fade goes through black: the old screen's picture darkens
// over the first half of the effect's time, the new scene comes up out of
// black over the second half.
enum class SceneEffect { Cut, Fade };

class SceneManager {
public:
    using Factory = std::function<std::unique_ptr<Scene>()>;
    // The stage group that holds the view on screen.
    explicit SceneManager(Group& stageRoot);

    void registerScene(const std::string& name, Factory f);
    bool isRegistered(const std::string& name) const;
    std::vector<std::string> registeredNames() const;

    // Load: a fresh load (factory) when not held, then "create" when there
    // is no view. Refuses unregistered names with one stderr line.
    bool load(const std::string& name);
    // Go to: load, then hide will/did of the old scene, then show will/did
    // of the new one. Going to the scene on screen does nothing. A fade of
    // no length given takes kFadeMs; a cut ends a fade that is running.
    static constexpr double kFadeMs = 400;
    bool gotoScene(const std::string& name, SceneEffect effect = SceneEffect::Cut, double effectMs = 0);
    bool isHeld(const std::string& name) const;
    bool hasView(const std::string& name) const;
    // Drop the view and its layers, keep the module ("destroy" is delivered
    // first). Unknown scene, or the scene on screen: nothing.
    void recycle(const std::string& name);
    // Remove every scene but the current one (and the one being loaded):
    // "destroy", then the view, then the module.
    void purgeHidden();
    // The scene on screen ("" when none). From its show "will" on, the
    // scene being entered counts as current.
    const std::string& current() const { return current_; }
    Scene* find(const std::string& name) const;
    template <class T>
    T* findAs(const std::string& name) const { return dynamic_cast<T*>(find(name)); }

    // What the renderer draws at a time: nothing special outside a fade.
    FadeLook fadeLook(double nowMs) const;
    void setNow(double nowMs) { now_ = nowMs; }
    // Called by a fading change after the new scene has loaded and before the
    // old one hears of its hide, with the look of that moment (a fade may be
    // running already): the renderer keeps a picture of the screen, since the
    // hide clean-up changes what the old scene would draw.
    std::function<void(const FadeLook&)> keepPicture;

    // Observer for every scene event (tests, stress checks):
    // (scene, "create"|"show"|"hide"|"destroy", "will"|"did"|"")
    std::function<void(const std::string&, const std::string&, const std::string&)> onEvent;

    // Free the modules that purges removed (called once a frame, outside any
    // scene code, so that a purge never frees the module that is running).
    void dropRemoved() { removed_.clear(); }
    // Remove every scene, the current one included (engine shutdown).
    void clearAll();

private:
    struct Entry {
        std::unique_ptr<Scene> module;
    };
    void emit(const std::string& scene, const char* ev, const char* phase);
    void removeView(Scene& s);
    Group& stage_;
    std::map<std::string, Factory> factories_;
    std::map<std::string, Entry> held_;
    std::vector<std::string> loading_;
    std::vector<std::unique_ptr<Scene>> removed_;
    std::string current_;
    double now_ = 0, fadeStart_ = -1, fadeMs_ = 0;
};

}  // namespace tb
