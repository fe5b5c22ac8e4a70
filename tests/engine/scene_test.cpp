// The scene manager: phase order, the four states, purges and refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/motion/Transitions.h"
#include "engine/scene/SceneManager.h"

using namespace tb;

namespace {

// Small stand-in scenes that log what happens to them. Hooks let a test act
// at a chosen moment (a purge in the top level, in create, in show "will").
struct World {
    // The logs outlive the scenes, which log as they go.
    std::vector<std::string> log;
    std::map<std::string, int> alive;
    std::map<std::string, std::function<void()>> onTop, onCreate, onShowWill;
    Stage stage;
    SceneManager sm{stage.root()};

    struct Probe : Scene {
        World& w;
        std::string n;
        Probe(World& world, std::string name) : w(world), n(std::move(name)) {
            w.log.push_back(n + ":top");
            ++w.alive[n];
            if (auto it = w.onTop.find(n); it != w.onTop.end()) it->second();
        }
        ~Probe() override { --w.alive[n]; }
        void create(Group& view) override {
            w.log.push_back(n + ":create");
            newRect(view, 100, 100, 10, 10)->name = n + "_layer";
            if (auto it = w.onCreate.find(n); it != w.onCreate.end()) it->second();
        }
        void show(Phase p) override {
            w.log.push_back(n + (p == Phase::Will ? ":show will" : ":show did"));
            if (p == Phase::Will)
                if (auto it = w.onShowWill.find(n); it != w.onShowWill.end()) it->second();
        }
        void hide(Phase p) override { w.log.push_back(n + (p == Phase::Will ? ":hide will" : ":hide did")); }
    };

    World() {
        for (const char* n : {"a", "b", "c"})
            sm.registerScene(n, [this, n] { return std::make_unique<Probe>(*this, n); });
    }
    std::vector<std::string> take() {
        auto out = log;
        log.clear();
        return out;
    }
};

using Log = std::vector<std::string>;

}  // namespace

TEST(SceneManager, PhaseOrderOfAChange) {
    World w;
    ASSERT_TRUE(w.sm.gotoScene("a"));
    EXPECT_EQ(w.take(), (Log{"a:top", "a:create", "a:show will", "a:show did"}));
    ASSERT_TRUE(w.sm.gotoScene("b"));
    // Both hide phases of the old scene come before the new one's show.
    EXPECT_EQ(w.take(), (Log{"b:top", "b:create", "a:hide will", "a:hide did", "b:show will", "b:show did"}));
    EXPECT_EQ(w.sm.current(), "b");
    // Only the scene on screen is visible.
    EXPECT_FALSE(w.sm.find("a")->view()->isVisible);
    EXPECT_TRUE(w.sm.find("b")->view()->isVisible);
}

