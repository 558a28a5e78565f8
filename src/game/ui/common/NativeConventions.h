#pragma once

#include <cstdint>
#include <string>
#include <vector>

class HomeIslandControls;
class MovieRecord;
namespace plume {
class ASValue;
class Player;
struct FunctionCall;
} // namespace plume

// What every native does alike: reading its arguments by position, setting its result on the calling
// movie's player, reporting to the game and counting as a player action.

// A number truncated toward zero; 0 for what is no number (undefined, "x"), the nearest end of the
// 32-bit range beyond it.
int32_t ArgInt(const plume::FunctionCall& call, int32_t index);
// The same reading of any number: truncated toward zero, 0 for NaN, held to the 32-bit range.
int32_t TruncatedInt(double number);
double ArgNumber(const plume::FunctionCall& call, int32_t index);
bool ArgBool(const plume::FunctionCall& call, int32_t index);
// A string argument's text; the empty text for any other kind, a number included.
std::string ArgText(const plume::FunctionCall& call, int32_t index);
// Any kind converted to its script text (3 gives "3", undefined "undefined").
std::string ArgConvertedText(const plume::FunctionCall& call, int32_t index);
// An object value that holds no object.
bool ArgIsNull(const plume::FunctionCall& call, int32_t index);

// The player of the movie that called; null once it is gone.
plume::Player* CallingPlayer(const plume::FunctionCall& call);
// A fresh object with the record's members in their order; a fresh array of the values.
void SetResultObject(const plume::FunctionCall& call, const MovieRecord& record);
void SetResultArray(const plume::FunctionCall& call, const std::vector<plume::ASValue>& values);
void SetResultRecords(const plume::FunctionCall& call, const std::vector<MovieRecord>& records);

// A command for the game, its modes and scripts, delivered in the next frame.
void PostReport(const char* command, const char* argument = "", int32_t value = 0);
// A player action for goals and the tutorial, delivered at once.
void SendRequirement(int32_t kind);

// The player's own island; null while another island (a friend's, a random player's) is shown or
// before one is loaded.
HomeIslandControls* HomeIsland();
