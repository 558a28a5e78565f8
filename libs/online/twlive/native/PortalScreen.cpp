#include "online/twlive/native/PortalScreen.h"
#include "online/twlive/PortalLog.h"

#include "online/twlive/PortalCipher.h"
#include "online/twlive/PortalLog.h"
#include "online/twlive/PortalPages.h"
#include "online/twlive/native/PortalResources.h"
#include "online/twlive/native/PortalScreenHost.h"
#include "online/twlive/native/PortalTexts.h"
#include "platform/app/RunLoop.h"
#include "platform/device/Device.h"
#include "platform/motion/Motion.h"
#include "platform/ui/StatusBar.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace twlive {
namespace {

constexpr float kTitleFontSize = 18, kButtonFontSize = 14, kCaptionFontSize = 10;
constexpr float kTabSize = 62, kTabHeight = 56, kCaptionHeight = 15, kIconX = 31;
constexpr std::array<float, kPortalTabs> kIconDrop{3, 10, 6, 8}; // below half the icon's height
constexpr size_t kFriendsTab = 2;
constexpr char kRecordVersion[] = "1.0.0";
constexpr char kRecordSource[] = "TEST";
constexpr char kNoDeviceToken[] = "(null)";
constexpr char kFakePage[] = "<html><body>Fake</body></html>";
constexpr double kQuarterTurn = 1.5707964;
const platform::Rect kUprightRoot{0, 0, 768, 1024};
const platform::Rect kTurnedRoot{-128, 128, 1024, 768}; // its centre is the upright screen's
constexpr int kFirstNewSystem = 2;                      // isFW3: a first version digit above this

bool isPortraitOrientation(int32_t orientation) {
    return orientation == platform::INTERFACE_PORTRAIT ||
           orientation == platform::INTERFACE_PORTRAIT_UPSIDE_DOWN;
}

void styleLabel(platform::Label& label, const platform::Rect& frame, const std::string& text, float size,
                const platform::Colour& colour) {
    label.setFrame(frame);
    label.setText(text);
    label.setFontSize(size);
    label.setTextColour(colour);
    label.setCentred(true);
}

} // namespace

PortalViews::PortalViews(const char* resourceFolder)
    : inboxBadge({0, 0, kTabSize, kTabHeight}, resourceFolder),
      friendsBadge({0, 0, kTabSize, kTabHeight}, resourceFolder),
      gamesBadge({0, 0, kTabSize, kTabHeight}, resourceFolder) {}

PortalScreen::PortalScreen(const PortalLayout& layout, PortalScreenHost& host)
    : layout_(layout), host_(host) {}

PortalScreen::~PortalScreen() {
    for (int* timer : {&startTimer_, &connectionTimer_, &popupPollTimer_, &popupAnimTimer_, &popupWaitTimer_,
                       &activityTimer_})
        stopTimer(*timer);
}

std::optional<platform::Image> PortalScreen::loadImageFromRes(const std::string& name) const {
    return imageFromResource(name.c_str(), layout_.resourceFolder);
}

void PortalScreen::loadView() {
    if (root_) return;
    root_ = std::make_unique<platform::View>();
    root_->setFrame(layout_.rootView);
    platform::setStatusBarHidden(true, false);
    if (layout_.iPad) firstTime_ = true;
}

const PortalOrientedFrames& PortalScreen::frames() const {
    return !portrait_ && layout_.landscape ? *layout_.landscape : layout_.portrait;
}

