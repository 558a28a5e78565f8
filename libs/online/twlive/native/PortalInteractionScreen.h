#pragma once

#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Window.h"

#include <memory>
#include <string>

namespace twlive {

class PortalScreen;
class PortalSocialScreens;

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

    // The sheet's choices.
    enum class Choice;

private:
    void actionSheetClickedButton(platform::ActionSheet& sheet, int buttonIndex) override;
    void alertViewDidDismiss(platform::AlertView& alert, int buttonIndex) override;
    void act(Choice choice);
    void open(const std::string& path);

    PortalScreen& portal_;
    PortalSocialScreens& social_;
    platform::View view_;
    InteractionSubject subject_;
    std::vector<Choice> choices_; // of the sheet shown last, by button index
    std::shared_ptr<platform::ActionSheet> sheet_;
    std::shared_ptr<platform::AlertView> rateAlert_, deleteAlert_;
};

} // namespace twlive
