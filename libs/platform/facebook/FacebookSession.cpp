/*
 * Runs a log-in session and its method calls on top of FacebookClient, translating the client's
 * listener events into delegate events. callMethod wraps each request in a MethodCall that the
 * session owns; its answer is decoded, the call leaves the session, and the delegate hears the
 * outcome. The saved log-in is one static value shared by the sessions of the process: finishLogin
 * writes it, resume reads it and logout clears it.
 */
#include "platform/facebook/FacebookSession.h"

#include "platform/app/RunLoop.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace platform {
namespace {

constexpr char kMethodVerb[] = "POST";
constexpr char kErrorCodeField[] = "error_code";
constexpr char kErrorMessageField[] = "error_msg";

// What resume needs to restore a session without asking the user. The expiry is in seconds since
// the epoch, comparable with wallClockSeconds.
struct SavedLogin {
    std::string token;
    double expirationDate = 0;
    uint64_t userId = 0;
};

std::optional<SavedLogin>& savedLogin() {
    static std::optional<SavedLogin> saved;
    return saved;
}

FacebookSession*& currentSession() {
    static FacebookSession* session = nullptr;
    return session;
}

} // namespace

// One method call on its way; it tells the session's delegate and then leaves the session.
class FacebookSession::MethodCall : public FacebookRequestListener {
public:
    MethodCall(FacebookSession& session, std::string method)
        : session_(session), method_(std::move(method)) {}

    // Only the body or a failure settles the call, so the bare response is not passed on.
    void requestDidReceiveResponse() override {}
    void requestDidFail(const FacebookError& error) override {
        // The method name and delegate are copied first, so nothing after finished depends on this
        // object or the session, even if the delegate destroys the session in its callback.
        const std::string method = method_;
        FacebookSessionDelegate* delegate = session_.delegate_;
        session_.finished(this);
        delegate->methodDidFail(method, 0, error.localizedDescription);
    }
    void requestDidLoad(const std::string& body) override {
        const std::string method = method_;
        FacebookSessionDelegate* delegate = session_.delegate_;
        session_.finished(this);
        std::string error;
        const std::optional<FacebookValue> result = decodeFacebookReply(body, error);
        // An unreadable body is reported with code 0, like a transport failure.
        if (!result) return delegate->methodDidFail(method, 0, error);
        // A refusal comes as a document of its own: its code and message.
        if (const FacebookValue* code = result->record() ? result->field(kErrorCodeField) : nullptr) {
            const FacebookValue* message = result->field(kErrorMessageField);
            // With error_code 102 and error_msg "x" the delegate gets 102 and "x". A code entry
            // without text still counts as a refusal, with code 0; a missing message becomes an
            // empty string.
            return delegate->methodDidFail(method, code->text() ? std::atoi(code->text()->c_str()) : 0,
                                           message && message->text() ? *message->text() : "");
        }
        delegate->methodDidLoad(method, *result);
    }

private:
    FacebookSession& session_;
    const std::string method_;
};

// key_ is declared before client_ in the class, so it is already set when the client is built from
// it.
FacebookSession::FacebookSession(std::string key, std::string secret, FacebookSessionDelegate* delegate)
    : key_(std::move(key)), secret_(std::move(secret)), delegate_(delegate), client_(key_, this),
      alive_(std::make_shared<bool>(true)) {
    currentSession() = this;
}

FacebookSession::~FacebookSession() {
    // Cleared only if it still points here, so destroying an older session leaves a newer one
    // current.
    if (currentSession() == this) currentSession() = nullptr;
}

FacebookSession* FacebookSession::current() {
    return currentSession();
}

bool FacebookSession::resume() {
    const std::optional<SavedLogin>& saved = savedLogin();
    // An expiry equal to the current time already counts as expired. The stale entry is left in
    // place.
    if (!saved || saved->expirationDate <= wallClockSeconds()) return false;
    client_.setAccessToken(saved->token);
    client_.setExpirationDate(saved->expirationDate);
    userId_ = saved->userId;
    // Called directly, once the token and user id are set, so the delegate can use the session
    // from within this event.
    delegate_->sessionDidLogin(userId_);
    return true;
}

void FacebookSession::logout() {
    client_.logout(this);
    savedLogin().reset();
    userId_ = 0;
    // The event runs in a later turn, by which time the session may be gone. The weak pointer does
    // not prolong alive_, so lock fails after destruction and delegate_ is not touched.
    std::weak_ptr<bool> alive = alive_;
    RunLoop::main().performOnMainThread([this, alive] {
        if (alive.lock()) delegate_->sessionDidLogout();
    });
}

void FacebookSession::showLoginDialog() {
    client_.dialog(kLoginDialog, {{kKeyParameter, key_}}, this);
}

void FacebookSession::showPermissionDialog(const std::string& permission) {
    client_.dialog(kPermissionDialog, {{kKeyParameter, key_}, {kPermissionParameter, permission}}, this);
}

void FacebookSession::callMethod(const std::string& method, const FacebookParams& params) {
    FacebookParams sent = params;
    // Set after copying, so it replaces any key the caller put in params.
    sent[kKeyParameter] = key_;
    // Stored before the request is made, because the client receives only a raw pointer to it.
    calls_.push_back(std::make_unique<MethodCall>(*this, method));
    client_.requestWithMethodName(method, sent, kMethodVerb, calls_.back().get());
}

void FacebookSession::finished(MethodCall* call) {
    auto found =
        std::find_if(calls_.begin(), calls_.end(), [call](const auto& held) { return held.get() == call; });
    if (found == calls_.end()) return;
    // The call is still running its own answer: it goes at the loop's next turn.
    std::shared_ptr<MethodCall> retired(found->release());
    calls_.erase(found);
    RunLoop::main().performOnMainThread([retired] {});
}

void FacebookSession::finishLogin(const std::string& token, double expirationDate, uint64_t userId) {
    // fbDidLogin carries no user id and reads userId_, so it must be set before the client reports
    // the log-in.
    userId_ = userId;
    savedLogin() = SavedLogin{token, expirationDate, userId};
    client_.finishLogin(token, expirationDate);
}

void FacebookSession::failLogin() {
    client_.failLogin(true);
}

void FacebookSession::fbDidLogin() {
    delegate_->sessionDidLogin(userId_);
}

void FacebookSession::fbDidNotLogin(bool) {
    delegate_->sessionDidNotLogin();
}

void FacebookSession::dialogDidComplete() {
    delegate_->permissionDialogDidEnd();
}

void FacebookSession::dialogDidNotComplete() {
    delegate_->permissionDialogDidEnd();
}

void FacebookSession::dialogDidFail(const FacebookError& error) {
    delegate_->permissionDialogDidFail(error);
}

void forgetSavedFacebookLogin() {
    savedLogin().reset();
}

} // namespace platform
