/*
 * Stores times as Base64 texts of four bytes, lowest byte first, in the settings store it derives
 * from, which does the locking and saving. All stores share one replaceable clock, which GetTime
 * falls back on and HasElapsed measures against.
 */
#include "core/settings/TimestampStore.h"

#include "core/constants/ConstantId.h"

#include "twwebtools/Base64.h"

#include <ctime>
#include <vector>

namespace {

int32_t systemTime() {
    return int32_t(std::time(nullptr));
}

TimestampStore::Clock currentTime = systemTime;

} // namespace

void TimestampStore::SetClock(Clock source) {
    currentTime = source ? source : systemTime;
}

int32_t TimestampStore::Now() {
    return currentTime();
}

TimestampStore::TimestampStore() : SettingsStore(ConstantId::TimestampsFileName) {}

TimestampStore& TimestampStore::GetInstance() {
    static TimestampStore store;
    return store;
}

int32_t TimestampStore::GetTime(const std::string& key) const {
    const std::string text = Get(key);
    std::vector<uint8_t> bytes(twwt::Base64DecodedSize(text));
    // With the current time as the answer, HasElapsed sees zero seconds passed for an undecodable
    // value.
    if (twwt::DecodeBase64(text.data(), text.size(), bytes.data()) < 4) return currentTime();
    return int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                   uint32_t(bytes[3]) << 24);
}

void TimestampStore::SetTime(const std::string& key, int32_t time) {
    const uint32_t word = uint32_t(time);
    const uint8_t bytes[4] = {uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24)};
    std::string text;
    twwt::EncodeBase64(bytes, sizeof(bytes), text);
    Set(key, text);
}

bool TimestampStore::HasElapsed(const std::string& key, int32_t seconds) const {
    if (!Has(key)) return true;
    // Unsigned subtraction wraps instead of overflowing. Stored 1000 and now 1060 give 60; with
    // the clock set back to 900 the result is -100, so a positive wait has not passed.
    return int32_t(uint32_t(currentTime()) - uint32_t(GetTime(key))) >= seconds;
}
