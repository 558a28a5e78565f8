/*
 * Keeps the player's friends and the providers logged in, and runs what the social screens ask
 * for: log-ins, invitations, posts, follow rewards, scores and visits. Requests go out through the
 * connection or the platform, and their answers come back wrapped so that they do nothing once the
 * manager is gone. Update drives it each frame: it lets the connection work, starts log-ins that
 * waited, then applies the busy count. The friend list has its own mutex, which the methods here
 * hold just while they read or change the list, so they must not call one another with it held.
 */
#include "game/social/FriendManager.h"

#include "core/constants/ConstantsTable.h"
#include "core/events/RequirementEvent.h"
#include "core/events/RequirementIds.h"
#include "core/services/GameServices.h"
#include "core/services/GameStateKind.h"
#include "core/settings/TimestampStore.h"
#include "engine/save/SaveArchive.h"
#include "engine/ui/FriendProviders.h"
#include "game/social/LeaderboardRequest.h"
#include "game/social/NetworkStatus.h"
#include "game/social/PlatformFriends.h"
#include "game/social/SocialConnection.h"
#include "game/social/SocialNetworks.h"
#include "game/social/TWLivePortal.h"
#include "game/social/VersionUpdater.h"
#include "twf/log/Log.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

constexpr char kFacebookLikeRecord[] = "LikeTarnwick";
constexpr char kTwitterFollowRecord[] = "FollowTarnwick";
// Starts with a space because it is appended directly to the inviting player's name.
constexpr char kInvitationText[] = " has invited you to play.";
// The providers whose friends the platform keeps.
constexpr uint32_t kPlatformFriendProviders[] = {kCommunityProviderBit, kFacebookProviderBit};

// The answers of log-ins, posts, follow checks and score requests can arrive after the manager that
// asked has gone: wrapped, they then do nothing.
template <class Answer> auto unlessGone(const std::shared_ptr<char>& lifetime, Answer answer) {
    // The weak pointer lets a pending answer outlive the manager without prolonging its life: once
    // lifetime_ is destroyed, lock() gives null.
    return [owner = std::weak_ptr<char>(lifetime), answer](auto&&... values) {
        if (owner.lock()) answer(std::forward<decltype(values)>(values)...);
    };
}

} // namespace

FriendManager::FriendManager(std::shared_ptr<SocialConnection> connection)
    : connection_(std::move(connection)) {}

bool FriendManager::IsLoggedIn(int32_t mask, int32_t kind) const {
    // One shared bit is enough: with only Facebook logged in, a mask of community and Facebook
    // counts as logged in. A kind below kNeighboursLogin never does.
    return (loggedInMask_ & uint32_t(mask)) != 0 && kind >= kNeighboursLogin;
}

int32_t FriendManager::GetLoginState(int32_t mask, int32_t kind) const {
    if (IsLoggedIn(mask, kind)) return kLoggedIn;
    // The running or waiting log-in may be for other providers than the mask names; the state does
    // not tell them apart.
    return connection_->IsLoginRunning() || !waitingLogins_.empty() ? kLoggingIn : kLoggedOut;
}

void FriendManager::LogOut(uint32_t mask) {
    // The bits are cleared at once, without waiting for an answer from the connection.
    loggedInMask_ &= ~mask;
    connection_->Logout(mask);
}

uint32_t FriendManager::ProvidersOfKind(int32_t kind) {
    return kind == kNeighboursLogin ? kCommunityProviderBit | kNpcProviderBit
                                    : kCommunityProviderBit | kFacebookProviderBit;
}

bool FriendManager::LogIn(int32_t kind, LoginCallback callback) {
    // True means already logged in, and the callback is then dropped uncalled: the caller has to
    // carry on by itself. On false the callback may still come, perhaps before this returns.
    if (IsLoggedIn(int32_t(ProvidersOfKind(kind)), kind)) return true;
    LogInProvider(int32_t(ProvidersOfKind(kind)), kind, std::move(callback));
    return false;
}

