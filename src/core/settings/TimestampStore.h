#pragma once

#include "core/settings/SettingsStore.h"

#include <cstdint>
#include <string>

// When something last happened, per key, so the game can tell whether a cool-down has passed: a
// settings store (file id 27) whose values are Base64 texts of 32-bit seconds since 1970 (UTC).
class TimestampStore : public SettingsStore {
public:
    static TimestampStore& GetInstance();

    // The key's time; the current time when the key is absent or does not decode to four bytes.
    int32_t GetTime(const std::string& key) const;
    // Stores the time and saves the file.
    void SetTime(const std::string& key, int32_t time);
    // True when the key is absent or at least `seconds` have passed since its time.
    bool HasElapsed(const std::string& key, int32_t seconds) const;

    // The current time of the store's clock.
    static int32_t Now();

    // The source of the current time; tests set their own (null restores the system clock).
    using Clock = int32_t (*)();
    static void SetClock(Clock clock);

protected:
    TimestampStore();
};
