#pragma once

#include "platform/image/PngDecoder.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include <functional>
#include <string>

namespace platform {

// A view that shows a picture stretched over its bounds (nothing while it has none).
class ImageView : public View {
public:
    const Image& image() const { return image_; }
    void setImage(Image image) { image_ = std::move(image); }

private:
    Image image_;
};

// A button showing its picture (the highlighted one while it is held), which runs its action when
// a touch that began on it ends inside it, unless it is disabled.
class Button : public ImageView {
public:
    void setImages(Image normal, Image highlighted) {
        setImage(std::move(normal));
        highlighted_ = std::move(highlighted);
    }
    const Image& highlightedImage() const { return highlighted_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    void setAction(std::function<void()> action) { action_ = std::move(action); }

    // A touch up inside; answers whether the action ran.
    bool sendActionsForTouchUpInside() {
        if (!enabled_ || !action_) return false;
        const std::function<void()> action = action_; // the action may drop the button
        action();
        return true;
    }

private:
    Image highlighted_;
    bool enabled_ = true;
    std::function<void()> action_;
};

// A view of text: centred or not, on one or more lines. The text is kept, not drawn.
class Label : public View {
public:
    const std::string& text() const { return text_; }
    void setText(const std::string& text) { text_ = text; }
    int numberOfLines() const { return lines_; }
    void setNumberOfLines(int lines) { lines_ = lines; }
    float fontSize() const { return fontSize_; }
    void setFontSize(float size) { fontSize_ = size; }
    const Colour& textColour() const { return textColour_; }
    void setTextColour(const Colour& colour) { textColour_ = colour; }
    bool isCentred() const { return centred_; }
    void setCentred(bool centred) { centred_ = centred; }

private:
    static constexpr float kDefaultFontSize = 17;
    std::string text_;
    int lines_ = 1;
    float fontSize_ = kDefaultFontSize;
    Colour textColour_{0, 0, 0, 1};
    bool centred_ = false;
};

// A view whose content may be taller than its frame; it scrolls only when enabled.
class ScrollView : public View {
public:
    float contentWidth() const { return contentWidth_; }
    float contentHeight() const { return contentHeight_; }
    void setContentSize(float width, float height) {
        contentWidth_ = width;
        contentHeight_ = height;
    }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
    // What a plain tap on the view does; none passes it on.
    void setTapAction(std::function<void()> action) { tapAction_ = std::move(action); }
    // A touch ends on the view: a drag was the scrolling's; a tap runs the tap action. Answers whether
    // the view took the touch.
    bool touchEnded(bool dragging) {
        if (dragging || !tapAction_) return dragging && scrollEnabled_;
        const std::function<void()> action = tapAction_; // the action may drop the view
        action();
        return true;
    }

private:
    float contentWidth_ = 0, contentHeight_ = 0;
    bool scrollEnabled_ = true;
    std::function<void()> tapAction_;
};

// The spinning wheel that says something is on its way.
class ActivityIndicatorView : public View {
public:
    bool isAnimating() const { return animating_; }
    void startAnimating() { animating_ = true; }
    void stopAnimating() { animating_ = false; }

private:
    bool animating_ = false;
};

// A text field placed among views: it takes the keyboard as its field does.
class TextFieldView : public View {
public:
    explicit TextFieldView(const Rect& frame) : field_({frame.x, frame.y, frame.width, frame.height}) {
        setFrame(frame);
        field_.addToView();
    }
    TextField& field() { return field_; }
    bool isTextInput() const override { return true; }
    bool resignFirstResponder() override { return field_.resignFirstResponder(); }

private:
    TextField field_;
};

} // namespace platform
