#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class Friend;
class MovieRecord;
namespace plume {
struct FunctionCall;
}

// The friend lists of the neighbours menu and of a network's friends menu, and the log-ins and
// invitations of those menus.

// The neighbours menu's cards: adding a friend, the player's own while logged in to the community
// service or Facebook, the neighbours (featured first, then by hearts; the built-in characters
// last) and the random visit, on the target object it answers.
void NativeGetFriends(const plume::FunctionCall& call);
// The friends of the network the player is logged in to that are no neighbours yet, by name.
void NativeGetFriendsOfService(const plume::FunctionCall& call);
// Choice 0 Facebook, 1 the community service, 2 Twitter.
void NativeLoginService(const plume::FunctionCall& call);
void NativeLogoutService(const plume::FunctionCall& call);
void NativeInviteFriend(const plume::FunctionCall& call);

// One neighbour's card of the neighbours menu: name, level stars, hearts (none for the built-in
// characters), the visit and gift buttons (the gift greyed out while it cools down) and the network's
// badge (none for the characters).
void FillNeighbourCard(MovieRecord& card, const std::shared_ptr<Friend>& entry);
// The neighbours menu's card of the friend built again at its place; nothing for a friend the menu
// does not list.
void UpdateNeighbourEntry(const std::shared_ptr<Friend>& entry);

// The provider of the menus' network choice: 0 Facebook, 1 the community service, 2 Twitter; any
// other choice names no network.
uint32_t NetworkOfChoice(int32_t choice);
// By display name without regard to case, a name before the longer names it begins.
void SortFriendsByName(std::vector<std::shared_ptr<Friend>>& friends);
