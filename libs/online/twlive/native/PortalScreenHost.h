#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace twlive {

// What the native portal's screen asks of its twin: the state machine and the stored log-in.
class PortalScreenHost {
public:
    virtual ~PortalScreenHost() = default;
    virtual void startTWLiveManager() = 0;
    virtual void stopTWLiveManager() = 0;
    virtual int ReadUserInfo(char* name, size_t nameSize, char* password, size_t passwordSize) = 0;
    virtual int SaveUserInfo(uint8_t remember, const char* name, const char* password) = 0;
    virtual void uploadSaveFile(const char* name) = 0;
    virtual void downloadSaveFile(const char* name) = 0;
    // A loaded page named the signed-in user: the state machine binds the trophies to it.
    virtual void signedInUser(const std::string& uid, const std::string& id) = 0;
    // The "TGI" of the portal player client's configuration.
    virtual int32_t gameId() = 0;
};

// The portal's social screens, which the header buttons and the page signals open.
class PortalSocialActions {
public:
    virtual ~PortalSocialActions() = default;
    virtual void recommendGame() = 0;
    virtual void viewFacebookFriends() = 0;
    virtual void friendInteract() = 0;
    virtual void sendNewMessage() = 0;
    virtual void facebookLogin(bool logIn) = 0;
    virtual void setFaceBookStatus(const std::string& text) = 0;
    virtual void sendMail(int32_t kind, const std::string& gameId, const std::string& url) = 0;
    virtual void sendMails() = 0;
    virtual void getFacebookFriends() = 0;
    // The avatar chooser from the library or the camera; false when it cannot start.
    virtual bool startPhotoPicker(bool camera) = 0;
    // The friend interaction screen's user, none while that screen does not exist.
    virtual std::optional<std::string> interactionUserName() = 0;
    // The portal is torn down: the screens go with it.
    virtual void releaseScreens() = 0;
};

} // namespace twlive
