/*
 * Drives the friends, neighbours and connection menus, the social bar of a visit, the mail icon
 * and the bag through calls into Flash movies: the HUD's movie for the bar and the icon, the menu
 * manager's for the rest. Menus that need an account go through the friend manager's LogIn, and a
 * handler opens them once that has succeeded. One state object remembers what is open, which inbox
 * answer waits for a log-in and whether the start-up score sync still runs. An error prompt pushes
 * the connection menu aside, and closing the prompt brings it back.
 */
#include "game/ui/social/SocialMenus.h"

#include "core/events/RequirementEvent.h"
#include "core/events/RequirementIds.h"
#include "core/localization/LocalizationService.h"
#include "core/localization/TextId.h"
#include "core/services/GameServices.h"
#include "core/settings/TimestampStore.h"
#include "engine/ui/FriendProviders.h"
#include "engine/ui/GameUi.h"
#include "engine/ui/Hud.h"
#include "engine/ui/MenuManager.h"
#include "engine/ui/MovieRecord.h"
#include "engine/ui/UiFlags.h"
#include "game/economy/PlayerProfile.h"
#include "game/social/FriendMail.h"
#include "game/social/FriendManager.h"
#include "game/social/LeaderboardRequest.h"
#include "game/social/SocialConnection.h"
#include "game/ui/common/MenuMovies.h"
#include "game/ui/common/PopupDialogs.h"
#include "game/ui/hud/HudBars.h"
#include "game/ui/hud/WorldModeHud.h"
#include "game/ui/social/LikesGiftsHelp.h"
#include "plume/fx/FlashFX.h"

#include <cstdio>

namespace {

constexpr char kFriendsMenu[] = "menu_socialLogin";
constexpr char kNeighboursMenu[] = "menu_neighbours";
constexpr char kConnectionMenu[] = "connectionMenu";
constexpr char kSocialBar[] = "ssocialBar";
constexpr char kMailIcon[] = "mail";
constexpr uint32_t kInvitedText = TextId(kMenusTexts, 216);
constexpr uint32_t kInviteText = TextId(kMenusTexts, 199);
constexpr int32_t kWelcomeMessage = 1;
constexpr int32_t kFacebookAccount = 0;
constexpr int32_t kCommunityAccount = 2;
// Has the same value as kNoInboxAction but another role: this one is an argument of
// RunInboxActionAfterLogin, the other marks an empty pending slot.
constexpr int32_t kFriendsListArrived = -1;
constexpr int32_t kNoInboxAction = -1;
constexpr size_t kMailCountBuffer = 8;
constexpr char kBagMenu[] = "menu_Bag";
constexpr int32_t kBagListOfGifts = 2;

// Shared by the functions below for the whole run. The open flags are this file's own record and
// are not read back from the menu stack.
struct SocialMenuState {
    bool connectionMenuOpen = false;
    // Set when the connection menu has to wait for an error prompt; OnErrorPromptClosed consumes
    // it.
    bool reopenConnectionMenu = false;
    bool inboxActionSeen = false;
    // The answer to run once the friends list arrives. A newer one replaces it, so at most one
    // waits.
    int32_t pendingInboxAction = kNoInboxAction;
    // While true, the end of the score request also closes the start-up chain's busy overlay.
    bool startupScoreSync = false;
    int32_t bagTab = 0;
    // Pairs one SetFullScreenMenuOpen(true) with one false, however often the menu is pushed or
    // closed.
    bool neighboursMenuOpen = false;
};

SocialMenuState state;

GameServices* socialServices() {
    return GameServices::Get();
}

FriendManager* menuFriends() {
    return socialServices() ? socialServices()->GetFriendManager() : nullptr;
}

// Without a friend manager the player counts as logged out, so callers need no check of their own.
bool loggedIn(uint32_t provider, int32_t kind) {
    FriendManager* friends = menuFriends();
    return friends && friends->IsLoggedIn(int32_t(provider), kind);
}

// Gives an empty handle when there is no menu manager or no movie, so callers test isValid before
// using it.
plume::CharacterHandle socialMenuClip(const char* path) {
    MenuManager* manager = GetGameMenus();
    plume::FlashFX* movie = manager ? manager->GetMovie() : nullptr;
    return movie ? movie->find(path) : plume::CharacterHandle();
}

// The clip is looked up by path on each call, so no handle is kept while movies load and unload. A
// path that finds nothing drops the call.
void callMenu(const char* path, const char* method, const std::vector<plume::ASValue>& arguments = {}) {
    const plume::CharacterHandle clip = socialMenuClip(path);
    if (clip.isValid()) clip.invokeMethod(method, arguments.data(), int(arguments.size()));
}

void pushMenu(const char* path) {
    if (MenuManager* manager = GetGameMenus()) manager->PushMenu(path);
}

void popMenu(const char* path) {
    if (MenuManager* manager = GetGameMenus()) manager->PopMenu(path);
}

std::string socialText(uint32_t id) {
    LocalizationService* texts = socialServices() ? socialServices()->GetLocalizationService() : nullptr;
    return texts ? texts->GetString(id) : std::string();
}

void setDisabled(const std::string& path, bool disabled) {
    if (Hud* shown = GetGameHud()) shown->CallMethodWith(path, "setDisabled", {plume::ASValue(disabled)});
}

void setFullScreenMenuOpen(bool open) {
    if (socialServices()) socialServices()->SetFullScreenMenuOpen(open);
}

void setHudVisible(const std::string& path, bool visible) {
    if (Hud* shown = GetGameHud()) shown->SetClipVisible(path, visible);
}

} // namespace

