#include "online/twlive/native/PortalScreen.h"
#include "platform/app/RunLoop.h"
#include "platform/url/UrlConnection.h"

namespace twlive {
namespace {

constexpr double kPollSeconds = 15, kTickSeconds = 0.02, kReadingSeconds = 2, kActivityDelaySeconds = 0.5;
constexpr int32_t kStateNone = 0, kStateCreate = 1, kStateSlideIn = 2, kStateReading = 3, kStateTextIn = 4,
                  kStateTextOut = 5, kStateFadeOut = 6;
constexpr int32_t kWindowX = 8, kWindowWidth = 303, kWindowHeight = 63, kSlideStep = 7;
constexpr int32_t kPopupLabelX = 63, kPopupLabelWidth = 233, kPopupIconX = 12, kPopupIconY = 5,
                  kPopupIconSize = 48;
constexpr float kFadeStep = 0.01f, kFastFadeStep = 0.05f, kLabelFontSize = 14;
constexpr char kMessageSeparator = ';';
constexpr char kFieldSeparator[] = "||";
constexpr size_t kFriendFields = 3;
constexpr char kServerIcon[] = "server_icon.png";
constexpr char kWindowImage[] = "popup_w.png";
constexpr platform::Colour kBlackText{0, 0, 0, 1};

std::vector<std::string> split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    parts.push_back(text.substr(start));
    return parts;
}

// The picture at an address, fetched while the caller waits; none when it cannot be had.
platform::Image imageFromAddress(const std::string& address) {
    if (address.empty()) return {};
    platform::UrlRequest request;
    request.url = address;
    const platform::UrlReply reply = platform::fetchUrl(request);
    if (!reply.ok) return {};
    std::string error;
    return platform::decodePng(reply.body, error);
}

} // namespace

// The portal server sends no popups; each poll shows this batch of two friends' and two server
// messages.
std::string PortalScreen::popupSampleReply() const {
    const std::string icon = settings_.baseAddress + "/twlive/images/friend_icon.png";
    return "Ann||" + icon +
           "||Ann sent you a message;portal||Your island has new visitors;portal||"
           "New trophies wait in the games list;Ben||" +
           icon + "||Ben added you as a friend";
}

void PortalScreen::initAndPreparePopupMessages() {
    popupJobsDone_ = true;
    stopTimer(popupAnimTimer_);
    popupAnimTimer_ = platform::RunLoop::main().addTimer(kTickSeconds, true, [this] { updatePopupMethod(); });
    schedulePopupPoll();
}

void PortalScreen::schedulePopupPoll() {
    stopTimer(popupPollTimer_);
    popupPollTimer_ =
        platform::RunLoop::main().addTimer(kPollSeconds, true, [this] { checkForPopupNewMessagesMethod(); });
}

void PortalScreen::checkForPopupNewMessagesMethod() {
    if (!popupJobsDone_ || popupAnimState_ == kPopupFastFadeOut) return;
    const std::string reply = popupReply_ ? *popupReply_ : popupSampleReply();
    if (reply.empty()) {
        popupJobsDone_ = true;
        return;
    }
    popupMessages_ = split(reply, std::string(1, kMessageSeparator));
    popupCurrent_ = 0;
    popupJobsDone_ = false;
    takePopupMessage();
    popupAnimState_ = kStateCreate;
}

void PortalScreen::takePopupMessage() {
    if (popupCurrent_ < 0 || size_t(popupCurrent_) >= popupMessages_.size()) return;
    const std::vector<std::string> fields = split(popupMessages_[size_t(popupCurrent_)], kFieldSeparator);
    popupFromFriend_ = fields.size() == kFriendFields;
    if (popupFromFriend_) {
        popupText_ = fields[2];
        popupIconUrl_ = fields[1];
    } else {
        popupText_ = fields.size() > 1 ? fields[1] : "";
        popupIcon_ = loadImageFromRes(kServerIcon).value_or(platform::Image{});
        if (popup_) popup_->icon.setImage(popupIcon_);
    }
    if (popup_) popup_->label.setText(popupText_);
}

void PortalScreen::showPopupIcon() {
    popupIcon_ = popupFromFriend_ ? imageFromAddress(popupIconUrl_)
                                  : loadImageFromRes(kServerIcon).value_or(platform::Image{});
    if (popup_) popup_->icon.setImage(popupIcon_);
}

void PortalScreen::placePopup() {
    if (!popup_) return;
    popup_->window.setFrame({float(popupX_), float(popupY_), float(kWindowWidth), float(kWindowHeight)});
    popup_->label.setFrame(
        {float(popupX_ + kPopupLabelX), float(popupY_), float(kPopupLabelWidth), float(kWindowHeight)});
    popup_->icon.setFrame({float(popupX_ + kPopupIconX), float(popupY_ + kPopupIconY), float(kPopupIconSize),
                           float(kPopupIconSize)});
}

void PortalScreen::setPopupOpacity() {
    if (!popup_) return;
    popup_->window.setAlpha(popupAlpha_);
    popup_->label.setAlpha(popupLabelAlpha_);
    popup_->icon.setAlpha(popupLabelAlpha_);
}

