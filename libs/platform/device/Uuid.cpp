/*
 * Produces UUID texts, from an installed source if there is one and otherwise from random bytes.
 * An installed source's text is returned as it comes, with no check of its form.
 */
#include "platform/device/Uuid.h"

#include <atomic>
#include <cstdio>
#include <random>

namespace platform {
namespace {

constexpr size_t kUuidBytes = 16;
constexpr size_t kVersionByte = 6;
constexpr size_t kVariantByte = 8;

std::atomic<UuidSource> source{nullptr};

std::string randomUuidText() {
    std::random_device device;
    unsigned char bytes[kUuidBytes];
    for (unsigned char& byte : bytes)
        byte = static_cast<unsigned char>(device());
    // The high four bits become 4 and the low four stay random: 0xAB turns into 0x4B.
    bytes[kVersionByte] = (bytes[kVersionByte] & 0x0F) | 0x40; // version 4
    // The top two bits become 10, so 0xFF turns into 0xBF.
    bytes[kVariantByte] = (bytes[kVariantByte] & 0x3F) | 0x80; // the standard variant
    // 32 hex digits, four hyphens and the terminating null.
    char text[37];
    std::snprintf(text, sizeof(text), "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                  bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
                  bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

} // namespace

std::string newUuidText() {
    const UuidSource current = source;
    return current ? current() : randomUuidText();
}

void setUuidSource(UuidSource newSource) {
    source = newSource;
}

} // namespace platform
