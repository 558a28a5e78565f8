#pragma once

#include <cstdint>
#include <string>

class MovieRecord;

// The texts natives show: by table name and key, and numbers grouped as the current language does;
// without the localization service the key's text is empty and numbers are plain digits.
std::string TextOfTable(const std::string& table, const std::string& key);
std::string GroupedNumber(int64_t value);
// A reward of a card: its icon number and the quantity as grouped text.
MovieRecord RewardRecord(int32_t icon, int64_t quantity);
