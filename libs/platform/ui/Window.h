#pragma once

#include <memory>
#include <vector>

namespace platform {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect& other) const {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
};

// A view in a tree of views. A view does not own its subviews; it leaves its superview when it goes.
class View {
public:
    View() = default;
    View(const View&) = delete;
    View& operator=(const View&) = delete;
    virtual ~View();

    const Rect& frame() const { return frame_; }
    void setFrame(const Rect& frame) { frame_ = frame; }
    View* superview() const { return superview_; }
    const std::vector<View*>& subviews() const { return subviews_; }
    void addSubview(View* view);
    void removeFromSuperview();

private:
    Rect frame_;
    View* superview_ = nullptr;
    std::vector<View*> subviews_;
};

// An application window; the application lists every window that exists, oldest first.
class Window : public View {
public:
    explicit Window(const Rect& frame);
    ~Window() override;
    void makeKeyAndVisible();
    bool isKeyWindow() const;
};

// The key window, null when there is none.
Window* keyWindow();
const std::vector<Window*>& windows();

// A controller of a view that can present another controller modally.
class ViewController {
public:
    ViewController() = default;
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;
    virtual ~ViewController();

    View& view() { return view_; }
    // The presented controller stays alive until it is dismissed.
    void presentModalViewController(std::shared_ptr<ViewController> controller, bool animated);
    // Sent to a presenter or to the presented controller: the presented one goes.
    void dismissModalViewControllerAnimated(bool animated);
    ViewController* modalViewController() const { return presented_.get(); }
    ViewController* parentViewController() const { return parent_; }
    bool wantsFullScreenLayout() const { return wantsFullScreenLayout_; }
    void setWantsFullScreenLayout(bool wants) { wantsFullScreenLayout_ = wants; }

private:
    View view_;
    std::shared_ptr<ViewController> presented_;
    ViewController* parent_ = nullptr;
    bool wantsFullScreenLayout_ = false;
};

} // namespace platform
