/*
 * Tracks the one popover on screen and keeps its picker in step: presenting shows the picker,
 * closing hides it. Closing from code tells no delegate, whereas a touch outside does, after all
 * state is cleared.
 */
#include "platform/ui/Popover.h"

namespace platform {
namespace {

PopoverController*& shown() {
    static PopoverController* current = nullptr;
    return current;
}

} // namespace

// The picker is held by reference and not owned, so it must outlive its use here.
PopoverController::PopoverController(ImagePickerController& content) : content_(content) {
    view_.addSubview(&content_.view());
}

PopoverController::~PopoverController() {
    if (shown() == this) shown() = nullptr;
}

void PopoverController::presentPopoverFromRect(const Rect& rect, View& inView, bool animated) {
    presentedIn_ = &inView;
    presentedFrom_ = rect;
    presentedAnimated_ = animated;
    visible_ = true;
    shown() = this;
    content_.show();
}

void PopoverController::dismissPopoverAnimated(bool animated) {
    dismissedAnimated_ = animated;
    if (!visible_) return;
    visible_ = false;
    // A popover presented later may hold the place by now, and it stays.
    if (shown() == this) shown() = nullptr;
    content_.hide();
}

PopoverController* shownPopover() {
    return shown();
}

bool touchOutsidePopover() {
    PopoverController* popover = shown();
    if (!popover) return false;
    popover->visible_ = false;
    shown() = nullptr;
    popover->content_.hide();
    if (popover->delegate_) popover->delegate_->popoverControllerDidDismissPopover(*popover);
    return true;
}

} // namespace platform
