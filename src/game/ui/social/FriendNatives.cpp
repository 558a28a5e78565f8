/*
 * Builds the card and entry lists that the friends menus' movie asks for, and carries out the
 * log-ins, log-outs and invitations it requests. The two list natives fill the object passed as
 * the first argument and answer that same object. While doing so they write into the Friend
 * objects the position each listed friend has in the movie's array; later single-card updates rely
 * on those positions, so the list has to be built before a card can be refreshed. The log-in state
 * in the friend manager decides which network is listed and whether the player's own card appears.
 */
#include "game/ui/social/FriendNatives.h"

#include "core/audio/GameSounds.h"
#include "core/localization/LocalizationService.h"
#include "core/localization/TextId.h"
#include "core/services/GameServices.h"
#include "engine/gameLoader/TrackingActions.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "engine/ui/FriendProviders.h"
#include "engine/ui/GameUi.h"
#include "engine/ui/MenuManager.h"
#include "engine/ui/MovieRecord.h"
#include "game/economy/PlayerProfile.h"
#include "game/social/Friend.h"
#include "game/social/FriendManager.h"
#include "game/ui/common/NativeConventions.h"
#include "game/ui/social/LikesGiftsHelp.h"
#include "game/ui/social/SocialMenus.h"
#include "plume/ASValue.h"
#include "plume/FunctionCall.h"
#include "plume/base/String.h"
#include "plume/fx/FlashFX.h"
#include "plume/script/ASArray.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr int32_t kPersonCard = 1;
constexpr int32_t kActionCard = 2;
constexpr int32_t kAddFriendAction = 0;
constexpr int32_t kRandomVisitAction = 1;
constexpr int32_t kActionBackground = 2;
constexpr int32_t kPlainBackground = 0;
constexpr int32_t kFacebookBadge = 0;
constexpr int32_t kOtherBadge = 1;
constexpr int32_t kFacebookService = 0;
constexpr int32_t kCommunityService = 1;
constexpr int32_t kNoService = -1;
// A mask no provider has.
constexpr uint32_t kNoProvider = 0x40000000;
// A mask that names no network.
constexpr uint32_t kNoNetworkChoice = 0x80000000;

constexpr uint32_t kAddFriendText = TextId(kMenusTexts, 56);
constexpr uint32_t kRandomVisitText = TextId(kMenusTexts, 55);
constexpr uint32_t kVisitText = TextId(kMenusTexts, 62);
constexpr uint32_t kGiftText = TextId(kMenusTexts, 50);
constexpr uint32_t kConnectedText = TextId(kMenusTexts, 77);
constexpr uint32_t kConnectText = TextId(kMenusTexts, 76);
constexpr uint32_t kNotConnectedMessage = TextId(kMenusTexts, 69);
constexpr uint32_t kNoFriendsMessage = TextId(kMenusTexts, 70);
constexpr uint32_t kAllFacebookNeighboursMessage = TextId(kMenusTexts, 67);
constexpr uint32_t kAllCommunityNeighboursMessage = TextId(kMenusTexts, 68);

using FriendPtr = std::shared_ptr<Friend>;

FriendManager* friendManager() {
    GameServices* game = GameServices::Get();
    return game ? game->GetFriendManager() : nullptr;
}

// Answers false when there is no friend manager, so a caller that gets true knows the manager
// exists.
bool loggedIn(uint32_t provider) {
    FriendManager* friends = friendManager();
    return friends && friends->IsLoggedIn(int32_t(provider), FriendManager::kConnectionsLogin);
}

// Holds the fields the two action cards share. It leaves network_visible and gift_greyed_out
// unset; the callers add what their card needs. The uid is a text with the prefix "action:"
// instead of a friend's uid.
MovieRecord actionCard(uint32_t name, const char* uid, int32_t action, int32_t background) {
    MovieRecord card;
    card.Set("type", kActionCard)
        .Set("username", GetLocalizedText(name))
        .Set("uid", uid)
        .Set("icon", 0)
        .Set("stars", 0)
        .Set("stars_visible", true)
        .Set("hearts", 0)
        .Set("hearts_visible", true)
        .Set("action_visible", true)
        .Set("action", action)
        .Set("bg", background)
        .Set("visit_visible", false)
        .Set("gift_visible", false);
    return card;
}