TEST(SceneManager, TheFourStates) {
    World w;
    struct Step {
        const char* name;
        std::function<void(World&)> act;
        Log events;
        bool held, view, onScreen;
    };
    const Step steps[] = {
        {"not held at the start", [](World&) {}, {}, false, false, false},
        {"fresh load: top level and create", [](World& w) { w.sm.load("a"); }, {"a:top", "a:create"}, true, true,
         false},
        {"load of a held scene with a view runs nothing", [](World& w) { w.sm.load("a"); }, {}, true, true, false},
        {"go to: on screen", [](World& w) { w.sm.gotoScene("a"); }, {"a:show will", "a:show did"}, true, true, true},
        {"another scene hides it: held, hidden", [](World& w) { w.sm.gotoScene("b"); },
         {"b:top", "b:create", "a:hide will", "a:hide did", "b:show will", "b:show did"}, true, true, false},
        {"recycle: held without a view", [](World& w) { w.sm.recycle("a"); }, {}, true, false, false},
        {"load of a recycled scene: create alone", [](World& w) { w.sm.load("a"); }, {"a:create"}, true, true,
         false},
        {"purge: not held", [](World& w) { w.sm.purgeHidden(); }, {}, false, false, false},
        {"load after a purge is fresh", [](World& w) { w.sm.load("a"); }, {"a:top", "a:create"}, true, true, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.act(w);
        EXPECT_EQ(w.take(), s.events);
        EXPECT_EQ(w.sm.isHeld("a"), s.held);
        EXPECT_EQ(w.sm.hasView("a"), s.view);
        EXPECT_EQ(w.sm.current() == "a", s.onScreen);
    }
    w.sm.dropRemoved();
    EXPECT_EQ(w.alive["a"], 1);  // the purged module is gone, the fresh one lives
}

TEST(SceneManager, RecycleDropsTheViewAndItsLayers) {
    World w;
    w.sm.gotoScene("a");
    w.sm.gotoScene("b");
    std::shared_ptr<Group> view = std::static_pointer_cast<Group>(w.sm.find("a")->view()->shared_from_this());
    ObjectPtr layer = view->children().front();
    Transitions tr;
    int done = 0;
    tr.to(layer, Props{.x = 500}, {.timeMs = 100, .onComplete = [&](DisplayObject&) { ++done; }});
    std::size_t onStage = w.stage.root().numChildren();
    w.sm.recycle("a");
    EXPECT_EQ(w.stage.root().numChildren(), onStage - 1);
    EXPECT_EQ(view->numChildren(), 0u);
    EXPECT_TRUE(layer->removedInTree());
    tr.update(200);
    EXPECT_EQ(done, 0);  // its animations stop with it
    EXPECT_EQ(w.alive["a"], 1);
    // Recycling the scene on screen, or one that is not held, changes nothing.
    w.sm.recycle("b");
    w.sm.recycle("c");
    EXPECT_TRUE(w.sm.hasView("b"));
    EXPECT_FALSE(w.sm.isHeld("c"));
}

TEST(SceneManager, PurgeRules) {
    World w;
    w.sm.gotoScene("a");
    w.sm.load("b");
    // A purge from c's own top level and from its create leaves c alone.
    w.onTop["c"] = [&] { w.sm.purgeHidden(); };
    w.onCreate["c"] = [&] { w.sm.purgeHidden(); };
    w.sm.load("c");
    EXPECT_TRUE(w.sm.isHeld("c"));
    EXPECT_TRUE(w.sm.hasView("c"));
    EXPECT_TRUE(w.sm.isHeld("a"));  // on screen
    EXPECT_FALSE(w.sm.isHeld("b"));
    w.onTop.clear();
    w.onCreate.clear();

    // A scene that purges in its own show "will" counts as current already.
    w.onShowWill["c"] = [&] { w.sm.purgeHidden(); };
    w.take();
    w.sm.gotoScene("c");
    EXPECT_EQ(w.take(), (Log{"a:hide will", "a:hide did", "c:show will", "c:show did"}));
    EXPECT_TRUE(w.sm.hasView("c"));
    EXPECT_FALSE(w.sm.isHeld("a"));
    EXPECT_EQ(w.sm.current(), "c");
    // The module is freed once the frame is done with it.
    EXPECT_EQ(w.alive["a"], 1);
    w.sm.dropRemoved();
    EXPECT_EQ(w.alive["a"], 0);
    EXPECT_EQ(w.stage.root().numChildren(), 1u);  // only c's view is left
}

TEST(SceneManager, GoingToTheSceneOnScreenDoesNothing) {
    World w;
    w.sm.gotoScene("a");
    w.take();
    EXPECT_TRUE(w.sm.gotoScene("a"));
    EXPECT_EQ(w.take(), Log{});
    EXPECT_EQ(w.sm.current(), "a");
}

TEST(SceneManager, UnregisteredNameIsRefusedWithOneLine) {
    World w;
    w.sm.gotoScene("a");
    w.take();
    testing::internal::CaptureStderr();
    bool loaded = w.sm.load("nope");
    std::string err1 = testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    bool went = w.sm.gotoScene("nope");
    std::string err2 = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(went);
    for (const std::string& err : {err1, err2}) {
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("nope"), std::string::npos);
    }
    EXPECT_EQ(w.take(), Log{});
    EXPECT_EQ(w.sm.current(), "a");
    EXPECT_FALSE(w.sm.isHeld("nope"));
}

TEST(SceneManager, FadeGivesACoverThatClears) {
    World w;
    w.sm.setNow(1000);
    w.sm.gotoScene("a", SceneEffect::Fade, 400);
    // The events run as for a cut.
    EXPECT_EQ(w.take(), (Log{"a:top", "a:create", "a:show will", "a:show did"}));
    EXPECT_DOUBLE_EQ(w.sm.fadeCover(1000), 1);
    EXPECT_DOUBLE_EQ(w.sm.fadeCover(1200), 0.5);
    EXPECT_DOUBLE_EQ(w.sm.fadeCover(1400), 0);
    EXPECT_DOUBLE_EQ(w.sm.fadeCover(5000), 0);
    w.sm.gotoScene("b");
    EXPECT_DOUBLE_EQ(w.sm.fadeCover(5000), 0);
}
