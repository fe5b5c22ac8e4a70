// The physics world: falling, forces, walls, removal and stepping.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/physics/Physics.h"

using namespace tb;

namespace {

constexpr double kFrame = 1000.0 / 60.0;

struct World {
    Stage stage;
    Physics physics;

    std::shared_ptr<RectObject> box(double x, double y, double w = 60, double h = 60) {
        return newRect(stage.root(), x, y, w, h);
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) physics.step(kFrame);
    }
    // The menu's four walls, just outside the canvas, two of them with no
    // thickness at all.
    void walls() {
        for (auto [x, y, w, h] : {std::array<double, 4>{1024, -1, 2048, 0}, {1024, 1537, 2048, 1},
                                   {-1, 768, 0, 1536}, {2049, 768, 0, 1536}})
            ASSERT_TRUE(physics.addStaticRect(box(x, y, w, h)));
    }
};

BodyDef dynamicBody(double gravityScale = 1, double bounce = 0.2) {
    BodyDef d;
    d.density = 0.3;
    d.friction = 0.3;
    d.bounce = bounce;
    d.gravityScale = gravityScale;
    return d;
}

}  // namespace

TEST(Physics, Defaults) {
    Physics p;
    EXPECT_FALSE(p.isRunning());
    EXPECT_DOUBLE_EQ(p.scale(), 30);
    EXPECT_NEAR(p.gravity().x, 0, 1e-6);
    EXPECT_NEAR(p.gravity().y, 9.8, 1e-6);
}

// One second of free fall from rest: about g/2 metres, times the scale.
TEST(Physics, FallsUnderGravity) {
    struct Case {
        double gx, gy, gravityScale, scale;
    } cases[] = {
        {0, 9.8, 1, 30},    // down, as the credits set it
        {0, 9.8, 0.1, 30},  // the credits' bubbles fall ten times slower
        {0, 50, 1, 30},     // the menu after "landscapeRight"
        {-50, 0, 1, 30},    // sideways
        {0, 9.8, 1, 60},    // a larger scale falls further on the canvas
        {0, 9.8, 0, 30},    // gravity scale 0 floats
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "g=(" << c.gx << "," << c.gy << ") scale " << c.gravityScale
                                        << " units/m " << c.scale);
        World w;
        w.physics.setScale(c.scale);
        w.physics.setGravity(c.gx, c.gy);
        auto b = w.box(1024, 700);
        ASSERT_TRUE(w.physics.addBody(b, dynamicBody(c.gravityScale)));
        w.physics.start();
        w.run(60);
        double expectX = 0.5 * c.gx * c.gravityScale * c.scale, expectY = 0.5 * c.gy * c.gravityScale * c.scale;
        // Stepped integration runs a little ahead of the exact curve.
        EXPECT_NEAR(b->x - 1024, expectX, std::fabs(expectX) * 0.05 + 0.01);
        EXPECT_NEAR(b->y - 700, expectY, std::fabs(expectY) * 0.05 + 0.01);
    }
}

TEST(Physics, StoppedWorldHoldsStillAndResumes) {
    World w;
    auto b = w.box(500, 500);
    w.physics.addBody(b, dynamicBody());
    w.run(30);  // never started
    EXPECT_DOUBLE_EQ(b->y, 500);
    w.physics.start();
    w.run(30);
    double moved = b->y;
    EXPECT_GT(moved, 500);
    w.physics.stop();
    w.run(30);
    EXPECT_DOUBLE_EQ(b->y, moved);
    EXPECT_EQ(w.physics.bodyCount(), 1);  // stopping keeps the bodies
    w.physics.start();
    w.run(1);
    EXPECT_GT(b->y, moved);
}

TEST(Physics, ForcePushesTheWayItPoints) {
    struct Case {
        double fx, fy;
    } cases[] = {{400, 0}, {-400, 0}, {0, 400}, {0, -400}, {300, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "force (" << c.fx << "," << c.fy << ")");
        World w;
        w.physics.setGravity(0, 0);
        auto b = w.box(1024, 768);
        w.physics.addBody(b, dynamicBody());
        w.physics.start();
        w.physics.applyForce(*b, c.fx, c.fy);
        w.run(30);
        Point v = w.physics.velocity(*b);
        // Metres are single precision in the world: a thousandth of a unit is noise.
        auto sign = [](double d) { return (d > 1e-3) - (d < -1e-3); };
        EXPECT_EQ(sign(v.x), sign(c.fx));
        EXPECT_EQ(sign(v.y), sign(c.fy));
        EXPECT_EQ(sign(b->x - 1024), sign(c.fx));
        EXPECT_EQ(sign(b->y - 768), sign(c.fy));
        EXPECT_NEAR(b->rotation, 0, 1e-6);  // pushed through its centre: no turn
    }
}