MovieRecord addFriendCard() {
    MovieRecord card = actionCard(kAddFriendText, "action:addFriend", kAddFriendAction, kActionBackground);
    card.Set("gift_greyed_out", false).Set("network_visible", false);
    return card;
}

MovieRecord randomVisitCard() {
    MovieRecord card = actionCard(kRandomVisitText, "action:random", kRandomVisitAction, kPlainBackground);
    card.Set("network_visible", false);
    return card;
}

// The player's own card offers neither visit nor gift. With both networks logged in, the Facebook
// badge is shown, since that is the one tested; the other badge covers the remaining case.
MovieRecord playerCard(const game::player::PlayerProfile& player) {
    MovieRecord card;
    card.Set("type", kPersonCard)
        .Set("username", player.GetName())
        .Set("uid", "uid!")
        .Set("icon", player.GetAvatar())
        .Set("stars", int32_t(player.GetLevel()))
        .Set("stars_visible", true)
        .Set("hearts", player.GetHearts())
        .Set("hearts_visible", true)
        .Set("action_visible", false)
        .Set("bg", kPlainBackground)
        .Set("visit_visible", false)
        .Set("gift_visible", false)
        .Set("gift_greyed_out", false)
        .Set("network_visible", true)
        .Set("network", loggedIn(kFacebookProviderBit) ? kFacebookBadge : kOtherBadge);
    return card;
}

void setMember(plume::ASObject& target, const char* name, const plume::ASValue& value) {
    target.setMember(plume::String(name), value);
}

void setText(plume::ASObject& target, const char* name, const std::string& text) {
    setMember(target, name, plume::ASValue(text.c_str()));
}

// The network the friends menu lists: Facebook before the community service.
uint32_t listedProvider() {
    // Just one network is listed at a time. When neither is logged in, the answer is a mask that
    // matches no friend, so the filter in NativeGetFriendsOfService rejects them all without a
    // special case.
    if (loggedIn(kFacebookProviderBit)) return kFacebookProviderBit;
    return loggedIn(kCommunityProviderBit) ? kCommunityProviderBit : kNoProvider;
}

int32_t serviceOf(uint32_t provider) {
    if (provider == kFacebookProviderBit) return kFacebookService;
    return provider == kCommunityProviderBit ? kCommunityService : kNoService;
}

// The order of the tests matters: a missing connection is reported before an empty list, and an
// empty list before a list used up by neighbours. With 5 friends of whom 3 are neighbours the text
// is empty, because 2 can still be invited; with 5 of 5 the "all neighbours" text is chosen by
// network.
std::string serviceMessage(bool connected, int32_t providerFriends, int32_t neighbours, uint32_t provider) {
    if (!connected) return GetLocalizedText(kNotConnectedMessage);
    if (providerFriends == 0) return GetLocalizedText(kNoFriendsMessage);
    if (neighbours < providerFriends) return "";
    return GetLocalizedText(provider == kFacebookProviderBit ? kAllFacebookNeighboursMessage
                                                             : kAllCommunityNeighboursMessage);
}

bool lowerLess(char a, char b) {
    // The casts matter: std::tolower is undefined for negative values, which a plain char can hold
    // for bytes above 127.
    return std::tolower(static_cast<unsigned char>(a)) < std::tolower(static_cast<unsigned char>(b));
}

} // namespace

uint32_t NetworkOfChoice(int32_t choice) {
    switch (choice) {
    case 0:
        return kFacebookProviderBit;
    case 1:
        return kCommunityProviderBit;
    case 2:
        return kTwitterProviderBit;
    default:
        return kNoNetworkChoice;
    }
}

void SortFriendsByName(std::vector<FriendPtr>& friends) {
    // The sort is stable, so friends whose names differ only in case keep their earlier order. The
    // comparison dereferences both pointers, so the list must hold no null entry. "ann" comes
    // before "Anna", since a prefix is the lesser one.
    std::stable_sort(friends.begin(), friends.end(), [](const FriendPtr& a, const FriendPtr& b) {
        const std::string& left = a->GetDisplayName();
        const std::string& right = b->GetDisplayName();
        return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(), lowerLess);
    });
}

