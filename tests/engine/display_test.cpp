// The display tree: hit testing, tap consumption, transforms, removal, sprites.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/display/Display.h"
#include "engine/motion/Transitions.h"

using namespace tb;

namespace {

// A stage with a log of which listener heard a tap.
struct TapStage {
    Stage stage;
    std::vector<std::string> heard;
    std::shared_ptr<RectObject> button(Group& g, const std::string& name, double x, double y, double w, double h,
                                       bool consume = true) {
        auto r = newRect(g, x, y, w, h);
        r->name = name;
        r->setTapListener([this, name, consume](DisplayObject&) {
            heard.push_back(name);
            return consume;
        });
        return r;
    }
    std::string tap(double x, double y) {
        heard.clear();
        stage.dispatchTap(x, y);
        std::string s;
        for (auto& h : heard) s += (s.empty() ? "" : ",") + h;
        return s;
    }
};

}  // namespace

TEST(HitTest, OpacityAndVisibility) {
    struct Case {
        const char* name;
        double alpha, groupAlpha;
        bool visible;
        bool takesTap;
    };
    const Case cases[] = {
        {"opaque", 1, 1, true, true},
        {"dimmed to 0.5 still takes taps", 0.5, 1, true, true},
        {"opacity 0 takes none", 0, 1, true, false},
        {"group at 0 hides its children", 1, 0, true, false},
        {"group at 0.5 times child at 0.5", 0.5, 0.5, true, true},
        {"invisible takes none", 1, 1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TapStage s;
        auto under = s.button(s.stage.root(), "under", 100, 100, 200, 200);
        auto g = newGroup(s.stage.root());
        g->alpha = c.groupAlpha;
        auto b = s.button(*g, "b", 100, 100, 50, 50);
        b->alpha = c.alpha;
        b->isVisible = c.visible;
        EXPECT_EQ(s.tap(100, 100), c.takesTap ? "b" : "under");
        EXPECT_EQ(s.stage.hitTap(100, 100) == b.get(), c.takesTap);
    }
}

TEST(HitTest, ConsumptionAndObjectsWithoutListeners) {
    TapStage s;
    s.button(s.stage.root(), "bottom", 500, 500, 300, 300);
    auto mid = s.button(s.stage.root(), "middle", 500, 500, 200, 200, /*consume=*/false);
    auto top = newRect(s.stage.root(), 500, 500, 100, 100);  // no listener: taps go through
    EXPECT_EQ(s.tap(500, 500), "middle,bottom");
    mid->removeTapListener();
    EXPECT_EQ(s.tap(500, 500), "bottom");
    s.button(s.stage.root(), "cover", 500, 500, 100, 100);
    EXPECT_EQ(s.tap(500, 500), "cover");
    EXPECT_EQ(s.tap(620, 620), "bottom");
    EXPECT_EQ(s.tap(900, 900), "");
}

TEST(HitTest, TopmostByDrawOrderAndOverlayFirst) {
    TapStage s;
    auto g1 = newGroup(s.stage.root());
    auto g2 = newGroup(s.stage.root());
    s.button(*g2, "later group", 100, 100, 50, 50);
    s.button(*g1, "earlier group, later child", 100, 100, 50, 50);
    EXPECT_EQ(s.tap(100, 100), "later group");
    s.stage.root().toFront(g1.get());
    EXPECT_EQ(s.tap(100, 100), "earlier group, later child");
    s.button(s.stage.overlay(), "overlay", 100, 100, 10, 10);
    EXPECT_EQ(s.tap(100, 100), "overlay");
}

TEST(HitTest, TransformedRectangles) {
    struct Case {
        const char* name;
        double rotation, xScale, yScale, anchorX, anchorY;
        double px, py;
        bool hit;
    };
    // A 200 x 20 bar placed at (500, 500).
    const Case cases[] = {
        {"plain, along the bar", 0, 1, 1, 0.5, 0.5, 590, 500, true},
        {"plain, across the bar", 0, 1, 1, 0.5, 0.5, 500, 560, false},
        {"turned 90, across is now along", 90, 1, 1, 0.5, 0.5, 500, 590, true},
        {"turned 90, the old length is empty", 90, 1, 1, 0.5, 0.5, 590, 500, false},
        {"turned 45, on the diagonal", 45, 1, 1, 0.5, 0.5, 560, 560, true},
        {"turned 45, off the diagonal", 45, 1, 1, 0.5, 0.5, 560, 440, false},
        {"scaled 2 in x", 0, 2, 1, 0.5, 0.5, 690, 500, true},
        {"scaled 2 in x, not in y", 0, 2, 1, 0.5, 0.5, 500, 515, false},
        {"scaled 0 takes nothing", 0, 0, 1, 0.5, 0.5, 500, 500, false},
        {"anchored top left", 0, 1, 1, 0, 0, 690, 510, true},
        {"anchored top left, left of the anchor", 0, 1, 1, 0, 0, 490, 510, false},
        {"mirrored by a negative scale", 0, -1, 1, 0, 0, 350, 510, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TapStage s;
        auto bar = s.button(s.stage.root(), "bar", 500, 500, 200, 20);
        bar->rotation = c.rotation;
        bar->xScale = c.xScale;
        bar->yScale = c.yScale;
        bar->anchorX = c.anchorX;
        bar->anchorY = c.anchorY;
        EXPECT_EQ(bar->hitTest(c.px, c.py), c.hit);
        EXPECT_EQ(s.tap(c.px, c.py), c.hit ? "bar" : "");
    }
}

TEST(HitTest, ThroughTransformedGroups) {
    TapStage s;
    auto g = newGroup(s.stage.root());
    g->x = 1000;
    g->y = 800;
    g->rotation = 90;
    g->xScale = g->yScale = 2;
    auto r = s.button(*g, "child", 50, 0, 20, 10);  // 100 below the group after turning and scaling
    Point l = r->toLocal(1000, 900);
    EXPECT_NEAR(l.x, 0, 1e-9);
    EXPECT_NEAR(l.y, 0, 1e-9);
    EXPECT_EQ(s.tap(1000, 900), "child");
    EXPECT_EQ(s.tap(1000, 915), "child");  // 40 tall after turning and scaling
    EXPECT_EQ(s.tap(1000, 925), "");
    EXPECT_EQ(s.tap(1100, 800), "");
}

TEST(Groups, ChildBoundsAnchorChildrenAndClip) {
    TapStage s;
    auto g = newGroup(s.stage.root());
    s.button(*g, "left", 100, 100, 100, 100);   // 50..150
    s.button(*g, "right", 400, 300, 100, 100);  // 350..450, 250..350
    Rect b = g->childBounds();
    EXPECT_DOUBLE_EQ(b.x, 50);
    EXPECT_DOUBLE_EQ(b.y, 50);
    EXPECT_DOUBLE_EQ(b.w, 400);
    EXPECT_DOUBLE_EQ(b.h, 300);
    EXPECT_EQ(newGroup(s.stage.root())->childBounds().w, 0);

    // Anchored about the centre of its children: x, y is where that centre sits.
    g->setAnchorChildren(true);
    g->x = 1024;
    g->y = 768;
    EXPECT_EQ(s.tap(1024 - 150, 768 - 100), "left");  // the left child's centre
    EXPECT_EQ(s.tap(1024 + 150, 768 + 100), "right");
    EXPECT_EQ(s.tap(100, 100), "");

    // A clip window in the group's frame hides what lies outside it from taps.
    g->setAnchorChildren(false);
    g->x = g->y = 0;
    g->clip = Rect{0, 0, 200, 200};
    EXPECT_EQ(s.tap(100, 100), "left");
    EXPECT_EQ(s.tap(400, 300), "");
    // Scrolled content moves under a fixed window.
    g->contentOffsetY = -150;
    EXPECT_EQ(s.tap(400, 150), "");  // still outside the window in x
    g->clip = Rect{0, 0, 500, 200};
    EXPECT_EQ(s.tap(400, 150), "right");
    EXPECT_EQ(s.tap(100, 100), "");  // scrolled out of the window
}

TEST(Removal, TwiceOrTouchedAfterwardsIsHarmless) {
    TapStage s;
    auto g = newGroup(s.stage.root());
    auto r = s.button(*g, "r", 100, 100, 50, 50);
    r->removeSelf();
    r->removeSelf();
    g->remove(r.get());
    EXPECT_TRUE(r->removed());
    EXPECT_EQ(r->parent(), nullptr);
    r->x = 5;
    r->alpha = 0.3;
    EXPECT_EQ(s.tap(100, 100), "");
    EXPECT_EQ(g->numChildren(), 0u);

    // Children of a removed group count as removed, and a group that is
    // freed leaves its children without a parent instead of dangling.
    auto child = s.button(*g, "child", 10, 10, 5, 5);
    g->removeSelf();
    EXPECT_TRUE(child->removedInTree());
    g.reset();
    EXPECT_EQ(child->parent(), nullptr);
    child->removeSelf();
    EXPECT_NEAR(child->worldAlpha(), 1, 1e-12);

    // A listener that removes the object beneath it: the removed one hears nothing.
    auto below = s.button(s.stage.root(), "below", 300, 300, 50, 50);
    auto above = newRect(s.stage.root(), 300, 300, 50, 50);
    above->setTapListener([&](DisplayObject& self) {
        below->removeSelf();
        self.removeSelf();
        return false;
    });
    EXPECT_EQ(s.tap(300, 300), "");
    EXPECT_EQ(s.stage.root().numChildren(), 0u);
}

TEST(HitTest, HiddenAtOnceTakesNoSecondTapInTheSameFrame) {
    TapStage s;
    Transitions tr;
    auto key = newRect(s.stage.root(), 100, 100, 80, 80);
    int taps = 0;
    key->setTapListener([&](DisplayObject& o) {
        ++taps;
        tr.to(o.shared_from_this(), Props{.alpha = 0}, {.timeMs = 0});
        return true;
    });
    s.stage.dispatchTap(100, 100);
    s.stage.dispatchTap(100, 100);
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(key->hasTapListener());  // the listener stays; only the opacity stops it
}

TEST(Sprites, SequencesPlayAndStopOnTheLastFrame) {
    Group g;
    SpriteSheet sheet{"sprites/cat.png", 100, 100, 8, 800, 100};
    auto sp = newSprite(g, sheet, {{"idle", 1, 2, 200, 0, "forward"}, {"jump", 3, 4, 400, 2, "forward"}});
    EXPECT_EQ(sp->type, "sprite");
    EXPECT_EQ(sp->width, 100);
    EXPECT_EQ(sp->sequence(), "idle");
    EXPECT_FALSE(sp->isPlaying());
    sp->update(500);
    EXPECT_EQ(sp->frame(), 1);  // paused until played

    sp->setSequence("jump");
    sp->play();
    EXPECT_EQ(sp->frame(), 3);
    sp->update(100);
    EXPECT_EQ(sp->frame(), 4);
    EXPECT_EQ(sp->sequenceFrame(), 2);
    sp->update(250);  // 350 ms: fourth frame of the first pass
    EXPECT_EQ(sp->frame(), 6);
    sp->update(100);  // second pass starts over
    EXPECT_EQ(sp->frame(), 3);
    sp->update(400);  // two passes done
    EXPECT_EQ(sp->frame(), 6);
    EXPECT_FALSE(sp->isPlaying());
    sp->update(1000);
    EXPECT_EQ(sp->frame(), 6);

    sp->pause();
    sp->setSequence("idle");
    sp->play();
    sp->update(5000 + 150);  // endless: 2 frames of 100 ms
    EXPECT_EQ(sp->frame(), 2);
    sp->pause();
    sp->update(100);
    EXPECT_EQ(sp->frame(), 2);
}

// A visitor that changes the tree it walks: every child there when the walk
// reached its group is visited once unless taken out first, new ones wait,
// and afterwards the group holds exactly what the visitor left.
TEST(Walk, AVisitorMayChangeTheTree) {
    struct Case {
        const char* what;
        // Run when the walk visits child "b" of a group of a, b, c, d.
        std::function<void(Group&, std::vector<std::shared_ptr<RectObject>>&)> atB;
        const char* visited;
        const char* after;
    };
    const Case cases[] = {
        {"nothing", [](Group&, auto&) {}, "abcd", "abcd"},
        {"b removes itself", [](Group&, auto& k) { k[1]->removeSelf(); }, "abcd", "acd"},
        {"b removes a later sibling", [](Group&, auto& k) { k[2]->removeSelf(); }, "abd", "abd"},
        {"b removes an earlier sibling", [](Group&, auto& k) { k[0]->removeSelf(); }, "abcd", "bcd"},
        {"b adds a child", [](Group& g, auto&) { newRect(g, 0, 0, 1, 1)->name = "e"; }, "abcd", "abcde"},
        {"b clears the group", [](Group& g, auto&) { g.clear(); }, "ab", ""},
        {"b clears and refills", [](Group& g, auto&) {
             g.clear();
             newRect(g, 0, 0, 1, 1)->name = "e";
         }, "ab", "e"},
        {"b brings a to the front", [](Group& g, auto& k) { g.toFront(k[0].get()); }, "abcd", "bcda"},
        {"b brings c to the front", [](Group& g, auto& k) { g.toFront(k[2].get()); }, "abd", "abdc"},
        {"b moves c to another group", [](Group& g, auto& k) { g.parent()->insert(k[2]); }, "abd", "abd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage stage;
        auto g = newGroup(stage.root());
        std::vector<std::shared_ptr<RectObject>> kids;
        for (const char* n : {"a", "b", "c", "d"}) {
            kids.push_back(newRect(*g, 0, 0, 1, 1));
            kids.back()->name = n;
        }
        std::vector<std::shared_ptr<RectObject>> held = kids;
        // Only the walk holds the children from here on: one taken out is freed.
        kids.clear();
        std::string visited;
        auto visitor = [&](DisplayObject& o) {
            if (o.kind() == DisplayObject::Kind::Group) return true;
            if (o.parent() != g.get()) return true;
            visited += o.name;
            if (o.name == "b") c.atB(*g, held);
            return true;
        };
        std::string after;
        {
            walk(stage.root(), visitor);
            for (const ObjectPtr& o : g->children()) {
                ASSERT_TRUE(o) << "an empty slot outlived the walk";
                after += o->name;
            }
        }
        EXPECT_EQ(visited, c.visited);
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(g->numChildren(), after.size());
    }
}

// While a walk is under way the counts and hit tests see no empty slots.
TEST(Walk, TheTreeReadsRightDuringTheWalk) {
    Stage stage;
    auto g = newGroup(stage.root());
    auto a = newRect(*g, 100, 100, 50, 50);
    auto b = newRect(*g, 300, 100, 50, 50);
    b->setTapListener([](DisplayObject&) { return true; });
    std::size_t seenCount = 99;
    bool hitAfterRemoval = false;
    walk(*g, [&](DisplayObject& o) {
        if (&o == a.get()) {
            a->removeSelf();
            seenCount = g->numChildren();
            hitAfterRemoval = stage.hitTap(300, 100) == b.get();
            g->childBounds();
        }
        return true;
    });
    EXPECT_EQ(seenCount, 1u);
    EXPECT_TRUE(hitAfterRemoval);
    EXPECT_EQ(g->numChildren(), 1u);
}
