#pragma once
// A Box2D world. Bodies take their size from their display object and drive
// its position and rotation; removing the object removes the body.
#include <memory>
#include <string>

#include "engine/display/Display.h"

namespace tb {

struct BodyDef {
    bool dynamic = true;
    double density = 1, friction = 0.3, bounce = 0.2, gravityScale = 1;
};

class Physics {
public:
    Physics();
    ~Physics();
    void start();   // (re)start stepping; the world persists
    void stop();    // stop stepping (bodies stay)
    void pause() { stop(); }
    bool isRunning() const;
    void setGravity(double gx, double gy);  // m/s^2, y down
    Point gravity() const;
    void setScale(double unitsPerMetre);    // default 30
    double scale() const;
    // Bodies never sleep. Size from the object's width x height x scale.
    bool addBody(const ObjectPtr& obj, const BodyDef& def);
    // A force in newtons at a canvas point (the body's centre when omitted).
    void applyForce(DisplayObject& obj, double fx, double fy);
    void applyForce(DisplayObject& obj, double fx, double fy, double px, double py);
    // Linear velocity in canvas units per second.
    Point velocity(DisplayObject& obj) const;
    // Static wall of the given canvas rectangle (zero thickness allowed: a
    // thin wall is thickened away from the middle of the canvas, so that its
    // inner face stays where it was drawn).
    bool addStaticRect(const ObjectPtr& obj);
    void removeBody(DisplayObject& obj);
    void clear();  // remove every body
    int bodyCount() const;
    // Step by dt ms when running, in fixed 1/60 s steps; drop bodies whose
    // objects were removed. Objects are taken to sit in groups at the canvas
    // origin (scene views), so their x, y are canvas units.
    void step(double dtMs);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tb