void InstallSocialMenus() {
    if (GameServices* game = GameServices::Get()) {
        game->GetSocialConnection().SetConnectionMenuOpener(LoginForConnectionsMenu);
        game->GetFriendMail().SetLoginNeededHandler(RunInboxActionAfterLogin);
    }
    // The friend manager hands over a text id, which is turned into words only when the prompt is
    // shown.
    if (FriendManager* friends = menuFriends())
        friends->SetConnectionErrorPrompt(
            [](uint32_t text) { ShowConnectionErrorPrompt(GetLocalizedText(text).c_str()); });
}

std::string GetOwnUserKey() {
    FriendManager* friends = menuFriends();
    return friends ? friends->GetOwnUserKey() : std::string();
}

// With log-ins on both providers Facebook wins and the result is 0; with no log-in at all it is
// still 2.
int32_t SocialConnectionState() {
    return loggedIn(kFacebookProviderBit, FriendManager::kConnectionsLogin) ? kFacebookAccount
                                                                            : kCommunityAccount;
}

// The menu is pushed before anything is checked, so it also appears for a player without a log-in,
// who then gets the connection menu on top of it.
void OpenFriendsMenu() {
    pushMenu(kFriendsMenu);
    FriendManager* friends = menuFriends();
    if (!friends) return;
    // The two listings are switched as a pair: friends on and neighbours off here, the reverse in
    // CloseFriendsMenu. Changing one side alone would leave the wrong list active after the menu
    // closes.
    friends->SetNeighboursListing(false);
    friends->SetFriendsListing(true);
    // One of the two providers is enough; the connection menu is asked for only when both are
    // missing.
    if (!loggedIn(kCommunityProviderBit, FriendManager::kConnectionsLogin) &&
        !loggedIn(kFacebookProviderBit, FriendManager::kConnectionsLogin))
        RequestConnectionMenu();
}

void RequestConnectionMenu() {
    if (GameServices* game = socialServices()) game->GetSocialConnection().RequestConnectionMenu();
}

void CloseFriendsMenu() {
    if (FriendManager* friends = menuFriends()) {
        friends->SetFriendsListing(false);
        friends->SetNeighboursListing(true);
    }
    popMenu(kFriendsMenu);
}

void PopulateFriendsMenu() {
    callMenu(kFriendsMenu, "onPopulate");
}

