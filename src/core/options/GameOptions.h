#pragma once

#include "core/version/VersionStrings.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <cstdint>

class SaveArchive;

// The player's options, saved in stream 4 of the save game.
struct GameOptions {
    static constexpr int kSwitchCount = 9;
    static constexpr int32_t kNoLanguage = 10;

    GameOptions();

    GameVersionRecord version; // of the program that wrote the record
    uint8_t optionFlagA = 0;   // 0: the push registration is still offered
    uint8_t optionFlagB = 1;
    uint32_t optionCount = 5;
    uint8_t switches[kSwitchCount]; // entry 1 first; each allows a kind of local notification
    int32_t languageIndex = kNoLanguage;
    boost::posix_time::ptime promotionEndTime; // end of the running promotion
};

// Version record, flags, count, switches, language and, from archive version 17, the promotion end
// time as text. An older archive leaves the end time as it was.
SaveArchive& operator<<(SaveArchive& archive, const GameOptions& options);
SaveArchive& operator>>(SaveArchive& archive, GameOptions& options);
