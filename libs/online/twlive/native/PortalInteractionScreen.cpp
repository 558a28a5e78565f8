/*
 * Offers the actions for the player or game held in subject_ and carries out the chosen one.
 * showActionSheet fills choices_ and builds a sheet whose buttons match it index for index; the
 * click comes back to actionSheetClickedButton, and act turns the choice into a portal page, a
 * mail or message screen, or an alert whose answer alertViewDidDismiss handles. subject_ is read
 * again at each of these steps, so it has to be set before the sheet and kept until an alert
 * closes. Separately, the same view hosts a contacts picker under its own bar.
 */
#include "online/twlive/native/PortalInteractionScreen.h"

#include "online/twlive/PortalPages.h"
#include "online/twlive/native/ContactNames.h"
#include "online/twlive/native/PortalContactsPicker.h"
#include "online/twlive/native/PortalScreen.h"
#include "online/twlive/native/PortalSocialScreens.h"
#include "online/twlive/native/PortalTexts.h"

#include <algorithm>

namespace twlive {

// The header only declares this enum, so its values can change here alone. Their order carries no
// meaning for the sheet, since a button index is looked up in choices_ and not cast to a Choice.
enum class PortalInteractionScreen::Choice {
    Email,
    Twitter,
    Facebook,
    Invite,
    SendMessage,
    Compare,
    Rate,
    DeleteFriend,
    AddFriend,
    Cancel
};

namespace {

using Choice = PortalInteractionScreen::Choice;

constexpr platform::Rect kInteractionPhoneView{0, 0, 320, 480};
constexpr platform::Rect kInteractionPadPortrait{0, 0, 768, 1024};
constexpr platform::Rect kInteractionPadLandscape{0, 0, 1024, 768};
constexpr int kRatingButtons = 3;
// Button indices within the alerts: the rating alert lists thumbs up, thumbs down and Cancel as 0,
// 1 and 2, while the deletion alert has Cancel at 0 and the confirming button at 1.
constexpr int kThumbsUp = 0, kThumbsDown = 1, kDeleteConfirmed = 1;
constexpr char kRecommendByMail[] = "/twlive/games/recommend-via-mail/id/%@";
constexpr platform::Rect kPickerBar{0, 0, 320, 50};
constexpr float kInteractionBarButtonWidth = 70;
constexpr float kInteractionBarButtonInset = 5;
constexpr float kInteractionBarButtonHeight = 30;
constexpr char kChoosePhone[] = "Choose phone";

struct ChoiceText {
    Choice choice;
    PortalText row;
    const char* fixed; // for the choices the text table does not hold
};
// Entries with a fixed text carry PortalText::Count as a filler, which is not looked up because
// choiceText tests the fixed text first. A choice without an entry here would get an empty
// caption.
constexpr ChoiceText kChoiceTexts[] = {
    {Choice::Email, PortalText::Email, nullptr},
    {Choice::Twitter, PortalText::Count, "Twitter"},
    {Choice::Facebook, PortalText::Count, "Facebook"},
    {Choice::Invite, PortalText::Invite, nullptr},
    {Choice::SendMessage, PortalText::SendMessage, nullptr},
    {Choice::Compare, PortalText::Compare, nullptr},
    {Choice::Rate, PortalText::Rate, nullptr},
    {Choice::DeleteFriend, PortalText::DeleteFriend, nullptr},
    {Choice::AddFriend, PortalText::AddFriend, nullptr},
    {Choice::Cancel, PortalText::Cancel, nullptr},
};

std::string choiceText(Choice choice, int32_t language) {
    for (const ChoiceText& text : kChoiceTexts)
        if (text.choice == choice) return text.fixed ? text.fixed : portalText(text.row, language);
    return "";
}

// The people holding at least one e-mail address (or phone number), in the user's name order.
std::vector<platform::AddressBookPerson> peopleWith(int32_t detail) {
    std::vector<platform::AddressBookPerson> people = peopleInSortOrder();
    // remove_if keeps the order of those that stay, so the list remains sorted. Any detail other
    // than kPhone filters by e-mail.
    people.erase(
        std::remove_if(
            people.begin(), people.end(),
            [detail](const platform::AddressBookPerson& person) {
                return (detail == PortalContactsPicker::kPhone ? person.phones : person.emails).empty();
            }),
        people.end());
    return people;
}

// The path with its "%@" replaced by the value, encoded as one path segment.
std::string fill(const char* path, const std::string& value) {
    std::string filled = path;
    const size_t at = filled.find("%@");
    // Only the first "%@" is replaced, so a path holding two leaves the second to the caller. A
    // path with none comes back unchanged.
    if (at != std::string::npos) filled.replace(at, 2, formEncode(value));
    return filled;
}

} // namespace

// Lays out the picker's bar and wires its buttons once; the bar joins the view only when
// showPicker adds it.
PortalInteractionScreen::PortalInteractionScreen(PortalScreen& portal, PortalSocialScreens& social)
    : portal_(portal), social_(social) {
    view_.setFrame(portal.isIPad()
                       ? (portal.isPortrait() ? kInteractionPadPortrait : kInteractionPadLandscape)
                       : kInteractionPhoneView);
    navigationBar_.setFrame(kPickerBar);
    pickerTitle_.setFrame({0, 0, kPickerBar.width, kPickerBar.height});
    pickerTitle_.setCentred(true);
    navigationBar_.addSubview(&pickerTitle_);
    // With a bar of 320 by 50 the buttons lie at y (50 - 30) / 2 = 10, and Done starts at x 320 -
    // 70 - 5 = 245.
    const float buttonY = (kPickerBar.height - kInteractionBarButtonHeight) / 2;
    cancelSelect_.setFrame(
        {kInteractionBarButtonInset, buttonY, kInteractionBarButtonWidth, kInteractionBarButtonHeight});
    doneSelect_.setFrame({kPickerBar.width - kInteractionBarButtonWidth - kInteractionBarButtonInset, buttonY,
                          kInteractionBarButtonWidth, kInteractionBarButtonHeight});
    for (auto [button, label] :
         {std::pair{&cancelSelect_, &cancelSelectLabel_}, std::pair{&doneSelect_, &doneSelectLabel_}}) {
        label->setFrame({0, 0, kInteractionBarButtonWidth, kInteractionBarButtonHeight});
        label->setCentred(true);
        button->addSubview(label);
        navigationBar_.addSubview(button);
    }
    cancelSelect_.setAction([this] { cancelSelect(); });
    doneSelect_.setAction([this] { doneSelect(); });
}

// The sheet and alerts are shared with the code that shows them, so they can outlive this object
// while holding a plain pointer to it.
PortalInteractionScreen::~PortalInteractionScreen() {
    // Sheets and alerts still on screen must not reach a screen that has gone.
    if (sheet_) sheet_->setDelegate(nullptr);
    for (const auto& alert : {rateAlert_, deleteAlert_})
        if (alert) alert->setDelegate(nullptr);
}

void PortalInteractionScreen::updateOrientation(bool portrait) {
    if (!portal_.isIPad()) return;
    view_.setFrame(portrait ? kInteractionPadPortrait : kInteractionPadLandscape);
    if (picker_) picker_->updateOrientation(portrait);
}

void PortalInteractionScreen::showPickerMail() {
    showPicker(PortalContactsPicker::kEmail, portalText(PortalText::ChooseMail, portal_.languageIndex()));
}

void PortalInteractionScreen::showPickerPhone() {
    showPicker(PortalContactsPicker::kPhone, kChoosePhone);
}

void PortalInteractionScreen::showPicker(int32_t detail, const std::string& title) {
    // A second call replaces the picker, so the earlier one has to leave the view before its
    // object is destroyed.
    closePicker();
    picker_ =
        std::make_unique<PortalContactsPicker>(portal_, peopleWith(detail), detail, portal_.isPortrait());
    view_.addSubview(&picker_->view());
    const int32_t language = portal_.languageIndex();
    pickerTitle_.setText(title);
    cancelSelectLabel_.setText(portalText(PortalText::Cancel, language));
    doneSelectLabel_.setText(portalText(PortalText::Done, language));
    // Added after the picker's view so that the bar lies above it.
    view_.addSubview(&navigationBar_);
}

// Also works with no picker open. The picker's view is detached before reset() because the parent
// view was given only its address.
void PortalInteractionScreen::closePicker() {
    navigationBar_.removeFromSuperview();
    if (!picker_) return;
    picker_->searchBar().resignFirstResponder();
    picker_->view().removeFromSuperview();
    picker_.reset();
}

// Clears just the two flags that showActionSheet tests; with both off it shows no sheet. The ids
// and names stay.
void PortalInteractionScreen::reinit() {
    subject_.recommendGame = false;
    subject_.interactFriend = false;
}

void PortalInteractionScreen::showActionSheet() {
    const InteractionSubject& s = subject_;
    PortalText title = PortalText::Interact;
    // A game to recommend wins when both flags are set. For a friend with showRate the buttons are
    // Invite 0, SendMessage 1, Compare 2, Rate 3, DeleteFriend 4 and Cancel 5; without it
    // DeleteFriend moves to 3, which is why clicks go through choices_.
    if (s.recommendGame) {
        title = PortalText::Recommend;
        choices_ = {Choice::Email, Choice::Twitter, Choice::Facebook};
    } else if (s.interactFriend && s.isFriend) {
        choices_ = {Choice::Invite, Choice::SendMessage, Choice::Compare};
        if (s.showRate) choices_.push_back(Choice::Rate);
        choices_.push_back(Choice::DeleteFriend);
    } else if (s.interactFriend) {
        choices_ = {Choice::SendMessage, Choice::Compare};
        if (s.showAddFriend) choices_.push_back(Choice::AddFriend);
    } else {
        return;
    }
    choices_.push_back(Choice::Cancel);
    const int32_t language = portal_.languageIndex();
    std::vector<std::string> buttons;
    for (Choice choice : choices_)
        buttons.push_back(choiceText(choice, language));
    // choices_ already describes the new sheet, so a late click on the old one would pick the
    // wrong action.
    if (sheet_) sheet_->setDelegate(nullptr);
    // The cast has to happen here: the delegate base is private, and make_shared could not convert
    // the pointer itself.
    sheet_ = std::make_shared<platform::ActionSheet>(
        portalText(title, language), static_cast<platform::ActionSheetDelegate*>(this), std::move(buttons));
    platform::ActionSheet::showInView(sheet_, &view_);
}

void PortalInteractionScreen::actionSheetClickedButton(platform::ActionSheet&, int buttonIndex) {
    view_.removeFromSuperview();
    // An index outside the list, such as a negative one, does nothing.
    if (buttonIndex >= 0 && size_t(buttonIndex) < choices_.size()) act(choices_[size_t(buttonIndex)]);
}

void PortalInteractionScreen::act(Choice choice) {
    const InteractionSubject& s = subject_;
    const int32_t language = portal_.languageIndex();
    switch (choice) {
    case Choice::Email:
        // The address goes out with its "%@" unfilled; the game id is handed over beside it.
        return social_.sendMail(0, s.gameId, portal_.portalAddress(kRecommendByMail));
    case Choice::Twitter:
        return open(fill("/twlive/games/recommend-via-twitter/id/%@", s.gameId));
    case Choice::Facebook:
        return open(fill("/twlive/games/show-game/gid/%@/fb_send/yes", s.gameId));
    case Choice::Invite:
        return open(fill("/twlive/challenges/create-challenge?challenged_user_id=%@", s.userId));
    case Choice::SendMessage:
        return social_.sendNewMessageToFriend(s.userId, s.userName);
    case Choice::Compare:
        return open(fill("/twlive/games/compare/uid/%@", s.userId));
    case Choice::AddFriend:
        return open(fill("/twlive/account/add-friend/uid/%@", s.userId));
    case Choice::Rate:
        rateAlert_ = std::make_shared<platform::AlertView>(
            "", portalText(PortalText::Rate, language), static_cast<platform::AlertViewDelegate*>(this),
            std::nullopt,
            std::vector<std::string>{portalText(PortalText::ThumbsUp, language),
                                     portalText(PortalText::ThumbsDown, language),
                                     portalText(PortalText::Cancel, language)});
        return platform::AlertView::show(rateAlert_);
    case Choice::DeleteFriend:
        deleteAlert_ = std::make_shared<platform::AlertView>(
            "", portalText(PortalText::DeleteFriend, language),
            static_cast<platform::AlertViewDelegate*>(this), portalText(PortalText::Cancel, language),
            std::vector<std::string>{portalLanguage(language).ok});
        return platform::AlertView::show(deleteAlert_);
    case Choice::Cancel:
        return;
    }
}

// Both alerts report here and are told apart by their button count: three for rating, otherwise
// deletion. Cancel in either one opens nothing.
void PortalInteractionScreen::alertViewDidDismiss(platform::AlertView& alert, int buttonIndex) {
    if (alert.buttons().size() == kRatingButtons) {
        if (buttonIndex == kThumbsUp || buttonIndex == kThumbsDown) {
            std::string path = fill("/twlive/friends/evaluate/fid/%@/value/%@/iDelete=1", subject_.userId);
            // fill has used up the first "%@", so this finds the value's. For user 42 and thumbs
            // up the path becomes "/twlive/friends/evaluate/fid/42/value/1/iDelete=1"; thumbs
            // down, button 1, sends 0.
            path.replace(path.find("%@"), 2, buttonIndex == kThumbsUp ? "1" : "0");
            open(path);
        }
    } else if (buttonIndex == kDeleteConfirmed) {
        open(fill("/twlive/friends/delete-friend/uid/%@", subject_.userId));
    }
}

void PortalInteractionScreen::open(const std::string& path) {
    // The address must be stored first, as gotoUrlAddress is not given one.
    portal_.setCurrentAddress(portal_.portalAddress(path.c_str()));
    portal_.gotoUrlAddress(false);
}

} // namespace twlive
