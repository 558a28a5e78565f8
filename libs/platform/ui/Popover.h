#pragma once

#include "platform/ui/ImagePicker.h"
#include "platform/ui/Window.h"

namespace platform {

class PopoverController;

// Hears that the user closed the popover by touching outside it.
class PopoverDelegate {
public:
    virtual ~PopoverDelegate() = default;
    virtual void popoverControllerDidDismissPopover(PopoverController& popover) = 0;
};

// The pad's popover: a small window over a view, pointing at a rectangle of it, holding the image
// picker (whose view it keeps in its own). Nothing is drawn; a presented popover shows its picker
// until it is dismissed or the user (a test) touches outside it.
class PopoverController {
public:
    explicit PopoverController(ImagePickerController& content);
    ~PopoverController();
    PopoverController(const PopoverController&) = delete;
    PopoverController& operator=(const PopoverController&) = delete;

    void setDelegate(PopoverDelegate* delegate) { delegate_ = delegate; }
    ImagePickerController& content() { return content_; }
    View& view() { return view_; }

    void presentPopoverFromRect(const Rect& rect, View& inView, bool animated);
    void dismissPopoverAnimated(bool animated);
    bool isPopoverVisible() const { return visible_; }
    // Where and how it was last presented and dismissed.
    View* presentedIn() const { return presentedIn_; }
    const Rect& presentedFrom() const { return presentedFrom_; }
    bool presentedAnimated() const { return presentedAnimated_; }
    bool dismissedAnimated() const { return dismissedAnimated_; }

private:
    ImagePickerController& content_;
    View view_;
    PopoverDelegate* delegate_ = nullptr;
    bool visible_ = false;
    View* presentedIn_ = nullptr;
    Rect presentedFrom_;
    bool presentedAnimated_ = false, dismissedAnimated_ = false;

    friend bool touchOutsidePopover();
};

// The popover on screen, null when none is; the user touches outside it: it goes with its picker,
// then its delegate hears. False when none is shown.
PopoverController* shownPopover();
bool touchOutsidePopover();

} // namespace platform
