#include "shell/GameScene.h"

#include <algorithm>

#include "engine/system/Files.h"

namespace tb {

namespace {

// What a deferred change's timer needs once it fires. It holds no pointer to
// the scene that started it: the scene may have been purged by then (the
// timers that are not filed outlive every hide).
void finishChange(const SceneChange& c, const std::weak_ptr<DisplayObject>& control) {
    auto& sm = E().scenes;
    const std::string target = c.targetFn ? c.targetFn() : c.target;
    if (c.loadAtFire && !target.empty()) sm.load(target);
    if (c.recycle) {
        const std::string& what = c.recycleName.empty() ? target : c.recycleName;
        if (!what.empty() && sm.isHeld(what)) sm.recycle(what);
    }
    // Unhook: the control loses its tap listener and stays on screen.
    if (auto o = control.lock()) o->removeTapListener();
    if (c.steps) c.steps();
    if (target.empty()) {
        Console::diag("scene change without a target");
        return;
    }
    if (c.loadThenGoAfterMs) {
        sm.load(target);
        const SceneEffect effect = c.effect;
        const double effectMs = c.effectMs;
        // The second timer is never filed, so no hide clean-up stops it.
        E().timers.start(*c.loadThenGoAfterMs, [target, effect, effectMs](const TimerEvent&) {
            E().scenes.gotoScene(target, effect, effectMs);
        });
        return;
    }
    sm.gotoScene(target, c.effect, c.effectMs);
}

}  // namespace

void GameScene::topLevelDone() {
    if (!hasEngine()) return;
    E().random.seed(static_cast<std::uint64_t>(E().clock.wallSeconds()));
}

// ---- layers ----------------------------------------------------------------

namespace {

void recordLayer(DisplayObject& o, const std::string& name, double x, double y, double alpha) {
    o.name = name;
    o.x = x;
    o.y = y;
    o.oriX = x;
    o.oriY = y;
    o.oriXs = o.xScale;
    o.oriYs = o.yScale;
    o.alpha = alpha;
    o.oldAlpha = alpha;
}

}  // namespace

std::shared_ptr<ImageObject> GameScene::addImage(const std::string& name, const std::string& file, double w,
                                                 double h, double x, double y, double alpha) {
    Group* v = view();
    if (!v) {
        Console::diag("layer " + name + " built without a view");
        return nullptr;
    }
    auto img = newImage(*v, shared().imgDir + file, w, h, x, y);
    recordLayer(*img, name, x, y, alpha);
    layers[name] = img;
    return img;
}

std::shared_ptr<TextObject> GameScene::addText(const std::string& key, const std::string& text, double size,
                                               double x, double y, const std::string& font) {
    Group* v = view();
    if (!v) {
        Console::diag("text " + key + " built without a view");
        return nullptr;
    }
    auto t = newText(*v, text, font, size, x, y);
    recordLayer(*t, "", x, y, 1);  // kept under its key, but it has no name
    t->fill = Color{1, 1, 1, 1};
    layers[key] = t;
    return t;
}

std::shared_ptr<SpriteObject> GameScene::addSprite(const std::string& name, const SpriteSheet& sheet,
                                                   std::vector<SpriteSequence> seqs, double x, double y, double w,
                                                   double h) {
    Group* v = view();
    if (!v) {
        Console::diag("sprite " + name + " built without a view");
        return nullptr;
    }
    SpriteSheet s = sheet;
    s.file = shared().spriteDir + sheet.file;
    auto sp = newSprite(*v, s, std::move(seqs));
    sp->width = w;
    sp->height = h;
    recordLayer(*sp, name, x, y, 1);
    sp->type = "sprite";
    layers[name] = sp;
    return sp;
}

ObjectPtr GameScene::layer(const std::string& name) const {
    auto it = layers.find(name);
    return it == layers.end() ? nullptr : it->second;
}

void GameScene::fadeLayer(const std::string& name, const std::string& key, double alpha, double ms) {
    ObjectPtr o = layer(name);
    if (!o) {
        Console::diag(sceneName() + ": no layer " + name);
        return;
    }
    Props to;
    to.alpha = alpha;
    TransitionOptions opt;
    opt.timeMs = ms;
    fileTransition(key, o, to, opt);
}

void GameScene::showLayer(const std::string& name, const std::string& key, double ms) {
    ObjectPtr o = layer(name);
    fadeLayer(name, key, o ? o->oldAlpha : 1, ms);
}

void GameScene::hideLayer(const std::string& name, const std::string& key, double ms) { fadeLayer(name, key, 0, ms); }

void GameScene::layerReset(DisplayObject& o) {
    o.x = o.oriX;
    o.y = o.oriY;
    o.alpha = o.oldAlpha;
    o.rotation = 0;
    o.isVisible = true;
    o.xScale = o.oriXs;
    o.yScale = o.oriYs;
}

void GameScene::onTap(const std::string& name, std::function<void(DisplayObject&)> action) {
    ObjectPtr o = layer(name);
    if (!o) {
        Console::diag(sceneName() + ": no layer " + name + " to listen on");
        return;
    }
    // The action is held apart from the listener, so that an action which
    // takes its own control's listener away still runs to its end.
    auto held = std::make_shared<std::function<void(DisplayObject&)>>(std::move(action));
    o->setTapListener([held](DisplayObject& d) {
        auto keep = held;
        if (*keep) (*keep)(d);
        return true;  // the tap goes no further
    });
}

void GameScene::onTapGlobal(const std::string& name, const std::string& globalName) {
    ObjectPtr o = layer(name);
    if (!o) {
        Console::diag(sceneName() + ": no layer " + name + " to listen on");
        return;
    }
    // Looked up by name when the tap comes, so the page that published last
    // is the one that runs.
    o->setTapListener([globalName](DisplayObject& d) {
        const std::string name = globalName;  // the listener may go while the action runs
        callGlobal(name, &d);
        return true;
    });
}

void GameScene::unhook(const std::string& name) {
    if (ObjectPtr o = layer(name)) o->removeTapListener();
}

// ---- sounds --------------------------------------------------------------------

void GameScene::loadSound(const std::string& key, const std::string& file) {
    auto& audio = *E().audio;
    SoundId id = audio.load(shared().audioDir + file);
    // A key loaded again (a create without a hide before it) lets go of the
    // earlier sound once the new one holds the decoded data.
    auto it = sounds.find(key);
    if (it != sounds.end() && it->second != id) audio.release(it->second);
    if (std::find(soundOrder_.begin(), soundOrder_.end(), key) == soundOrder_.end()) soundOrder_.push_back(key);
    sounds[key] = id;
    // The auto-advance rule, kept as the game has always had it: kAutoPlay is
    // compared in seconds (times 1000) but raised in milliseconds.
    double len = audio.lengthMs(id);
    auto& s = shared();
    if (s.kAutoPlay * 1000 < len) s.kAutoPlay = len + 1000;
}

void GameScene::playSound(const std::string& key, int channel, int loops, double fadeInMs, double volume) {
    auto it = sounds.find(key);
    if (it == sounds.end()) {
        Console::diag(sceneName() + ": sound " + key + " is not loaded");
        return;
    }
    auto& audio = *E().audio;
    audio.setVolume(channel, volume);
    audio.play(it->second, channel, loops, fadeInMs);
}

void GameScene::stopChannels(const std::vector<int>& channels) {
    auto& audio = *E().audio;
    for (int ch : channels)
        if (audio.isActive(ch)) audio.stop(ch);
}

void GameScene::releaseSounds() {
    auto& audio = *E().audio;
    // In the order the scene loaded them.
    for (const std::string& key : soundOrder_) {
        auto it = sounds.find(key);
        if (it == sounds.end()) continue;  // the scene let it go itself
        audio.release(it->second);
        sounds.erase(it);
    }
    for (const auto& [key, id] : sounds) audio.release(id);
    sounds.clear();
    soundOrder_.clear();
}

// ---- motion through the registries ---------------------------------------------

Handle GameScene::fileTimer(const std::string& key, double ms, std::function<void()> cb, int iterations) {
    Handle h = E().timers.start(
        ms, [cb = std::move(cb)](const TimerEvent&) {
            if (cb) cb();
        },
        iterations);
    if (!key.empty()) shared().timerStash.file(key, h);
    return h;
}

Handle GameScene::fileTransition(const std::string& key, const ObjectPtr& o, const Props& to,
                                 const TransitionOptions& opt) {
    if (!o) return 0;
    Handle h = E().transitions.to(o, to, opt);
    if (!key.empty()) shared().trans.file(key, h);
    return h;
}

Handle GameScene::fileTween(const std::string& key, const ObjectPtr& o, const Props& to, const TweenOptions& opt) {
    if (!o) return 0;
    Handle h = E().tweens.to(o, to, opt);
    if (!key.empty()) shared().gt.file(key, h);
    return h;
}

// ---- scene changes ---------------------------------------------------------------

void GameScene::deferredChange(const SceneChange& c, const std::string& control) {
    if (c.loadFirst) {
        const std::string first = c.target.empty() && c.targetFn ? c.targetFn() : c.target;
        if (!first.empty()) E().scenes.load(first);
    }
    std::weak_ptr<DisplayObject> ctl;
    if (!control.empty()) {
        ctl = layer(control);
        if (ctl.expired()) Console::diag(sceneName() + ": no control " + control + " to unhook");
    }
    SceneChange copy = c;
    Handle h = E().timers.start(c.delayMs, [copy, ctl](const TimerEvent&) { finishChange(copy, ctl); });
    if (!c.key.empty()) shared().timerStash.file(c.key, h);
}

void GameScene::recycleNeighbours(const std::vector<std::string>& names) {
    auto& sm = E().scenes;
    for (const auto& n : names)
        if (!n.empty() && sm.isHeld(n)) sm.recycle(n);
}

void GameScene::writeBookmark(int pageNumber) {
    if (!shared().kBookmarkIsOne()) return;
    const std::string dir = E().system->documentsDir;
    if (dir.empty()) return;
    if (!writeTextFileAtomic(dir + "book.txt", std::to_string(pageNumber) + "\n1", NewFileMode::Document))
        Console::diag("cannot write " + dir + "book.txt");
}

// ---- hide ------------------------------------------------------------------------------

void GameScene::hideCleanup(const HidePlan& plan) {
    auto& s = shared();
    if (plan.stopPhysics) E().physics.stop();
    if (plan.cancelTimers) s.cancelAllTimers();
    // Every channel the scene plays on is stopped before any of its sounds
    // is released.
    stopChannels(plan.channels);
    releaseSounds();
    if (plan.cancelTweensAndTransitions) {
        s.cancelAllTweens();
        s.cancelAllTransitions();
    }
}

// ---- scene events ------------------------------------------------------------------

void GameScene::create(Group& view) {
    layers.clear();  // filled again by every create
    onCreate(view);
}

void GameScene::show(Phase p) { onShow(p); }

void GameScene::hide(Phase p) {
    onHide(p);
    if (p == Phase::Did) shared().test.reset();
}

}  // namespace tb