TEST(Physics, ForceAtAPointTurnsTheBody) {
    World w;
    w.physics.setGravity(0, 0);
    auto b = w.box(1024, 768, 200, 40);
    w.physics.addBody(b, dynamicBody());
    w.physics.start();
    // Pushed down at its right end: it turns clockwise on screen.
    w.physics.applyForce(*b, 0, 500, 1124, 768);
    w.run(10);
    EXPECT_GT(b->rotation, 0);
    EXPECT_GT(b->y, 768);
}

TEST(Physics, ZeroThicknessWallsHoldBodies) {
    struct Case {
        double gx, gy;
    } cases[] = {{0, 50}, {0, -50}, {50, 0}, {-50, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "gravity (" << c.gx << "," << c.gy << ")");
        World w;
        w.walls();
        w.physics.setGravity(c.gx, c.gy);
        auto b = w.box(900, 600, 208, 172);
        w.physics.addBody(b, dynamicBody(1, 1));
        w.physics.start();
        // Thrown hard at the wall, then left to bounce for five seconds.
        w.physics.applyForce(*b, c.gx * 2000, c.gy * 2000);
        for (int i = 0; i < 300; ++i) {
            w.physics.step(kFrame);
            ASSERT_GT(b->x, -1) << "frame " << i;
            ASSERT_LT(b->x, 2049) << "frame " << i;
            ASSERT_GT(b->y, -1) << "frame " << i;
            ASSERT_LT(b->y, 1537) << "frame " << i;
        }
    }
}

TEST(Physics, WallsStayWhereTheSceneDrewThem) {
    World w;
    w.walls();
    w.physics.start();
    w.run(10);
    const auto& kids = w.stage.root().children();
    ASSERT_EQ(kids.size(), 4u);
    EXPECT_DOUBLE_EQ(kids[0]->y, -1);
    EXPECT_DOUBLE_EQ(kids[1]->y, 1537);
    EXPECT_DOUBLE_EQ(kids[2]->x, -1);
    EXPECT_DOUBLE_EQ(kids[3]->x, 2049);
    EXPECT_DOUBLE_EQ(kids[0]->height, 0);  // the drawn size is left alone
}

// Bubbles lying still on the floor must still feel a change of gravity
// (the menu turns gravity with the device); sleeping bodies would not.
TEST(Physics, RestingBodiesNeverSleep) {
    World w;
    w.walls();
    w.physics.setGravity(0, 50);
    auto b = w.box(1024, 1400, 200, 170);
    w.physics.addBody(b, dynamicBody());
    w.physics.start();
    w.run(600);  // ten seconds: long at rest on the bottom wall
    double resting = b->y;
    EXPECT_NEAR(resting, 1537 - 85, 3);
    w.physics.setGravity(0, -50);
    w.run(30);
    EXPECT_LT(b->y, resting - 50);
}

TEST(Physics, BodyDrivesRotationInDegrees) {
    World w;
    w.physics.setGravity(0, 0);
    auto b = w.box(1024, 768, 100, 100);
    b->rotation = 30;
    w.physics.addBody(b, dynamicBody());
    w.physics.start();
    w.run(1);
    EXPECT_NEAR(b->rotation, 30, 1e-3);
}

TEST(Physics, RemovedObjectLosesItsBodyOnTheNextStep) {
    World w;
    auto a = w.box(300, 300);
    auto b = w.box(600, 300);
    auto view = newGroup(w.stage.root());
    auto c = newRect(*view, 900, 300, 60, 60);
    w.physics.addBody(a, dynamicBody());
    w.physics.addBody(b, dynamicBody());
    w.physics.addBody(c, dynamicBody());
    w.physics.start();
    EXPECT_EQ(w.physics.bodyCount(), 3);

    a->removeSelf();
    a->removeSelf();  // twice is harmless
    w.run(1);
    EXPECT_EQ(w.physics.bodyCount(), 2);
    EXPECT_DOUBLE_EQ(a->y, 300);  // no longer driven

    view->clear();  // a recycled view takes its bodies with it
    w.run(1);
    EXPECT_EQ(w.physics.bodyCount(), 1);

    std::weak_ptr<RectObject> gone = b;
    b->removeSelf();
    b.reset();
    EXPECT_TRUE(gone.expired());  // the world holds no object alive
    w.physics.stop();
    w.run(1);  // dropped even while stopped
    EXPECT_EQ(w.physics.bodyCount(), 0);
}

