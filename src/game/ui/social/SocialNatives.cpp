/*
 * Answers the button calls of the social movies, mostly by handing them on to the menu functions,
 * the gift functions or the friend manager. Friends are named by the movie through a text argument
 * and looked up in the friend manager, so an unknown one ends the call with nothing done. After a
 * gift the handlers also bring the movie up to date: one row, the whole list or the social bar's
 * button, depending on where it was sent from.
 */
#include "game/ui/social/SocialNatives.h"

#include "core/audio/GameSounds.h"
#include "core/localization/LocalizationService.h"
#include "core/services/GameServices.h"
#include "core/services/GameStateKind.h"
#include "core/services/PortalHost.h"
#include "engine/gameLoader/TrackingActions.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "engine/ui/FriendProviders.h"
#include "engine/ui/GameUi.h"
#include "engine/ui/MenuManager.h"
#include "game/modes/MainWorldGameMode.h"
#include "game/social/FriendManager.h"
#include "game/ui/common/NativeConventions.h"
#include "game/ui/hud/HudBars.h"
#include "game/ui/social/FriendNatives.h"
#include "game/ui/social/LikesGiftsHelp.h"
#include "game/ui/social/SocialMenus.h"

namespace {

constexpr int32_t kUntrackedGift = 0;
enum SocialAction : int32_t { kOpenFriendsMenu = 0, kVisitNeighbours = 1 };
// The promotion browser's language index of each of the game's languages from 1 on; 0 for the others.
constexpr int32_t kPromoLanguages[] = {0, 1, 2, 4, 3, 8, 5, 9, 6, 7};

FriendManager* socialFriendManager() {
    GameServices* game = GameServices::Get();
    return game ? game->GetFriendManager() : nullptr;
}

} // namespace

void NativeSendLike(const plume::FunctionCall&) {
    SendLike();
}

void NativeQuitNeighboursMenu(const plume::FunctionCall&) {
    CloseNeighboursMenu();
}

void NativeQuitConnectionMenu(const plume::FunctionCall&) {
    CloseConnectionMenu();
}

void NativeQuitFriendsMenu(const plume::FunctionCall&) {
    CloseFriendsMenu();
}

// Goes through the social connection, so the menu comes up a frame later, while
// NativeConnectionRequest starts the log-in directly.
void NativeInviteFriendsOnUp(const plume::FunctionCall&) {
    RequestConnectionMenu();
}

void NativeConnectionRequest(const plume::FunctionCall&) {
    // Tracked before the log-in starts, so the tap counts whatever the log-in's outcome.
    TrackingEvents::TrackUiAction(kConnectionRequestedAction);
    LoginForConnectionsMenu();
}

void NativeGiftUserOnUp(const plume::FunctionCall& call) {
    FriendManager* friends = socialFriendManager();
    const std::shared_ptr<Friend> recipient =
        friends ? friends->GetFriend(ArgConvertedText(call, 0)) : nullptr;
    // The row is redrawn only when the gift went out; a refusal changes nothing in it.
    if (recipient && SendGiftToFriend(recipient, true, kUntrackedGift)) UpdateNeighbourEntry(recipient);
}

// Each neighbour goes through the same checks as a single gift, so one refusal does not stop the
// rest. The list is rebuilt once at the end, which also refreshes the gift-all button.
void NativeGiftAllOnUp(const plume::FunctionCall&) {
    FriendManager* friends = socialFriendManager();
    if (!friends) return;
    for (const std::shared_ptr<Friend>& neighbour : friends->GetNeighbours())
        SendGiftToFriend(neighbour, true, kUntrackedGift);
    PopulateNeighboursMenu();
}

void NativeSocialSendGift(const plume::FunctionCall&) {
    FriendManager* friends = socialFriendManager();
    // A sent gift starts the friend's cool-down, so the button is switched off at once;
    // ShowSocialBarContent decides its state anew for the next friend shown.
    if (friends && SendGiftToFriend(friends->GetVisitedFriend(), true, kUntrackedGift))
        SetSocialGiftButtonEnabled(false);
}

void NativeCastleButtonOnUp(const plume::FunctionCall&) {
    if (MenuManager* menus = GetGameMenus()) menus->PushMenu("menu_castleFriend");
}

void NativeSocialHomeOnUp(const plume::FunctionCall&) {
    GameServices* game = GameServices::Get();
    if (!game) return;
    // The game is saved before the state change is requested, while the visit is still the current
    // state.
    game->SaveGame(true, false);
    // Set ahead of the state change, so the home island finds it when it starts and can bring the
    // neighbours menu back.
    MainWorldGameMode::SetReopenNeighboursMenu(true);
    game->RequestGameStateChange(kHomeIslandState, true);
    ShowTarnwickButton();
    PlaySoundEvent("EVT_SOCIAL_HOME_BUTTON");
}

void NativeUserHomeOnUp(const plume::FunctionCall& call) {
    FriendManager* friends = socialFriendManager();
    if (const std::shared_ptr<Friend> visited =
            friends ? friends->GetFriend(ArgConvertedText(call, 0)) : nullptr)
        friends->VisitFriend(visited);
}

void NativePreviousFriend(const plume::FunctionCall&) {
    FriendManager* friends = socialFriendManager();
    if (!friends) return;
    friends->VisitNeighbour(FriendManager::kPreviousNeighbour);
    PlaySoundEvent("EVT_SOCIAL_CHANGE_NEIGHBOUR");
}

void NativeNextFriend(const plume::FunctionCall&) {
    FriendManager* friends = socialFriendManager();
    if (!friends) return;
    friends->VisitNeighbour(FriendManager::kNextNeighbour);
    PlaySoundEvent("EVT_SOCIAL_CHANGE_NEIGHBOUR");
}

// The action is the second argument, at index 1. Other values are ignored.
void NativeSocialActionButton(const plume::FunctionCall& call) {
    FriendManager* friends = socialFriendManager();
    switch (ArgInt(call, 1)) {
    case kOpenFriendsMenu:
        OpenFriendsMenu();
        break;
    case kVisitNeighbours:
        // Without a friend manager or the needed log-in, the tap leads to the log-in instead of a
        // visit.
        if (friends && friends->IsLoggedIn(int32_t(kCommunityProviderBit | kFacebookProviderBit),
                                           FriendManager::kConnectionsLogin))
            friends->StartNeighbourVisits();
        else
            LoginForConnectionsMenu();
        break;
    default:
        break;
    }
}

// Language 5 gives 8 and language 3 gives 4. Zero, negative values and anything from 10 on fall
// outside the table's used range and give 0.
int32_t GetPromoLanguageIndex(int32_t language) {
    const int32_t count = int32_t(sizeof(kPromoLanguages) / sizeof(kPromoLanguages[0]));
    return language > 0 && language < count ? kPromoLanguages[language] : 0;
}

void NativeTarnwickButtonOnUp(const plume::FunctionCall&) {
    GameServices* game = GameServices::Get();
    PortalHost* portal = PortalHost::Get();
    // An open live web view blocks the browser, while a missing portal host does not.
    if (!game || (portal && portal->IsInTWLiveWebView())) return;
    const LocalizationService* texts = game->GetLocalizationService();
    // Without the localization service language 0 is used, which gives index 0.
    game->OpenPromotionBrowser(GetPromoLanguageIndex(texts ? texts->GetCurrentLanguage() : 0));
    TrackingEvents::TrackUiAction(kPromotionOpenedAction);
}
