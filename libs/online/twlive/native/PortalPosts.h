#pragma once

#include "platform/url/UrlConnection.h"

#include <functional>
#include <memory>
#include <vector>

namespace twlive {

// Posts to the portal and their outcome: only a 2xx reply delivers; another status or a failed
// connection does not. An empty outcome drops the reply. Posts still on their way when the owner
// goes are dropped.
class PortalPosts : private platform::UrlConnectionDelegate {
public:
    using Outcome = std::function<void(bool delivered)>;

    PortalPosts() = default;
    PortalPosts(const PortalPosts&) = delete;
    PortalPosts& operator=(const PortalPosts&) = delete;
    ~PortalPosts() override;

    void post(const platform::UrlRequest& request, Outcome outcome);
    size_t inFlight() const { return posts_.size(); }

private:
    struct Post {
        std::unique_ptr<platform::UrlConnection> connection;
        Outcome outcome;
    };
    void finish(platform::UrlConnection& connection, bool delivered);
    void connectionDidReceiveData(platform::UrlConnection&, const std::string&) override {}
    void connectionDidFinishLoading(platform::UrlConnection& connection) override;
    void connectionDidFailWithError(platform::UrlConnection& connection, const std::string& error) override;

    std::vector<Post> posts_;
};

} // namespace twlive
