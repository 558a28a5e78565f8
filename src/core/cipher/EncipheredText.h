#pragma once

#include "core/cipher/CipherKeys.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The text padded with zero bytes to a multiple of 4, and to at least the cipher's two words,
// enciphered with XXTEA. An empty text gives no bytes.
std::vector<uint8_t> EncipherText(const std::string& text, const CipherKey& key);

// The deciphered text up to its first zero byte (all of it when there is none). Bytes that cannot
// be deciphered (a length that is not a multiple of 4) give the empty text.
std::string DecipherText(const uint8_t* bytes, size_t size, const CipherKey& key);