void SetFriendsMenuMessage(const std::string& message) {
    plume::CharacterHandle field = socialMenuClip("menu_socialLogin.message");
    if (field.isValid()) field.setText(message.c_str());
}

// The friend's timestamp decides both the button and its caption: with one, the row is disabled
// and reads kInvitedText; without one, it is enabled and reads kInviteText.
MovieRecord BuildFriendEntry(const Friend& entry) {
    FriendManager* friends = menuFriends();
    const bool invited = friends && friends->HasFriendTimestamp(entry);
    MovieRecord record;
    record.Set("username", entry.GetDisplayName())
        .Set("uid", entry.GetUid())
        .Set("icon", entry.GetIcon())
        .Set("invite_visible", true)
        .Set("enabled", !invited)
        .Set("invite_text", socialText(invited ? kInvitedText : kInviteText));
    return record;
}

// Refreshes one row in place. The service index tells the movie which row to change, so a friend
// without a row in the menu is skipped.
void UpdateFriendEntry(const std::shared_ptr<Friend>& entry) {
    if (!entry || entry->GetServiceIndex() == Friend::kNoFriendsMenuIndex || !GetGameMenus()) return;
    CallWithRecord(GetGameMenus()->GetMovie(), kFriendsMenu, "updateSingleFriend",
                   {plume::ASValue(entry->GetServiceIndex())}, BuildFriendEntry(*entry));
}

// LogIn returns true when the player is already logged in, and the handler is then run here.
// Otherwise the handler goes along as the callback and opens the menu later.
void LoginForNeighboursMenu() {
    FriendManager* friends = menuFriends();
    if (friends && friends->LogIn(FriendManager::kNeighboursLogin, OnNeighboursLogin))
        OnNeighboursLogin(true);
}

// A failed log-in leaves everything as it was. This can also run while the menu is already open,
// so its steps must bear repeating.
void OnNeighboursLogin(bool success) {
    if (!success) return;
    RefreshGiftAllButton();
    pushMenu(kNeighboursMenu);
    // Counted only on the first opening, because CloseNeighboursMenu gives back a single count.
    if (!state.neighboursMenuOpen) setFullScreenMenuOpen(true);
    state.neighboursMenuOpen = true;
    ResetMenuButton(true);
    ShowMenuButton();
    RequirementEvent(kNeighboursOpenedRequirement).Send();
    if (FriendManager* friends = menuFriends()) friends->SetNeighboursMenuOpen(true);
}

void CloseNeighboursMenu() {
    if (FriendManager* friends = menuFriends()) friends->SetNeighboursMenuOpen(false);
    popMenu(kNeighboursMenu);
    // Only a menu this glue opened gives back its count, so a second close keeps the world's sound.
    if (state.neighboursMenuOpen) setFullScreenMenuOpen(false);
    state.neighboursMenuOpen = false;
}

// The movie method takes the opposite sense: with no neighbour left to gift, true is sent and the
// button is greyed out.
void RefreshGiftAllButton() {
    callMenu("menu_neighbours.btn_giftAll", "setDisabled", {plume::ASValue(!CanGiftAnyNeighbour())});
}

void PopulateNeighboursMenu() {
    RefreshGiftAllButton();
    callMenu(kNeighboursMenu, "onPopulate");
}

void LoginForConnectionsMenu() {
    FriendManager* friends = menuFriends();
    if (friends && friends->LogIn(FriendManager::kConnectionsLogin, OnConnectionsLogin))
        OnConnectionsLogin(true);
}

// Opens the menu if it is closed and, in either case, goes on to refresh its buttons, so a log-in
// made from within the open menu shows up there too.
void OnConnectionsLogin(bool success) {
    if (!success) return;
    if (!state.connectionMenuOpen) {
        if (IsErrorPromptOpen()) {
            // The menu must not cover the error prompt, so only the wish to open it is kept. The
            // button update below then does nothing, as the menu still counts as closed.
            state.reopenConnectionMenu = true;
        } else {
            state.connectionMenuOpen = true;
            pushMenu(kConnectionMenu);
        }
    }
    UpdateConnectionMenuButtons(loggedIn(kFacebookProviderBit, FriendManager::kConnectionsLogin),
                                loggedIn(kCommunityProviderBit, FriendManager::kConnectionsLogin));
}

