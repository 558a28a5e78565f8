#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace nexa {

constexpr size_t kTwuidSize = 16;

// The device's identity: 16 id bytes (four 32-bit words in memory order), made once per
// installation and kept in the user defaults and the keychain, and a four-letter password made from
// them. Its bytes are also the cipher key of the player's save blocks.
struct TWUID {
    uint8_t bytes[kTwuidSize] = {};
    std::string password;

    // The process's device identity: loaded from the keychain or the user defaults (the keychain
    // wins, the other store is rewritten), or made and stored in both.
    static TWUID LoadOrCreate();
    // Forgets the process's copy (tests; a new install).
    static void ForgetDeviceTWUID();

    uint32_t Word(size_t index) const;
    // The password: for each word "a" + word modulo 25.
    void CreatePassword();
    static void GenerateKeyWords(uint32_t (&words)[4]);
    // XXTEA (Corrected Block TEA) of `count` words in place; nothing for fewer than 2.
    static void EncipherXXTEA(uint32_t* words, int32_t count, const uint32_t (&key)[4]);

    // The stored text of a byte block: "<" hex digits in groups of eight, blank-separated ">".
    static std::string DescriptionText(const uint8_t* bytes, size_t count);
    // False for a text that is not such a block.
    static bool ParseDescription(const std::string& text, std::vector<uint8_t>& bytes);
};

} // namespace nexa