void PortalScreen::start(const PortalStart& start) {
    settings_ = readPortalSettings();
    if (layout_.iPad) {
        menuDeviceOrientation_ = platform::deviceOrientation();
        deviceOrientation_ = start.orientation;
        portrait_ = isPortraitOrientation(start.orientation);
        platform::setStatusBarOrientation(start.orientation, false);
        menuDeviceOrientation_ = platform::deviceOrientation();
    }
    languageIndex_ = start.languageIndex;
    inTwlive_ = true;
    mustUploadTrophies_ = true;
    host_.startTWLiveManager();
    loadView();
    gameView_ = start.gameView;
    if (gameView_) gameView_->addSubview(root_.get());
    deviceToken_ = start.deviceToken;
    if (!layout_.iPad && !fakeWebView_) {
        fakeWebView_ = std::make_unique<platform::WebView>();
        fakeWebView_->loadHTMLString(kFakePage);
    }
    connectionWasOk_ = false;
    stopTimer(startTimer_);
    startTimer_ =
        platform::RunLoop::main().addTimer(kWatchdogSeconds, true, [this] { showHTTPErrorConnection(); });
    orientationBefore_ = platform::statusBarOrientation();
    if (!layout_.iPad) platform::setStatusBarOrientation(platform::INTERFACE_PORTRAIT, false);

    readStoredLogIn();
    autologin_ = !password_.empty();

    views_ = std::make_unique<PortalViews>(layout_.resourceFolder);
    views_->screen.setFrame(frames().screen);
    root_->addSubview(&views_->screen);
    buildElements();
    buildTabs();

    std::unique_ptr<platform::WebView> first = makePage(frames().page);
    const platform::UrlRequest request = firstPageRequest(start);
    views_->content.addSubview(first.get());
    first->loadRequest(request);
    titles_.clear();
    webViews_.clear();
    webViews_.push_back(std::move(first));

    nTransition_ = 1;
    views_->blank.setFrame(layout_.blank);
    views_->blank.setImage(loadImageFromRes("background_loading.png").value_or(platform::Image{}));
    views_->indicator.setFrame(frames().indicator);
    root_->addSubview(&views_->indicator);
    if (layout_.iPad) updateOrientation(portrait_);
    if (start.goToAddFriends) selectTab(kFriendsTab, views_->tabs[kFriendsTab]);
}

void PortalScreen::readStoredLogIn() {
    char name[kLogInField] = {}, password[kLogInField] = {};
    host_.ReadUserInfo(name, sizeof name, password, sizeof password);
    userName_.assign(name, strnlen(name, sizeof name));
    password_.assign(password, strnlen(password, sizeof password));
}

void PortalScreen::buildElements() {
    PortalViews& v = *views_;
    const PortalOrientedFrames& f = frames();
    auto button = [this](platform::Button& b, const platform::Rect& frame, const char* normal,
                         const char* held, std::function<void()> action) {
        b.setFrame(frame);
        b.setImages(loadImageFromRes(normal).value_or(platform::Image{}),
                    loadImageFromRes(held).value_or(platform::Image{}));
        b.setAction(std::move(action));
    };
    auto image = [this](platform::ImageView& view, const platform::Rect& frame, const char* name) {
        view.setFrame(frame);
        view.setImage(loadImageFromRes(name).value_or(platform::Image{}));
    };
    v.content.setFrame(layout_.contentView);
    v.content.setBackgroundColour(kPortalBlue);
    v.screen.setBackgroundColour(kPortalBlue);
    v.screen.addSubview(&v.content);
    image(v.headerBar, layout_.headerBar, "footer.png");
    v.content.addSubview(&v.headerBar);
    image(v.header, layout_.headerBar, "header.png");
    v.content.addSubview(&v.header);
    image(v.footer, layout_.footer, "footer.png");
    v.screen.addSubview(&v.footer);
    styleLabel(v.title, f.title, portalText(PortalText::Title, languageIndex_), kTitleFontSize, kWhiteText);
    v.content.addSubview(&v.title);
    auto social = [this](void (PortalSocialActions::*action)()) -> std::function<void()> {
        return [this, action] {
            if (social_) (social_->*action)();
        };
    };
    button(v.recommend, f.recommend, "recommend.png", "recommend_on.png",
           social(&PortalSocialActions::recommendGame));
    if (layout_.iPad) {
        button(v.facebookFriends, f.facebookFriends, "interact.png", "interact_on.png",
               social(&PortalSocialActions::viewFacebookFriends));
        styleLabel(v.facebookFriendsLabel, f.facebookFriendsLabel, "FBFriends", kButtonFontSize, kWhiteText);
    }
    button(v.interact, f.interact, "interact_new.png", "interact_new_on.png",
           social(&PortalSocialActions::friendInteract));
    button(v.back, layout_.back, "back_button.png", "back_button_on.png", [this] { goBack(); });
    v.back.setHidden(true);
    v.back.setEnabled(false);
    v.content.addSubview(&v.back);
    styleLabel(v.backLabel, layout_.backLabel, " Home ", kButtonFontSize, kWhiteText);
    v.backLabel.setHidden(true);
    v.content.addSubview(&v.backLabel);
    button(v.close, f.close, "back.png", "back_on.png", [this] { quitTWLIVE(); });
    v.content.addSubview(&v.close);
    showCloseButton_ = true;
    button(v.edit, f.edit, "interact.png", "interact_on.png", [this] { openLink(&views_->edit); });
    styleLabel(v.editLabel, layout_.editLabel, portalText(PortalText::Edit, languageIndex_), kButtonFontSize,
               kWhiteText);
    button(v.addFriends, f.close, "add.png", "add_on.png", [this] { openLink(&views_->addFriends); });
    button(v.newMessage, f.close, "inbox-new_msg.png", "inbox-new_msg_on.png",
           social(&PortalSocialActions::sendNewMessage));
    button(v.info, layout_.info, "info.png", "info_on.png", [this] { openLink(&views_->info); });
    v.selected.setImage(loadImageFromRes("selected.png").value_or(platform::Image{}));
    v.selected.setBounds(float(v.selected.image().width), float(v.selected.image().height));
}