// An update that comes while the menu is closed is dropped without loss, since OnConnectionsLogin
// sends the current log-ins again when it opens the menu.
void UpdateConnectionMenuButtons(bool facebook, bool community) {
    if (!state.connectionMenuOpen) return;
    callMenu(kConnectionMenu, "setConnections", {plume::ASValue(facebook), plume::ASValue(community)});
}

// A menu that was open is closed and marked for reopening. If it was closed, the mark stays as it
// is, so an opening already put off is not forgotten.
void OnErrorPromptShown() {
    SetErrorPromptOpen(true);
    if (state.connectionMenuOpen) {
        CloseConnectionMenu();
        state.reopenConnectionMenu = true;
    }
}

void OnErrorPromptClosed() {
    // The prompt has to count as closed before OnConnectionsLogin asks, or the menu would be put
    // off once more.
    SetErrorPromptOpen(false);
    if (!state.reopenConnectionMenu) return;
    state.reopenConnectionMenu = false;
    OnConnectionsLogin(true);
}

// Leaves the reopen mark alone, so it serves both the player's own closing and the one made for an
// error prompt.
void CloseConnectionMenu() {
    if (!state.connectionMenuOpen) return;
    state.connectionMenuOpen = false;
    popMenu(kConnectionMenu);
}

bool IsConnectionMenuOpen() {
    return state.connectionMenuOpen;
}

// Every provider other than Facebook is reported through onTWConnect. The disconnect below uses
// the same methods with false.
void OnProviderConnected(uint32_t provider) {
    callMenu(kConnectionMenu, provider == kFacebookProviderBit ? "onFBConnect" : "onTWConnect",
             {plume::ASValue(true)});
}

void OnProviderDisconnected(uint32_t provider) {
    callMenu(kConnectionMenu, provider == kFacebookProviderBit ? "onFBConnect" : "onTWConnect",
             {plume::ASValue(false)});
}

void LoginForOnlineMenu() {
    FriendManager* friends = menuFriends();
    if (friends && friends->LogIn(FriendManager::kNetworksLogin, OnOnlineMenuLogin)) OnOnlineMenuLogin(true);
}

void OnOnlineMenuLogin(bool success) {
    FriendManager* friends = menuFriends();
    if (success && friends) friends->OpenOnlinePortal();
}

// Works in two calls. An answer such as message id 12 is stored and the log-in started; a later
// call with kFriendsListArrived takes the 12 out and processes that message. If the list arrives
// with nothing stored, no inbox action runs.
void RunInboxActionAfterLogin(int32_t action) {
    if (!state.inboxActionSeen) {
        state.inboxActionSeen = true;
        state.pendingInboxAction = action;
    }
    if (action != kFriendsListArrived) {
        state.pendingInboxAction = action;
        // The log-in handler opens the connection menu and does not run the answer, which keeps
        // waiting for the friends list.
        LoginForConnectionsMenu();
        return;
    }
    const int32_t pending = state.pendingInboxAction;
    // Emptied before the answer runs, so a second arrival of the list cannot run it twice.
    state.pendingInboxAction = kNoInboxAction;
    GameServices* game = GameServices::Get();
    FriendMail* inbox = game ? &game->GetFriendMail() : nullptr;
    if (inbox && pending >= 0) inbox->ProcessMessage(inbox->FindMessage(pending), false);
    if (inbox && pending == FriendMail::kAcceptAll) inbox->AcceptAll();
    if (inbox && pending == FriendMail::kGiftAll) inbox->GiftAll();
}

int32_t GetPendingInboxAction() {
    return state.pendingInboxAction;
}

MovieRecord BuildNetworkStatus() {
    MovieRecord record;
    record.Set("fb", loggedIn(kFacebookProviderBit, FriendManager::kNetworksLogin))
        .Set("tw", loggedIn(kCommunityProviderBit, FriendManager::kNetworksLogin))
        .Set("twtr", loggedIn(kTwitterProviderBit, FriendManager::kNetworksLogin));
    return record;
}

