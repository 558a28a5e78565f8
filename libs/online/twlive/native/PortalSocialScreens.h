#pragma once

#include "online/twlive/native/FacebookFriend.h"
#include "online/twlive/native/FacebookSessionScreen.h"
#include "online/twlive/native/PortalPosts.h"
#include "online/twlive/native/PortalScreenHost.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace twlive {

class PortalScreen;
class PortalMessageScreen;
class PortalMailScreen;
class PortalAvatarChooser;
class PortalInteractionScreen;
class FacebookFriendsTable;
struct InteractionSubject;

// The portal's social screens behind its buttons and page signals, for either device kind: each is
// made on first need, shown in the portal's sub-screen container and kept until the portal goes.
class PortalSocialScreens : public PortalSocialActions {
public:
    // The avatar's PNG bytes go to the upload.
    PortalSocialScreens(PortalScreen& portal, std::function<void(std::string png)> uploadAvatar);
    ~PortalSocialScreens() override;

    void recommendGame() override;
    void viewFacebookFriends() override;
    void friendInteract() override;
    void sendNewMessage() override;
    void facebookLogin(bool logIn) override;
    void setFaceBookStatus(const std::string& text) override;
    void sendMail(int32_t kind, const std::string& gameId, const std::string& url) override;
    void sendMails() override;
    void getFacebookFriends() override;
    bool startPhotoPicker(bool camera) override;
    std::optional<std::string> interactionUserName() override;
    void releaseScreens() override;

    // The Facebook identity to the portal: two background posts, then (on a log-in) its log-in page.
    void sendForSaveFacebookData(const std::string& id, const std::string& name);
    void sendForSaveFacebookDataFromAutoLogin(const std::string& id, const std::string& name);
    // Background posts still on their way.
    size_t backgroundPostsInFlight() const { return background_.inFlight(); }
    void gotoUrlForSaveFacebookData(const std::string& id, const std::string& name);
    // The portal's members among the Facebook friends, searched in the top page.
    void sendForSearchFacebookData(const std::vector<FacebookFriend>& friends);
    // The portal's page after a Facebook log-out, opened over the page below, which goes.
    void gotoFacebookLoggedOutPage();

    void sendNewMessageWithText(const std::string& text);
    void sendNewMessageToFriend(const std::string& userId, const std::string& userName);

    // The screens made so far, null before their first use.
    PortalMessageScreen* messageScreen() { return message_.get(); }
    PortalInteractionScreen* interactionScreen() { return interaction_.get(); }
    PortalMailScreen* mailScreen() { return mail_.get(); }
    PortalAvatarChooser* avatarChooser() { return avatar_.get(); }
    FacebookSessionScreen* facebookScreen() { return facebook_.get(); }
    FacebookFriendsTable* friendsTable() { return friendsTable_.get(); }

private:
    PortalMessageScreen& showMessageScreen(bool allowAddRecipients);
    void showInteractionScreen(InteractionSubject subject);
    void postInBackground(const char* path, const std::string& body);
    void postInTopPage(const std::string& body);
    void startFacebookExchange(FacebookSessionScreen::Mode mode, std::optional<std::string> status);
    // A variable of the top page's scripts ("" without a page), and a flag: its leading integer is 1.
    std::string pageValue(const char* name) const;
    bool pageFlag(const char* name) const;

    PortalScreen& portal_;
    std::unique_ptr<PortalMessageScreen> message_;
    std::unique_ptr<PortalInteractionScreen> interaction_;
    std::unique_ptr<PortalMailScreen> mail_;
    std::unique_ptr<FacebookSessionScreen> facebook_;
    std::unique_ptr<FacebookFriendsTable> friendsTable_; // made anew at each showing
    std::function<void(std::string)> uploadAvatar_;
    std::unique_ptr<PortalAvatarChooser> avatar_; // kept while the portal lives
    PortalPosts background_;                      // their replies are not looked at
};

} // namespace twlive