int32_t FriendManager::LogInProvider(int32_t mask, int32_t kind, LoginCallback callback) {
    // The neighbours' log-in skips this test because its built-in provider works offline.
    if (kind != kNeighboursLogin && !IsNetworkReachable()) {
        ShowConnectionError(kNoConnectionText);
        return kNoNetwork;
    }
    if (IsLoggedIn(mask, kind)) return kNothingToDo;
    const bool busy = kind != kNeighboursLogin;
    // This Begin is matched by one End, either in `done` below or, for a request that has to wait,
    // in RunWaitingLogins.
    if (busy) busy_.Begin();
    // The connection takes one log-in at a time: a player's request during another (the neighbours'
    // at the start) waits for its end rather than failing unseen.
    if (connection_->IsLoginRunning()) {
        waitingLogins_.push_back({mask, kind, busy, std::move(callback)});
        return kStarted;
    }
    // The built-in neighbours' provider is on this device: its log-in succeeds at once, offline too,
    // and makes the whole log-in a success whatever the others answer.
    const uint32_t local = uint32_t(mask) & kNpcProviderBit;
    loggedInMask_ |= local;
    // `callback` is copied here, not moved. For a mask of community and built-in neighbours whose
    // community log-in fails, success is false, but local is nonzero and the callback gets true.
    auto done = unlessGone(lifetime_, [this, busy, callback, local](bool success, uint32_t loggedIn) {
        if (busy) busy_.End();
        if (success) loggedInMask_ |= loggedIn;
        // Only the providers that just logged in are listed, not those logged in earlier.
        if (success) ListPlatformFriendsOf(loggedIn);
        // The player's own request says why nothing follows; the neighbours' log-in at the start is
        // never the player's.
        if (!success && busy) ShowConnectionError(kNoConnectionText);
        if (callback) callback(success || local != 0);
    });
    const uint32_t remote = uint32_t(mask) & ~kNpcProviderBit;
    // With no remote provider left, or when the connection refuses to start, the answer is given
    // here, before kStarted is returned. Callers must therefore be ready for their callback to run
    // inside this call.
    if (remote == 0 || !connection_->Login(remote, kind, done)) done(false, 0);
    return kStarted;
}

// Once the running log-in has ended, each waiting request runs as if asked now: answered at once when
// that log-in covered it, else started in turn.
void FriendManager::RunWaitingLogins() {
    if (waitingLogins_.empty() || connection_->IsLoginRunning()) return;
    std::deque<WaitingLogin> waiting;
    // The queue is emptied first because LogInProvider can append to it while the loop runs. Of
    // three waiting requests, the first may start a log-in; the other two then find it running and
    // queue again in the same order.
    waiting.swap(waitingLogins_);
    for (WaitingLogin& request : waiting) {
        // Ends the Begin made when the request was queued; LogInProvider makes a new one if it
        // goes on. Both fall before the next Apply, so they cancel out and the overlay does not
        // flicker.
        if (request.busy) busy_.End();
        if (IsLoggedIn(request.mask, request.kind)) {
            if (request.callback) request.callback(true);
        } else {
            LogInProvider(request.mask, request.kind, std::move(request.callback));
        }
    }
}

const std::string& FriendManager::GetUserName(uint32_t provider) const {
    // Gives callers a reference that stays valid when the provider has no stored name.
    static const std::string none;
    const auto found = userNames_.find(provider);
    return found == userNames_.end() ? none : found->second;
}

std::string FriendManager::GetOwnUserKey() const {
    const uint32_t provider =
        IsLoggedIn(kFacebookProviderBit, kConnectionsLogin) ? kFacebookProviderBit : kCommunityProviderBit;
    return MakeUserKey(provider, GetUserName(provider));
}

