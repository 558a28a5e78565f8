#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect& other) const {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
};

struct Point {
    float x = 0, y = 0;
    bool operator==(const Point& other) const { return x == other.x && y == other.y; }
};

// Red, green, blue and opacity, 0 to 1; a clear colour draws nothing.
struct Colour {
    float r = 0, g = 0, b = 0, a = 0;
};

// Where a view lies in its superview: its centre, its size and its turn about the centre (radians,
// clockwise on screen).
struct ViewGeometry {
    Point center;
    float width = 0, height = 0;
    double rotation = 0;
};

// How a change of a view's content comes in, added to the view's layer under a key (empty: none).
struct ViewTransition {
    enum class Type { Push, MoveIn, Reveal };
    enum class From { Right, Left, Top, Bottom };
    enum class Timing { Linear, EaseOut, EaseInEaseOut };
    static constexpr double kDuration = 0.3; // seconds, as every portal transition takes
    Type type = Type::Push;
    From from = From::Right;
    Timing timing = Timing::Linear;
    double duration = kDuration;
    std::string key;
};

// A view in a tree of views. A view does not own its subviews; it leaves its superview when it goes.
class View {
public:
    View() = default;
    View(const View&) = delete;
    View& operator=(const View&) = delete;
    virtual ~View();

    // The frame is the box around the turned view; setting it keeps the turn.
    Rect frame() const;
    void setFrame(const Rect& frame);
    const ViewGeometry& geometry() const { return geometry_; }
    void setGeometry(const ViewGeometry& geometry);
    void setCenter(const Point& center) { geometry_.center = center; }
    void setBounds(float width, float height);
    void setRotation(double radians) { geometry_.rotation = radians; }
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }
    // 0 draws nothing of the view and its subviews, 1 all of it.
    float alpha() const { return alpha_; }
    void setAlpha(float alpha) { alpha_ = alpha; }
    const Colour& backgroundColour() const { return background_; }
    void setBackgroundColour(const Colour& colour) { background_ = colour; }

    // Moves the view to the target in `duration` seconds after `delay`, on the main run loop's clock:
    // the geometry is the target at once, what the screen shows (`presentation`) gets there in
    // steps. The completion runs on the main run loop at the end; a later animation replaces it.
    void animate(const ViewGeometry& target, double duration, double delay, std::function<void()> completion);
    ViewGeometry presentation() const;
    bool hasAnimation() const { return animationTimer_ != 0; }

    // Nothing is drawn of a transition: the view keeps those added, in order.
    void addTransition(ViewTransition transition) { transitions_.push_back(std::move(transition)); }
    const std::vector<ViewTransition>& transitions() const { return transitions_; }

    // Only a text input (a text field or a text view) takes the keyboard; giving it up is always
    // granted, and a view that holds none has nothing to give up.
    virtual bool isTextInput() const { return false; }
    virtual bool resignFirstResponder() { return true; }

    View* superview() const { return superview_; }
    const std::vector<View*>& subviews() const { return subviews_; }
    void addSubview(View* view);
    void removeFromSuperview();

private:
    ViewGeometry geometry_;
    ViewGeometry from_;
    double animationStart_ = 0, animationDuration_ = 0;
    int animationTimer_ = 0;
    bool hidden_ = false;
    float alpha_ = 1;
    Colour background_;
    View* superview_ = nullptr;
    std::vector<View*> subviews_;
    std::vector<ViewTransition> transitions_;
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