void PortalScreen::updatePopupMethod() {
    if (popupAnimState_ == kStateNone || browserHaveActivity_) return;
    auto startReading = [this] {
        stopTimer(popupWaitTimer_);
        popupWaitTimer_ = platform::RunLoop::main().addTimer(kReadingSeconds, false,
                                                             [this] { popupShowMessageTimeExpireMethod(); });
    };
    switch (popupAnimState_) {
    case kStateCreate:
        popupX_ = kWindowX;
        popupY_ = -kWindowHeight;
        popup_ = std::make_unique<PortalPopupViews>();
        popup_->window.setImage(loadImageFromRes(kWindowImage).value_or(platform::Image{}));
        popup_->label.setText(popupText_);
        popup_->label.setTextColour(kBlackText);
        popup_->label.setFontSize(kLabelFontSize);
        popup_->label.setCentred(true);
        popupLabelAlpha_ = 1;
        showPopupIcon();
        placePopup();
        setPopupOpacity();
        if (views_) {
            views_->screen.addSubview(&popup_->window);
            views_->screen.addSubview(&popup_->label);
            views_->screen.addSubview(&popup_->icon);
        }
        popupAnimState_ = kStateSlideIn;
        break;
    case kStateSlideIn:
        if (popupY_ < 0) popupY_ += kSlideStep;
        if (popupY_ >= 0) {
            popupY_ = 0;
            popupAnimState_ = kStateReading;
            startReading();
            popupAlpha_ = popupLabelAlpha_ = 1;
            setPopupOpacity();
        }
        placePopup();
        break;
    case kStateTextIn:
        popupLabelAlpha_ += kFadeStep;
        if (popupLabelAlpha_ >= 1) {
            popupLabelAlpha_ = 1;
            popupAnimState_ = kStateReading;
            startReading();
        }
        setPopupOpacity();
        break;
    case kStateTextOut:
        popupLabelAlpha_ -= kFadeStep;
        if (popupLabelAlpha_ <= 0) {
            if (popup_) popup_->label.setText(" ");
            takePopupMessage();
            if (size_t(popupCurrent_) > popupMessages_.size()) {
                popupAnimState_ = kStateFadeOut;
            } else {
                popupAnimState_ = kStateTextIn;
                showPopupIcon();
            }
        }
        setPopupOpacity();
        break;
    case kStateFadeOut:
        setPopupOpacity();
        popupAlpha_ -= kFadeStep;
        popupLabelAlpha_ -= kFadeStep;
        if (popupAlpha_ <= 0) {
            popupAnimState_ = kStateNone;
            popupJobsDone_ = true;
        }
        break;
    case kPopupFastFadeOut:
        popupAlpha_ -= kFastFadeStep;
        popupLabelAlpha_ -= kFastFadeStep;
        if (popupAlpha_ <= 0) {
            popupAnimState_ = kStateNone;
            popupJobsDone_ = true;
            schedulePopupPoll();
        }
        setPopupOpacity();
        break;
    default:
        break; // reading: the wait runs
    }
}

void PortalScreen::popupShowMessageTimeExpireMethod() {
    popupWaitTimer_ = 0; // a one-shot timer is gone once it fired
    if (popupAnimState_ == kStateNone) {
        popupCurrent_ = 0;
        return;
    }
    ++popupCurrent_;
    popupAnimState_ = size_t(popupCurrent_) + 1 <= popupMessages_.size() ? kStateTextOut : kStateFadeOut;
}

void PortalScreen::cancelPopup() {
    popupAnimState_ = kStateNone;
    popupJobsDone_ = true;
    if (popupPollTimer_) schedulePopupPoll();
    popupAlpha_ = popupLabelAlpha_ = 0;
    setPopupOpacity();
}

void PortalScreen::stopPopupMessages() {
    for (int* timer : {&popupPollTimer_, &popupAnimTimer_, &popupWaitTimer_})
        stopTimer(*timer);
    cancelPopup();
    popupJobsDone_ = false;
}

void PortalScreen::startActivityTimer() {
    if (!views_) return;
    stopActivityTimer();
    views_->indicator.startAnimating(); // animating shows it again
    views_->indicator.setHidden(false);
}

void PortalScreen::stopActivityTimer() {
    if (!views_) return;
    views_->indicator.setHidden(true);
    views_->indicator.stopAnimating();
}

void PortalScreen::scheduleActivityNotification() {
    stopTimer(activityTimer_);
    activityTimer_ = platform::RunLoop::main().addTimer(kActivityDelaySeconds, false, [this] {
        activityTimer_ = 0;
        startActivityNotificationMethod();
    });
}

void PortalScreen::startActivityNotificationMethod() {
    if (browserHaveActivity_) startActivityTimer();
}

void PortalScreen::startUploadingPhoto() {
    if (!views_) return;
    views_->edit.removeFromSuperview();
    views_->editLabel.removeFromSuperview();
    stopActivityTimer();
    scheduleActivityNotification();
}

void PortalScreen::endUploadingPhoto() {
    if (!views_) return;
    views_->indicator.stopAnimating();
    views_->content.addSubview(&views_->edit);
    views_->content.addSubview(&views_->editLabel);
}

} // namespace twlive
