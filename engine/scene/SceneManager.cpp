#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Console.h"

namespace tb {

SceneManager::SceneManager(Group& stageRoot) : stage_(stageRoot) {}

void SceneManager::registerScene(const std::string& name, Factory f) { factories_[name] = std::move(f); }

bool SceneManager::isRegistered(const std::string& name) const { return factories_.count(name) != 0; }

std::vector<std::string> SceneManager::registeredNames() const {
    std::vector<std::string> out;
    for (const auto& [n, f] : factories_) out.push_back(n);
    return out;
}

void SceneManager::emit(const std::string& scene, const char* ev, const char* phase) {
    if (onEvent) onEvent(scene, ev, phase);
}

bool SceneManager::load(const std::string& name) {
    auto fac = factories_.find(name);
    if (fac == factories_.end()) {
        Console::diag("scene manager: no scene named \"" + name + "\"");
        return false;
    }
    // While it loads, a purge (from its top level or its create) leaves it alone.
    loading_.push_back(name);
    struct Done {
        std::vector<std::string>& v;
        ~Done() { v.pop_back(); }
    } done{loading_};

    auto held = held_.find(name);
    if (held == held_.end()) {
        // A fresh load: constructing the module is its top level.
        std::unique_ptr<Scene> m = fac->second ? fac->second() : nullptr;
        if (!m) {
            Console::diag("scene manager: scene \"" + name + "\" could not be made");
            return false;
        }
        m->name_ = name;
        held = held_.emplace(name, Entry{std::move(m)}).first;
        held->second.module->topLevelDone();
    }
    Scene& s = *held->second.module;
    if (!s.view_) {
        auto view = std::make_shared<Group>();
        view->isVisible = false;  // shown when the scene is gone to
        stage_.insert(view);
        s.view_ = view;
        emit(name, "create", "");
        s.create(*view);
    }
    return true;
}

bool SceneManager::gotoScene(const std::string& name, SceneEffect effect, double effectMs) {
    if (!current_.empty() && name == current_) return true;  // already on screen: nothing happens
    if (!load(name)) return false;
    Scene* next = find(name);
    if (!next) return false;  // purged by its own loading steps of another scene

    const bool fade = effect == SceneEffect::Fade;
    const double fadeMs = effectMs > 0 ? effectMs : kFadeMs;
    if (fade && keepPicture) keepPicture(fadeLook(now_));

    std::string old = current_;
    if (Scene* prev = old.empty() ? nullptr : find(old)) {
        emit(old, "hide", "will");
        prev->hide(Phase::Will);
        emit(old, "hide", "did");
        prev->hide(Phase::Did);
        if (Scene* still = find(old); still && still->view_) still->view_->isVisible = false;
    }
    // From here on the scene being entered is the current one, so a purge in
    // its own show "will" never removes it.
    current_ = name;
    next = find(name);
    if (!next) return false;
    if (next->view_) {
        stage_.toFront(next->view_.get());
        next->view_->isVisible = true;
    }
    emit(name, "show", "will");
    next->show(Phase::Will);
    fadeStart_ = fade ? now_ : -1;
    fadeMs_ = fade ? fadeMs : 0;
    if (Scene* s = find(name)) {
        emit(name, "show", "did");
        s->show(Phase::Did);
    }
    return true;
}

bool SceneManager::isHeld(const std::string& name) const { return held_.count(name) != 0; }

bool SceneManager::hasView(const std::string& name) const {
    Scene* s = find(name);
    return s && s->view_;
}

Scene* SceneManager::find(const std::string& name) const {
    auto it = held_.find(name);
    return it == held_.end() ? nullptr : it->second.module.get();
}

void SceneManager::removeView(Scene& s) {
    if (!s.view_) return;
    std::shared_ptr<Group> v = std::move(s.view_);
    v->clear();  // every layer leaves with it; their animations stop
    v->removeSelf();
}

void SceneManager::recycle(const std::string& name) {
    Scene* s = find(name);
    if (!s || !s->view_) return;
    if (name == current_) {
        Console::diag("scene manager: \"" + name + "\" is on screen and keeps its view");
        return;
    }
    emit(name, "destroy", "");
    s->destroy();
    if (Scene* still = find(name)) removeView(*still);
}

void SceneManager::purgeHidden() {
    std::vector<std::string> names;
    for (const auto& [n, e] : held_) {
        if (n == current_) continue;
        if (std::find(loading_.begin(), loading_.end(), n) != loading_.end()) continue;
        names.push_back(n);
    }
    for (const auto& n : names) {
        auto it = held_.find(n);
        if (it == held_.end()) continue;
        Scene& s = *it->second.module;
        if (s.view_) {
            emit(n, "destroy", "");
            s.destroy();
        }
        it = held_.find(n);
        if (it == held_.end()) continue;
        removeView(*it->second.module);
        removed_.push_back(std::move(it->second.module));
        held_.erase(it);
    }
}

void SceneManager::clearAll() {
    for (auto& [n, e] : held_) removeView(*e.module);
    std::map<std::string, Entry> gone;
    gone.swap(held_);
    gone.clear();
    removed_.clear();
    current_.clear();
    fadeStart_ = -1;
}

FadeLook SceneManager::fadeLook(double nowMs) const {
    if (fadeStart_ < 0 || fadeMs_ <= 0) return {};
    // Frame times are frame counts over the frame rate: taken to the
    // microsecond, so that a few units in the last place do not keep a fade
    // on for one more frame.
    const double t = std::round((nowMs - fadeStart_) * 1000) / 1000, half = fadeMs_ / 2;
    if (t < 0 || t >= fadeMs_) return {};
    if (t < half) return FadeLook{t / half, true};
    return FadeLook{1 - (t - half) / half, false};
}

}  // namespace tb
