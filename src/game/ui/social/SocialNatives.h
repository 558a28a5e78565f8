#pragma once

#include <cstdint>
#include <string>

namespace plume {
struct FunctionCall;
}

// The natives of the social bar and the social menus.
// The like button of a visit's social bar.
void NativeSendLike(const plume::FunctionCall& call);
// The close buttons of the neighbours, connection and friends menus.
void NativeQuitNeighboursMenu(const plume::FunctionCall& call);
void NativeQuitConnectionMenu(const plume::FunctionCall& call);
void NativeQuitFriendsMenu(const plume::FunctionCall& call);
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
// Visits: the friend of the uid, the neighbour before or after the visited one, and, from the social
// action button, the first neighbour once logged in (choice 1) or the friends menu (choice 0).
void NativeUserHomeOnUp(const plume::FunctionCall& call);
void NativePreviousFriend(const plume::FunctionCall& call);
void NativeNextFriend(const plume::FunctionCall& call);
void NativeSocialActionButton(const plume::FunctionCall& call);
// The promotion browser's number of the game's language.
int32_t GetPromoLanguageIndex(int32_t language);
// The maker's promotion browser, unless the community portal's web view shows.
void NativeTarnwickButtonOnUp(const plume::FunctionCall& call);
