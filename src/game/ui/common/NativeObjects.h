#pragma once

#include <cstdint>
#include <string>
#include <vector>

class MovieRecord;
namespace plume {
class ASArray;
class CharacterHandle;
class Player;
} // namespace plume

// What the content natives build their answers of: script arrays of records, the game's texts and
// the root menu movie's clips.

// A fresh array of the player holding one fresh object per record, in order.
plume::ASArray* MakeRecordArray(plume::Player* player, const std::vector<MovieRecord>& records);
// A text of the running game's language by id (table * 65536 + entry); empty without the texts.
std::string GameText(int32_t table, int32_t entry);
std::string GameTextByKey(const std::string& table, const std::string& key);
// A clip of the root menu movie; an invalid handle without the movie.
plume::CharacterHandle MenuClip(const char* path);
