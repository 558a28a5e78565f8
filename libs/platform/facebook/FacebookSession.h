#pragma once

#include "platform/facebook/FacebookClient.h"
#include "platform/facebook/FacebookReply.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// What a Facebook session tells its owner; every event reaches it in a turn of the main run loop,
// except the log-in that `resume` finds, which arrives before `resume` returns.
class FacebookSessionDelegate {
public:
    virtual ~FacebookSessionDelegate() = default;
    virtual void sessionDidLogin(uint64_t userId) = 0;
    virtual void sessionDidNotLogin() = 0;
    virtual void sessionDidLogout() = 0;
    virtual void methodDidLoad(const std::string& method, const FacebookValue& result) = 0;
    // A refusal of the method carries Facebook's error code; a transport or reading failure code 0.
    virtual void methodDidFail(const std::string& method, int code, const std::string& description) = 0;
    // The permission dialog closed, granted or not.
    virtual void permissionDialogDidEnd() = 0;
    virtual void permissionDialogDidFail(const FacebookError& error) = 0;
};

// A Facebook session of an application on the method interface of the Facebook client. The
// application secret stays in the session: it is neither sent nor logged. A log-in is saved for the
// process's later sessions until it expires or is logged out.
class FacebookSession : private FacebookSessionListener, private FacebookDialogListener {
public:
    static constexpr char kLoginDialog[] = "login";
    static constexpr char kPermissionDialog[] = "permission";
    static constexpr char kPermissionParameter[] = "ext_perm";
    static constexpr char kKeyParameter[] = "api_key";

    FacebookSession(std::string key, std::string secret, FacebookSessionDelegate* delegate);
    ~FacebookSession() override;
    FacebookSession(const FacebookSession&) = delete;
    FacebookSession& operator=(const FacebookSession&) = delete;

    // True when a saved, unexpired log-in was taken up (its log-in event has then been sent).
    bool resume();
    void logout();
    uint64_t userId() const { return userId_; }
    void showLoginDialog();
    void showPermissionDialog(const std::string& permission);
    void callMethod(const std::string& method, const FacebookParams& params);

    // For the scripts: the session made last (null when none lives), and the user's answers.
    static FacebookSession* current();
    void finishLogin(const std::string& token, double expirationDate, uint64_t userId);
    void failLogin();
    FacebookClient& client() { return client_; }

private:
    class MethodCall;
    void fbDidLogin() override;
    void fbDidNotLogin(bool cancelled) override;
    void dialogDidComplete() override;
    void dialogDidNotComplete() override;
    void dialogDidFail(const FacebookError& error) override;
    void finished(MethodCall* call);

    const std::string key_;
    const std::string secret_;
    FacebookSessionDelegate* delegate_;
    FacebookClient client_;
    uint64_t userId_ = 0;
    std::vector<std::unique_ptr<MethodCall>> calls_;
    std::shared_ptr<bool> alive_;
};

// Forgets the saved log-in (for tests).
void forgetSavedFacebookLogin();

} // namespace platform
