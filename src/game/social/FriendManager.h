#pragma once

#include "core/localization/TextId.h"
#include "game/social/BusyIndicator.h"
#include "game/social/Friend.h"
#include "game/social/NpcFriends.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class SaveArchive;
class SocialConnection;
class SocialNetworks;
class VersionUpdater;

// The player's friends and neighbours and the social providers the player is logged in to.
class FriendManager {
public:
    using FriendPtr = std::shared_ptr<Friend>;
    using LoginCallback = std::function<void(bool success)>;

    // The log-ins and the platform's answers go through the connection.
    explicit FriendManager(std::shared_ptr<SocialConnection> connection);
    virtual ~FriendManager() = default;

    // The provider bit of the community portal.
    static constexpr int32_t kCommunityProvider = 2;
    // Log-in kinds: the neighbours, the networks of the share boxes, the connections menu.
    enum LoginKind : int32_t { kNeighboursLogin = 0, kNetworksLogin = 1, kConnectionsLogin = 2 };
    // LogInProvider's answers besides a started log-in.
    static constexpr int32_t kNothingToDo = 0;
    static constexpr int32_t kStarted = 1;
    static constexpr int32_t kNoNetwork = 2;

    // True when the player is logged in on one of the providers of the mask.
    bool IsLoggedIn(int32_t mask, int32_t kind) const;
    // Logged in on a provider of the mask, a log-in running, or neither.
    enum LoginState : int32_t { kLoggedIn = 0, kLoggingIn = 1, kLoggedOut = 2 };
    int32_t GetLoginState(int32_t mask, int32_t kind) const;
    // The providers of the mask logged out.
    void LogOut(uint32_t mask);
    // True when already logged in for the kind (the caller then runs its callback itself). Otherwise
    // false: for kinds 1 and 2 without network the no-connection prompt shows and the callback never
    // runs; else the log-in starts (busy meanwhile, but for the neighbours) and the callback gets its
    // outcome, at once when none could start. Asked while another log-in runs, it waits for that one's
    // end (busy meanwhile, but for the neighbours) and is then answered or started.
    bool LogIn(int32_t kind, LoginCallback callback);
    int32_t LogInProvider(int32_t mask, int32_t kind, LoginCallback callback);
    // The providers a kind logs in to.
    static uint32_t ProvidersOfKind(int32_t kind);

    // Posts the story of a kind (0 player level-up, 1 monster level-up, 2 achievement) with the text on
    // each logged-in provider, busy until each answers; the run's first successful share sends
    // requirement 75. An empty text posts nothing; without network the no-connection prompt shows.
    // Only the providers of the mask post it.
    enum StoryKind : int32_t { kPlayerLevelUpStory = 0, kMonsterLevelUpStory = 1, kAchievementStory = 2 };
    static constexpr uint32_t kAllStoryProviders = ~0u;
    void PostStory(int32_t kind, const std::string& text, uint32_t providers = kAllStoryProviders);

    // The maker's page on the provider opened to like or follow it; without network the
    // no-connection prompt shows instead.
    void OpenMakerPage(uint32_t provider);
    // Asks the provider whether the user follows the maker's page, busy until it answers (or at once
    // when no check starts); the first confirmed follow of each provider earns the follow reward.
    // Without network the no-connection prompt shows instead.
    void CheckMakerPageFollow(uint32_t provider, const std::string& user);
    using FollowReward = std::function<void(uint32_t provider)>;
    void SetFollowReward(FollowReward reward) { followReward_ = std::move(reward); }
    // A rewarded follow is kept in the timestamp store, so it is paid once over every program run.
    bool IsFollowRewarded(uint32_t provider) const;
    // The store's key of the provider's rewarded follow: Facebook's like, Twitter's follow; empty for
    // a provider that offers none.
    static std::string FollowRecordKey(uint32_t provider);
    // Switches on the friends of the flag's providers: the npc provider's two built-in neighbours,
    // known from then on; the other providers have none to switch on.
    void ActivateProvider(uint32_t provider);

    // Opens the community portal; false, with a line in the log, when there is none to open.
    bool OpenOnlinePortal();
    // Per frame: the social connection's queued answers, the busy overlay, and once the portal has
    // closed, the portal's log-in (or its absence) becomes the community provider's.
    void Update();
    const std::string& GetPortalUserName() const { return GetUserName(kCommunityProvider); }
    // The logged-in user's name on the provider; empty when there is none.
    const std::string& GetUserName(uint32_t provider) const;
    void SetUserName(uint32_t provider, const std::string& name) { userNames_[provider] = name; }
    // The player's own key: on Facebook when logged in there for the connections, else on the
    // community service.
    std::string GetOwnUserKey() const;

