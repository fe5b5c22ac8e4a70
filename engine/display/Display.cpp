/*
 * Keeps the tree of display objects, maps points between the canvas and each object's own frame,
 * and finds which objects a tap or touch reaches. Groups own their children through shared
 * pointers, while a child points back with a plain pointer that has to be cleared whenever the two
 * part. Hit tests carry a canvas point down through every parent's transform, and bounds go the
 * other way, from children up. Game code may change the tree while it is being walked: a group
 * under a walk empties slots instead of erasing them, and closes the gaps when the outermost walk
 * ends.
 */
#include "engine/display/Display.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tb {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Where a point of an object's local frame lands in its parent's child space.
Point toParent(const DisplayObject& o, double lx, double ly) {
    // Scale first, then rotate, then move. With xScale 2, rotation 90 and the object at (100, 50),
    // local (10, 0) becomes (20, 0), then (0, 20), and lands at (100, 70).
    double sx = lx * o.xScale, sy = ly * o.yScale;
    double r = o.rotation * kPi / 180.0;
    double c = std::cos(r), s = std::sin(r);
    return {o.x + sx * c - sy * s, o.y + sx * s + sy * c};
}

// The object's own rectangle in its local frame (origin at the anchor).
Rect localRect(const DisplayObject& o) {
    // A negative size counts as its absolute value, so the rectangle never has a negative width or
    // height. A 100 by 40 object with both anchors at 0.5 gives {-50, -20, 100, 40}.
    double w = std::fabs(o.width), h = std::fabs(o.height);
    return {-o.anchorX * w, -o.anchorY * h, w, h};
}

bool grow(Rect& acc, bool& any, const Rect& r) {
    // The first rectangle replaces acc outright; otherwise the empty starting value would pull the
    // point (0, 0) into every result.
    if (!any) {
        acc = r;
        any = true;
        return true;
    }
    double x0 = std::min(acc.x, r.x), y0 = std::min(acc.y, r.y);
    double x1 = std::max(acc.x + acc.w, r.x + r.w), y1 = std::max(acc.y + acc.h, r.y + r.h);
    acc = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

// Bounds of an object in its parent's child space, or false when it has
// nothing to measure (an empty group).
bool boundsInParent(const DisplayObject& o, Rect& out) {
    Rect local;
    if (o.kind() == DisplayObject::Kind::Group) {
        const auto& g = static_cast<const Group&>(o);
        if (g.numChildren() == 0) return false;
        // Child bounds are in the group's child space; adding childOrigin brings them into its
        // local frame, which is what toParent expects.
        Rect b = g.childBounds();
        Point off = g.childOrigin();
        local = {b.x + off.x, b.y + off.y, b.w, b.h};
    } else {
        local = localRect(o);
    }
    // Rotation can turn any corner into the extreme one, so all four are mapped and the upright
    // box around them is taken. A 100 by 40 object turned by 90 degrees measures 40 by 100.
    Point c[4] = {toParent(o, local.x, local.y), toParent(o, local.x + local.w, local.y),
                  toParent(o, local.x, local.y + local.h), toParent(o, local.x + local.w, local.y + local.h)};
    double x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Point& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

// Looks at the object's own flags only. Callers that go down from the top cover the ancestors by
// skipping a group that fails here.
bool takesPart(const DisplayObject& o) { return o.isVisible && o.alpha > 0; }

bool clippedOut(const Group& g, double cx, double cy) {
    // A clip without width means the group doesn't clip. The clip rectangle lies in the group's
    // local frame, so childOrigin doesn't move it.
    if (g.clip.w <= 0) return false;
    Point l = g.toLocal(cx, cy);
    return !g.clip.contains(l.x, l.y);
}

// Topmost first: children above their group, later children above earlier.
void collect(Group& g, double cx, double cy, bool wantTap, std::vector<DisplayObject*>& out, bool firstOnly) {
    const auto& kids = g.children();
    // The last child is the front one, hence the reverse order.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        if (!*it) continue;  // a slot emptied during a walk
        DisplayObject& c = **it;
        if (!takesPart(c)) continue;  // hidden or at opacity 0: nothing in it takes a tap
        bool listens = wantTap ? c.hasTapListener() : c.hasTouchListener();
        if (c.kind() == DisplayObject::Kind::Group) {
            auto& cg = static_cast<Group&>(c);
            // A point outside the clip rules out the group itself as well as everything in it.
            if (clippedOut(cg, cx, cy)) continue;
            collect(cg, cx, cy, wantTap, out, firstOnly);
            // Relies on out being empty when the search starts, as any entry means the topmost
            // object has been found.
            if (firstOnly && !out.empty()) return;
        }
        if (listens && c.hitTest(cx, cy)) {
            out.push_back(&c);
            if (firstOnly) return;
        }
    }
}

bool stillTakesTap(const DisplayObject& o, double cx, double cy) {
    // Checks the ancestors too, because a listener may have hidden or removed a whole group above
    // this object.
    return !o.removedInTree() && o.hasTapListener() && o.worldVisible() && o.worldAlpha() > 0 && o.hitTest(cx, cy);
}

}  // namespace

