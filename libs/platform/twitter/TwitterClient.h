#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct TwitterError {
    std::string localizedDescription;
};
// One dictionary of an answer: "id", "name", "profile_image_url", "friends", ...
using TwitterRecord = std::map<std::string, std::string>;
using TwitterRecords = std::optional<std::vector<TwitterRecord>>;

// What the Twitter client tells its delegate, always in a turn of the main run loop.
class TwitterClientDelegate {
public:
    virtual ~TwitterClientDelegate() = default;
    virtual void requestSucceeded(const std::string& identifier) = 0;
    virtual void requestFailed(const std::string& identifier, const std::optional<TwitterError>& error) = 0;
    virtual void userInfoReceived(const TwitterRecords& users, const std::string& identifier) = 0;
    virtual void miscInfoReceived(const TwitterRecords& info, const std::string& identifier) = 0;
    virtual void statusesReceived(const std::string& identifier) = 0;
    virtual void directMessagesReceived(const std::string& identifier) = 0;
    virtual void jsonDataReceived(const std::string& identifier, const std::string& body) = 0;
    // The stored OAuth data (empty: none) and the order to store new data.
    virtual std::string cachedOAuthData() = 0;
    virtual void storeOAuthData(const std::string& data) = 0;
};

// A Twitter client with OAuth sign-in. Its OAuth data is one opaque text, "token=…&screen_name=…";
// data without a token is stored but does not authorize.
// Every call answers the request's identifier at once (empty when the client refuses the call: not
// authorized, or told to refuse); the outcome reaches the delegate later. Status updates go over HTTPS
// to the host of FABLEMOOR_TWITTER_API_HOST ("name[:port]"; empty: offline, they fail) with the token
// in a header; the other calls' outcomes are given by the test.
class TwitterClient {
public:
    static constexpr char kApiHostSetting[] = "FABLEMOOR_TWITTER_API_HOST";
    static constexpr char kStatusPath[] = "/1.1/statuses/update.json";
    enum class Call { Verify, UserByName, UsersById, FriendIds, Follow, FollowCheck, Status };
    struct Sent {
        Call call;
        std::string identifier;
        std::vector<std::string> arguments;
    };

    explicit TwitterClient(TwitterClientDelegate* delegate);
    ~TwitterClient();
    TwitterClient(const TwitterClient&) = delete;
    TwitterClient& operator=(const TwitterClient&) = delete;

    void setConsumerKey(const std::string& key) { consumerKey_ = key; }
    void setConsumerSecret(const std::string& secret) { consumerSecret_ = secret; }
    // Holds an access token (read from the delegate's stored data on first need).
    bool isAuthorized();
    // Holds OAuth data of any kind.
    bool hasStoredData();
    bool requestTokenUsable() const { return requestTokenUsable_; }
    std::string screenName();

    std::string verifyCredentials();
    std::string getUserInformationFor(const std::string& screenName);
    std::string getUsersInformation(const std::vector<std::string>& ids);
    std::string getFriendIds(const std::string& screenName, const std::string& cursor);
    std::string follow(const std::string& user);
    std::string isUserFollowing(const std::string& follower, const std::string& followed);
    std::string sendUpdate(const std::string& status);
    void clearAccessToken();
    void clearCookies() { ++cookieClears_; }

    // Sign-in: the screen stores the new data through the delegate.
    void takeOAuthData(const std::string& data);

    // For the scripts.
    static TwitterClient* current();
    const std::string& consumerKey() const { return consumerKey_; }
    const std::string& consumerSecret() const { return consumerSecret_; }
    const std::vector<Sent>& sent() const { return sent_; }
    void setRefusing(bool refusing) { refusing_ = refusing; }
    void setRequestTokenUsable(bool usable) { requestTokenUsable_ = usable; }
    int cookieClears() const { return cookieClears_; }
    // Runs `delivery` with the delegate in the next turn of the main run loop.
    void deliver(std::function<void(TwitterClientDelegate&)> delivery);

private:
    std::string start(Call call, std::vector<std::string> arguments);
    std::string field(const char* key);
    void loadToken();

    TwitterClientDelegate* delegate_;
    std::string consumerKey_, consumerSecret_;
    std::optional<std::string> oauthData_;
    bool requestTokenUsable_ = false;
    bool refusing_ = false;
    int cookieClears_ = 0;
    int nextIdentifier_ = 1;
    std::vector<Sent> sent_;
    std::shared_ptr<bool> alive_;
};

// The screen's reports of the credential entry.
class TwitterSignInDelegate {
public:
    virtual ~TwitterSignInDelegate() = default;
    virtual void authenticatedWithUsername(const std::string& name) = 0;
    virtual void authenticationFailed() = 0;
    virtual void authenticationCanceled() = 0;
};

// The credential-entry screen: made only while the client holds no usable stored token.
class TwitterSignInScreen {
public:
    static constexpr char kCallbackAddress[] = "twsociallibiostwitter://success";

    static bool needsCredentialEntry(TwitterClient& client) { return !client.hasStoredData(); }
    static std::unique_ptr<TwitterSignInScreen> make(TwitterClient& client, TwitterSignInDelegate* delegate,
                                                     int orientation);
    ~TwitterSignInScreen();

    int orientation() const { return orientation_; }
    // For the scripts: the user's answer on the screen shown last.
    static TwitterSignInScreen* current();
    void signIn(const std::string& name, const std::string& oauthData);
    void fail();
    void cancel();

private:
    TwitterSignInScreen(TwitterClient& client, TwitterSignInDelegate* delegate, int orientation);
    TwitterClient& client_;
    TwitterSignInDelegate* delegate_;
    int orientation_;
};

} // namespace platform
