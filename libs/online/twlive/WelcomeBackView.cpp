#include "online/twlive/WelcomeBackView.h"
#include "online/twlive/PortalLog.h"

#include "online/twlive/OnlineAccountManager.h"
#include "online/twlive/PortalSettings.h"
#include "online/twlive/TWLiveViewController.h"
#include "platform/device/Device.h"
#include "platform/ui/ViewKinds.h"

#include <cmath>

namespace {

using twlive::logLine;

constexpr char kCheckLoginTemplate[] =
    "/scripts/checklogin.php?identifier=UDIDPHONE&lg=LANG&d=DEVICE_IPHONE&f=FIRMWARE_IPHONE&TGI=TGI_GAME&"
    "igp_code=FROM&game_ver=GAME_VERSION&type=IOS&ver=1.0.1";

// Where the banner lies for each orientation (1 to 4): its turn, then its hidden and shown centres
// on the phone and on the pad.
struct BannerPlace {
    double rotation;
    platform::Point phoneHidden, phoneShown, padHidden, padShown;
};
const BannerPlace kPlaces[] = {
    {0, {160, -25}, {160, 30}, {384, -38}, {384, 43}},
    {M_PI, {160, 505}, {160, 450}, {384, 1062}, {384, 981}},
    {M_PI / 2, {345, 240}, {290, 240}, {806, 512}, {725, 512}},
    {-M_PI / 2, {-25, 240}, {30, 240}, {-38, 512}, {43, 512}},
};
const platform::Rect kPhoneBanner{0, 0, 320, 50};
const platform::Rect kPadBanner{0, 0, 456, 76};

// The place of an orientation; the upright one for a code outside 1 to 4.
const BannerPlace& placeOf(int32_t orientation) {
    return kPlaces[orientation >= 1 && orientation <= 4 ? orientation - 1 : 0];
}

platform::ViewGeometry bannerGeometry(int32_t orientation, bool iPad, bool shown) {
    const BannerPlace& place = placeOf(orientation);
    const platform::Rect& bounds = iPad ? kPadBanner : kPhoneBanner;
    const platform::Point centre =
        iPad ? (shown ? place.padShown : place.padHidden) : (shown ? place.phoneShown : place.phoneHidden);
    return platform::ViewGeometry{centre, bounds.width, bounds.height, place.rotation};
}

} // namespace

WelcomeBackView* WelcomeBackView::sharedSingleton() {
    static WelcomeBackView view;
    return &view;
}

WelcomeBackView::WelcomeBackView() = default;
WelcomeBackView::~WelcomeBackView() = default;

bool WelcomeBackView::iPad() const {
    const platform::DeviceFacts& device = platform::deviceFacts();
    return device.answersInterfaceIdiom && device.interfaceIdiom != 0;
}

void WelcomeBackView::showWelcomeBack(const PortalGame& game) {
    if (!TWLiveViewController::isDynamicServerRedirectionSupported()) return;
    ++requests_;
    lastRequest_ = game;
    twlive::LinkValues values;
    values.gameVersion = game.gameVersion;
    values.gameCode = game.gameCode;
    values.tgi = game.gameTGI;
    values.languageIndex = game.languageIndex;
    values.iPad = iPad();
    urlAddressTWLive_ =
        twlive::readPortalSettings().baseAddress + twlive::fillPortalLink(kCheckLoginTemplate, values);
    OnlineAccountManager store;
    const platform::UrlRequest request =
        twlive::logInRequest(urlAddressTWLive_, store.ReadUserName(), store.ReadPassword());
    logLine("urlAddressTWLive = %s\n", urlAddressTWLive_.c_str());
    request_ = std::make_unique<twlive::PortalRequest>(
        request, [this](const std::string& text) { replyDidFinish(text); }, [this] { replyDidFail(); });
    bannerLabel_ = std::make_unique<platform::Label>();
    twlive::styleBannerLabel(*bannerLabel_, values.iPad);
    inWelcomeBack_ = true;
}

void WelcomeBackView::replyDidFinish(const std::string& text) {
    std::unique_ptr<twlive::PortalRequest> done = std::move(request_);
    const bool pad = iPad();
    if (!images_) images_ = std::make_unique<twlive::ImageLoads>();
    for (const auto& [key, value] : twlive::replyLines(text)) {
        if (twlive::equalsIgnoringCase(key, "Icon")) {
            iconURL_ = value;
            iconImageView_ = images_->icon(value, pad);
        } else if (twlive::equalsIgnoringCase(key, "Header")) {
            headerURL_ = value;
            bannerView_ = std::make_unique<platform::ImageView>();
            bannerView_->setGeometry(bannerGeometry(lastRequest_.orientation, pad, false));
            images_->load(value, bannerView_.get());
        } else if (twlive::equalsIgnoringCase(key, "Message")) {
            messageString_ = value;
        }
    }
    if (!messageString_.empty() && bannerView_ && iconImageView_)
        showPopupWithString(messageString_, true);
    else
        end();
    logLine("connectionDidFinishLoading...\n");
}

void WelcomeBackView::replyDidFail() {
    std::unique_ptr<twlive::PortalRequest> failed = std::move(request_);
    end();
    logLine("connectiondidFailWithError...\n");
}

void WelcomeBackView::end() {
    inWelcomeBack_ = false;
}

void WelcomeBackView::showPopupWithString(const std::string& text, bool) {
    logLine("str = %s\n", text.c_str());
    if (!bannerView_ || !bannerLabel_) return end();
    if (iconImageView_) bannerView_->addSubview(iconImageView_.get());
    bannerLabel_->setText(text);
    bannerLabel_->setNumberOfLines(twlive::bannerLines(text, lastRequest_.languageIndex));
    bannerView_->addSubview(bannerLabel_.get());
    if (lastRequest_.overlay) lastRequest_.overlay->addSubview(bannerView_.get());
    const bool pad = iPad();
    const int32_t orientation = lastRequest_.orientation;
    bannerView_->setGeometry(bannerGeometry(orientation, pad, false));
    platform::ImageView* banner = bannerView_.get();
    banner->animate(bannerGeometry(orientation, pad, true), kSlideSeconds, 0,
                    [this, banner, orientation, pad] {
                        banner->animate(bannerGeometry(orientation, pad, false), kSlideSeconds, kHoldSeconds,
                                        [this, banner] {
                                            if (iconImageView_) iconImageView_->removeFromSuperview();
                                            if (bannerLabel_) bannerLabel_->removeFromSuperview();
                                            banner->removeFromSuperview();
                                            end();
                                        });
                    });
}

void WelcomeBackView::reset() {
    request_.reset();
    images_.reset();
    iconImageView_.reset();
    bannerLabel_.reset();
    bannerView_.reset();
    inWelcomeBack_ = false;
    requests_ = 0;
    lastRequest_ = PortalGame();
    urlAddressTWLive_.clear();
    messageString_.clear();
    iconURL_.clear();
    headerURL_.clear();
}