// ---- DisplayObject --------------------------------------------------------

void DisplayObject::removeSelf() {
    // Set before the parent is asked, so an object without a parent also counts as removed.
    removed_ = true;
    if (Group* p = parent_) p->remove(this);  // may free this object: nothing after
}

bool DisplayObject::removedInTree() const {
    // Removing a group marks only the group, so its descendants learn of it by looking up the
    // chain.
    for (const DisplayObject* p = this; p; p = p->parent_)
        if (p->removed_) return true;
    return false;
}

double DisplayObject::worldAlpha() const {
    double a = alpha;
    for (const DisplayObject* p = parent_; p; p = p->parent_) a *= p->alpha;
    return a;
}

bool DisplayObject::worldVisible() const {
    for (const DisplayObject* p = this; p; p = p->parent_)
        if (!p->isVisible) return false;
    return true;
}

Point DisplayObject::toLocal(double cx, double cy) const {
    // Undoes toParent step by step in reverse, after the parent has done the same for its own
    // frame, up to the root. With the object at (100, 50), rotation 90 and xScale 2, the point
    // (100, 70) gives (0, 20), then (20, 0), then local (10, 0).
    Point p = parent_ ? parent_->toChildSpace(cx, cy) : Point{cx, cy};
    double dx = p.x - x, dy = p.y - y;
    double r = -rotation * kPi / 180.0;
    double c = std::cos(r), s = std::sin(r);
    double rx = dx * c - dy * s, ry = dx * s + dy * c;
    constexpr double inf = std::numeric_limits<double>::infinity();
    // A zero scale can't be undone. Infinity lies outside every finite rectangle, so such an
    // object is never hit.
    return {xScale != 0 ? rx / xScale : inf, yScale != 0 ? ry / yScale : inf};
}

bool DisplayObject::hitTest(double cx, double cy) const {
    if (kind_ == Kind::Group) {
        const auto& g = static_cast<const Group&>(*this);
        if (clippedOut(g, cx, cy)) return false;
        // A group is hit where one of its shown children is hit; its own width and height play no
        // part, and the gaps between children let the point through.
        for (const auto& c : g.children())
            if (c && takesPart(*c) && c->hitTest(cx, cy)) return true;
        return false;
    }
    if (xScale == 0 || yScale == 0) return false;
    Point l = toLocal(cx, cy);
    return localRect(*this).contains(l.x, l.y);
}

// ---- Sprite ----------------------------------------------------------------

const SpriteSequence& SpriteObject::current() const {
    // Falls back from the named sequence to the first one, then to the whole sheet as a single
    // sequence. The result is a reference, good only until the sequences change.
    for (const auto& s : sequences)
        if (s.name == seq_) return s;
    if (!sequences.empty()) return sequences.front();
    whole_.count = std::max(1, sheet.frameCount);
    return whole_;
}

