#pragma once

#include "online/twlive/PortalGame.h"
#include "online/twlive/PortalPages.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform {
class ImageView;
class Label;
} // namespace platform

// The community portal's welcome-back banner, one per process: asks the portal's check-login script
// about the device and the stored log-in and, when the answer has a message, a banner picture and an
// icon, slides the banner in from the player's top edge, holds it 3 s and slides it out. Main thread.
class WelcomeBackView {
public:
    static constexpr double kSlideSeconds = 0.5;
    static constexpr double kHoldSeconds = 3.0;

    static WelcomeBackView* sharedSingleton();

    void showWelcomeBack(const PortalGame& game);
    void showPopupWithString(const std::string& text, bool icon);

    bool isInWelcomeBack() const { return inWelcomeBack_; }
    int32_t requestCount() const { return requests_; }
    const PortalGame& lastRequest() const { return lastRequest_; }
    const std::string& urlAddress() const { return urlAddressTWLive_; }
    platform::ImageView* bannerView() const { return bannerView_.get(); }
    platform::ImageView* iconView() const { return iconImageView_.get(); }
    platform::Label* bannerLabel() const { return bannerLabel_.get(); }
    void reset(); // for tests

private:
    WelcomeBackView();
    ~WelcomeBackView();

    bool iPad() const;
    void end();
    void replyDidFinish(const std::string& text);
    void replyDidFail();

    bool inWelcomeBack_ = false;
    int32_t requests_ = 0;
    PortalGame lastRequest_;
    std::string urlAddressTWLive_;
    std::string messageString_;
    std::string iconURL_, headerURL_;
    std::unique_ptr<twlive::PortalRequest> request_;
    std::unique_ptr<platform::ImageView> iconImageView_;
    std::unique_ptr<platform::ImageView> bannerView_;
    std::unique_ptr<platform::Label> bannerLabel_;
    std::unique_ptr<twlive::ImageLoads> images_;
};
