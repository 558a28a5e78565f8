#pragma once

#include "core/version/VersionStrings.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <cstdint>

// The player's options, saved in stream 4 of the save game (game/data/save/CoreRecords.h).
struct GameOptions {
    static constexpr int kSwitchCount = 9;
    static constexpr int32_t kNoLanguage = 10;

    GameOptions();

    // Entries 1, 5, 7 and 8 allow the local notifications of types 1, 2, 5 and 4; any other type is
    // always allowed. The index into `switches`, or -1 for a type no switch gates.
    static int NotificationSwitchIndex(int32_t type);
    bool AllowsNotification(int32_t type) const;

    GameVersionRecord version;      // of the program that wrote the record
    uint8_t optionFlagA = 0;        // 0: the push registration is still offered
    uint8_t optionFlagB = 1;        // the home island still asks for a rating
    uint32_t optionCount = 5;       // the player level at which it asks next
    uint8_t switches[kSwitchCount]; // entry 1 first; each allows a kind of local notification
    int32_t languageIndex = kNoLanguage;
    boost::posix_time::ptime promotionEndTime; // end of the running promotion
};
