#pragma once

#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ViewKinds.h"
#include "platform/ui/Window.h"

#include <memory>
#include <string>

namespace twlive {

class PortalScreen;
class PortalSocialScreens;
class PortalContactsPicker;

// What a page asks to act on: another player (friend or not) or a game to recommend.
struct InteractionSubject {
    bool interactFriend = false, recommendGame = false;
    bool isFriend = false, showRate = false, showAddFriend = false;
    std::string userId, userName;          // "iUserId", "sUserName"
    std::string gameId, gameName, message; // "iGameId", "sGameName", "sMessage"
};

// The clear sheet over the portal that offers the choices for a player or a game and turns the
// chosen one into a portal page, a message or mail screen, or a confirming alert.
class PortalInteractionScreen : private platform::ActionSheetDelegate, private platform::AlertViewDelegate {
public:
    PortalInteractionScreen(PortalScreen& portal, PortalSocialScreens& social);
    ~PortalInteractionScreen() override;

    platform::View& view() { return view_; }
    void updateOrientation(bool portrait);
    void setSubject(InteractionSubject subject) { subject_ = std::move(subject); }
    const InteractionSubject& subject() const { return subject_; }
    void reinit();
    void showActionSheet();
    void doBack() { view_.removeFromSuperview(); }

    // A contacts picker of the people with an e-mail address (or a phone number) under a bar of
    // Cancel and Done; either closes it, the choice unused.
    void showPickerMail();
    void showPickerPhone();
    void cancelSelect() { closePicker(); }
    void doneSelect() { closePicker(); }
    PortalContactsPicker* picker() { return picker_.get(); }
    const platform::View& navigationBar() const { return navigationBar_; }
    const platform::Label& pickerTitle() const { return pickerTitle_; }
    platform::Button& cancelSelectButton() { return cancelSelect_; }
    platform::Button& doneSelectButton() { return doneSelect_; }

    // The sheet's choices.
    enum class Choice;

private:
    void actionSheetClickedButton(platform::ActionSheet& sheet, int buttonIndex) override;
    void alertViewDidDismiss(platform::AlertView& alert, int buttonIndex) override;
    void act(Choice choice);
    void open(const std::string& path);
    void showPicker(int32_t detail, const std::string& title);
    void closePicker();

    PortalScreen& portal_;
    PortalSocialScreens& social_;
    platform::View view_;
    InteractionSubject subject_;
    std::vector<Choice> choices_; // of the sheet shown last, by button index
    std::shared_ptr<platform::ActionSheet> sheet_;
    std::shared_ptr<platform::AlertView> rateAlert_, deleteAlert_;
    platform::View navigationBar_;
    platform::Label pickerTitle_, cancelSelectLabel_, doneSelectLabel_;
    platform::Button cancelSelect_, doneSelect_;
    std::unique_ptr<PortalContactsPicker> picker_;
};

} // namespace twlive
