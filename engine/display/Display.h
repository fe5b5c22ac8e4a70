#pragma once
// Display objects: images, texts, rectangles, sprites and groups.
//
// Objects live in a tree of groups owned by shared_ptr. Draw order is
// insertion order (later children on top). Removing an object twice, or
// touching one that was removed, is harmless: the object simply stays out of
// the tree and its fields can still be read and written.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Types.h"

namespace tb {

class Group;
class DisplayObject;
using ObjectPtr = std::shared_ptr<DisplayObject>;

// Touch phases as the game sees them.
enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct TouchEvent {
    TouchPhase phase = TouchPhase::Began;
    int id = 0;               // finger id (multi-touch)
    double x = 0, y = 0;      // current position, canvas units
    double xStart = 0, yStart = 0;  // where this touch began
};

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    enum class Kind { Image, Text, Rect, Sprite, Group };
    explicit DisplayObject(Kind k) : kind_(k) {}
    virtual ~DisplayObject() = default;
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    Kind kind() const { return kind_; }

    // Transform and look. x, y is where the anchor point sits (the centre by
    // default); rotation in degrees, clockwise as on screen.
    double x = 0, y = 0;
    double anchorX = 0.5, anchorY = 0.5;
    double xScale = 1, yScale = 1;
    double rotation = 0;
    double alpha = 1;
    bool isVisible = true;
    double width = 0, height = 0;  // unscaled size in canvas units
    Color fill{1, 1, 1, 1};

    // The Layer record that every layer a scene builds carries.
    std::string name;
    double oriX = 0, oriY = 0, oriXs = 1, oriYs = 1, oldAlpha = 1;
    std::string type;    // "sprite" for sprites
    std::string myName;  // physics bubbles

    // Tap listener: returns true to consume the tap.
    using TapListener = std::function<bool(DisplayObject&)>;
    void setTapListener(TapListener l) { tap_ = std::move(l); }
    void removeTapListener() { tap_ = nullptr; }
    bool hasTapListener() const { return static_cast<bool>(tap_); }
    bool dispatchTap() { return tap_ ? tap_(*this) : false; }

    // Touch listener on the object (began/moved/ended within it).
    using TouchListener = std::function<bool(DisplayObject&, const TouchEvent&)>;
    void setTouchListener(TouchListener l) { touch_ = std::move(l); }
    bool hasTouchListener() const { return static_cast<bool>(touch_); }
    bool dispatchTouch(const TouchEvent& e) { return touch_ ? touch_(*this, e) : false; }

    // Remove from the parent group. Safe to call any number of times.
    void removeSelf();
    bool removed() const { return removed_; }
    Group* parent() const { return parent_; }
    // Removed itself, or sits in a group that was removed: either way it is
    // off the stage for good, and animations on it stop.
    bool removedInTree() const;

    // Effective opacity and visibility through the parent chain.
    double worldAlpha() const;
    bool worldVisible() const;
    // Map a canvas point into this object's local frame (origin at its
    // anchor point, unscaled units). Accounts for every parent group.
    Point toLocal(double cx, double cy) const;
    // Whether a canvas point lies inside the object's transformed rectangle.
    bool hitTest(double cx, double cy) const;

    // Free-form slot the physics service uses to find the body.
    void* bodyTag = nullptr;

    // The renderer's note of the picture it drew for this object last time,
    // so that a steady frame finds it without a look-up by name. Only the
    // renderer reads or writes it; any change on its side makes it stale.
    struct DrawNote {
        const void* renderer = nullptr;
        std::uint64_t generation = 0;
        const std::string* file = nullptr;  // the name the picture was asked by
        void* picture = nullptr;
    };
    mutable DrawNote drawNote;

protected:
    friend class Group;
    Kind kind_;
    Group* parent_ = nullptr;
    bool removed_ = false;
    TapListener tap_;
    TouchListener touch_;
};

class ImageObject : public DisplayObject {
public:
    ImageObject() : DisplayObject(Kind::Image) {}
    std::string file;      // path as asked for, relative to the assets root ("images/p4_key_a.png")
};

class TextObject : public DisplayObject {
public:
    TextObject() : DisplayObject(Kind::Text) {}
    std::string text;
    std::string font = "Porky's";
    double fontSize = 40;
    void setText(const std::string& t) { text = t; }
    void setNumber(long long n) { text = std::to_string(n); }
};

class RectObject : public DisplayObject {
public:
    RectObject() : DisplayObject(Kind::Rect) {}
    Color stroke{0, 0, 0, 0};
    double strokeWidth = 0;
};

// A sprite cut from a sheet of equal frames laid side by side (row after row
// when the sheet wraps). Sizes are in canvas units; the real image may be
// smaller and frames are cut in proportion.
struct SpriteSheet {
    std::string file;           // "sprites/ucing_bumper2.png"
    double frameW = 0, frameH = 0;
    int frameCount = 1;
    double sheetW = 0, sheetH = 0;
};

struct SpriteSequence {
    std::string name;
    int start = 1;        // first frame, counted from 1
    int count = 1;
    double timeMs = 1000;  // duration of one pass
    int loopCount = 0;    // 0 = forever, n = n passes
    std::string direction = "forward";
};