void SetNetworkConnectionStatus(const std::string& clipPath) {
    if (Hud* shown = GetGameHud())
        CallWithRecord(shown->GetMovie(), clipPath, "setNetworkConnectionStatus", {}, BuildNetworkStatus());
}

// Levels of friend entries count from 0 and stars from 1, so level 4 shows 5 stars. Characters
// that are not players get no like button.
MovieRecord BuildSocialBarContent(const Friend& entry, bool liked) {
    MovieRecord record;
    record.Set("like_visible", !entry.IsNpc())
        .Set("name", entry.GetDisplayName())
        .Set("icon", entry.GetIcon())
        .Set("stars", entry.GetLevel() + 1)
        .Set("stars_visible", true)
        .Set("hearts", entry.GetHearts())
        .Set("hearts_visible", true)
        .Set("uid", entry.GetUid())
        .Set("liked", liked)
        .Set("isFriend", entry.IsNeighbour());
    return record;
}

// A null entry leaves the bar's content and buttons untouched.
void ShowSocialBarContent(const std::shared_ptr<Friend>& entry, bool liked) {
    if (!entry) return;
    if (Hud* shown = GetGameHud())
        CallWithRecord(shown->GetMovie(), kSocialBar, "onContent", {}, BuildSocialBarContent(*entry, liked));
    // Both conditions must hold: the friend is a neighbour and the gift cool-down towards them has
    // passed. The cool-down is not asked for anyone else.
    SetSocialGiftButtonEnabled(entry->IsNeighbour() && IsGiftCooldownOver(entry));
    HideAddFriendButton();
}

void ShowSocialBar() {
    FriendManager* friends = menuFriends();
    const std::shared_ptr<Friend> visited = friends ? friends->GetVisitedFriend() : nullptr;
    ShowSocialBarContent(visited, IsFriendLiked(visited));
    setHudVisible(kSocialBar, true);
}

// Callers speak of enabled and the movie of disabled, hence the negation.
void SetSocialGiftButtonEnabled(bool enabled) {
    setDisabled("ssocialBar.socialBar.btn_gift", !enabled);
}

void HideAddFriendButton() {
    setHudVisible("ssocialBar.socialBar.btn_addFriend", false);
}

void HidePreviousNeighbourButton() {
    setHudVisible("ssocialBar.btn_previous", false);
}

void ShowPreviousNeighbourButton() {
    setHudVisible("ssocialBar.btn_previous", true);
}

void HideNextNeighbourButton() {
    setHudVisible("ssocialBar.btn_next", false);
}

void ShowNextNeighbourButton() {
    setHudVisible("ssocialBar.btn_next", true);
}

void HideSocialBar() {
    setHudVisible(kSocialBar, false);
}

void ShowMailIcon() {
    Hud* shown = GetGameHud();
    if (!shown) return;
    shown->SetClipVisible(kMailIcon, true);
    shown->CallMethod(kMailIcon, "show", {});
}

void HideMailIcon() {
    Hud* shown = GetGameHud();
    if (!shown) return;
    shown->SetClipVisible(kMailIcon, false);
    shown->CallMethod(kMailIcon, "hide", {});
}

// The buffer holds seven characters and the terminator; snprintf cuts off what goes beyond that
// instead of writing past the end.
void SetMailCount(int32_t count) {
    char number[kMailCountBuffer];
    std::snprintf(number, sizeof(number), "%d", count);
    if (Hud* shown = GetGameHud()) shown->SetFieldText("mail.notif.tf_number", number);
}

bool IsMailIconVisible() {
    Hud* shown = GetGameHud();
    return shown && shown->IsClipVisible(kMailIcon);
}

void RefreshInbox() {
    if (GameServices* game = GameServices::Get()) game->GetFriendMail().Refresh();
}