FriendManager::FriendPtr FriendManager::GetFriend(const std::string& uid) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only the uid is compared, not the provider, and the first match wins. The returned pointer
    // shares ownership, so the friend stays usable even if it is removed from the list afterwards.
    for (const FriendPtr& entry : friends_)
        if (entry->GetUid() == uid) return entry;
    return nullptr;
}

void FriendManager::AddFriend(FriendPtr entry) {
    if (!entry) return;
    std::lock_guard<std::mutex> lock(mutex_);
    friends_.push_back(std::move(entry));
}

std::vector<FriendManager::FriendPtr> FriendManager::GetAllFriends() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // A copy of the pointers, so that callers can walk it without the mutex while others add or
    // remove friends. The friends themselves are shared, not copied.
    return std::vector<FriendPtr>(friends_.begin(), friends_.end());
}

std::vector<FriendManager::FriendPtr> FriendManager::GetNeighbours(const FriendPtr& except) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<FriendPtr> neighbours;
    // A null `except` leaves nobody out, as AddFriend lets no null entry in.
    for (const FriendPtr& entry : friends_)
        if (entry->IsNeighbour() && entry != except) neighbours.push_back(entry);
    return neighbours;
}

std::vector<FriendManager::FriendPtr> FriendManager::GetNeighboursInMenuOrder() const {
    std::vector<FriendPtr> neighbours = GetNeighbours();
    // Sorts built-in friends first and then by falling hearts; equal hearts keep the order in
    // which the friends were added.
    std::stable_sort(neighbours.begin(), neighbours.end(), [](const FriendPtr& a, const FriendPtr& b) {
        if (a->IsNpc() != b->IsNpc()) return a->IsNpc();
        return a->GetHearts() > b->GetHearts();
    });
    // Moves the entries of kNpcProviderBit behind all others while both groups keep their sorted
    // order. Two friends with 5 and 9 hearts and an entry of that provider with 20 come out as 9,
    // 5, 20.
    std::stable_partition(neighbours.begin(), neighbours.end(),
                          [](const FriendPtr& entry) { return entry->GetProvider() != kNpcProviderBit; });
    return neighbours;
}

bool FriendManager::LoadFriendIsland(const FriendPtr& visited, SaveArchive& archive) const {
    // A built-in friend's island comes from a prepared file, chosen by uid and unlockedName_, and
    // its `island` bytes are not looked at. Anyone else needs those bytes, and without them the
    // load fails.
    if (visited && visited->IsNpc())
        return LoadPreparedIsland(PreparedIslandPath(visited->GetUid(), unlockedName_), archive);
    if (!visited || visited->island.empty()) return false;
    return archive.LoadFromMemory(visited->island.data(), uint32_t(visited->island.size()));
}

bool FriendManager::HasFriendTimestamp(const Friend& entry) const {
    const std::string prefix = ConstantsTable::GetInstance().Get(ConstantId::InviteTimeKey).GetString();
    // The key must be put together exactly as InviteFriend does when it stores the time, or past
    // invitations are no longer found.
    return TimestampStore::GetInstance().Has(prefix + GetFriendKey(entry));
}

bool FriendManager::InviteFriend(const Friend& entry) {
    if (VersionIsOutdated()) return false;
    const uint32_t provider = entry.GetProvider();
    // The time is stored only after the network has taken the invitation, so a failed one leaves
    // no record.
    if (!networks_ || !networks_->Invite(provider, entry.GetUid(), GetUserName(provider) + kInvitationText)) {
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning,
                  "No invitation goes to %s on provider %u\n", entry.GetUid().c_str(), provider);
        return false;
    }
    const std::string prefix = ConstantsTable::GetInstance().Get(ConstantId::InviteTimeKey).GetString();
    TimestampStore::GetInstance().SetTime(prefix + GetFriendKey(entry), TimestampStore::Now());
    return true;
}

void FriendManager::SetNeighboursMenuOpen(bool open) {
    friendsListing_ = false;
    // Closing the menu does not cancel a running score request; it stops the chain when
    // RequestNextScore is next called.
    neighboursListing_ = open;
}

