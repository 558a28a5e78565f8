#include "online/twlive/native/BadgeNumber.h"

#include "online/twlive/native/PortalResources.h"

#include <string>

namespace twlive {
namespace {

constexpr int32_t kOneDigit = 9, kTwoDigits = 99;
constexpr float kCountTop = 1;
constexpr platform::Colour kWhite{1, 1, 1, 1};

} // namespace

BadgeNumber::BadgeNumber(const platform::Rect& frame, const char* resourceFolder)
    : resourceFolder_(resourceFolder) {
    setFrame(frame);
    caption_.setTextColour(kWhite);
    caption_.setFontSize(kCountFontSize);
    caption_.setCentred(true);
    addSubview(&picture_);
    addSubview(&caption_);
    drawRect();
}

const char* BadgeNumber::imageName(int32_t count, bool red) {
    if (count <= kOneDigit) return red ? "badge1.png" : "badge1_blue.png";
    if (count <= kTwoDigits) return red ? "badge2.png" : "badge2_blue.png";
    return red ? "badge3.png" : "badge3_blue.png";
}

void BadgeNumber::drawWithCount(int32_t count) {
    count_ = count;
    drawRect();
}

void BadgeNumber::drawRect() {
    picture_.setHidden(count_ == 0);
    caption_.setHidden(count_ == 0);
    if (count_ == 0) return;
    platform::Image image =
        imageFromResource(imageName(count_, red_), resourceFolder_).value_or(platform::Image{});
    const float width = float(image.width), height = float(image.height);
    picture_.setImage(std::move(image));
    picture_.setFrame({float(topRightX_) - width, 0, width, height});
    caption_.setFrame({float(topRightX_) - width, kCountTop, width, height});
    caption_.setText(std::to_string(count_));
}

void BadgeNumber::touchesBegan() {
    if (button_) button_->sendActionsForTouchUpInside();
}

} // namespace twlive
