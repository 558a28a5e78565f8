#include "online/twlive/native/PortalMessageScreen.h"

#include "online/twlive/PortalCipher.h"
#include "online/twlive/PortalPages.h"
#include "online/twlive/native/PortalScreen.h"
#include "online/twlive/native/PortalTexts.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TextMetrics.h"

#include <algorithm>
#include <cctype>

namespace twlive {

// Where the composer's parts lie on one device kind and orientation.
struct PortalMessageScreen::Frames {
    platform::Rect screen, navigationBar, panel, message, send, close;
    float addX, touchX, touchSize;
    float stripWidth, stripHeight, stripGrown;
    float newRowLimit; // a token starts a new row when it would reach past this
    bool newRowAtLimit;
};

namespace {

using MessageFrames = PortalMessageScreen::Frames;

constexpr float kSendFontSize = 14;
constexpr float kMessageFontSize = 17;
constexpr float kMessageMeasureWidth = 230;
constexpr int32_t kFewestMessageLines = 2;
constexpr int32_t kMostMessageLines = 6;
constexpr int32_t kMessageBoxPadding = 10;
constexpr int32_t kMessagePanelPadding = 18;
constexpr int32_t kFirstTokenX = 40;
constexpr int32_t kFirstTokenY = 6;
constexpr float kTokenMaxWidth = 290;
constexpr float kAddButtonSize = 25;
constexpr float kTouchAreaRise = 7;
constexpr float kNavigationHeight = 40;
constexpr platform::Rect kToLabel{0, 8, 40, 20};
constexpr platform::Rect kSendLabel{3, 0, 49, 23};
constexpr platform::Rect kTitle{0, 0, 0, 40};
constexpr float kCancelWidth = 70;
constexpr float kCancelInset = 5;
constexpr float kCancelHeight = 30;
constexpr platform::Colour kMessageGrey{0.5f, 0.5f, 0.5f, 1};
constexpr platform::Colour kMessageLightGrey{0.8f, 0.8f, 0.8f, 1};
constexpr platform::Colour kMessageWhite{1, 1, 1, 1};
constexpr platform::Colour kNavigationBlue{0.43f, 0.52f, 0.64f, 1};
constexpr char kSendPath[] = "/twlive/messages/send-message";
constexpr char kSentPath[] = "/twlive/messages/sent/iDelete=1";
constexpr char kFriendsPath[] = "/twlive/friends/?select=yes&udid=";
constexpr char kSignalBack[] = "/twlive/signal-back";
constexpr char kUserName[] = "user_name=";
constexpr char kUserId[] = "user_id=";

constexpr MessageFrames kMessagePhone{{0, 0, 320, 480},
                                      {0, 0, 320, 40},
                                      {0, 204, 320, 60},
                                      {15, 4, 245, 52},
                                      {263, 233, 55, 23},
                                      {273, 2, 45, 30},
                                      295,
                                      288,
                                      40,
                                      320,
                                      41,
                                      71,
                                      292,
                                      false};
constexpr MessageFrames kMessagePadPortrait{{0, 0, 768, 1024},
                                            {0, 0, 768, 40},
                                            {0, 139, 768, 585},
                                            {15, 4, 693, 577},
                                            {711, 697, 55, 23},
                                            {711, -5, 72, 44},
                                            738,
                                            724,
                                            54,
                                            768,
                                            56,
                                            86,
                                            740,
                                            true};
constexpr MessageFrames kMessagePadLandscape{{0, 0, 1024, 768},
                                             {0, 0, 1024, 40},
                                             {0, 147, 1024, 228},
                                             {15, 4, 949, 220},
                                             {967, 348, 55, 23},
                                             {967, -5, 72, 44},
                                             994,
                                             980,
                                             54,
                                             1024,
                                             56,
                                             86,
                                             998,
                                             true};

bool containsIgnoringCase(const std::string& text, const std::string& part) {
    const auto at = std::search(text.begin(), text.end(), part.begin(), part.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return at != text.end();
}

void showOkAlert(const std::string& message, int32_t languageIndex) {
    platform::AlertView::show(
        std::make_shared<platform::AlertView>("", message, nullptr, portalLanguage(languageIndex).ok));
}

} // namespace

PortalMessageScreen::PortalMessageScreen(PortalScreen& portal, bool iPad, bool portrait)
    : portal_(portal), iPad_(iPad), portrait_(portrait),
      strip_([this](size_t index) { removeRecipient(index); }), message_({0, 0, 0, 0}) {
    loadView();
}

PortalMessageScreen::~PortalMessageScreen() {
    friendPage_.setDelegate(nullptr);
    friendPage_.stopLoading();
    message_.setDelegate(nullptr);
    message_.removeFromView();
}

const MessageFrames& PortalMessageScreen::frames() const {
    return !iPad_ ? kMessagePhone : portrait_ ? kMessagePadPortrait : kMessagePadLandscape;
}

void PortalMessageScreen::loadView() {
    const int32_t language = portal_.languageIndex();
    screen_.setBackgroundColour(iPad_ ? kMessageLightGrey : kMessageGrey);
    navigationBar_.setBackgroundColour(kNavigationBlue);
    screen_.addSubview(&navigationBar_);
    title_.setText(portalText(PortalText::NewMessage, language));
    title_.setCentred(true);
    title_.setTextColour(kMessageWhite);
    navigationBar_.addSubview(&title_);
    cancelLabel_.setText(portalText(PortalText::Cancel, language));
    cancelLabel_.setCentred(true);
    cancelLabel_.setTextColour(kMessageWhite);
    cancelButton_.addSubview(&cancelLabel_);
    cancelButton_.setAction([this] { cancel(); });
    navigationBar_.addSubview(&cancelButton_);

    backgroundView_.setBackgroundColour(kMessageLightGrey);
    screen_.addSubview(&backgroundView_);
    messageView_.setBackgroundColour(kMessageWhite);
    backgroundView_.addSubview(&messageView_);
    message_.setDelegate(this);
    lineHeight_ = int32_t(platform::lineHeight(kMessageFontSize));

    sendButton_.setImage(portal_.loadImageFromRes("send_butt.png").value_or(platform::Image{}));
    sendButton_.setAction([this] { done(); });
    sendLabel_.setFrame(kSendLabel);
    sendLabel_.setText(portalText(PortalText::Send, language));
    sendLabel_.setCentred(true);
    sendLabel_.setTextColour(kMessageWhite);
    sendLabel_.setFontSize(kSendFontSize);
    sendButton_.addSubview(&sendLabel_);
    screen_.addSubview(&sendButton_);

    screen_.addSubview(&strip_.view());
    addButton_.setAction([this] { showFriends(); });
    addButtonTouchArea_.setAction([this] { showFriends(); });
    strip_.view().addSubview(&addButtonTouchArea_);
    toLabel_.setFrame(kToLabel);
    toLabel_.setText(" To: ");
    toLabel_.setTextColour(kMessageLightGrey);
    strip_.view().addSubview(&toLabel_);

    friendPage_.setDelegate(this);
    close_.setImages(portal_.loadImageFromRes("close_but.png").value_or(platform::Image{}),
                     portal_.loadImageFromRes("close_but_on.png").value_or(platform::Image{}));
    close_.setAction([this] { cancelLoadFriends(); });
    layOut();
}

void PortalMessageScreen::layOut() {
    const MessageFrames& f = frames();
    strip_.setFlow({kFirstTokenX, kFirstTokenY, f.newRowLimit, f.newRowAtLimit, kTokenMaxWidth});
    screen_.setFrame(f.screen);
    navigationBar_.setFrame(f.navigationBar);
    title_.setFrame({kTitle.x, kTitle.y, f.navigationBar.width, kTitle.height});
    cancelButton_.setFrame({f.navigationBar.width - kCancelWidth - kCancelInset,
                            (kNavigationHeight - kCancelHeight) / 2, kCancelWidth, kCancelHeight});
    cancelLabel_.setFrame({0, 0, kCancelWidth, kCancelHeight});
    backgroundView_.setFrame(f.panel);
    messageView_.setFrame(f.message);
    sendButton_.setFrame(f.send);
    friendPage_.setFrame(f.screen);
    close_.setFrame(f.close);
    refreshRecipientsList();
}

void PortalMessageScreen::updateOrientation(bool portrait) {
    portrait_ = portrait;
    layOut();
}

void PortalMessageScreen::initArrays() {
    strip_.clear();
    names_.clear();
    ids_.clear();
    message_.setText("");
    if (allowAddRecipients_ && draft_) {
        // A message that did not arrive comes back as the player left it.
        for (size_t i = 0; i < draft_->names.size(); ++i) {
            names_.push_back(draft_->names[i]);
            ids_.push_back(draft_->ids[i]);
            addTextFieldWithString(draft_->names[i]);
        }
        message_.setText(draft_->text);
        draft_.reset();
    }
    refreshRecipientsList();
    message_.addToView();
    message_.becomeFirstResponder();
    for (platform::Button* button : {&addButton_, &addButtonTouchArea_}) {
        button->setHidden(!allowAddRecipients_);
        button->setEnabled(allowAddRecipients_);
    }
}

void PortalMessageScreen::addRecipient(const std::string& name, const std::string& userId) {
    names_.push_back(name);
    ids_.push_back(userId);
    addTextFieldWithString(name);
}

void PortalMessageScreen::addTextFieldWithString(const std::string& name) {
    strip_.addToken(name);
    growStrip();
    addAddFriendButtonToView();
}

void PortalMessageScreen::growStrip() {
    const MessageFrames& f = frames();
    platform::ScrollView& strip = strip_.view();
    const float needed = float(strip_.cursorY()) + RecipientStrip::kRowHeight;
    if (strip.contentHeight() >= needed) return;
    strip.setContentSize(f.stripWidth, needed);
    const platform::Rect frame = strip.frame();
    strip.setFrame({frame.x, frame.y, f.stripWidth, f.stripGrown});
    strip.setScrollEnabled(needed > f.stripGrown);
}

void PortalMessageScreen::refreshRecipientsList() {
    const MessageFrames& f = frames();
    platform::ScrollView& strip = strip_.view();
    strip.setScrollEnabled(false);
    strip.setContentSize(f.stripWidth, f.stripHeight);
    strip.setFrame({0, f.navigationBar.height, f.stripWidth, f.stripHeight});
    strip_.relayout();
    growStrip();
    addAddFriendButtonToView();
}

void PortalMessageScreen::addAddFriendButtonToView() {
    const MessageFrames& f = frames();
    const float y = float(strip_.cursorY());
    addButton_.setFrame({f.addX, y, kAddButtonSize, kAddButtonSize});
    addButtonTouchArea_.setFrame({f.touchX, y - kTouchAreaRise, f.touchSize, f.touchSize});
    addButton_.removeFromSuperview();
    addButtonTouchArea_.removeFromSuperview();
    strip_.view().addSubview(&addButtonTouchArea_);
    strip_.view().addSubview(&addButton_);
}

void PortalMessageScreen::removeRecipient(size_t index) {
    if (index >= names_.size()) return;
    strip_.removeToken(index);
    names_.erase(names_.begin() + std::ptrdiff_t(index));
    ids_.erase(ids_.begin() + std::ptrdiff_t(index));
    refreshRecipientsList();
}

void PortalMessageScreen::textDidChange(platform::TextField& field) {
    const std::string text = field.text();
    if (text.empty() || lineHeight_ <= 0) return;
    const int32_t wanted =
        int32_t(platform::wrappedTextHeight(text, kMessageFontSize, kMessageMeasureWidth)) / lineHeight_ +
        (text.back() == '\n' ? 1 : 0);
    const platform::Rect box = messageView_.frame();
    const int32_t current = (int32_t(box.height) - kMessageBoxPadding) / lineHeight_;
    if (!iPad_ && wanted != current && wanted >= kFewestMessageLines && wanted <= kMostMessageLines) {
        messageView_.setFrame({box.x, box.y, box.width, float(wanted * lineHeight_ + kMessageBoxPadding)});
        const platform::Rect panel = backgroundView_.frame();
        backgroundView_.setFrame({panel.x, panel.y - float(lineHeight_ * (wanted - current)), panel.width,
                                  float(wanted * lineHeight_ + kMessagePanelPadding)});
    }
    messageScrolls_ = wanted > kMostMessageLines;
    messageShowsEnd_ = messageScrolls_ && field.insertionPoint() == field.length();
}

void PortalMessageScreen::showFriends() {
    platform::UrlRequest request;
    request.url = portal_.portalAddress(kFriendsPath) + macaddress().value_or("");
    friendPage_.loadRequest(request);
    screen_.addSubview(&friendPage_);
    message_.resignFirstResponder();
    portal_.setBrowserHaveActivity(true);
    portal_.startActivityTimer();
    screen_.addSubview(&close_);
}

void PortalMessageScreen::closeFriendPage() {
    friendPage_.stopLoading();
    friendPage_.removeFromSuperview();
    message_.becomeFirstResponder();
    portal_.setBrowserHaveActivity(false);
    portal_.stopActivityTimer();
    close_.removeFromSuperview();
}

void PortalMessageScreen::cancelLoadFriends() {
    closeFriendPage();
}

void PortalMessageScreen::webViewDidFinishLoad(platform::WebView&) {
    portal_.setBrowserHaveActivity(false);
    portal_.stopActivityTimer();
    close_.removeFromSuperview();
}

bool PortalMessageScreen::webViewShouldStartLoad(platform::WebView&, const platform::UrlRequest& request,
                                                 platform::NavigationType type) {
    if (type != platform::NavigationType::LinkClicked) return true;
    const std::string& address = request.url;
    const size_t nameAt = address.find(kUserName);
    const size_t idAt = address.find(kUserId);
    const bool back = portal_.isPortalPage(address) && containsIgnoringCase(address, kSignalBack);
    if (!back && nameAt != std::string::npos && idAt != std::string::npos && idAt > nameAt) {
        const size_t nameStart = nameAt + sizeof kUserName - 1;
        const size_t nameEnd = std::max(nameStart, idAt - 1); // one separator before the id
        addRecipient(percentDecode(address.substr(nameStart, nameEnd - nameStart)),
                     address.substr(idAt + sizeof kUserId - 1));
        refreshRecipientsList();
    }
    closeFriendPage();
    return false;
}

void PortalMessageScreen::done() {
    const std::string text = message_.text();
    message_.resignFirstResponder();
    if (ids_.empty() || text.empty()) {
        showOkAlert(portalText(text.empty() ? PortalText::EmptyMessage : PortalText::NoRecipient,
                               portal_.languageIndex()),
                    portal_.languageIndex());
        return;
    }
    platform::UrlRequest request;
    request.url = portal_.portalAddress(kSendPath);
    request.method = "POST";
    request.timeoutSeconds = kSendTimeoutSeconds;
    for (const std::string& id : ids_)
        request.body += "&user_id[]=" + formEncode(id);
    request.body += "&message=" + formEncode(text);
    posts_.post(request, [this, draft = Draft{names_, ids_, text}](bool delivered) {
        if (!delivered) {
            draft_ = draft;
            return portal_.showNoConnectionAlert();
        }
        portal_.setCurrentAddress(portal_.portalAddress(kSentPath));
        portal_.gotoUrlAddress(true);
    });
    closeScreen();
}

void PortalMessageScreen::cancel() {
    message_.resignFirstResponder();
    closeScreen();
}

void PortalMessageScreen::closeScreen() {
    screen_.removeFromSuperview();
}

} // namespace twlive
