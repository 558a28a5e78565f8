/*
 * Start sets up the networks and installs the community log-ins as the connection's service. After
 * that, Update deals with at most one finished request per call, choosing by request type first
 * and by error state second. LogIn, LogOut and Invite pass work to the facade, and results of its
 * requests come back through Update.
 */
#include "game/social/SocialNetworks.h"

#include "engine/ui/FriendProviders.h"
#include "game/social/CommunityAccount.h"
#include "game/social/CommunityLogins.h"
#include "online/tw_social_lib/ClientSNSInterface.h"
#include "twf/log/Log.h"

namespace {

constexpr int kStartedNetworks[] = {CLIENT_SNS_TWLIVE, CLIENT_SNS_FACEBOOK, CLIENT_SNS_TWITTER};
// The community service's message option of an invitation to play; its messages are HTML.
constexpr int kInvitationMessage = 1;
constexpr bool kHtmlMessage = true;

} // namespace

SocialNetworks::SocialNetworks(ClientSNSInterface& facade, std::shared_ptr<SocialConnection> connection)
    : facade_(facade), connection_(std::move(connection)) {}

SocialNetworks::~SocialNetworks() {
    // The connection is shared and may outlive this object, so its raw pointer to the log-ins must
    // be cleared. A service installed by someone else since then is left in place.
    if (logins_ && connection_->GetService() == logins_.get()) connection_->SetService(nullptr);
}

void SocialNetworks::Start() {
    for (int network : kStartedNetworks)
        facade_.initSNS(network);
    logins_ = std::make_unique<CommunityLogins>(*this, connection_);
    connection_->SetService(logins_.get());
}

void SocialNetworks::Update() {
    if (!facade_.update()) return;
    SNSRequestState* request = facade_.getCurrentRequest();
    if (!request) return;
    const auto handler = handlers_.find(request->m_requestType);
    // A handler for the type also receives failed requests, so it has to check the state itself.
    // The error handler sees only failures whose type has no handler.
    if (handler != handlers_.end() && handler->second)
        handler->second(*request);
    else if (request->m_state == SNS_REQUEST_STATE_ERROR && errorHandler_)
        errorHandler_(*request, request->m_stringResult);
    else if (request->m_requestType == SNS_REQUEST_TYPE_INIT_ERROR)
        ReportOffline(int(request->m_sns));
    else if (request->m_state == SNS_REQUEST_STATE_ERROR)
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning, "Social network %d: %s\n",
                  int(request->m_sns), request->m_stringResult.c_str());
    // Removed last because the handlers work on the request by reference. A request nobody handled
    // is removed too, otherwise it would stay at the head and block those behind it.
    facade_.removeCurrentRequest();
}

// A network that cannot reach its server refuses each request with the same failure: it is said once.
void SocialNetworks::ReportOffline(int network) {
    // The insert reports false for a network already in the set, which ends the call before the
    // log line.
    if (!offlineReported_.insert(network).second) return;
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning, "Social network %d is offline\n", network);
}

void SocialNetworks::LogIn(int network) {
    if (network == CLIENT_SNS_TWLIVE) HandCommunityAccount(ReadCommunityAccount());
    facade_.login(network, false);
}

void SocialNetworks::LogOut(int network) {
    // The call names no network, so logging out of one also drops the requests waiting for the
    // others.
    facade_.cancelAllRequests();
    facade_.logout(network);
}

bool SocialNetworks::Invite(uint32_t provider, const std::string& user, const std::string& message) {
    switch (provider) {
    case kCommunityProviderBit:
        facade_.sendMessageTo(CLIENT_SNS_TWLIVE, message, {user}, std::string(), kHtmlMessage,
                              kInvitationMessage);
        return true;
    case kFacebookProviderBit:
        facade_.sendGameRequestToFriends(CLIENT_SNS_FACEBOOK, {user}, message);
        return true;
    default:
        return false;
    }
}
