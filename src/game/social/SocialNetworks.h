#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

class ClientSNSInterface;
class CommunityLogins;
class SNSRequestState;
class SocialConnection;

// The game's side of the social-network facade: the networks it sets up, and each frame the finished
// request at the head of the facade's queue, handed to the handler of its kind (or, failed without
// one, to the error handler with its text) and then taken off the queue.
class SocialNetworks {
public:
    using Handler = std::function<void(SNSRequestState& request)>;
    using ErrorHandler = std::function<void(const SNSRequestState& request, const std::string& message)>;

    // The community log-ins answer through the connection.
    SocialNetworks(ClientSNSInterface& facade, std::shared_ptr<SocialConnection> connection);
    ~SocialNetworks();

    // The community service, Facebook and Twitter, in this order; from then on, until these networks
    // go, the game's log-ins are the community log-ins.
    void Start();
    void SetHandler(int requestType, Handler handler) { handlers_[requestType] = std::move(handler); }
    // Unset, failures are logged.
    void SetErrorHandler(ErrorHandler handler) { errorHandler_ = std::move(handler); }
    void Update();
    // The community service's log-in comes with the player's account, handed to its adapter first.
    void LogIn(int network);
    // Drops every queued request first: no answer of the session that ends reaches the next one.
    void LogOut(int network);
    // Queues an invitation to play for the user of the provider: a message of the invitation kind on
    // the community service, a game request on Facebook. False for the providers that take none.
    bool Invite(uint32_t provider, const std::string& user, const std::string& message);

private:
    void ReportOffline(int network);

    ClientSNSInterface& facade_;
    std::shared_ptr<SocialConnection> connection_;
    std::map<int, Handler> handlers_;
    ErrorHandler errorHandler_;
    std::unique_ptr<CommunityLogins> logins_;
    std::set<int> offlineReported_;
};
