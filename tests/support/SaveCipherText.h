#pragma once

// For test programs that link the game (SaveCodec).
#include "engine/save/SaveCodec.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace testsupport {

// The text of a block enciphered as save data is (4-byte length, then XXTEA with the save key), up to
// its first zero byte; empty when it does not decipher.
inline std::string DecipherSaveText(const std::string& stored) {
    auto length = uint32_t(stored.size());
    auto* buffer = new uint8_t[length];
    std::memcpy(buffer, stored.data(), length);
    std::string text;
    if (SaveCodec::Decrypt(buffer, length)) {
        const char* plain = reinterpret_cast<const char*>(buffer);
        text.assign(plain, strnlen(plain, length));
    }
    delete[] buffer;
    return text;
}

// The text enciphered as save data is; empty when it cannot be (fewer than 8 bytes).
inline std::string EncipherSaveText(const std::string& text) {
    auto length = uint32_t(text.size());
    auto* buffer = new uint8_t[length];
    std::memcpy(buffer, text.data(), length);
    std::string stored;
    if (SaveCodec::Encrypt(buffer, length)) stored.assign(reinterpret_cast<const char*>(buffer), length);
    delete[] buffer;
    return stored;
}

} // namespace testsupport