void OpenBagMenu(int32_t tab) {
    // Stored before the load so that the movie finds the right tab through GetBagTab as soon as it
    // asks.
    state.bagTab = tab;
    // If the movie does not load, the HUD keeps its input, as no loaded bag would come to give it
    // back.
    if (!GetGameMenus() || !GetGameMenus()->RootLoadSwf(kBagMenuMovie)) return;
    if (Hud* shown = GetGameHud()) shown->inputEnabled = false;
}

int32_t GetBagTab() {
    return state.bagTab;
}

void CloseBagMenu() {
    if (!GetGameMenus()) return;
    // The shown bag faded the world's sounds; a bag that never showed did not.
    const bool shown = GetGameMenus()->GetMenuIndexInStack(kBagMenu) != -1;
    // The stack had to be read before this pop, since afterwards the bag would not be found in it.
    // The movie is unloaded last, once its menu is off the stack.
    GetGameMenus()->PopMenu(kBagMenu);
    if (shown && socialServices()) socialServices()->SetFullScreenMenuOpen(false);
    GetGameMenus()->RootUnLoadSwf(kBagMenuMovie);
}

// The tab applies to the inbox only; the bag is always reloaded with its list of gifts.
void ReloadBagAndInbox(int32_t tab) {
    if (GameServices* game = GameServices::Get()) game->GetFriendMail().Refresh();
    callMenu(kBagMenu, "reloadInbox", {plume::ASValue(tab)});
    callMenu(kBagMenu, "reloadBag", {plume::ASValue(kBagListOfGifts)});
}

// The friend's uid as a key in the timestamp store is the mark of being known, and IsNewFriend
// looks for that same key. Callers should ask IsNewFriend first, because nothing here stops a
// second greeting.
void WelcomeNewFriend(const std::shared_ptr<Friend>& entry) {
    if (!entry) return;
    TimestampStore::GetInstance().Set(entry->GetUid(), std::string());
    RequirementEvent(kNewFriendRequirement).Send();
    if (GameServices* game = GameServices::Get())
        game->GetFriendMail().SendMessage(*entry, kWelcomeMessage, std::string(), 0, std::string());
}

// A null friend is not new, so it is never greeted.
bool IsNewFriend(const std::shared_ptr<Friend>& entry) {
    return entry && !TimestampStore::GetInstance().Has(entry->GetUid());
}

void SetStartupScoreSync(bool pending) {
    state.startupScoreSync = pending;
}

bool IsStartupScoreSyncPending() {
    return state.startupScoreSync;
}

// Data flows both ways in the entry: its score becomes the profile's hearts, and the profile's
// level is written into it. Outside the start-up chain the outcome callbacks do nothing.
void SyncOwnLeaderboardEntry() {
    auto onEntry = [](LeaderboardEntry& entry) {
        game::player::PlayerProfile* profile =
            socialServices() ? socialServices()->GetPlayerProfile() : nullptr;
        if (!profile) return;
        profile->SetHearts(entry.score);
        // The profile counts levels from 1 and the entry from 0, so profile level 5 is written as
        // 4.
        entry.level = int32_t(profile->GetLevel()) - 1;
    };
    // The start-up chain raised the busy overlay: it ends on every outcome, a refused start too.
    auto endStartup = [](bool next) {
        if (!state.startupScoreSync) return;
        // Cleared before anything else, so the overlay is ended once even if two outcomes are
        // reported.
        state.startupScoreSync = false;
        FriendManager* friends = menuFriends();
        if (!friends) return;
        // Only a success moves on to the next score; a failure or a refused start just ends the
        // overlay.
        if (next) friends->RequestNextScore();
        friends->GetBusyIndicator().End();
    };
    // Both outcome callbacks hold their own copy of endStartup, as the request may answer after
    // this function has returned.
    const bool started = LeaderboardRequest::Start(
        GetOwnUserKey(), true, true, onEntry, [endStartup](const LeaderboardEntry&) { endStartup(true); },
        [endStartup](const LeaderboardEntry&) { endStartup(false); });
    if (!started) endStartup(false);
}
