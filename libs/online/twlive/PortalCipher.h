#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The small routines the portal's links and records share: the device identifier, the query cipher
// and Base64 both ways. They keep no state.
namespace twlive {

// The hardware address of "en0" (the setting FABLEMOOR_PORTAL_INTERFACE) as "0A:1B:2C:3D:4E:5F";
// none, with the reader's line printed, when it cannot be read.
std::optional<std::string> macaddress();

// Single DES in ECB mode with PKCS#7 padding (the name is the portal's own; the cipher is not AES).
// The key's first 8 bytes, zero-padded; none when the cipher reports an error.
std::optional<std::string> EncryptAES(const std::string& key, const std::string& data);

// Standard Base64 without line breaks; none for empty data.
std::optional<std::string> encodeBase64WithData(const std::string& data);

// Base64 back to bytes; none for a text that is not ASCII or whose length is not a multiple of 4.
// Characters outside the alphabet count as "A".
std::optional<std::string> decode(const std::string& text);
std::optional<std::string> decode(const uint8_t* bytes, size_t count);

} // namespace twlive