    // Empty when no friend has that uid.
    FriendPtr GetFriend(const std::string& uid) const;
    // Friends already known keep their place, so a visited friend stays valid.
    void AddFriend(FriendPtr entry);
    std::vector<FriendPtr> GetAllFriends() const;
    // The neighbours but `except`.
    std::vector<FriendPtr> GetNeighbours(const FriendPtr& except = nullptr) const;
    // The neighbours in the neighbours menu's order: the players, then the built-in characters
    // (provider 16); within each, featured friends first, then the most hearts first.
    std::vector<FriendPtr> GetNeighboursInMenuOrder() const;
    void SetVisitedFriend(FriendPtr visited) { visited_ = std::move(visited); }
    FriendPtr& GetVisitedFriend() { return visited_; }
    // Fills the archive with the friend's island; false without a friend or island, or when the island
    // does not read (as far as it read, it stays in the archive). A built-in neighbour's island is the
    // prepared save the level-unlock lists name; one that does not read leaves the archive empty.
    bool LoadFriendIsland(const FriendPtr& visited, SaveArchive& archive) const;
    // The current names of the level-unlock lists, which name the prepared islands.
    void SetUnlockedName(UnlockedName unlocked) { unlockedName_ = std::move(unlocked); }
    // The friend was invited: a time is stored under constant InviteTimeKey and the friend's key.
    bool HasFriendTimestamp(const Friend& entry) const;
    // Sends the friend an invitation through the social networks and records its time under that
    // key, so that the friend is not invited twice. Nothing is sent nor recorded while the version
    // updater asks for an update (the update message shows), nor for a provider that takes no
    // invitations, nor without networks; false then.
    bool InviteFriend(const Friend& entry);
    void SetSocialNetworks(SocialNetworks* networks) { networks_ = networks; }

    // Which list the provider listings feed.
    void SetFriendsListing(bool on) { friendsListing_ = on; }
    void SetNeighboursListing(bool on) { neighboursListing_ = on; }
    void SetNeighboursMenuOpen(bool open);
    bool IsFriendsListing() const { return friendsListing_; }
    bool IsNeighboursListing() const { return neighboursListing_; }

    // The hearts of the next queued friend are read while the neighbours listing is on; without
    // network the no-connection prompt shows instead.
    void QueueScoreRead(const std::string& friendKey) { scoreQueue_.push_back(friendKey); }
    virtual void RequestNextScore();

    // The friends on the services platform's social service, on the provider's account there.
    // Lists the provider's friends among the game's players; each listed one joins the friends as a
    // neighbour in a later Update (one already known stays as it is). False when it did not start.
    bool ListPlatformFriends(uint32_t provider);
    // Adds the friend on the provider's account and then to the friends: 0, or the platform's code
    // (the friend not added).
    int32_t AddPlatformFriend(uint32_t provider, const FriendPtr& entry);
    // Removes the friend on the provider's account and then from the friends: 0, or the platform's
    // code (the friend kept).
    int32_t DeletePlatformFriend(uint32_t provider, const std::string& uid);
    // Asks the platform to import, in the background, the friends of the player's account (user and
    // secret) on another provider.
    int32_t ImportPlatformFriends(uint32_t provider, uint32_t otherProvider, const std::string& otherUser,
                                  const std::string& secret);

    BusyIndicator& GetBusyIndicator() { return busy_; }

    // Visits. A built-in friend is visited as a neighbour whatever the version; anyone else only while
    // the version updater asks for no update, else the update message shows and nothing starts.
    // Each answers whether the visit was asked for.
    void SetVersionUpdater(const VersionUpdater* updater) { versionUpdater_ = updater; }
    bool VisitFriend(const FriendPtr& visited);
    // The neighbour before or after the visited one, round the list in the menu's order; from outside
    // it, the last or the first. Nothing when no other neighbour is known.
    enum NeighbourDirection : int32_t { kPreviousNeighbour = 0, kNextNeighbour = 1 };
    bool VisitNeighbour(int32_t direction);
    // The island of the neighbour the menu lists first.
    bool StartNeighbourVisits();
    // The update-needed prompt's text, the no-connection prompt's as well.
    static constexpr uint32_t kUpdateNeededText = TextId(kMenusTexts, 178);

    // Where the no-connection and error texts go (text ids); unset, they are logged.
    using ConnectionErrorPrompt = std::function<void(uint32_t textId)>;
    void SetConnectionErrorPrompt(ConnectionErrorPrompt prompt) { errorPrompt_ = std::move(prompt); }
    static constexpr uint32_t kNoConnectionText = TextId(kMenusTexts, 178);

private:
    void ShowConnectionError(uint32_t textId) const;
    // True, with the update message shown, while the version updater asks for an update.
    bool VersionIsOutdated() const;
    // The providers just logged in that have a friend list on the platform list it.
    void ListPlatformFriendsOf(uint32_t loggedIn);
    void AddListedFriends(const std::vector<std::string>& credentials);
    void RemoveFriend(const std::string& uid);
    void AddBuiltInNeighbours();
    void RunWaitingLogins();

    mutable std::mutex mutex_; // the friend list is read by the listing threads
    std::deque<FriendPtr> friends_;
    FriendPtr visited_;
    uint32_t loggedInMask_ = 0;
    std::map<uint32_t, std::string> userNames_;
    bool friendsListing_ = false;
    bool neighboursListing_ = false;
    std::deque<std::string> scoreQueue_;
    bool shared_ = false;
    FollowReward followReward_;
    BusyIndicator busy_;
    // Log-ins asked for while another ran.
    struct WaitingLogin {
        int32_t mask;
        int32_t kind;
        bool busy;
        LoginCallback callback;
    };
    std::deque<WaitingLogin> waitingLogins_;
    ConnectionErrorPrompt errorPrompt_;
    const VersionUpdater* versionUpdater_ = nullptr;
    SocialNetworks* networks_ = nullptr;
    UnlockedName unlockedName_;
    // Log-ins and listings that end after the manager has gone find it expired and touch nothing.
    std::shared_ptr<char> lifetime_ = std::make_shared<char>();
    // Shared with the platform's answers that post into it.
    std::shared_ptr<SocialConnection> connection_;
};
