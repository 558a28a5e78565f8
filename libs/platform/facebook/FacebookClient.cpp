/*
 * Keeps a Facebook session in memory, sends graph requests over HTTPS, and records logins and
 * dialogs instead of showing them. A login begins with authorize(), which just notes the
 * permissions, and ends when handleOpenURL() reads the answer from an address. A dialog likewise
 * waits until completeDialog(), closeDialog() or failDialog() is called. Outcomes go to the
 * listeners through later(), which posts them to the main run loop and drops them once the client
 * is gone. The records are shared by all clients and outlast them.
 */
#include "platform/facebook/FacebookClient.h"

#include "platform/app/RunLoop.h"
#include "platform/net/HttpsFetch.h"

#include <chrono>
#include <cstdlib>

namespace platform {
namespace {

constexpr char kFacebookOfflineText[] = "The network is offline.";
constexpr char kTokenParameter[] = "access_token";
constexpr char kAuthorizeAnswer[] = "://authorize";
constexpr char kExpiresParameter[] = "expires_in";
constexpr char kErrorParameter[] = "error";
constexpr char kErrorMessageKey[] = "error_msg";
constexpr int kFacebookHttpOk = 200;

FacebookClient*& currentFacebookClient() {
    static FacebookClient* client = nullptr;
    return client;
}

struct Record {
    std::vector<FacebookDialogShown> dialogs;
    std::vector<std::vector<std::string>> authorizations;
};

Record& record() {
    static Record shown;
    return shown;
}

std::string graphHost() {
    const char* host = std::getenv(FacebookClient::kGraphHostSetting);
    return host ? host : "";
}

// The value of `key` in "a=1&b=2"; none when absent.
std::optional<std::string> parameter(const std::string& pairs, const std::string& key) {
    size_t start = 0;
    // Looking for b in "a=1&b=2", the first pass takes "a=1" from 0 to 3, the second starts at 4
    // and returns "2". After the last pair start is size + 1, which ends the loop.
    while (start <= pairs.size()) {
        size_t end = pairs.find('&', start);
        if (end == std::string::npos) end = pairs.size();
        const std::string pair = pairs.substr(start, end - start);
        const size_t equals = pair.find('=');
        // The whole name has to match, so error does not find error_reason. The first of several
        // equal names wins, and "b=" gives an empty value, not none.
        if (equals != std::string::npos && pair.compare(0, equals, key) == 0) return pair.substr(equals + 1);
        start = end + 1;
    }
    return std::nullopt;
}

} // namespace

double wallClockSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

FacebookClient::FacebookClient(std::string appId, FacebookSessionListener* listener)
    : appId_(std::move(appId)), sessionListener_(listener), alive_(std::make_shared<bool>(true)) {
    currentFacebookClient() = this;
}

FacebookClient::~FacebookClient() {
    // A newer client may have taken the place since; the end of an older one must not clear it.
    if (currentFacebookClient() == this) currentFacebookClient() = nullptr;
}

FacebookClient* FacebookClient::current() {
    return currentFacebookClient();
}

template <class Delivery> void FacebookClient::later(Delivery delivery) {
    // A weak pointer, so that a waiting delivery does not keep the flag alive: it expires with the
    // client, and deliveries that captured this are skipped. This counts on the client being
    // destroyed on the main thread, between deliveries.
    std::weak_ptr<bool> alive = alive_;
    RunLoop::main().performOnMainThread([alive, delivery] {
        if (alive.lock()) delivery();
    });
}

bool FacebookClient::isSessionValid() const {
    // An expiry equal to the present moment already counts as over.
    return accessToken_ && !accessToken_->empty() && expirationDate_ && *expirationDate_ > wallClockSeconds();
}

void FacebookClient::authorize(const std::vector<std::string>& permissions, const std::string&) {
    record().authorizations.push_back(permissions);
}

void FacebookClient::dialog(const std::string& action, const FacebookParams& params,
                            FacebookDialogListener* listener) {
    record().dialogs.push_back({action, params});
    dialogListener_ = listener;
}

void FacebookClient::dialogAtAddress(const std::string& address, FacebookDialogListener* listener) {
    dialog(address, {}, listener);
}

void FacebookClient::requestWithGraphPath(const std::string& path, const FacebookParams& params,
                                          const std::string& httpMethod, FacebookRequestListener* listener) {
    send("/" + path, params, httpMethod, listener);
}

void FacebookClient::requestWithMethodName(const std::string& method, const FacebookParams& params,
                                           const std::string& httpMethod, FacebookRequestListener* listener) {
    send("/method/" + method, params, httpMethod, listener);
}

void FacebookClient::send(const std::string& target, const FacebookParams& params,
                          const std::string& httpMethod, FacebookRequestListener* listener) {
    const std::string host = graphHost();
    // With the host setting absent or empty nothing is sent, and the listener is told the network
    // is offline.
    if (host.empty()) {
        later([listener] { listener->requestDidFail({kFacebookOfflineText, {}}); });
        return;
    }
    FacebookParams sent = params;
    std::string token = accessToken_.value_or("");
    // A token among the parameters replaces the session's, even when it is empty, and is taken out
    // so that it travels in the header, not in the address or form.
    if (auto given = sent.find(kTokenParameter); given != sent.end()) {
        token = given->second;
        sent.erase(given);
    }
    HttpsHeaders headers;
    if (!token.empty()) headers["Authorization"] = "Bearer " + token;
    std::string url = "https://" + host + target;
    const std::string form = formEncode(sent);
    HttpsAnswer answer;
    if (httpMethod == "POST") {
        answer = httpsPost(url, form, headers);
    } else {
        // The path may bring its own query: "me?fields=name" with limit=5 becomes
        // "me?fields=name&limit=5". Any method but POST arrives here and goes out as a GET.
        if (!form.empty()) url += (url.find('?') == std::string::npos ? "?" : "&") + form;
        answer = httpsGet(url, headers);
    }
    if (!answer.ok) {
        later([listener, error = answer.error] { listener->requestDidFail({error, {}}); });
        return;
    }
    later([listener, answer] {
        listener->requestDidReceiveResponse();
        // Any status other than 200 is a failure, 204 included; the body then goes along under
        // error_msg.
        if (answer.status == kFacebookHttpOk)
            listener->requestDidLoad(answer.body);
        else
            listener->requestDidFail(
                {"The graph answered " + std::to_string(answer.status), {{kErrorMessageKey, answer.body}}});
    });
}

bool FacebookClient::handleOpenURL(const std::string& url) {
    const std::string prefix = "fb" + appId_ + kAuthorizeAnswer;
    if (url.compare(0, prefix.size(), prefix) != 0) return false;
    const size_t fragment = url.find_first_of("#?", prefix.size());
    const std::string pairs = fragment == std::string::npos ? "" : url.substr(fragment + 1);
    const std::optional<std::string> token = parameter(pairs, kTokenParameter);
    // An error outweighs a token that came with it. It also makes the failure count as cancelled,
    // while a merely missing or empty token does not.
    if (!token || token->empty() || parameter(pairs, kErrorParameter)) {
        failLogin(parameter(pairs, kErrorParameter).has_value());
        return true;
    }
    const std::optional<std::string> expires = parameter(pairs, kExpiresParameter);
    finishLogin(*token, wallClockSeconds() + (expires ? std::atof(expires->c_str()) : 0.0));
    return true;
}

void FacebookClient::logout(FacebookSessionListener*) {
    accessToken_.reset();
    expirationDate_.reset();
}

void FacebookClient::finishLogin(const std::string& token, double expirationDate) {
    accessToken_ = token;
    expirationDate_ = expirationDate;
    later([this] {
        if (sessionListener_) sessionListener_->fbDidLogin();
    });
}

void FacebookClient::failLogin(bool cancelled) {
    later([this, cancelled] {
        if (sessionListener_) sessionListener_->fbDidNotLogin(cancelled);
    });
}

void FacebookClient::completeDialog() {
    // The listener is captured now, so a dialog opened before the delivery runs does not receive
    // this outcome.
    later([listener = dialogListener_] {
        if (listener) listener->dialogDidComplete();
    });
}

void FacebookClient::closeDialog() {
    later([listener = dialogListener_] {
        if (listener) listener->dialogDidNotComplete();
    });
}

void FacebookClient::failDialog(const FacebookError& error) {
    later([listener = dialogListener_, error] {
        if (listener) listener->dialogDidFail(error);
    });
}

const std::vector<FacebookDialogShown>& facebookDialogsShown() {
    return record().dialogs;
}

const std::vector<std::vector<std::string>>& facebookAuthorizations() {
    return record().authorizations;
}

void resetFacebook() {
    // Empties the lists in place: references handed out earlier stay valid and see them empty.
    record() = Record();
}

} // namespace platform