void FriendManager::RequestNextScore() {
    if (!IsNetworkReachable()) {
        ShowConnectionError(kNoConnectionText);
        return;
    }
    // Scores are fetched one at a time. `next` calls this method again, which takes another key,
    // until the queue is empty, the menu is closed or the network is lost.
    if (!neighboursListing_ || scoreQueue_.empty() || LeaderboardRequest::IsRunning()) return;
    const std::string key = scoreQueue_.front();
    // Taken out before the request starts, so a key whose request fails is not asked for again and
    // cannot hold up those behind it.
    scoreQueue_.pop_front();
    auto onEntry = unlessGone(lifetime_, [this](LeaderboardEntry& entry) {
        // Looked up afresh by the key's uid part, because the friend may have been removed while
        // the request ran.
        if (const FriendPtr found = GetFriend(FriendKeyUser(entry.key))) {
            found->SetHearts(entry.score);
            found->SetLevel(entry.level);
        }
    });
    auto next = unlessGone(lifetime_, [this](const LeaderboardEntry&) { RequestNextScore(); });
    LeaderboardRequest::Start(key, false, true, onEntry, next, next);
}

void FriendManager::PostStory(int32_t kind, const std::string& text, uint32_t providers) {
    if (!IsNetworkReachable()) {
        ShowConnectionError(kNoConnectionText);
        return;
    }
    if (text.empty()) return;
    for (const uint32_t provider : {kCommunityProviderBit, kFacebookProviderBit, kTwitterProviderBit}) {
        // Providers that were not asked for or are not logged in are skipped silently. The others
        // are posted to separately, each with its own Begin and End.
        if ((provider & providers) == 0 || !IsLoggedIn(int32_t(provider), kNetworksLogin)) continue;
        busy_.Begin();
        auto done = unlessGone(lifetime_, [this](bool success) {
            busy_.End();
            // shared_ lets only the first successful post send the requirement event, even when
            // one call posts to several providers.
            if (!success || shared_) return;
            shared_ = true;
            RequirementEvent(kFirstShareRequirement).Send();
        });
        // A post that was not started gets its End here, so that the overlay cannot stay up for
        // it.
        if (!connection_->PostStory(provider, kind, text, done)) busy_.End();
    }
}

void FriendManager::OpenMakerPage(uint32_t provider) {
    if (!IsNetworkReachable()) {
        ShowConnectionError(kNoConnectionText);
        return;
    }
    if (!connection_->OpenMakerPage(provider))
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning, "No maker page on provider %u\n",
                  provider);
}

void FriendManager::CheckMakerPageFollow(uint32_t provider, const std::string& user) {
    if (!IsNetworkReachable()) {
        ShowConnectionError(kNoConnectionText);
        return;
    }
    busy_.Begin();
    auto answered = unlessGone(lifetime_, [this, provider](bool follows) {
        busy_.End();
        const std::string record = FollowRecordKey(provider);
        // Checked again when the answer arrives: of two checks running together, the second finds
        // the record the first has written and gives no second reward.
        if (!follows || record.empty() || IsFollowRewarded(provider)) return;
        // The record is written whether or not a reward handler is set, so a handler set later is
        // not called for this follow.
        TimestampStore::GetInstance().SetTime(record, TimestampStore::Now());
        if (followReward_) followReward_(provider);
    });
    if (!connection_->CheckFollow(provider, user, answered)) busy_.End();
}

bool FriendManager::IsFollowRewarded(uint32_t provider) const {
    const std::string record = FollowRecordKey(provider);
    return !record.empty() && TimestampStore::GetInstance().Has(record);
}

std::string FriendManager::FollowRecordKey(uint32_t provider) {
    // Compares the whole value, not bits: a mask of Facebook and Twitter together gives an empty
    // key, which callers treat as having no follow reward.
    if (provider == kFacebookProviderBit) return kFacebookLikeRecord;
    return provider == kTwitterProviderBit ? kTwitterFollowRecord : std::string();
}

