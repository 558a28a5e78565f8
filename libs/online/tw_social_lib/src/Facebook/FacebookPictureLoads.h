#pragma once

#include "online/tw_social_lib/src/Facebook/FacebookAnswers.h"
#include "platform/url/UrlConnection.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The pictures of one answered request, downloaded one after another on connections of their own
// (never on the frame's thread), over HTTPS only and each of at most kMaxPictureBytes. Each goes into
// the request found by its id (a user's picture, or the avatar); once the last has come or failed the
// request succeeds. A picture that cannot be had stays empty; a request gone meanwhile ends the loads.
class FacebookPictureLoads : private platform::UrlConnectionDelegate {
public:
    static constexpr int64_t kMaxPictureBytes = 1 << 20;
    using FindRequest = std::function<SNSRequestState*(uint64_t requestId)>;

    FacebookPictureLoads(uint64_t requestId, std::vector<FacebookPicture> pictures, FindRequest find);
    ~FacebookPictureLoads() override;
    FacebookPictureLoads(const FacebookPictureLoads&) = delete;
    FacebookPictureLoads& operator=(const FacebookPictureLoads&) = delete;

    bool Done() const { return done_; }

private:
    void connectionDidReceiveData(platform::UrlConnection& connection, const std::string& bytes) override;
    void connectionDidFinishLoading(platform::UrlConnection& connection) override;
    void connectionDidFailWithError(platform::UrlConnection& connection, const std::string& error) override;
    // Writes the picture that came (or none) and starts the next one, or ends.
    void Took(const std::string& bytes);
    void StartNext();

    uint64_t requestId_;
    std::vector<FacebookPicture> pictures_;
    FindRequest find_;
    size_t next_ = 0;
    std::string bytes_;
    std::unique_ptr<platform::UrlConnection> connection_;
    bool done_ = false;
};
