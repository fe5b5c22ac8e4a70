#include "engine/scroll/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Engine.h"
#include "engine/input/Input.h"

namespace tb {

namespace {
// Pulled past an end, the content follows the finger at this rate.
constexpr double kElastic = 0.5;
// Let go past an end, the content settles back with this time constant (ms).
constexpr double kSettleMs = 60;
}  // namespace

ScrollView::ScrollView(double left, double top, double w, double h) : left_(left), top_(top), w_(w), h_(h) {
    // The group sits at the window's top-left corner; its children are
    // placed in content coordinates (0, 0 at the top-left of the content).
    x = left;
    y = top;
    anchorX = 0;
    anchorY = 0;
    width = w;
    height = h;
    clip = {0, 0, w, h};
}

ScrollView::~ScrollView() {
    *alive_ = false;
    // The engine's input may already be gone when the engine itself is being
    // taken down; any other input keeps a hook that now does nothing.
    if (!(hasEngine() && input_ == &engine().input)) input_ = nullptr;
    detach();
}

void ScrollView::attach(Input& input) {
    if (input_) detach();
    input_ = &input;
    std::weak_ptr<bool> alive = alive_;
    interceptId_ = input.addInterceptor([this, alive](const TouchEvent& e) {
        auto a = alive.lock();
        return a && *a && onTouch(e);
    });
    if (hasEngine()) {
        auto& v = engine().scrollViews;
        if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
    }
}

void ScrollView::detach() {
    if (input_ && interceptId_) input_->removeListener(interceptId_);
    input_ = nullptr;
    interceptId_ = 0;
    tracking_ = dragging_ = false;
    if (hasEngine()) {
        auto& v = engine().scrollViews;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
}

double ScrollView::contentH() const {
    if (scrollHeight > 0) return scrollHeight;
    if (numChildren() == 0) return 0;
    Rect b = childBounds();
    return std::max(0.0, b.y + b.h);
}

double ScrollView::minOffset() const { return std::min(0.0, h_ - contentH()); }

void ScrollView::scrollTo(double yPos) { setOffset(-yPos, false); }

void ScrollView::setOffset(double off, bool elastic) {
    double lo = minOffset(), hi = 0;
    if (off > hi) off = elastic && bounce ? hi + (off - hi) * kElastic : hi;
    if (off < lo) off = elastic && bounce ? lo + (off - lo) * kElastic : lo;
    contentOffsetY = off;
}

// Judged by where the finger would take the content, before the ends hold
// it: content shorter than the window is at both ends at once, and the way
// the finger goes tells which one it reached.
void ScrollView::checkLimits(const std::string& phase, double wanted) {
    const double eps = 1e-9;
    std::string limit;
    if (wanted >= -eps) limit = "top";
    else if (wanted <= minOffset() + eps) limit = "bottom";
    if (limit.empty()) {
        lastLimit_.clear();
        return;
    }
    if (limit == lastLimit_) return;
    lastLimit_ = limit;
    if (listener) {
        ScrollEvent ev;
        ev.phase = phase;
        ev.limitReached = limit;
        ev.direction = limit == "top" ? "up" : "down";
        listener(ev);
    }
}

bool ScrollView::inWindow(double cx, double cy) const {
    if (removedInTree() || !worldVisible() || worldAlpha() <= 0) return false;
    Point l = toLocal(cx, cy);
    return clip.contains(l.x, l.y);
}

bool ScrollView::onTouch(const TouchEvent& e) {
    switch (e.phase) {
    case TouchPhase::Began:
        if (dragging_ || !inWindow(e.x, e.y)) return false;
        tracking_ = true;
        finger_ = e.id;
        offsetAtStart_ = contentOffsetY;
        dragStartY_ = e.yStart;
        return false;  // not yet: it may still be a tap
    case TouchPhase::Moved: {
        if (!tracking_ || e.id != finger_) return false;
        if (!dragging_) {
            if (std::fabs(e.y - e.yStart) <= Input::kTapSlop) return false;
            dragging_ = true;
            lastLimit_.clear();
            if (listener) listener({"began", "", ""});
        }
        double before = contentOffsetY;
        // The content follows the finger from where the touch began.
        double wanted = offsetAtStart_ + (e.y - dragStartY_);
        setOffset(wanted, true);
        if (listener && contentOffsetY != before)
            listener({"moved", "", contentOffsetY > before ? "up" : "down"});
        checkLimits("moved", wanted);
        return true;  // from here on the touch is a drag of this view
    }
    case TouchPhase::Ended:
    case TouchPhase::Cancelled: {
        if (!tracking_ || e.id != finger_) return false;
        bool wasDragging = dragging_;
        tracking_ = dragging_ = false;
        finger_ = -1;
        if (!wasDragging) return false;
        if (listener) listener({"ended", "", ""});
        return true;
    }
    }
    return false;
}

void ScrollView::update(double dtMs) {
    if (dragging_) return;
    double lo = minOffset(), hi = 0;
    double target = std::clamp(contentOffsetY, lo, hi);
    if (target == contentOffsetY) return;
    if (!bounce || dtMs <= 0) {
        contentOffsetY = target;
        return;
    }
    double k = std::exp(-dtMs / kSettleMs);
    double off = target + (contentOffsetY - target) * k;
    if (std::fabs(off - target) < 0.5) off = target;
    contentOffsetY = off;
}

}  // namespace tb
