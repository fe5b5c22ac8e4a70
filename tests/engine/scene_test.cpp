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

TEST(SceneManager, AFadeGoesThroughBlack) {
    // The old screen's picture darkens over the first half, the new scene
    // comes up out of black over the second; no length given is 400 ms.
    struct Case {
        double lengthMs, atMs, cover;
        bool oldPicture;
    };
    const Case cases[] = {
        {400, 0, 0, true},       {400, 100, 0.5, true}, {400, 150, 0.75, true}, {400, 200, 1, false},
        {400, 300, 0.5, false},  {400, 350, 0.25, false}, {400, 400, 0, false}, {400, 5000, 0, false},
        {0, 100, 0.5, true},     {0, 300, 0.5, false},  {0, 400, 0, false},     {1000, 250, 0.5, true},
        {1000, 750, 0.5, false}, {1000, 1000, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("length " + std::to_string(c.lengthMs) + " at " + std::to_string(c.atMs));
        World w;
        w.sm.gotoScene("a");
        w.sm.setNow(1000);
        w.sm.gotoScene("b", SceneEffect::Fade, c.lengthMs);
        EXPECT_FALSE(w.sm.fadeLook(999).active());
        FadeLook look = w.sm.fadeLook(1000 + c.atMs);
        EXPECT_DOUBLE_EQ(look.cover, c.cover);
        EXPECT_EQ(look.oldPicture, c.oldPicture);
    }
}

TEST(SceneManager, AFadingChangeKeepsThePictureBeforeTheHideAndRunsItsEventsAtOnce) {
    World w;
    std::vector<FadeLook> looks;
    w.sm.keepPicture = [&](const FadeLook& look) {
        w.log.push_back("picture");
        looks.push_back(look);
    };
    w.sm.gotoScene("a");
    EXPECT_TRUE(looks.empty());  // a cut keeps no picture
    w.take();
    w.sm.setNow(1000);
    ASSERT_TRUE(w.sm.gotoScene("b", SceneEffect::Fade, 400));
    // The picture is taken once the new scene is loaded and before the old
    // one hears of its hide; every event has run when the change returns.
    EXPECT_EQ(w.take(), (Log{"b:top", "b:create", "picture", "a:hide will", "a:hide did", "b:show will",
                             "b:show did"}));
    ASSERT_EQ(looks.size(), 1u);
    EXPECT_FALSE(looks[0].active());
    EXPECT_EQ(w.sm.current(), "b");
    EXPECT_FALSE(w.sm.find("a")->view()->isVisible);
    EXPECT_TRUE(w.sm.find("b")->view()->isVisible);

    // A fade in the middle of another: the picture is of the screen as it
    // looks then, and the new fade starts from there.
    w.sm.setNow(1100);
    ASSERT_TRUE(w.sm.gotoScene("c", SceneEffect::Fade, 400));
    ASSERT_EQ(looks.size(), 2u);
    EXPECT_DOUBLE_EQ(looks[1].cover, 0.5);
    EXPECT_TRUE(looks[1].oldPicture);
    EXPECT_TRUE(w.sm.fadeLook(1450).active());

    // A cut ends the fade at once.
    w.sm.setNow(1200);
    ASSERT_TRUE(w.sm.gotoScene("a"));
    EXPECT_EQ(looks.size(), 2u);
    EXPECT_FALSE(w.sm.fadeLook(1200).active());
    EXPECT_FALSE(w.sm.fadeLook(1300).active());
}
