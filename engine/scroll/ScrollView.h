#pragma once
// A scroll view: a clipping window at a place and size, vertical scrolling
// by drag (horizontal off), optional bounce, and a listener told when a
// scroll reaches a limit. A drag in its window scrolls it; a tap goes to the
// topmost tappable object under the point, inside the view or beneath it.
#include <functional>
#include <memory>
#include <string>

#include "engine/display/Display.h"

namespace tb {

class Input;

struct ScrollEvent {
    std::string phase;      // "began", "moved", "ended"
    std::string limitReached;  // "" or "top" / "bottom" / "left" / "right"
    // "up" while scrolling towards the top of the content (the finger moves
    // down), "down" towards its bottom. A limit comes as "top" with "up" or
    // "bottom" with "down", once each time the content reaches that end.
    std::string direction;
};

class ScrollView : public Group {
public:
    // left, top: the window's top-left corner on the canvas.
    ScrollView(double left, double top, double w, double h);
    ~ScrollView() override;
    // Must be called once the view is in the tree: hooks the touch stream.
    void attach(Input& input);
    void detach();

    double scrollHeight = 0;  // content height (0: from the children)
    bool bounce = true;
    bool horizontalScrollDisabled = true;
    std::function<void(const ScrollEvent&)> listener;

    // The content's vertical position (0 at the top, negative scrolls down).
    double scrollY() const { return -contentOffsetY; }
    void scrollTo(double y);
    Rect window() const { return {left_, top_, w_, h_}; }

    // Called by the engine each frame (bounce-back and limits).
    void update(double dtMs);
    // Input handling (also reachable from tests).
    bool onTouch(const TouchEvent& e);

private:
    double contentH() const;
    double minOffset() const;  // the offset that shows the content's bottom
    void setOffset(double off, bool elastic);
    void checkLimits(const std::string& phase, double wanted);
    bool inWindow(double cx, double cy) const;
    bool tracking_ = false;  // a touch began in the window
    int finger_ = -1;
    // The interceptor checks this, so that a view gone before its Input
    // never gets a call.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    double left_, top_, w_, h_;
    Input* input_ = nullptr;
    int interceptId_ = 0;
    bool dragging_ = false;
    double dragStartY_ = 0, offsetAtStart_ = 0;
    std::string lastLimit_;
};

}  // namespace tb