void PortalScreen::buildTabs() {
    PortalViews& v = *views_;
    const platform::Image unselected = loadImageFromRes("unselected.png").value_or(platform::Image{});
    BadgeNumber* badges[kPortalTabs] = {nullptr, &v.inboxBadge, &v.friendsBadge, &v.gamesBadge};
    for (size_t tab = 0; tab < kPortalTabs; ++tab) {
        platform::Button& button = v.tabs[tab];
        button.setBounds(kTabSize, kTabHeight);
        button.setAction([this, tab] { footerActionMethod(&views_->tabs[tab]); });
        platform::ImageView& icon = v.icons[tab];
        icon.setImage(loadImageFromRes(portalTab(tab).icon).value_or(platform::Image{}));
        icon.setBounds(float(icon.image().width), float(icon.image().height));
        icon.setCenter({kIconX, float(icon.image().height) / 2 + kIconDrop[tab]});
        button.addSubview(&icon);
        v.unselected[tab].setImage(unselected);
        v.unselected[tab].setBounds(float(unselected.width), float(unselected.height));
        platform::Label& caption = v.captions[tab];
        styleLabel(caption, {0, 0, kTabSize, kCaptionHeight},
                   portalText(portalTab(tab).title, languageIndex_), kCaptionFontSize,
                   tab == 0 ? kWhiteText : kInactiveTab);
        placeTab(tab, layout_.portrait);
        v.screen.addSubview(&v.unselected[tab]);
        if (tab == 0) {
            v.screen.addSubview(&v.selected);
            v.selected.setCenter(button.geometry().center);
            v.unselected[tab].setHidden(true);
        }
        v.screen.addSubview(&button);
        v.screen.addSubview(&caption);
        if (BadgeNumber* badge = badges[tab]) {
            button.addSubview(badge);
            badge->setBRed(tab == 1);
            badge->setTopRightX(int32_t(kTabSize));
            badge->setOnButton(&button);
            badge->drawWithCount(0);
        }
    }
    nCurrentPage_ = 0;
}

void PortalScreen::placeTab(size_t tab, const PortalOrientedFrames& f) {
    const platform::Point centre{f.tabX[tab], f.tabY};
    views_->tabs[tab].setCenter(centre);
    views_->unselected[tab].setCenter(centre);
    views_->captions[tab].setCenter({f.tabX[tab], f.captionY});
}

std::string PortalScreen::portalAddress(const char* path) const {
    return settings_.baseAddress + path;
}

platform::UrlRequest PortalScreen::firstPageRequest(const PortalStart& start) const {
    const char* path = start.createAccount    ? "/twlive/account/creation/"
                       : start.goToAddFriends ? "/twlive/friends/add-friends/"
                                              : "/twlive/";
    platform::UrlRequest request;
    request.url = portalAddress(path);
    request.method = "POST";
    request.body = "data=" + formEncode(fillPortalLinkData()) + "&enc=2";
    const_cast<PortalScreen*>(this)->currentAddress_ = request.url;
    return request;
}

std::string PortalScreen::fillPortalLinkData() const {
    const platform::DeviceFacts& device = platform::deviceFacts();
    const std::pair<const char*, std::string> fields[] = {
        {"from", kRecordSource},
        {"ver", kRecordVersion},
        {"lg", portalLanguage(languageIndex_).code},
        {"country", device.countryCode},
        {"d", device.machine},
        {"f", device.systemVersion},
        {"udid", macaddress().value_or("")},
        {"TGI", std::to_string(host_.gameId())},
        {"device_token", deviceToken_.value_or(kNoDeviceToken)},
        {"username", userName_},
        {"pass", password_},
        {"remember_me", autologin_ ? "1" : "0"},
    };
    std::string record;
    for (const auto& [name, value] : fields)
        record += (record.empty() ? "" : "&") + std::string(name) + "=" + formEncode(value);
    const std::optional<std::string> sealed = EncryptAES(settings_.cipherKey, record);
    if (!sealed) return "";
    return encodeBase64WithData(*sealed).value_or("");
}

