#include "engine/physics/Physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Console.h"

namespace tb {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kStepMs = 1000.0 / 60.0;  // one world step per 60 fps frame
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// A long frame is caught up in whole steps, but never more than this many at
// once (a stalled machine must not make the world spiral).
constexpr int kMaxSubSteps = 8;
// Walls may be drawn with no thickness at all; the body then gets this much
// (canvas units), grown away from the middle of the canvas so that the face
// the bubbles touch stays where the scene put it.
constexpr double kMinWallThickness = 16;
// Box2D cannot build a box without area; the smallest side of a moving body.
constexpr double kMinBodySide = 0.5;

}  // namespace

struct Physics::Impl {
    struct Body {
        std::weak_ptr<DisplayObject> obj;
        DisplayObject* raw = nullptr;
        b2Body* body = nullptr;
    };

    b2World world{b2Vec2(0.0f, 9.8f)};
    bool running = false;
    double scale = 30;  // canvas units per metre
    double pending = 0;  // ms not yet stepped
    std::vector<Body> bodies;

    Impl() {
        world.SetAllowSleeping(false);
        world.SetContinuousPhysics(true);
    }

    Body* find(const DisplayObject& o) {
        for (auto& b : bodies)
            if (b.raw == &o && !b.obj.expired()) return &b;
        return nullptr;
    }
    const Body* find(const DisplayObject& o) const { return const_cast<Impl*>(this)->find(o); }

    void destroy(std::size_t i) {
        Body& b = bodies[i];
        if (auto o = b.obj.lock())
            if (o->bodyTag == b.body) o->bodyTag = nullptr;
        world.DestroyBody(b.body);
        bodies.erase(bodies.begin() + static_cast<std::ptrdiff_t>(i));
    }

    // Bodies whose objects left the stage go with them.
    void dropRemoved() {
        for (std::size_t i = bodies.size(); i-- > 0;) {
            auto o = bodies[i].obj.lock();
            if (!o || o->removedInTree()) destroy(i);
        }
    }

    b2Vec2 toWorld(double x, double y) const {
        return b2Vec2(static_cast<float>(x / scale), static_cast<float>(y / scale));
    }

    // A box about the object's anchor point, so that the body turns about
    // the same point the object is drawn about.
    bool make(const ObjectPtr& obj, bool dynamic, double w, double h, double cx, double cy, const BodyDef& def) {
        if (!obj) return false;
        if (Body* old = find(*obj)) {
            // A second body on one object replaces the first.
            for (std::size_t i = 0; i < bodies.size(); ++i)
                if (&bodies[i] == old) {
                    destroy(i);
                    break;
                }
        }
        b2BodyDef bd;
        bd.type = dynamic ? b2_dynamicBody : b2_staticBody;
        bd.position = toWorld(obj->x, obj->y);
        bd.angle = static_cast<float>(obj->rotation * kPi / 180.0);
        bd.allowSleep = false;
        bd.awake = true;
        bd.gravityScale = static_cast<float>(def.gravityScale);
        b2Body* body = world.CreateBody(&bd);

        b2PolygonShape box;
        box.SetAsBox(static_cast<float>(w / 2 / scale), static_cast<float>(h / 2 / scale),
                     b2Vec2(static_cast<float>(cx / scale), static_cast<float>(cy / scale)), 0.0f);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.density = static_cast<float>(def.density);
        fd.friction = static_cast<float>(def.friction);
        fd.restitution = static_cast<float>(def.bounce);
        body->CreateFixture(&fd);
        body->SetSleepingAllowed(false);

        obj->bodyTag = body;
        bodies.push_back({obj, obj.get(), body});
        return true;
    }

    void drive() {
        for (auto& b : bodies) {
            if (b.body->GetType() == b2_staticBody) continue;  // walls stay exactly where they were put
            auto o = b.obj.lock();
            if (!o) continue;
            b2Vec2 p = b.body->GetPosition();
            o->x = p.x * scale;
            o->y = p.y * scale;
            o->rotation = b.body->GetAngle() * 180.0 / kPi;
        }
    }
};

Physics::Physics() : impl_(std::make_unique<Impl>()) {}
Physics::~Physics() { clear(); }

