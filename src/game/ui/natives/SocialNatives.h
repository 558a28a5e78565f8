#pragma once

#include <cstdint>
#include <string>

namespace plume {
struct FunctionCall;
}

// The natives of the social bar, the social menus and the share buttons of the level-up and
// achievement dialogs.
// The like button of a visit's social bar.
void NativeSendLike(const plume::FunctionCall& call);
// The close buttons of the neighbours, connection and friends menus.
void NativeQuitNeighboursMenu(const plume::FunctionCall& call);
void NativeQuitConnectionMenu(const plume::FunctionCall& call);
void NativeQuitFriendsMenu(const plume::FunctionCall& call);
// The share buttons: network choice 0 Facebook, 1 the community service, 2 Twitter, -1 the first the
// player is logged in to; any other choice names no network.
void NativeLevelUpPlayerDialogShareBtn(const plume::FunctionCall& call);
void NativeLevelUpMonsterDialogShareBtn(const plume::FunctionCall& call);
// Its second argument names the achievement as "id_tier".
void NativeAchievementDialogShareBtn(const plume::FunctionCall& call);
// The invite and network buttons ask for the connection menu.
void NativeInviteFriendsOnUp(const plume::FunctionCall& call);
void NativeConnectionRequest(const plume::FunctionCall& call);
// A gift to the friend of the uid, to every neighbour, or to the friend being visited; each refused
// while its cool-down runs.
void NativeGiftUserOnUp(const plume::FunctionCall& call);
void NativeGiftAllOnUp(const plume::FunctionCall& call);
void NativeSocialSendGift(const plume::FunctionCall& call);
void NativeCastleButtonOnUp(const plume::FunctionCall& call);
// Back home from a visit: saved at once, the neighbours menu opening again once the island is there.
void NativeSocialHomeOnUp(const plume::FunctionCall& call);

// The achievement's place in the list, -1 when the reference's id names none.
int32_t FindSharedAchievement(const std::string& reference);