void PortalScreen::releaseAllObjectsFromSuperview() {
    if (!webViews_.empty()) {
        logLine("%d \n", int(webViews_.size()));
        for (const std::unique_ptr<platform::WebView>& page : webViews_) {
            page->setDelegate(nullptr);
            page->stopLoading();
        }
    }
    // A page's own callback may be what tears the portal down: the views go at the loop's next turn.
    auto retired = std::make_shared<std::pair<std::unique_ptr<PortalViews>, decltype(webViews_)>>(
        std::move(views_), std::move(webViews_));
    if (retired->first) retired->first->screen.removeFromSuperview();
    platform::RunLoop::main().performOnMainThread([retired] {});
    webViews_.clear();
    titles_.clear();
    idsFromFacebookFriends_.clear();
    stopTimer(startTimer_);
    stopTimer(connectionTimer_);
    if (root_) root_->removeFromSuperview();
    inTwlive_ = false;
    if (social_) social_->releaseScreens();
    host_.stopTWLiveManager();
    platform::setStatusBarOrientation(orientationBefore_, false);
}

void PortalScreen::updateOrientation(bool portrait) {
    portrait_ = portrait;
    if (!views_) return;
    PortalViews& v = *views_;
    const PortalOrientedFrames& f = frames();
    v.title.setFrame(f.title);
    v.recommend.setFrame(f.recommend);
    v.facebookFriends.setFrame(f.facebookFriends);
    v.facebookFriendsLabel.setFrame(f.facebookFriendsLabel);
    v.interact.setFrame(f.interact);
    for (platform::View* view :
         {static_cast<platform::View*>(&v.close), static_cast<platform::View*>(&v.addFriends),
          static_cast<platform::View*>(&v.newMessage)})
        view->setFrame(f.close);
    v.edit.setFrame(f.edit);
    v.editLabel.setFrame(f.edit);
    for (size_t tab = 0; tab < kPortalTabs; ++tab)
        placeTab(tab, f);
    v.blank.setFrame(f.blank);
    v.footer.setFrame(f.footer);
    for (const std::unique_ptr<platform::WebView>& page : webViews_)
        page->setFrame(f.page);
    v.indicator.setFrame(f.indicator);
    v.screen.setFrame(f.screen);
    if (nCurrentPage_ >= 0 && size_t(nCurrentPage_) < kPortalTabs)
        v.selected.setCenter(v.unselected[size_t(nCurrentPage_)].geometry().center);
}

bool PortalScreen::shouldAutorotateToInterfaceOrientation(int32_t orientation) {
    const bool known =
        orientation >= platform::INTERFACE_PORTRAIT && orientation <= platform::INTERFACE_LANDSCAPE_LEFT;
    if (firstTime_ && known && root_) {
        root_->setRotation(0);
        if (isPortraitOrientation(orientation)) {
            root_->setFrame(kUprightRoot);
        } else {
            root_->setFrame(kTurnedRoot);
            root_->setRotation(orientation == platform::INTERFACE_LANDSCAPE_RIGHT ? kQuarterTurn
                                                                                  : -kQuarterTurn);
        }
    }
    platform::setStatusBarOrientation(orientation, false);
    portrait_ = isPortraitOrientation(orientation);
    deviceOrientation_ = menuDeviceOrientation_ = orientation;
    if (firstTime_)
        firstTime_ = false;
    else
        updateOrientation(portrait_);
    return true;
}

bool PortalScreen::isFW3() {
    const std::string& version = platform::deviceFacts().systemVersion;
    return !version.empty() && std::atoi(version.substr(0, 1).c_str()) > kFirstNewSystem;
}

void PortalScreen::touchesBegan() {
    if (popupAnimState_ != 0) popupAnimState_ = kPopupFastFadeOut;
}

void PortalScreen::stopTimer(int& timer) {
    if (timer && platform::RunLoop::main().hasTimer(timer)) platform::RunLoop::main().removeTimer(timer);
    timer = 0;
}

} // namespace twlive
