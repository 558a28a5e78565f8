#include "platform/ui/Window.h"

#include <algorithm>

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
    removeFromSuperview();
    for (View* subview : subviews_)
        subview->superview_ = nullptr;
}

void View::addSubview(View* view) {
    if (!view || view == this) return;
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
    if (presented_) presented_->parent_ = nullptr;
}

void ViewController::presentModalViewController(std::shared_ptr<ViewController> controller, bool) {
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
    if (parent_) parent_->dismissModalViewControllerAnimated(false);
}

} // namespace platform