void SpriteObject::setSequence(const std::string& name) {
    seq_ = name;
    // Choosing a sequence shows its start frame and stops there; play() has to follow to set it
    // going.
    playing_ = false;
    finished_ = false;
    elapsed_ = 0;
    frame_ = current().start;
}

void SpriteObject::play() {
    // Only a finished sequence starts over; a paused one goes on from where it stood.
    if (finished_) {
        finished_ = false;
        elapsed_ = 0;
    }
    playing_ = true;
    showElapsed();
}

void SpriteObject::pause() { playing_ = false; }

void SpriteObject::update(double ms) {
    if (!playing_ || ms <= 0) return;
    elapsed_ += ms;
    showElapsed();
}

// Counts from 1 within the current sequence, whatever frame of the sheet it starts on.
int SpriteObject::sequenceFrame() const { return frame_ - current().start + 1; }

void SpriteObject::showElapsed() {
    const SpriteSequence& s = current();
    int count = std::max(1, s.count);
    // Without a time of its own a sequence runs at 30 frames a second, so 12 frames take 400 ms.
    double pass = s.timeMs > 0 ? s.timeMs : count * 1000.0 / 30.0;
    // A loopCount of 0 or less repeats forever. Two loops of 500 ms end at 1000 ms, where the
    // remainder below would be 0 and show the first frame again.
    if (s.loopCount > 0 && elapsed_ >= s.loopCount * pass) {
        // Done: stay on the last frame of the sequence.
        frame_ = s.start + count - 1;
        playing_ = false;
        finished_ = true;
        return;
    }
    // With 10 frames in 500 ms, 620 ms elapsed leaves 120 ms into the pass; at 50 ms a frame that
    // is index 2.
    int idx = static_cast<int>(std::floor(std::fmod(elapsed_, pass) / (pass / count)));
    // The clamp guards against rounding that would give an index one past the last frame.
    frame_ = s.start + std::clamp(idx, 0, count - 1);
}

// ---- Group ------------------------------------------------------------------

Group::~Group() {
    // Others may still hold a child after the group is gone, and its parent pointer would then
    // dangle.
    for (auto& c : children_) {
        if (!c) continue;
        c->parent_ = nullptr;
        c->removed_ = true;
    }
}

void Group::detach(std::vector<ObjectPtr>::iterator it) {
    // Erasing would shift later children under a running walk, which would then skip one. The slot
    // may hold the last reference, so callers keep their own while they still use the child.
    if (walking_ > 0) {
        it->reset();
        ++holes_;
    } else {
        children_.erase(it);
    }
}

void Group::endWalk() {
    // Walks of one group can nest, so only the outermost one closes the gaps.
    if (--walking_ > 0 || holes_ == 0) return;
    children_.erase(std::remove(children_.begin(), children_.end(), nullptr), children_.end());
    holes_ = 0;
}

void Group::insert(ObjectPtr child) {
    if (!child || child.get() == this) return;
    // Inserting a child its group already holds just brings it to the front.
    if (child->parent_ == this) {
        toFront(child.get());
        return;
    }
    // An object has one parent at most, so it leaves the old group first. The child parameter
    // keeps it alive in between.
    if (Group* old = child->parent_) {
        auto& v = old->children_;
        auto it = std::find(v.begin(), v.end(), child);
        if (it != v.end()) old->detach(it);
    }
    child->parent_ = this;
    child->removed_ = false;
    children_.push_back(std::move(child));
}

void Group::remove(DisplayObject* child) {
    if (!child) return;
    auto it = std::find_if(children_.begin(), children_.end(), [&](const ObjectPtr& p) { return p.get() == child; });
    if (it == children_.end()) return;
    ObjectPtr keep = *it;  // freed when this returns, not while we still use it
    detach(it);
    keep->parent_ = nullptr;
    keep->removed_ = true;
}

