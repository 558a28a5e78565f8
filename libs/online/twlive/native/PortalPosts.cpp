#include "online/twlive/native/PortalPosts.h"

#include <algorithm>

namespace twlive {
namespace {

constexpr long kFirstSuccess = 200, kPastSuccess = 300;

} // namespace

PortalPosts::~PortalPosts() = default;

void PortalPosts::post(const platform::UrlRequest& request, Outcome outcome) {
    Post post{nullptr, std::move(outcome)};
    post.connection = std::make_unique<platform::UrlConnection>(
        request, static_cast<platform::UrlConnectionDelegate*>(this));
    posts_.push_back(std::move(post));
}

void PortalPosts::finish(platform::UrlConnection& connection, bool delivered) {
    const auto done = std::find_if(posts_.begin(), posts_.end(),
                                   [&](const Post& post) { return post.connection.get() == &connection; });
    if (done == posts_.end()) return;
    const Outcome outcome = std::move(done->outcome);
    posts_.erase(done); // a connection may go inside its own report
    if (outcome) outcome(delivered);
}

void PortalPosts::connectionDidFinishLoading(platform::UrlConnection& connection) {
    const long status = connection.statusCode();
    finish(connection, status >= kFirstSuccess && status < kPastSuccess);
}

void PortalPosts::connectionDidFailWithError(platform::UrlConnection& connection, const std::string&) {
    finish(connection, false);
}

} // namespace twlive