void FriendManager::ActivateProvider(uint32_t provider) {
    // For a mask of built-in neighbours and community, the neighbours join and the community bit
    // is just logged below.
    if ((provider & kNpcProviderBit) != 0) AddBuiltInNeighbours();
    // Only the built-in neighbours' provider has friends to switch on.
    const uint32_t others = provider & ~kNpcProviderBit;
    if (others != 0)
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning, "Provider %u did not activate\n", others);
}

// Known ones stay as they are, so that activating twice adds nobody twice.
void FriendManager::AddBuiltInNeighbours() {
    size_t joined = 0;
    for (FriendPtr& neighbour : MakeBuiltInNeighbours()) {
        // AddFriend does not look for duplicates itself, so the uid is checked here before each
        // one is added.
        if (neighbour->GetUid().empty() || GetFriend(neighbour->GetUid())) continue;
        AddFriend(std::move(neighbour));
        ++joined;
    }
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "Built-in neighbours joined: %zu\n", joined);
}

void FriendManager::ShowConnectionError(uint32_t textId) const {
    if (errorPrompt_) {
        errorPrompt_(textId);
        return;
    }
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning, "Connection error prompt: text 0x%X\n",
              textId);
}

bool FriendManager::OpenOnlinePortal() {
    if (OpenTWLivePortal()) return true;
    twf::log(twf::kStandardOutput, twf::LogSeverity::Warning, "The community portal cannot be opened\n");
    return false;
}

void FriendManager::Update() {
    connection_->Update();
    // Comes after the connection's update, so that a log-in ended there makes room for a waiting
    // one in the same frame. Apply follows both to show the net count.
    RunWaitingLogins();
    busy_.Apply();
    std::string user;
    if (!CloseTWLivePortal(user)) return;
    // Stored even when empty, so that a player who left the portal logged out does not keep the
    // earlier name.
    userNames_[kCommunityProvider] = user;
    if (user.empty()) {
        loggedInMask_ &= ~uint32_t(kCommunityProvider);
        return;
    }
    loggedInMask_ |= kCommunityProvider;
    ListPlatformFriendsOf(kCommunityProvider);
}

bool FriendManager::ListPlatformFriends(uint32_t provider) {
    auto add = unlessGone(
        lifetime_, [this](const std::vector<std::string>& credentials) { AddListedFriends(credentials); });
    // The answer comes on the platform's thread: the friends join on the frame's.
    auto listed = [add, connection = connection_](int32_t, const std::vector<std::string>& credentials) {
        connection->Post([add, credentials] { add(credentials); });
    };
    const int32_t started = PlatformFriends::List(provider, listed);
    if (started != 0)
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning, "Friends of provider %u not listed (%d)\n",
                  provider, int(started));
    // True means the request was started; the friends themselves join in a later update.
    return started == 0;
}

void FriendManager::ListPlatformFriendsOf(uint32_t loggedIn) {
    if (!PlatformFriends::IsAvailable()) return;
    for (const uint32_t provider : kPlatformFriendProviders)
        if ((loggedIn & provider) != 0) ListPlatformFriends(provider);
}

void FriendManager::AddListedFriends(const std::vector<std::string>& credentials) {
    size_t joined = 0;
    for (const std::string& credential : credentials) {
        const uint32_t provider = ProviderIdFromName(FriendKeyProvider(credential));
        const std::string uid = FriendKeyUser(credential);
        // Each new friend is added before the next credential is read, so a uid listed twice joins
        // once. An entry already known keeps its name, hearts and neighbour flag.
        if (provider == kUnknownProvider || uid.empty() || GetFriend(uid)) continue;
        auto entry = std::make_shared<Friend>(uid, provider);
        entry->SetNeighbour(true);
        AddFriend(entry);
        ++joined;
    }
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "Friends listed: %zu, %zu new\n",
              credentials.size(), joined);
}