void Group::clear() {
    // Holds the children until the function returns, so none is freed before the group's list and
    // the child's own fields are settled.
    std::vector<ObjectPtr> gone;
    if (walking_ > 0) {
        // Empty every slot in place; the list itself stays for the walk.
        gone.reserve(children_.size());
        for (auto& c : children_) {
            if (!c) continue;
            // Moving out leaves a null slot, which is just what a hole is.
            gone.push_back(std::move(c));
            ++holes_;
        }
    } else {
        gone.swap(children_);
    }
    for (auto& c : gone) {
        c->parent_ = nullptr;
        c->removed_ = true;
    }
}

void Group::toFront(DisplayObject* child) {
    if (!child) return;
    auto it = std::find_if(children_.begin(), children_.end(), [&](const ObjectPtr& p) { return p.get() == child; });
    if (it == children_.end()) return;
    if (walking_ > 0) {
        // Its old slot empties and it goes on the end.
        ObjectPtr keep = std::move(*it);
        ++holes_;
        // Past the end the running walk fixed at its start, so the child isn't visited twice; one
        // not yet reached waits for the next walk.
        children_.push_back(std::move(keep));
    } else {
        // Moves one child to the end and keeps the order of the rest: B to the front turns A, B,
        // C, D into A, C, D, B.
        std::rotate(it, it + 1, children_.end());
    }
}

Rect Group::childBounds() const {
    Rect acc;
    bool any = false;
    for (const auto& c : children_) {
        Rect r;
        // Hidden children count too; only empty slots and empty groups are left out.
        if (c && boundsInParent(*c, r)) grow(acc, any, r);
    }
    return any ? acc : Rect{};
}

Point Group::childOrigin() const {
    Point o{contentOffsetX, contentOffsetY};
    if (anchorChildren_ && numChildren() > 0) {
        // Shifts the children so that the anchor point of their bounds falls on the group's
        // origin. Bounds {10, 20, 100, 40} with anchors 0.5 give (-60, -40), which takes their
        // centre (60, 40) to (0, 0). Adding or moving a child can therefore shift all the others.
        Rect b = childBounds();
        o.x -= b.x + anchorX * b.w;
        o.y -= b.y + anchorY * b.h;
    }
    return o;
}

Point Group::toChildSpace(double cx, double cy) const {
    Point l = toLocal(cx, cy);
    Point o = childOrigin();
    return {l.x - o.x, l.y - o.y};
}

// ---- factories ----------------------------------------------------------------

namespace {
template <class T>
void place(T& o, double x, double y, double w, double h) {
    o.x = x;
    o.y = y;
    o.width = w;
    o.height = h;
    // Keeps the position given at creation, apart from x and y, which may change later.
    o.oriX = x;
    o.oriY = y;
}
}  // namespace

std::shared_ptr<ImageObject> newImage(Group& parent, const std::string& file, double w, double h, double x, double y) {
    auto o = std::make_shared<ImageObject>();
    o->file = file;
    place(*o, x, y, w, h);
    // The parent shares ownership, so the caller may drop the returned pointer and the object
    // stays in the tree. The other factories work the same way.
    parent.insert(o);
    return o;
}

std::shared_ptr<TextObject> newText(Group& parent, const std::string& text, const std::string& font, double size,
                                    double x, double y) {
    auto o = std::make_shared<TextObject>();
    o->text = text;
    o->font = font;
    o->fontSize = size;
    // A first guess of the size; the renderer measures the real one.
    std::size_t glyphs = 0;
    for (unsigned char ch : text)
        if ((ch & 0xC0) != 0x80) ++glyphs;
    place(*o, x, y, size * 0.55 * static_cast<double>(glyphs), size * 1.2);
    parent.insert(o);
    return o;
}

std::shared_ptr<RectObject> newRect(Group& parent, double x, double y, double w, double h) {
    auto o = std::make_shared<RectObject>();
    place(*o, x, y, w, h);
    parent.insert(o);
    return o;
}

