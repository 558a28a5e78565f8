#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Friend;

// The player's friend list on the services platform's social service: the friend connections of the
// account of the social provider in use (the community service or Facebook), among the players of
// the game. The results are the platform's result codes (0 success).
namespace PlatformFriends {

// The platform's answer for a target it cannot name: a friend of an unknown provider, or none.
constexpr int32_t kNoFriend = -20;

// True once the platform's client is up: before, nothing is listed.
bool IsAvailable();

// The friends' credentials ("<type>:<user>"), or the failure's result with none; on the client's
// thread.
using ListCallback = std::function<void(int32_t result, const std::vector<std::string>& credentials)>;
// Lists the first friends; the callback runs only when the listing started (result 0).
int32_t List(uint32_t provider, ListCallback done);
// Adds or removes the friend, waiting for the answer. A friend of a provider the platform does not
// know gives -20 and sends nothing.
int32_t Add(uint32_t provider, const Friend& entry);
int32_t Remove(uint32_t provider, const Friend& entry);
// Imports the friends of the player's account on another provider, in the background.
int32_t Import(uint32_t provider, uint32_t otherProvider, const std::string& otherUser,
               const std::string& secret);

} // namespace PlatformFriends
