#pragma once

#include "online/tw_social_lib/SNSRequestState.h"
#include "online/tw_social_lib/src/Facebook/FacebookPictureLoads.h"
#include "platform/facebook/FacebookClient.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The platform side of Facebook: owns the session and the texts of the next post, sends what the
// wrapper asks and finishes, from the client's callbacks, the request that started each operation
// (found by its id; an answer for a request that left the queue is dropped). The stored session: the
// token in the keychain, its expiration date in the user defaults.
class FacebookiOSTWSocialLib : public platform::FacebookSessionListener,
                               public platform::FacebookDialogListener {
public:
    static constexpr char kTokenKey[] = "fb_access_token";
    static constexpr char kExpirationKey[] = "fb_expiration_date";
    static constexpr char kDefaultCaption[] = "by Tarnwick";

    // The process-wide bridge, null before the first is made; making one replaces it.
    static FacebookiOSTWSocialLib* instance();
    static FacebookiOSTWSocialLib* create();
    ~FacebookiOSTWSocialLib() override;

    static void setFacebookAppId(const std::string& appId);
    static void setFacebookGameExtension(const std::string& extension);
    static const std::string& facebookAppId();

    void facebookiOSTWSocialLib_login(uint64_t requestId);
    void facebookiOSTWSocialLib_SSO_login(uint64_t requestId);
    void facebookiOSTWSocialLib_logout();
    bool facebookiOSTWSocialLib_isLoggedIn() const;
    std::optional<std::string> facebookiOSTWSocialLib_getAccessToken() const;
    void facebookiOSTWSocialLib_getMyInfo(uint64_t requestId);
    void facebookiOSTWSocialLib_getFriends(uint64_t requestId);
    void facebookiOSTWSocialLib_getFriendsInGame(uint64_t requestId);
    // A picture's bytes over HTTPS, on the calling thread; empty when it cannot be had.
    static CDynamicMemoryStream downloadImageData(const std::string& address);
    // The answer keeps these users only.
    void facebookiOSTWSocialLib_getUserData(uint64_t requestId, const std::vector<std::string>& ids);
    void facebookiOSTWSocialLib_getPicture(uint64_t requestId);
    void facebookiOSTWSocialLib_like(uint64_t requestId, const std::string& pageAddress);
    void facebookiOSTWSocialLib_likeObject(uint64_t requestId, const std::string& objectId);
    void facebookiOSTWSocialLib_postToWall(uint64_t requestId);
    void facebookiOSTWSocialLib_postToWallWithoutDialog(uint64_t requestId);
    void facebookiOSTWSocialLib_postToFriendsWall(uint64_t requestId);
    void facebookiOSTWSocialLib_postToFriendsWallWithoutDialog(uint64_t requestId);
    void facebookiOSTWSocialLib_sendRequestToFriends(uint64_t requestId);
    // Assembles the review; nothing publishes it.
    void facebookiOSTWSocialLib_postReview(uint64_t requestId, const std::string& rating,
                                           const std::string& message);
    // Passes the URL to the client only while a Facebook log-in request is current.
    bool handleOpenUrl(const std::string& url);

    // The resource's bytes, read at once on this thread; empty for an empty address or a failed read.

    std::string dialogFriendId, dialogMsg, dialogLink, dialogTitle, dialogPictureUrl, dialogDescription,
        dialogActionLabel, dialogGameName;

    // The client's callbacks, on the main thread.
    void fbDidLogin() override;
    void fbDidNotLogin(bool cancelled) override;
    void dialogDidComplete() override;
    void dialogDidNotComplete() override;
    void dialogDidFail(const platform::FacebookError& error) override;
    void requestDidFail(uint64_t requestId, const platform::FacebookError& error);
    void requestDidLoad(uint64_t requestId, const std::string& body);

private:
    class GraphRequest;
    FacebookiOSTWSocialLib();
    void restoreSession();
    void storeSession(const std::string& token, double expirationDate);
    void graph(uint64_t requestId, const std::string& path, const platform::FacebookParams& params = {},
               const std::string& method = "GET");
    void showDialog(uint64_t requestId, const std::string& action, const platform::FacebookParams& params);
    platform::FacebookParams postParameters(const std::string& description) const;
    void fail(uint64_t requestId, const platform::FacebookError& error);
    void forget(const GraphRequest* request);

    std::unique_ptr<platform::FacebookClient> facebook;
    std::vector<std::unique_ptr<GraphRequest>> m_graphRequests;
    std::map<uint64_t, std::set<std::string>> m_requestedIds; // of the user-data requests under way
    std::vector<std::unique_ptr<FacebookPictureLoads>> m_pictureLoads;
    uint64_t m_loginRequestId = 0;
    uint64_t m_dialogRequestId = 0;
};