void Physics::start() {
    if (!impl_->running) impl_->pending = 0;
    impl_->running = true;
}
void Physics::stop() { impl_->running = false; }
bool Physics::isRunning() const { return impl_->running; }

void Physics::setGravity(double gx, double gy) {
    impl_->world.SetGravity(b2Vec2(static_cast<float>(gx), static_cast<float>(gy)));
}
Point Physics::gravity() const {
    b2Vec2 g = impl_->world.GetGravity();
    return {g.x, g.y};
}

void Physics::setScale(double unitsPerMetre) {
    if (!(unitsPerMetre > 0) || !std::isfinite(unitsPerMetre)) {
        Console::diag("physics: scale must be a positive number of units per metre");
        return;
    }
    impl_->scale = unitsPerMetre;
}
double Physics::scale() const { return impl_->scale; }

bool Physics::addBody(const ObjectPtr& obj, const BodyDef& def) {
    if (!obj) return false;
    if (!def.dynamic) return addStaticRect(obj);
    double w = std::max(kMinBodySide, std::fabs(obj->width * obj->xScale));
    double h = std::max(kMinBodySide, std::fabs(obj->height * obj->yScale));
    double cx = (0.5 - obj->anchorX) * w, cy = (0.5 - obj->anchorY) * h;
    return impl_->make(obj, true, w, h, cx, cy, def);
}

bool Physics::addStaticRect(const ObjectPtr& obj) {
    if (!obj) return false;
    double w = std::fabs(obj->width * obj->xScale), h = std::fabs(obj->height * obj->yScale);
    double cx = (0.5 - obj->anchorX) * w, cy = (0.5 - obj->anchorY) * h;
    // A wall of no (or next to no) thickness: thicken it outwards.
    if (w < kMinWallThickness) {
        double extra = kMinWallThickness - w;
        cx += (obj->x + cx < kCanvasW / 2.0 ? -extra : extra) / 2;
        w = kMinWallThickness;
    }
    if (h < kMinWallThickness) {
        double extra = kMinWallThickness - h;
        cy += (obj->y + cy < kCanvasH / 2.0 ? -extra : extra) / 2;
        h = kMinWallThickness;
    }
    BodyDef def;
    def.dynamic = false;
    return impl_->make(obj, false, w, h, cx, cy, def);
}

void Physics::applyForce(DisplayObject& obj, double fx, double fy) {
    Impl::Body* b = impl_->find(obj);
    if (!b) return;
    b->body->ApplyForceToCenter(b2Vec2(static_cast<float>(fx), static_cast<float>(fy)), true);
}

void Physics::applyForce(DisplayObject& obj, double fx, double fy, double px, double py) {
    Impl::Body* b = impl_->find(obj);
    if (!b) return;
    b->body->ApplyForce(b2Vec2(static_cast<float>(fx), static_cast<float>(fy)), impl_->toWorld(px, py), true);
}

Point Physics::velocity(DisplayObject& obj) const {
    const Impl::Body* b = impl_->find(obj);
    if (!b) return {};
    b2Vec2 v = b->body->GetLinearVelocity();
    return {v.x * impl_->scale, v.y * impl_->scale};  // canvas units per second
}

void Physics::removeBody(DisplayObject& obj) {
    for (std::size_t i = 0; i < impl_->bodies.size(); ++i)
        if (impl_->bodies[i].raw == &obj) {
            impl_->destroy(i);
            return;
        }
}

void Physics::clear() {
    while (!impl_->bodies.empty()) impl_->destroy(impl_->bodies.size() - 1);
}

int Physics::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }

void Physics::step(double dtMs) {
    impl_->dropRemoved();
    if (!impl_->running || !(dtMs > 0)) return;
    impl_->pending += dtMs;
    int steps = 0;
    // The small allowance keeps a 16.666.. ms frame from being a hair short.
    while (impl_->pending >= kStepMs - 1e-6 && steps < kMaxSubSteps) {
        impl_->world.Step(static_cast<float>(kStepMs / 1000.0), kVelocityIterations, kPositionIterations);
        impl_->pending -= kStepMs;
        ++steps;
    }
    if (steps == kMaxSubSteps) impl_->pending = 0;
    if (impl_->pending < 0) impl_->pending = 0;
    if (steps > 0) impl_->drive();
}

}  // namespace tb
