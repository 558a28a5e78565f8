#pragma once

#include <cstdint>
#include <string>

// The program's version as the save game stores it (game/data/save/CoreRecords.h). A new record is
// 0.0.0 with no suffix.
struct GameVersionRecord {
    int32_t major = 0;
    int32_t minor = 0;
    int32_t patch = 0;
    std::string suffix;
};

// Parses the version text of the constants table ("1.4.0", "1.4.0b", "1.4.0 rc2"): numbers that are
// not present are -1, the suffix is the word after the numbers (at most 63 characters).
void GetGameVersion(GameVersionRecord& record);
GameVersionRecord ParseGameVersion(const std::string& text);

// "major.minor.patch" followed by the suffix, if any; at most 63 characters.
std::string GetGameVersionString();
std::string FormatGameVersion(const GameVersionRecord& record);

// The product codes of the two device families.
std::string GetGameCodeIPhone();
std::string GetGameCodeIPad();

// The identifier the online services know the program by: product, channel, version and "ios",
// joined by ":".
std::string BuildClientId();
