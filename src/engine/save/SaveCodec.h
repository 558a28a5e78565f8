#pragma once

#include <cstdint>

// The stored form of save data: zlib behind an 8-byte header (plain length, zlib length), then XXTEA
// with the save key behind a 4-byte length. Each operation frees the caller's block (from new[]) and
// hands back a new one from new[] with its length, also when it fails; the caller frees that one.
class SaveCodec {
public:
    // Fails for a block beyond the largest one kept (64 MiB).
    static bool Compress(uint8_t*& buffer, uint32_t& length);
    // Fails for a header that claims more zlib bytes than the block holds, a plain length the zlib
    // bytes cannot hold, or one beyond the largest block kept.
    static bool Uncompress(uint8_t*& buffer, uint32_t& length);
    // Fails for fewer than 8 bytes.
    static bool Encrypt(uint8_t*& buffer, uint32_t& length);
    // Fails for a cipher length of 0, not a multiple of 4, or beyond the block.
    static bool Decrypt(uint8_t*& buffer, uint32_t& length);
};