class SpriteObject : public DisplayObject {
public:
    SpriteObject() : DisplayObject(Kind::Sprite) { type = "sprite"; }
    SpriteSheet sheet;
    std::vector<SpriteSequence> sequences;

    void setSequence(const std::string& name);  // select, rewind, paused
    void play();
    void pause();
    bool isPlaying() const { return playing_; }
    int frame() const { return frame_; }  // current frame of the sheet, counted from 1
    // The current frame within the selected sequence, counted from 1.
    int sequenceFrame() const;
    const std::string& sequence() const { return seq_; }
    // Advance the animation by ms (called once a frame by the engine).
    void update(double ms);

private:
    // The selected sequence; the whole sheet when the sprite has none.
    const SpriteSequence& current() const;
    mutable SpriteSequence whole_;
    void showElapsed();
    std::string seq_;
    bool playing_ = false;
    bool finished_ = false;
    int frame_ = 1;
    double elapsed_ = 0;
};

class Group : public DisplayObject {
public:
    Group() : DisplayObject(Kind::Group) {}
    ~Group() override;
    void insert(ObjectPtr child);  // on top of all earlier children
    void remove(DisplayObject* child);
    void clear();  // remove every child
    // Move a child on top of its siblings without removing it.
    void toFront(DisplayObject* child);
    // In draw order. While the group is being walked (see walk below) the
    // list may hold empty slots where children were taken out; they go when
    // the walk ends.
    const std::vector<ObjectPtr>& children() const { return children_; }
    std::size_t numChildren() const { return children_.size() - holes_; }

    // Bounds of the children in this group's local frame (untransformed
    // group); empty rect when there are none.
    Rect childBounds() const;
    // Draw the children anchored about the centre of their bounds: after
    // this, x, y of the group is where the centre of the children sits.
    void setAnchorChildren(bool on) { anchorChildren_ = on; }
    bool anchorChildren() const { return anchorChildren_; }

    // Clipping window in this group's local frame (scroll views); w == 0: none.
    Rect clip;
    // Offset added to every child's position (scroll views).
    double contentOffsetX = 0, contentOffsetY = 0;

    // Group-local offset applied to children: anchoring and scrolling.
    Point childOrigin() const;
    // A canvas point in the frame the children's x, y are given in.
    Point toChildSpace(double cx, double cy) const;

    // While one of these lives, the children keep their places: a child
    // taken out leaves an empty slot and a new one goes on the end, so that
    // a walk by index over the list stays right whatever its visitor does.
    class Walking {
    public:
        explicit Walking(Group& g) : g_(g) { ++g_.walking_; }
        ~Walking() { g_.endWalk(); }
        Walking(const Walking&) = delete;
        Walking& operator=(const Walking&) = delete;

    private:
        Group& g_;
    };

private:
    // Take a child's slot out of the list (or empty it during a walk).
    void detach(std::vector<ObjectPtr>::iterator it);
    void endWalk();
    std::vector<ObjectPtr> children_;
    int walking_ = 0;         // walks under way over this group
    std::size_t holes_ = 0;   // empty slots left by those walks
    bool anchorChildren_ = false;
};

// Factories: objects come out centred at x, y with the given size, opacity 1.
std::shared_ptr<ImageObject> newImage(Group& parent, const std::string& file, double w, double h, double x, double y);
std::shared_ptr<TextObject> newText(Group& parent, const std::string& text, const std::string& font, double size,
                                    double x, double y);
std::shared_ptr<RectObject> newRect(Group& parent, double x, double y, double w, double h);
std::shared_ptr<SpriteObject> newSprite(Group& parent, const SpriteSheet& sheet, std::vector<SpriteSequence> seqs);
std::shared_ptr<Group> newGroup(Group& parent);

// The stage: the root group of everything on screen plus an overlay group
// for what the engine draws above every scene (the alert dialog).
class Stage {
public:
    Stage();
    Group& root() { return *root_; }
    Group& overlay() { return *overlay_; }
    std::shared_ptr<Group> rootPtr() { return root_; }
    // Topmost object under the canvas point that has a tap listener, is
    // visible and has a world opacity above 0. The overlay comes first.
    DisplayObject* hitTap(double x, double y);
    // Topmost object with a touch listener under the point.
    DisplayObject* hitTouch(double x, double y);
    // Dispatch a tap: tries listeners from the topmost down until one
    // consumes. Returns true when one did.
    bool dispatchTap(double x, double y);
    // Every object that would take a tap at the point, topmost first.
    std::vector<DisplayObject*> tapCandidates(double x, double y);
    // Advance every sprite by ms.
    void updateSprites(double ms);

private:
    std::shared_ptr<Group> root_;
    std::shared_ptr<Group> overlay_;
};

// Depth-first walk in draw order (bottom first). Visitor returns false to
// skip a group's children. The visitor may change the tree: every child a
// group had when the walk reached it is visited once, unless it was taken
// out before its turn; children added meanwhile wait for the next walk.
void walk(Group& g, const std::function<bool(DisplayObject&)>& visit);

}  // namespace tb
