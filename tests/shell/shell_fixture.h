/*
 * Gives every shell test its own pair of temporary folders, a headless engine over them, and
 * shared state and settings reset to their defaults. A test sets hooks for a scene name, registers
 * a StandIn under it and drives the engine; the StandIn counts each event it handles, logs it,
 * then runs the hook. Counts, hooks and log live in one static Book, outside both scene and
 * engine, so they can be read after a scene is gone. A hook has to be set before the event it
 * should catch.
 */
#pragma once
// A headless engine over fresh documents and assets folders, and small
// stand-in scenes built on GameScene that log what happens to them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/audio/Audio.h"
#include "shell/GameScene.h"
#include "shell/Settings.h"
#include "shell/SharedState.h"
#include "tests/support/headless_game.h"

namespace tb::shelltest {

inline std::string makeTempDir(const char* tag) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (std::string("tb-shell-") + tag + "-XXXXXX")).string();
    // mkdtemp replaces the X's in the string itself, so it needs the writable buffer. An empty
    // result means failure; otherwise the path ends in a slash and file names can be appended
    // directly.
    if (!mkdtemp(tmpl.data())) return "";
    return tmpl + "/";
}

// A missing file reads as an empty text, the same as an empty file.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// What happens to the stand-in scenes, by scene name.
struct Counts {
    int made = 0, created = 0, showDid = 0, hideWill = 0, hideDid = 0;
};

class StandIn;

// Hooks a test sets for one scene name.
struct Hooks {
    std::function<void(StandIn&)> made, create, showDid, hideWill, hideDid;
};

struct Book {
    std::map<std::string, Counts> counts;
    std::map<std::string, Hooks> hooks;
    std::vector<std::string> log;  // "name:event"
};

inline Book& book() {
    static Book b;
    return b;
}

// A stand-in scene: by default it builds one image layer "button" at
// 300, 300 (200 x 200) and nothing else; hooks add the rest.
class StandIn : public GameScene {
public:
    explicit StandIn(std::string n) : n_(std::move(n)) {
        // Indexing the book by name creates zeroed counts and empty hooks on first use, so a scene
        // without hooks needs no set-up.
        ++book().counts[n_].made;
        book().log.push_back(n_ + ":top");
        // This hook runs inside the constructor, before onCreate, so the "button" layer does not
        // exist yet.
        if (auto& h = book().hooks[n_].made) h(*this);
    }

protected:
    void onCreate(Group&) override {
        ++book().counts[n_].created;
        book().log.push_back(n_ + ":create");
        // Added ahead of the create hook, so that the hook can already use the layer.
        addImage("button", "btn.png", 200, 200, 300, 300);
        if (auto& h = book().hooks[n_].create) h(*this);
    }
    void onShow(Phase p) override {
        // Only the Did phase of showing is recorded; hiding records both.
        if (p != Phase::Did) return;
        ++book().counts[n_].showDid;
        book().log.push_back(n_ + ":show");
        if (auto& h = book().hooks[n_].showDid) h(*this);
    }
    void onHide(Phase p) override {
        if (p == Phase::Will) {
            ++book().counts[n_].hideWill;
            book().log.push_back(n_ + ":hide will");
            if (auto& h = book().hooks[n_].hideWill) h(*this);
        } else {
            ++book().counts[n_].hideDid;
            book().log.push_back(n_ + ":hide did");
            if (auto& h = book().hooks[n_].hideDid) h(*this);
        }
    }

private:
    std::string n_;
};

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        book() = Book{};
        docs = makeTempDir("docs");
        assets = makeTempDir("assets");
        ASSERT_FALSE(docs.empty());
        ASSERT_FALSE(assets.empty());
        makeEngine();
    }
    void TearDown() override {
        // The engine goes first, since its scenes write to the book and it works in the folders
        // removed below.
        eng.reset();
        book() = Book{};
        // With an error code, a folder that cannot be removed does not throw out of the clean-up.
        std::error_code ec;
        std::filesystem::remove_all(docs, ec);
        std::filesystem::remove_all(assets, ec);
    }
    void makeEngine() {
        // Assigning alone would build the new engine while the old one still lived. After a launch
        // the shared state points into the engine (Tween), so it is reset along with it.
        eng.reset();
        eng = testsupport::makeQuietEngine(testsupport::headlessOptions(docs, assets.c_str(), 1000));
        resetShared();
        setSettings(defaultSettings());
    }
    void standIn(const std::string& name) {
        // The name is captured by value because the factory outlives this call.
        eng->scenes.registerScene(name, [name] { return std::make_unique<StandIn>(name); });
    }
    template <class T = StandIn>
    T* scene(const std::string& name) {
        return eng->scenes.findAs<T>(name);
    }
    // The cast is unchecked and holds only while the quiet engine carries a NullAudio.
    NullAudio& audio() { return static_cast<NullAudio&>(*eng->audio); }
    Counts& counts(const std::string& name) { return book().counts[name]; }
    Hooks& hooks(const std::string& name) { return book().hooks[name]; }
    // Tap the centre of a layer of a scene.
    void tapLayer(const std::string& sceneName, const std::string& layer) {
        auto* s = scene(sceneName);
        // A failed ASSERT here leaves only this helper; the calling test goes on.
        ASSERT_NE(s, nullptr);
        auto o = s->layer(layer);
        ASSERT_NE(o, nullptr);
        eng->input.tap(o->x, o->y);
    }

    std::string docs, assets;
    std::unique_ptr<Engine> eng;
};

}  // namespace tb::shelltest
