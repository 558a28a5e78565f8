#pragma once

#include "platform/ui/ViewKinds.h"

#include <cstdint>

namespace twlive {

// The count badge on a tab button of the portal's footer: red or blue pictures for one, two or three
// digits, drawn to the left of its top right corner, with the count in white. A touch on it is a touch
// on its button.
class BadgeNumber : public platform::View {
public:
    BadgeNumber(const platform::Rect& frame, const char* resourceFolder);

    int32_t count() const { return count_; }
    void drawWithCount(int32_t count);
    bool bRed() const { return red_; }
    void setBRed(bool red) { red_ = red; }
    int32_t topRightX() const { return topRightX_; }
    void setTopRightX(int32_t x) { topRightX_ = x; }
    int32_t topRightY() const { return topRightY_; }
    void setTopRightY(int32_t y) { topRightY_ = y; }
    platform::Button* onButton() const { return button_; }
    void setOnButton(platform::Button* button) { button_ = button; }

    // Lays the picture and the count out for the present count (nothing shown for 0).
    void drawRect();
    // The button's action runs at the touch's start, not at its end.
    void touchesBegan();

    const platform::ImageView& picture() const { return picture_; }
    const platform::Label& caption() const { return caption_; }
    // The picture's file name for a count.
    static const char* imageName(int32_t count, bool red);

private:
    static constexpr float kCountFontSize = 14;

    const char* resourceFolder_;
    int32_t count_ = 0;
    bool red_ = false;
    int32_t topRightX_ = 0, topRightY_ = 0;
    platform::Button* button_ = nullptr;
    platform::ImageView picture_;
    platform::Label caption_;
};

} // namespace twlive