// A null entry leaves the card as it was. NativeGetFriends and UpdateNeighbourEntry both fill
// their cards here, so a refreshed card has the same fields as one from the full list.
void FillNeighbourCard(MovieRecord& card, const FriendPtr& entry) {
    if (!entry) return;
    const bool character = entry->GetProvider() == kNpcProviderBit;
    card.Set("type", kPersonCard)
        .Set("username", entry->GetDisplayName())
        .Set("uid", entry->GetUid())
        .Set("icon", entry->GetIcon())
        .Set("stars", entry->GetLevel() + 1)
        .Set("stars_visible", true)
        .Set("hearts", entry->GetHearts())
        .Set("hearts_visible", !entry->IsNpc())
        .Set("action_visible", false)
        .Set("bg", kPlainBackground)
        .Set("visit_visible", true)
        .Set("visit_text", GetLocalizedText(kVisitText))
        .Set("gift_visible", true)
        .Set("gift_greyed_out", !IsGiftCooldownOver(entry))
        .Set("gift_text", GetLocalizedText(kGiftText))
        .Set("network_visible", !character);
    // The badge is set just for friends who show a network; for the built-in characters the field
    // stays out of the record.
    if (!character)
        card.Set("network", entry->GetProvider() == kFacebookProviderBit ? kFacebookBadge : kOtherBadge);
}

void UpdateNeighbourEntry(const FriendPtr& entry) {
    MenuManager* menus = GetGameMenus();
    // The list index is the friend's position in the array that NativeGetFriends built, and the
    // movie gets it as the argument that picks the card to replace.
    if (!entry || !menus || entry->GetListIndex() == Friend::kNoNeighboursMenuIndex) return;
    MovieRecord card;
    FillNeighbourCard(card, entry);
    CallWithRecord(menus->GetMovie(), "menu_neighbours", "updateSingleNeighbour",
                   {plume::ASValue(entry->GetListIndex())}, card);
}

// The cards go in a fixed order: add a friend, the player's own if logged in, the neighbours, the
// random visit. Without a friend manager or a profile the two action cards are still there, so the
// list is never empty.
void NativeGetFriends(const plume::FunctionCall& call) {
    plume::ASObject* target = call.arg(0).toObject();
    if (!target) return;
    GameServices* game = GameServices::Get();
    FriendManager* friends = friendManager();
    plume::Player* player = CallingPlayer(call);
    plume::ASArray* cards = plume::ASArray::create(player);
    cards->push(plume::ASValue(addFriendCard().MakeObject(player)));
    game::player::PlayerProfile* profile = game ? game->GetPlayerProfile() : nullptr;
    if (profile && (loggedIn(kCommunityProviderBit) || loggedIn(kFacebookProviderBit)))
        cards->push(plume::ASValue(playerCard(*profile).MakeObject(player)));
    const std::vector<FriendPtr> neighbours =
        friends ? friends->GetNeighboursInMenuOrder() : std::vector<FriendPtr>();
    for (const FriendPtr& entry : neighbours) {
        MovieRecord card;
        FillNeighbourCard(card, entry);
        // The index is taken before the push, when the array's size equals the place this card is
        // about to get. Logged in, two cards come first and the first neighbour gets index 2;
        // logged out, it gets 1. A card inserted ahead of the neighbours is therefore counted
        // without further change.
        entry->SetListIndex(cards->size());
        cards->push(plume::ASValue(card.MakeObject(player)));
    }
    cards->push(plume::ASValue(randomVisitCard().MakeObject(player)));
    TrackingEvents::TrackUiAction(kNeighboursListedAction);
    const LocalizationService* texts = GetGameTexts();
    setMember(*target, "connected", plume::ASValue(false));
    setText(*target, "connect_text", texts ? texts->GetStringByTableName("Menus", "SOCIAL_CONNECT") : "");
    setMember(*target, "friends", plume::ASValue(static_cast<plume::ASObject*>(cards)));
    // The answer is the object the movie passed in, now filled, and not a new one.
    if (call.result) call.result->setObject(target);
}