TEST(Physics, RemoveBodyAndClear) {
    World w;
    auto a = w.box(300, 300);
    auto b = w.box(600, 300);
    w.physics.addBody(a, dynamicBody());
    w.physics.addBody(b, dynamicBody());
    w.physics.addBody(b, dynamicBody());  // a second body replaces the first
    EXPECT_EQ(w.physics.bodyCount(), 2);
    w.physics.removeBody(*a);
    w.physics.removeBody(*a);
    EXPECT_EQ(w.physics.bodyCount(), 1);
    EXPECT_EQ(a->bodyTag, nullptr);
    w.physics.start();
    w.run(10);
    EXPECT_DOUBLE_EQ(a->y, 300);
    EXPECT_GT(b->y, 300);
    w.physics.applyForce(*a, 100, 0);  // no body: nothing happens
    w.physics.clear();
    EXPECT_EQ(w.physics.bodyCount(), 0);
}

// The world steps 1/60 s at a time whatever the frame length, so a slow
// frame catches up instead of taking one long, unstable step.
TEST(Physics, FixedStepsWhateverTheFrameLength) {
    World even, slow;
    auto a = even.box(1024, 300);
    auto b = slow.box(1024, 300);
    even.physics.addBody(a, dynamicBody());
    slow.physics.addBody(b, dynamicBody());
    even.physics.start();
    slow.physics.start();
    even.run(6);
    for (int i = 0; i < 3; ++i) slow.physics.step(2 * kFrame);
    EXPECT_NEAR(a->y, b->y, 1e-4);
    // Half frames: every second one steps.
    World half;
    auto c = half.box(1024, 300);
    half.physics.addBody(c, dynamicBody());
    half.physics.start();
    for (int i = 0; i < 12; ++i) half.physics.step(kFrame / 2);
    EXPECT_NEAR(a->y, c->y, 1e-4);
}

TEST(Physics, DegenerateInputIsHarmless) {
    World w;
    EXPECT_FALSE(w.physics.addBody(nullptr, dynamicBody()));
    EXPECT_FALSE(w.physics.addStaticRect(nullptr));
    auto flat = w.box(500, 500, 0, 0);  // no size at all
    EXPECT_TRUE(w.physics.addBody(flat, dynamicBody()));
    w.physics.setScale(0);  // refused
    EXPECT_DOUBLE_EQ(w.physics.scale(), 30);
    w.physics.start();
    w.run(10);
    EXPECT_GT(flat->y, 500);
}

// The credits' world: eight bubbles and a strip 2056 wide that cannot fit
// between side walls 2050 apart and starts overlapping two walls. Whatever
// the world makes of the strip, nothing may leave the canvas or blow up.
TEST(Physics, CreditsWorldKeepsEverythingInside) {
    World w;
    w.physics.setScale(30);
    w.physics.setGravity(0, 9.8);
    w.walls();
    struct Bubble {
        double x, y, wdt, hgt;
    } bubbles[] = {{1636, 444, 212, 178}, {1159, 492, 208, 172}, {1560, 191, 194, 148},
                   {285, 633, 208, 170},  {1017, 1398, 2056, 312}, {1345, 137, 196, 152},
                   {930, 723, 208, 180},  {786, 296, 214, 190},  {432, 326, 188, 140}};
    std::vector<std::shared_ptr<RectObject>> bodies;
    for (const auto& b : bubbles) {
        bodies.push_back(w.box(b.x, b.y, b.wdt, b.hgt));
        ASSERT_TRUE(w.physics.addBody(bodies.back(), dynamicBody(0.1, 1)));
    }
    w.physics.start();
    for (int i = 0; i < 60 * 60; ++i) {  // one minute on screen
        w.physics.step(kFrame);
        for (std::size_t k = 0; k < bodies.size(); ++k) {
            const auto& o = *bodies[k];
            ASSERT_TRUE(std::isfinite(o.x) && std::isfinite(o.y)) << "body " << k << " frame " << i;
            ASSERT_GT(o.x, 0) << "body " << k << " frame " << i;
            ASSERT_LT(o.x, 2048) << "body " << k << " frame " << i;
            ASSERT_GT(o.y, 0) << "body " << k << " frame " << i;
            ASSERT_LT(o.y, 1536) << "body " << k << " frame " << i;
        }
    }
    EXPECT_DOUBLE_EQ(bodies[4]->width, 2056);  // the strip keeps its size
}
