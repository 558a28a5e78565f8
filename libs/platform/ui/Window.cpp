/*
 * Keeps the view tree, the timed changes of view geometry, the process-wide window list and modal
 * presentation. Tree links are plain pointers, so destructors and removeFromSuperview clear them
 * on both sides. An animation stores only its start, length and origin; presentation works out the
 * shown geometry on demand while the timer is pending.
 */
#include "platform/ui/Window.h"

#include "platform/app/RunLoop.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Never destroyed: windows held by other process-wide objects may go after the statics.
std::vector<Window*>& windowList() {
    static auto* list = new std::vector<Window*>;
    return *list;
}

Window*& key() {
    static Window* current = nullptr;
    return current;
}

} // namespace

View::~View() {
    // The timer's callback captured this view and must not fire once it is gone.
    if (animationTimer_) RunLoop::main().removeTimer(animationTimer_);
    removeFromSuperview();
    for (View* subview : subviews_)
        subview->superview_ = nullptr;
}

Rect View::frame() const {
    // A 100 by 40 view turned a quarter has cosine 0 and sine 1, so its frame is 40 by 100 about
    // the same centre.
    const double c = std::fabs(std::cos(geometry_.rotation)), s = std::fabs(std::sin(geometry_.rotation));
    const float width = float(geometry_.width * c + geometry_.height * s);
    const float height = float(geometry_.width * s + geometry_.height * c);
    return Rect{geometry_.center.x - width / 2, geometry_.center.y - height / 2, width, height};
}

void View::setFrame(const Rect& frame) {
    geometry_.center = Point{frame.x + frame.width / 2, frame.y + frame.height / 2};
    // True when the turn is nearer a quarter than none or a half. The sides are then swapped: a 40
    // by 100 frame is stored as width 100 and height 40, which frame() turns back.
    const bool quarterTurned =
        std::fabs(std::sin(geometry_.rotation)) > std::fabs(std::cos(geometry_.rotation));
    geometry_.width = quarterTurned ? frame.height : frame.width;
    geometry_.height = quarterTurned ? frame.width : frame.height;
}

void View::setGeometry(const ViewGeometry& geometry) {
    geometry_ = geometry;
}

void View::setBounds(float width, float height) {
    geometry_.width = width;
    geometry_.height = height;
}

void View::animate(const ViewGeometry& target, double duration, double delay,
                   std::function<void()> completion) {
    RunLoop& loop = RunLoop::main();
    // Read before the timer, start and target change, since presentation depends on them; a new
    // animation thus begins where the view is shown now.
    from_ = presentation();
    if (animationTimer_) loop.removeTimer(animationTimer_);
    animationStart_ = loop.now() + std::max(delay, 0.0);
    animationDuration_ = std::max(duration, 0.0);
    geometry_ = target;
    animationTimer_ = loop.addTimer(std::max(delay, 0.0) + animationDuration_, false, [this, completion] {
        // Cleared before the completion runs, so hasAnimation() is false there and the completion
        // may start another animation.
        animationTimer_ = 0;
        if (completion) completion();
    });
}

ViewGeometry View::presentation() const {
    if (!animationTimer_) return geometry_;
    const double elapsed = RunLoop::main().now() - animationStart_;
    // For a positive duration the clamp holds the origin during the delay. With delay 0.5 and
    // duration 1, the view is halfway one second after the call.
    const double t =
        animationDuration_ > 0 ? std::min(std::max(elapsed / animationDuration_, 0.0), 1.0) : 1.0;
    auto mix = [t](double a, double b) { return a + (b - a) * t; };
    ViewGeometry shown;
    shown.center =
        Point{float(mix(from_.center.x, geometry_.center.x)), float(mix(from_.center.y, geometry_.center.y))};
    shown.width = float(mix(from_.width, geometry_.width));
    shown.height = float(mix(from_.height, geometry_.height));
    shown.rotation = mix(from_.rotation, geometry_.rotation);
    return shown;
}

void View::addSubview(View* view) {
    if (!view || view == this) return;
    // Unlinking first keeps a view in one list only; adding it again moves it to the end.
    view->removeFromSuperview();
    view->superview_ = this;
    subviews_.push_back(view);
}

void View::removeFromSuperview() {
    if (!superview_) return;
    std::vector<View*>& siblings = superview_->subviews_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    superview_ = nullptr;
}

Window::Window(const Rect& frame) {
    setFrame(frame);
    windowList().push_back(this);
}

Window::~Window() {
    std::vector<Window*>& list = windowList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (key() == this) key() = nullptr;
}

void Window::makeKeyAndVisible() {
    key() = this;
}

bool Window::isKeyWindow() const {
    return key() == this;
}

Window* keyWindow() {
    return key();
}

const std::vector<Window*>& windows() {
    return windowList();
}

ViewController::~ViewController() {
    // The presented controller may have other owners and outlive this one.
    if (presented_) presented_->parent_ = nullptr;
}

void ViewController::presentModalViewController(std::shared_ptr<ViewController> controller, bool) {
    // One presentation at a time: a second is ignored until the first is dismissed.
    if (!controller || presented_) return;
    controller->parent_ = this;
    presented_ = std::move(controller);
}

void ViewController::dismissModalViewControllerAnimated(bool) {
    if (presented_) {
        presented_->parent_ = nullptr;
        presented_.reset(); // may destroy the controller; nothing of it is touched after this
        return;
    }
    // If A presents B and B presents C, a dismissal sent to C goes to B, which drops C; sent to B,
    // it also drops C and leaves B presented.
    if (parent_) parent_->dismissModalViewControllerAnimated(false);
}

} // namespace platform
