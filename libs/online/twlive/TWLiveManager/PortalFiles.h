#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The native portal's two files in Documents, shared by the phone and pad screens: profile.sav (the
// remembered log-in; its password stays in the keychain) and trophy.sav (the trophies earned in the
// game, waiting to be awarded on the server). Every read and rewrite of a file runs under its lock.
namespace twlive {

constexpr char kProfileFile[] = "profile.sav";
constexpr char kTrophyFile[] = "trophy.sav";
constexpr char kProfileHeader[] = "_TWLive_Profile_Head_V_0.0.0.1";
constexpr size_t kProfileHeaderBytes = sizeof kProfileHeader; // with its zero byte
constexpr size_t kProfileFieldBytes = 16;
constexpr size_t kProfileBytes = kProfileHeaderBytes + 1 + 2 * kProfileFieldBytes;
constexpr char kTrophyHeader[] = "_Trophy_Header_";
constexpr size_t kTrophyHeaderBytes = sizeof kTrophyHeader - 1; // without its zero byte
constexpr size_t kTrophyFlagOffset = kTrophyHeaderBytes + sizeof(int32_t);
constexpr size_t kTrophyCount = 1005;
constexpr size_t kTrophyFileBytes = kTrophyFlagOffset + kTrophyCount;
constexpr int32_t kNoAccount = -1;

// Writes profile.sav whole; the password goes to the keychain when the flag is set, else is removed.
int SaveProfile(uint8_t remember, const char* name, const char* password);
// Fills the buffers (each zeroed, at most size - 1 characters) from profile.sav; the password only
// when the remember flag is set. 0 for a missing buffer, a missing, short or foreign file.
int LoadProfile(char* name, size_t nameSize, char* password, size_t passwordSize);

// Sets the trophy's flag, starting a fresh file (account -1) when the header is damaged; 0 for an
// index outside 0-1004 or a file that cannot be written.
int NotifyTrophy(int32_t index);
// Stamps trophy.sav with the account, keeping its flags.
int BindTrophyAccount(int32_t account);
// The 1005 flags when trophy.sav has its header and belongs to the account.
std::optional<std::vector<uint8_t>> LoadTrophyData(int32_t account);

struct TrophyInfo {
    int32_t id = 0;
    int32_t value = 0;
    std::string first, second, third;
};
// One entry per "|"-separated record (a trailing "|" adds an empty one); "^" separates its fields.
std::vector<TrophyInfo> ParseTrophyList(const char* text, size_t length);
// The ids of the entries whose index is flagged, in list order.
std::vector<int32_t> FlaggedTrophyIds(const std::vector<TrophyInfo>& list, const std::vector<uint8_t>& flags);

// Save files in Documents under the lower-case form of their name.
int SaveFile(const std::string& name, const char* data, int64_t length);
std::optional<std::string> LoadFile(const std::string& name);

} // namespace twlive
