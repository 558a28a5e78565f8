#pragma once

#include <cstdint>
#include <string>

class MovieRecord;

// Numbers grouped as the current language does; without the localization service plain digits.
std::string GroupedNumber(int64_t value);
// A reward of a card: its icon number and the quantity as grouped text.
MovieRecord RewardRecord(int32_t icon, int64_t quantity);
