#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct FacebookError {
    std::string localizedDescription;
    std::map<std::string, std::string> userInfo;
};
using FacebookParams = std::map<std::string, std::string>;

// The three listeners of the Facebook client; every call reaches them in a turn of the main run loop.
class FacebookSessionListener {
public:
    virtual ~FacebookSessionListener() = default;
    virtual void fbDidLogin() = 0;
    virtual void fbDidNotLogin(bool cancelled) = 0;
};
class FacebookDialogListener {
public:
    virtual ~FacebookDialogListener() = default;
    virtual void dialogDidComplete() = 0;
    virtual void dialogDidNotComplete() = 0;
    virtual void dialogDidFail(const FacebookError& error) = 0;
};
class FacebookRequestListener {
public:
    virtual ~FacebookRequestListener() = default;
    virtual void requestDidFail(const FacebookError& error) = 0;
    virtual void requestDidReceiveResponse() = 0;
    // The answer's body as the graph sent it (JSON).
    virtual void requestDidLoad(const std::string& body) = 0;
};

// A Facebook client holding one session. Graph and method requests go over HTTPS to the host of the
// setting FABLEMOOR_FACEBOOK_GRAPH_HOST ("name[:port]"; empty: offline, every request fails); the
// session's token travels in the Authorization header, never in an address. Dialogs and the single
// sign-on are shown to the user, whose answer the test scripts below give. Listeners must outlive
// the client; answers still on their way when the client goes are dropped.
class FacebookClient {
public:
    static constexpr char kGraphHostSetting[] = "FABLEMOOR_FACEBOOK_GRAPH_HOST";

    FacebookClient(std::string appId, FacebookSessionListener* listener);
    ~FacebookClient();
    FacebookClient(const FacebookClient&) = delete;
    FacebookClient& operator=(const FacebookClient&) = delete;

    void setSessionListener(FacebookSessionListener* listener) { sessionListener_ = listener; }
    const std::optional<std::string>& accessToken() const { return accessToken_; }
    // Seconds since the epoch.
    const std::optional<double>& expirationDate() const { return expirationDate_; }
    void setAccessToken(std::optional<std::string> token) { accessToken_ = std::move(token); }
    void setExpirationDate(std::optional<double> date) { expirationDate_ = date; }
    // A token that has not expired.
    bool isSessionValid() const;

    void authorize(const std::vector<std::string>& permissions, const std::string& localAppId);
    void dialog(const std::string& action, const FacebookParams& params, FacebookDialogListener* listener);
    void dialogAtAddress(const std::string& address, FacebookDialogListener* listener);
    void requestWithGraphPath(const std::string& path, const FacebookParams& params,
                              const std::string& httpMethod, FacebookRequestListener* listener);
    void requestWithMethodName(const std::string& method, const FacebookParams& params,
                               const std::string& httpMethod, FacebookRequestListener* listener);
    // True for the single sign-on answer "fb<app id>://authorize#access_token=…&expires_in=…" (or with
    // "error=…"): the session takes it and the session listener hears of it.
    bool handleOpenURL(const std::string& url);
    void logout(FacebookSessionListener* listener);

    const std::string& appId() const { return appId_; }

    // For the scripts: the client made last, null when none lives.
    static FacebookClient* current();
    void finishLogin(const std::string& token, double expirationDate);
    void failLogin(bool cancelled);
    void completeDialog();
    void closeDialog();
    void failDialog(const FacebookError& error);

private:
    void send(const std::string& url, const FacebookParams& params, const std::string& httpMethod,
              FacebookRequestListener* listener);
    template <class Delivery> void later(Delivery delivery);

    std::string appId_;
    FacebookSessionListener* sessionListener_;
    FacebookDialogListener* dialogListener_ = nullptr;
    std::optional<std::string> accessToken_;
    std::optional<double> expirationDate_;
    std::shared_ptr<bool> alive_;
};

// What the user was shown, oldest first (for tests).
struct FacebookDialogShown {
    std::string action; // or the absolute address
    FacebookParams params;
};
const std::vector<FacebookDialogShown>& facebookDialogsShown();
// The permission lists of the single sign-ons asked.
const std::vector<std::vector<std::string>>& facebookAuthorizations();
void resetFacebook();

// Seconds since the epoch on the wall clock.
double wallClockSeconds();

} // namespace platform