std::shared_ptr<SpriteObject> newSprite(Group& parent, const SpriteSheet& sheet, std::vector<SpriteSequence> seqs) {
    auto o = std::make_shared<SpriteObject>();
    o->sheet = sheet;
    o->sequences = std::move(seqs);
    place(*o, 0, 0, sheet.frameW, sheet.frameH);
    // Has to follow the assignment of sheet and sequences, since it reads the start frame from
    // them.
    o->setSequence(o->sequences.empty() ? std::string() : o->sequences.front().name);
    parent.insert(o);
    return o;
}

std::shared_ptr<Group> newGroup(Group& parent) {
    auto g = std::make_shared<Group>();
    parent.insert(g);
    return g;
}

// ---- Stage ---------------------------------------------------------------------

Stage::Stage() : root_(std::make_shared<Group>()), overlay_(std::make_shared<Group>()) {}

std::vector<DisplayObject*> Stage::tapCandidates(double x, double y) {
    std::vector<DisplayObject*> out;
    // The overlay ranks above everything in the root, so it is searched first.
    for (Group* g : {overlay_.get(), root_.get()})
        if (takesPart(*g)) collect(*g, x, y, true, out, false);
    return out;
}

DisplayObject* Stage::hitTap(double x, double y) {
    std::vector<DisplayObject*> out;
    for (Group* g : {overlay_.get(), root_.get()}) {
        if (takesPart(*g)) collect(*g, x, y, true, out, true);
        if (!out.empty()) return out.front();
    }
    return nullptr;
}

DisplayObject* Stage::hitTouch(double x, double y) {
    std::vector<DisplayObject*> out;
    for (Group* g : {overlay_.get(), root_.get()}) {
        if (takesPart(*g)) collect(*g, x, y, false, out, true);
        if (!out.empty()) return out.front();
    }
    return nullptr;
}

bool Stage::dispatchTap(double x, double y) {
    // Hold every candidate first: a listener may remove objects beneath it.
    std::vector<ObjectPtr> order;
    // The candidates are plain pointers; they are turned into owning ones before any listener
    // runs.
    for (DisplayObject* o : tapCandidates(x, y)) order.push_back(o->shared_from_this());
    for (auto& o : order) {
        // An earlier listener may have hidden, unhooked or removed this one.
        if (!stillTakesTap(*o, x, y)) continue;
        // A listener that returns false lets the tap through to the next object beneath.
        if (o->dispatchTap()) return true;
    }
    return false;
}

namespace {

// Sprites run no code of the game when they advance, so the tree holds still
// and a plain walk does.
void advanceSprites(Group& g, double ms) {
    for (const ObjectPtr& c : g.children()) {
        if (!c) continue;
        if (c->kind() == DisplayObject::Kind::Sprite)
            static_cast<SpriteObject&>(*c).update(ms);
        else if (c->kind() == DisplayObject::Kind::Group)
            advanceSprites(static_cast<Group&>(*c), ms);
    }
}

}  // namespace

void Stage::updateSprites(double ms) {
    advanceSprites(*root_, ms);
    advanceSprites(*overlay_, ms);
}

void walk(Group& g, const std::function<bool(DisplayObject&)>& visit) {
    // While this is in scope, removals leave holes and so the indexes below stay true.
    Group::Walking hold(g);
    const auto& kids = g.children();
    // Children added during the walk go on the end and wait for the next one.
    const std::size_t n = kids.size();
    // Goes by index, because a child added by the visitor may make the vector move its storage and
    // would break an iterator.
    for (std::size_t i = 0; i < n; ++i) {
        ObjectPtr c = kids[i];  // the visitor may take it out, and free it
        if (!c) continue;
        // A visitor returning false keeps the walk out of that object's children; its siblings
        // still get their turn.
        if (!visit(*c)) continue;
        if (c->kind() == DisplayObject::Kind::Group) walk(static_cast<Group&>(*c), visit);
    }
}

}  // namespace tb
