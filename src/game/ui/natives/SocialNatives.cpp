/*
 * Handles the buttons of the social bar and the social menus by passing each press to the menu,
 * login or gift helpers. The three gift natives share one pattern: find the friend, call
 * SendGiftToFriend, and refresh the display that shows the result. The friend manager is fetched
 * anew for each press and may be missing, in which case no gift is sent.
 */
#include "game/ui/natives/SocialNatives.h"

#include "core/services/GameServices.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "engine/ui/GameUi.h"
#include "engine/ui/MenuManager.h"
#include "game/modes/MainWorldGameMode.h"
#include "game/social/FriendManager.h"
#include "game/social/SocialConnection.h"
#include "game/ui/GameGlueHelpers.h"
#include "game/ui/HudBars.h"
#include "game/ui/LikesGiftsHelp.h"
#include "game/ui/SocialMenus.h"
#include "game/ui/natives/FriendNatives.h"
#include "game/ui/natives/NativeConventions.h"

namespace {

constexpr int32_t kHomeIsland = 0;
constexpr int32_t kConnectionRequested = 35397;
constexpr int32_t kUntrackedGift = 0;

FriendManager* friendManager() {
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

void NativeInviteFriendsOnUp(const plume::FunctionCall&) {
    SocialConnection::GetInstance().RequestConnectionMenu();
}

void NativeConnectionRequest(const plume::FunctionCall&) {
    TrackingEvents::TrackUiAction(kConnectionRequested);
    LoginForConnectionsMenu();
}

void NativeGiftUserOnUp(const plume::FunctionCall& call) {
    FriendManager* friends = friendManager();
    // The first argument is the friend's uid as text; an unknown uid or a missing manager leaves
    // the recipient null.
    const std::shared_ptr<Friend> recipient =
        friends ? friends->GetFriend(ArgConvertedText(call, 0)) : nullptr;
    // The neighbour's entry is redrawn only when the gift was really sent, so a refused gift
    // leaves the menu as it is.
    if (recipient && SendGiftToFriend(recipient, true, kUntrackedGift)) UpdateNeighbourEntry(recipient);
}

void NativeGiftAllOnUp(const plume::FunctionCall&) {
    FriendManager* friends = friendManager();
    if (!friends) return;
    // The result of each gift is ignored, so one refused neighbour does not stop the rest, and the
    // menu is filled again once after the loop instead of per neighbour.
    for (const std::shared_ptr<Friend>& neighbour : friends->GetNeighbours())
        SendGiftToFriend(neighbour, true, kUntrackedGift);
    PopulateNeighboursMenu();
}

void NativeSocialSendGift(const plume::FunctionCall&) {
    FriendManager* friends = friendManager();
    // The button stays enabled when the gift is refused.
    if (friends && SendGiftToFriend(friends->GetVisitedFriend(), true, kUntrackedGift))
        SetSocialGiftButtonEnabled(false);
}

void NativeCastleButtonOnUp(const plume::FunctionCall&) {
    if (MenuManager* menus = GetGameMenus()) menus->PushMenu("menu_castleFriend");
}

void NativeSocialHomeOnUp(const plume::FunctionCall&) {
    GameServices* game = GameServices::Get();
    if (!game) return;
    game->SaveGame(true, false);
    // Set before the state change is requested, so the flag is already in place whenever the
    // change is carried out.
    MainWorldGameMode::SetReopenNeighboursMenu(true);
    game->RequestGameStateChange(kHomeIsland, true);
    ShowTarnwickButton();
    PlaySoundEvent("EVT_SOCIAL_HOME_BUTTON");
}
