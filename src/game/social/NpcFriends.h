#pragma once

#include "game/social/Friend.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class SaveArchive;

// The two built-in neighbours of the npc provider. Their uids are the constants FirstBuiltInFriendId
// and SecondBuiltInFriendId; their islands are prepared saves of the bundle, named by the level-unlock
// lists.

// "Zodur" for the first uid, "Doriz" for the second, empty for any other.
std::string BuiltInNeighbourName(const std::string& uid);

// Both neighbours, new, in the order of their constants.
std::vector<std::shared_ptr<Friend>> MakeBuiltInNeighbours();

// The level-unlock list whose current name is the neighbour's prepared island: the first list for the
// first neighbour, the second for anyone else.
int32_t PreparedIslandKind(const std::string& uid);

// The current name of a level-unlock list (empty when it has none).
using UnlockedName = std::function<std::string(int32_t kind)>;

// The bundle path of the neighbour's prepared island: "data/", the name and ".sav"; empty when the
// list names none.
std::string PreparedIslandPath(const std::string& uid, const UnlockedName& unlocked);

// Fills the archive with the prepared island at the path. An island that is missing or does not read
// leaves the archive empty, with a line in the log; false then.
bool LoadPreparedIsland(const std::string& path, SaveArchive& archive);