int32_t FriendManager::AddPlatformFriend(uint32_t provider, const FriendPtr& entry) {
    if (!entry) return PlatformFriends::kNoFriend;
    const int32_t result = PlatformFriends::Add(provider, *entry);
    // The platform goes first: when it refuses, the local list stays as it was. A uid already in
    // the list is not added twice.
    if (result == 0 && !GetFriend(entry->GetUid())) AddFriend(entry);
    return result;
}

int32_t FriendManager::DeletePlatformFriend(uint32_t provider, const std::string& uid) {
    const FriendPtr entry = GetFriend(uid);
    if (!entry) return PlatformFriends::kNoFriend;
    const int32_t result = PlatformFriends::Remove(provider, *entry);
    // The local entry stays when the platform reports an error, so both lists still agree.
    if (result == 0) RemoveFriend(uid);
    return result;
}

int32_t FriendManager::ImportPlatformFriends(uint32_t provider, uint32_t otherProvider,
                                             const std::string& otherUser, const std::string& secret) {
    return PlatformFriends::Import(provider, otherProvider, otherUser, secret);
}

void FriendManager::RemoveFriend(const std::string& uid) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Removes every entry with this uid. Pointers held elsewhere, such as the visited friend, keep
    // their object alive.
    friends_.erase(std::remove_if(friends_.begin(), friends_.end(),
                                  [&uid](const FriendPtr& entry) { return entry->GetUid() == uid; }),
                   friends_.end());
}

bool FriendManager::VersionIsOutdated() const {
    // More than a query: a true result has also shown the update prompt, so callers just stop.
    // Without an updater no version counts as outdated.
    if (!versionUpdater_ || !versionUpdater_->AsksForUpdate()) return false;
    ShowConnectionError(kUpdateNeededText);
    return true;
}

bool FriendManager::VisitFriend(const FriendPtr& visited) {
    GameServices* game = GameServices::Get();
    if (!visited || !game) return false;
    const bool builtIn = visited->IsNpc();
    // Built-in friends skip the version check, and so its prompt, and can be visited with an
    // outdated game.
    if (!builtIn && VersionIsOutdated()) return false;
    // Set before the state change is requested, so that the visit finds its friend already in
    // place.
    SetVisitedFriend(visited);
    game->RequestGameStateChange(builtIn ? kNeighbourVisitState : kRandomVisitState, true);
    return true;
}

bool FriendManager::VisitNeighbour(int32_t direction) {
    if (direction != kPreviousNeighbour && direction != kNextNeighbour) return false;
    const std::vector<FriendPtr> neighbours = GetNeighboursInMenuOrder();
    const auto visited = std::find(neighbours.begin(), neighbours.end(), visited_);
    // Fails when there is nobody to go to: no neighbours, or a single one who is already being
    // visited.
    if (neighbours.empty() || (visited != neighbours.end() && neighbours.size() == 1)) return false;
    const size_t count = neighbours.size();
    // Used when the visited friend is not among the neighbours: next starts at the front, previous
    // at the back.
    size_t index = direction == kNextNeighbour ? 0 : count - 1;
    if (visited != neighbours.end()) {
        const size_t at = size_t(visited - neighbours.begin());
        // Wraps at both ends. With three neighbours, previous from index 0 gives (0 + 3 - 1) % 3 =
        // 2; adding the count first keeps the unsigned subtraction from going below zero.
        index = direction == kNextNeighbour ? (at + 1) % count : (at + count - 1) % count;
    }
    return VisitFriend(neighbours[index]);
}

bool FriendManager::StartNeighbourVisits() {
    const std::vector<FriendPtr> neighbours = GetNeighboursInMenuOrder();
    // The front is the neighbour with the most hearts unless a built-in friend sorts ahead;
    // entries of kNpcProviderBit come first only when there are no others.
    return !neighbours.empty() && VisitFriend(neighbours.front());
}
