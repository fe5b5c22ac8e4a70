#pragma once
// The scene conventions shared by every screen of the game. A scene states
// only its own data (layers, sounds, timings, neighbours, changes, clean-up)
// and calls these mechanics; none of it is copied into scenes.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "shell/SharedState.h"

namespace tb {

// One deferred scene change (the only way a scene is left).
struct SceneChange {
    std::string target;            // scene to go to
    bool loadFirst = false;        // load the target at the trigger
    double delayMs = 0;            // the one-shot timer
    std::string key;               // timerStash key; "" = not filed
    bool recycle = false;          // recycle `recycleName` (default: the target) if held
    std::string recycleName;       // what to recycle when not the target (the solve)
    std::function<void()> steps;   // the change's own steps (e.g. mundur = 60)
    std::optional<double> loadThenGoAfterMs;  // load, then go after a second timer (never filed)
    SceneEffect effect = SceneEffect::Cut;
    double effectMs = 0;
    std::function<std::string()> targetFn;  // target decided when the timer fires
    bool loadAtFire = false;       // load the target when the timer fires, before the recycle
};

// Which clean-up a scene does in its hide "will" phase.
struct HidePlan {
    bool stopPhysics = false;
    bool cancelTimers = false;
    std::vector<int> channels;  // stopped where active, in this order
    bool cancelTweensAndTransitions = true;
};

class GameScene : public Scene {
public:
    // A subclass's constructor is the module's top level (purges, resets,
    // its constants). Once it has run, the scene manager calls
    // topLevelDone(), which seeds the random source from the clock in whole
    // seconds: the seeding is the last step of every fresh load.
    GameScene() = default;

    // ---- layers -------------------------------------------------------
    std::map<std::string, ObjectPtr> layers;
    // Each records the Layer fields and is registered under its name.
    std::shared_ptr<ImageObject> addImage(const std::string& name, const std::string& file, double w, double h,
                                          double x, double y, double alpha = 1);
    // Text layers are kept under their key but record no name.
    std::shared_ptr<TextObject> addText(const std::string& key, const std::string& text, double size, double x,
                                        double y, const std::string& font = "Porky's");
    std::shared_ptr<SpriteObject> addSprite(const std::string& name, const SpriteSheet& sheet,
                                            std::vector<SpriteSequence> seqs, double x, double y, double w,
                                            double h);
    ObjectPtr layer(const std::string& name) const;
    template <class T>
    std::shared_ptr<T> layerAs(const std::string& name) const {
        return std::dynamic_pointer_cast<T>(layer(name));
    }
    // Opacity changes filed in `trans` under key; 0 ms means at once.
    void showLayer(const std::string& name, const std::string& key, double ms = 0);
    void hideLayer(const std::string& name, const std::string& key, double ms = 0);
    void fadeLayer(const std::string& name, const std::string& key, double alpha, double ms);
    // Position oriX/oriY, opacity oldAlpha, rotation 0, visible, scale oriXs/oriYs.
    static void layerReset(DisplayObject& o);
    // Tap listener that runs the action with the control and consumes the tap.
    void onTap(const std::string& name, std::function<void(DisplayObject&)> action);
    // Tap listener that calls a published global action by name.
    void onTapGlobal(const std::string& name, const std::string& globalName);
    void unhook(const std::string& name);

    // ---- sounds ---------------------------------------------------------
    std::map<std::string, SoundId> sounds;
    // Loads from audioDir and applies the kAutoPlay rule.
    void loadSound(const std::string& key, const std::string& file);
    // Sets the channel volume, then plays (loops: 0 once, -1 forever).
    void playSound(const std::string& key, int channel, int loops = 0, double fadeInMs = 0, double volume = 1);

    // ---- motion through the registries ----------------------------------
    Handle fileTimer(const std::string& key, double ms, std::function<void()> cb, int iterations = 1);
    Handle fileTransition(const std::string& key, const ObjectPtr& o, const Props& to, const TransitionOptions& opt);
    Handle fileTween(const std::string& key, const ObjectPtr& o, const Props& to, const TweenOptions& opt);

    // ---- scene changes ---------------------------------------------------
    // Start a deferred change; `control` is unhooked when the timer fires.
    void deferredChange(const SceneChange& c, const std::string& control = "");
    // Recycle each scene of the list that is held, in order.
    static void recycleNeighbours(const std::vector<std::string>& names);
    // "book.txt" only while kBookmark reads as the number 1.
    static void writeBookmark(int pageNumber);

    // ---- hide --------------------------------------------------------------
    // The hide clean-up in its order: physics, timers, channels, release
    // every sound of the table, tweens then transitions.
    void hideCleanup(const HidePlan& plan);
    // The pieces, for scenes whose clean-up runs in an order of its own.
    static void stopChannels(const std::vector<int>& channels);  // each only where active
    void releaseSounds();

    // Scene events: subclasses override onCreate/onShow/onHide; the base
    // clears `test` on hide "did".
    void topLevelDone() final;
    void create(Group& view) final;
    void show(Phase p) final;
    void hide(Phase p) final;

protected:
    virtual void onCreate(Group& view) {}
    virtual void onShow(Phase p) {}
    virtual void onHide(Phase p) {}

private:
    // Sound keys in the order they were loaded: the hide clean-up releases
    // them in this order.
    std::vector<std::string> soundOrder_;
};

// Shorthand for the engine services the scenes use.
inline Engine& E() { return engine(); }

}  // namespace tb