// Lists the friends who can still be invited and counts the ones left out, because the message
// depends on both numbers. Friends of the listed network who are neighbours already are counted
// but get no entry.
void NativeGetFriendsOfService(const plume::FunctionCall& call) {
    plume::ASObject* target = call.arg(0).toObject();
    if (!target) return;
    FriendManager* friends = friendManager();
    const uint32_t provider = listedProvider();
    std::vector<FriendPtr> known = friends ? friends->GetAllFriends() : std::vector<FriendPtr>();
    // Sorting reorders just this local vector. Its elements are shared pointers, so the indices
    // set below land on the Friend objects themselves.
    SortFriendsByName(known);
    plume::Player* player = CallingPlayer(call);
    plume::ASArray* entries = plume::ASArray::create(player);
    int32_t providerFriends = 0;
    int32_t neighbours = 0;
    for (const FriendPtr& entry : known) {
        // The index is cleared for each known friend before the filters run. Otherwise someone who
        // has become a neighbour, or belongs to a network no longer listed, would keep the
        // position of an earlier list and a later update could hit another friend's entry.
        entry->SetServiceIndex(Friend::kNoFriendsMenuIndex);
        if ((entry->GetProvider() & provider) == 0) continue;
        ++providerFriends;
        if (entry->IsNeighbour()) {
            ++neighbours;
            continue;
        }
        // As with the neighbours, the size before the push is the entry's own position.
        entry->SetServiceIndex(entries->size());
        entries->push(plume::ASValue(BuildFriendEntry(*entry).MakeObject(player)));
    }
    const bool connected = provider != kNoProvider && loggedIn(provider);
    const std::string message = serviceMessage(connected, providerFriends, neighbours, provider);
    setMember(*target, "connected", plume::ASValue(connected));
    setText(*target, "connect_text", GetLocalizedText(connected ? kConnectedText : kConnectText));
    setText(*target, "message", message);
    setMember(*target, "message_visible", plume::ASValue(!message.empty()));
    setMember(*target, "friends", plume::ASValue(static_cast<plume::ASObject*>(entries)));
    setMember(*target, "service", plume::ASValue(serviceOf(provider)));
    if (call.result) call.result->setObject(target);
    // Being connected implies that the friend manager is present, since loggedIn answers false
    // without one; that is why friends is used here without its own null test.
    if (connected) SetFriendsMenuMessage(friends->GetUserName(provider));
}

// The tracking comes first, so a press on Facebook or the community service is counted even when
// no log-in follows. Choice 2 is not tracked.
void NativeLoginService(const plume::FunctionCall& call) {
    const int32_t choice = ArgInt(call, 0);
    if (choice == 0) TrackingEvents::TrackUiAction(kFacebookLoginAction);
    if (choice == 1) TrackingEvents::TrackUiAction(kCommunityLoginAction);
    FriendManager* friends = friendManager();
    const uint32_t mask = NetworkOfChoice(choice);
    // A log-in starts from the logged-out state alone. A second press while one is under way, or
    // when already logged in, neither plays the sound nor starts another request.
    if (!friends ||
        friends->GetLoginState(int32_t(mask), FriendManager::kConnectionsLogin) != FriendManager::kLoggedOut)
        return;
    PlaySoundEvent("EVT_CONNECTION_LOGIN");
    friends->LogInProvider(int32_t(mask), FriendManager::kConnectionsLogin, &OnConnectionsLogin);
}

void NativeLogoutService(const plume::FunctionCall& call) {
    FriendManager* friends = friendManager();
    const uint32_t mask = NetworkOfChoice(ArgInt(call, 0));
    // Log-out is refused just while a log-in is still running; the other states go through to
    // LogOut.
    if (!friends ||
        friends->GetLoginState(int32_t(mask), FriendManager::kConnectionsLogin) == FriendManager::kLoggingIn)
        return;
    PlaySoundEvent("EVT_CONNECTION_LOGOUT");
    friends->LogOut(mask);
}

// The argument is a friend's uid text, and one the manager does not know is ignored. The entry is
// updated after the invitation so that it is built from the friend's state at that point.
void NativeInviteFriend(const plume::FunctionCall& call) {
    FriendManager* friends = friendManager();
    const FriendPtr invited = friends ? friends->GetFriend(ArgConvertedText(call, 0)) : nullptr;
    if (!invited) return;
    TrackingEvents::TrackInvite(int32_t(invited->GetProvider()));
    friends->InviteFriend(*invited);
    UpdateFriendEntry(invited);
}
