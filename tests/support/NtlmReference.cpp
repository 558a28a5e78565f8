/*
 * Computes a 24-byte NTLM response from a password and two challenges, with MD4 and DES written
 * out here and MD5 taken from OpenSSL. NtlmSessionResponse hashes the password with Md4, pads the
 * hash to 21 bytes and cuts it into three DES keys, which all encrypt the same eight-byte block.
 * DES works on big-endian 64-bit words, while Md4 reads and writes its words little-endian. No
 * state is kept between calls.
 */
#include "support/NtlmReference.h"

#include <openssl/evp.h>

#include <array>

namespace testsupport {
namespace {

// The count must be 1 to 31, as 0 would shift right by the full 32 bits, which is undefined. The
// callers pass 3 to 19.
uint32_t rotate(uint32_t value, int bits) {
    return (value << bits) | (value >> (32 - bits));
}

// In these permutation tables, entry i names the input bit, counted from 1, that becomes output
// bit i + 1. Here input bit 58 comes first.
const int kIp[64] = {58, 50, 42, 34, 26, 18, 10, 2,  60, 52, 44, 36, 28, 20, 12, 4,  62, 54, 46, 38, 30, 22,
                     14, 6,  64, 56, 48, 40, 32, 24, 16, 8,  57, 49, 41, 33, 25, 17, 9,  1,  59, 51, 43, 35,
                     27, 19, 11, 3,  61, 53, 45, 37, 29, 21, 13, 5,  63, 55, 47, 39, 31, 23, 15, 7};
// Undoes kIp: its first entry takes bit 40, which is where kIp put bit 1.
const int kFp[64] = {40, 8,  48, 16, 56, 24, 64, 32, 39, 7,  47, 15, 55, 23, 63, 31, 38, 6,  46, 14, 54, 22,
                     62, 30, 37, 5,  45, 13, 53, 21, 61, 29, 36, 4,  44, 12, 52, 20, 60, 28, 35, 3,  43, 11,
                     51, 19, 59, 27, 34, 2,  42, 10, 50, 18, 58, 26, 33, 1,  41, 9,  49, 17, 57, 25};
// Widens 32 bits to 48 by using the bits at the edges of each group of four twice, wrapping round
// between 32 and 1.
const int kE[48] = {32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11,
                    12, 13, 12, 13, 14, 15, 16, 17, 16, 17, 18, 19, 20, 21, 20, 21,
                    22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};
const int kP[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                    2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};
// Bits 8, 16 and so on up to 64 are absent, so the low bit of each key byte has no effect. The
// first 28 entries fill one key half, the rest the other.
const int kPc1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18, 10, 2,  59, 51, 43,
                      35, 27, 19, 11, 3,  60, 52, 44, 36, 63, 55, 47, 39, 31, 23, 15, 7,  62, 54,
                      46, 38, 30, 22, 14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};
const int kPc2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                      26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                      51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
// The shifts add up to 28, the width of a key half, so both halves end the last round where they
// began.
const int kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
// Each box is four rows of 16 entries laid end to end, with values that fit in four bits.
const uint8_t kS[8][64] = {{14, 4,  13, 1, 2,  15, 11, 8, 3, 10, 6, 12, 5,  9,  0,  7,  0,  15, 7,  4,  14, 2,
                            13, 1,  10, 6, 12, 11, 9,  5, 3, 8,  4, 1,  14, 8,  13, 6,  2,  11, 15, 12, 9,  7,
                            3,  10, 5,  0, 15, 12, 8,  2, 4, 9,  1, 7,  5,  11, 3,  14, 10, 0,  6,  13},
                           {15, 1,  8,  14, 6,  11, 3,  4,  9,  7, 2,  13, 12, 0, 5,  10,
                            3,  13, 4,  7,  15, 2,  8,  14, 12, 0, 1,  10, 6,  9, 11, 5,
                            0,  14, 7,  11, 10, 4,  13, 1,  5,  8, 12, 6,  9,  3, 2,  15,
                            13, 8,  10, 1,  3,  15, 4,  2,  11, 6, 7,  12, 0,  5, 14, 9},
                           {10, 0,  9,  14, 6, 3,  15, 5,  1,  13, 12, 7, 11, 4,  2,  8,  13, 7, 0,  9, 3, 4,
                            6,  10, 2,  8,  5, 14, 12, 11, 15, 1,  13, 6, 4,  9,  8,  15, 3,  0, 11, 1, 2, 12,
                            5,  10, 14, 7,  1, 10, 13, 0,  6,  9,  8,  7, 4,  15, 14, 3,  11, 5, 2,  12},
                           {7, 13, 14, 3, 0, 6,  9, 10, 1,  2, 8,  5, 11, 12, 4,  15, 13, 8,  11, 5, 6, 15,
                            0, 3,  4,  7, 2, 12, 1, 10, 14, 9, 10, 6, 9,  0,  12, 11, 7,  13, 15, 1, 3, 14,
                            5, 2,  8,  4, 3, 15, 0, 6,  10, 1, 13, 8, 9,  4,  5,  11, 12, 7,  2,  14},
                           {2,  12, 4, 1,  7,  10, 11, 6, 8, 5,  3, 15, 13, 0,  14, 9,  14, 11, 2,  12, 4,  7,
                            13, 1,  5, 0,  15, 10, 3,  9, 8, 6,  4, 2,  1,  11, 10, 13, 7,  8,  15, 9,  12, 5,
                            6,  3,  0, 14, 11, 8,  12, 7, 1, 14, 2, 13, 6,  15, 0,  9,  10, 4,  5,  3},
                           {12, 1,  10, 15, 9,  2,  6, 8,  0, 13, 3,  4,  14, 7,  5, 11, 10, 15, 4, 2, 7, 12,
                            9,  5,  6,  1,  13, 14, 0, 11, 3, 8,  9,  14, 15, 5,  2, 8,  12, 3,  7, 0, 4, 10,
                            1,  13, 11, 6,  4,  3,  2, 12, 9, 5,  15, 10, 11, 14, 1, 7,  6,  0,  8, 13},
                           {4, 11, 2,  14, 15, 0,  8,  13, 3, 12, 9,  7, 5,  10, 6,  1,  13, 0,  11, 7,  4, 9,
                            1, 10, 14, 3,  5,  12, 2,  15, 8, 6,  1,  4, 11, 13, 12, 3,  7,  14, 10, 15, 6, 8,
                            0, 5,  9,  2,  6,  11, 13, 8,  1, 4,  10, 7, 9,  5,  0,  15, 14, 2,  3,  12},
                           {13, 2, 8,  4, 6, 15, 11, 1,  10, 9,  3, 14, 5,  0,  12, 7,  1,  15, 13, 8, 10, 3,
                            7,  4, 12, 5, 6, 11, 0,  14, 9,  2,  7, 11, 4,  1,  9,  12, 14, 2,  0,  6, 10, 13,
                            15, 3, 5,  8, 2, 1,  14, 7,  4,  10, 8, 13, 15, 12, 9,  0,  3,  5,  6,  11}};

// Bits numbered from 1 at the most significant end of a word of `width` bits.
uint64_t permute(uint64_t input, int width, const int* table, int count) {
    uint64_t output = 0;
    // With width 4 and table {4, 1}, input 1000 in binary gives 01: bit 4 is read first, then bit
    // 1.
    for (int i = 0; i < count; ++i)
        output = (output << 1) | ((input >> (width - table[i])) & 1);
    return output;
}

// The first byte becomes the most significant. Short input is filled with zero bytes and anything
// past the eighth is ignored: "AB" gives 0x4142000000000000.
uint64_t wordOf(const std::string& bytes) {
    uint64_t word = 0;
    for (size_t i = 0; i < 8; ++i)
        word = (word << 8) | uint8_t(i < bytes.size() ? bytes[i] : 0);
    return word;
}

uint32_t feistel(uint32_t half, uint64_t subkey) {
    const uint64_t expanded = permute(half, 32, kE, 48) ^ subkey;
    uint32_t substituted = 0;
    for (int box = 0; box < 8; ++box) {
        // Box 0 takes the top six of the 48 bits and box 7 the lowest six.
        const int six = int((expanded >> (42 - 6 * box)) & 0x3F);
        // The outer two bits pick the row and the middle four the column: 101101 in binary is row
        // 3, column 6, where box 0 holds 1.
        const int row = ((six & 0x20) >> 4) | (six & 1);
        const int column = (six >> 1) & 0xF;
        substituted = (substituted << 4) | kS[box][row * 16 + column];
    }
    return uint32_t(permute(substituted, 32, kP, 32));
}

// Seven bytes spread into eight, each byte seven key bits and a low bit left 0.
std::string spreadKey(const std::string& seven) {
    // The caller must pass at least seven bytes, as the length is not checked.
    uint64_t bits = 0;
    for (size_t i = 0; i < 7; ++i)
        bits = (bits << 8) | uint8_t(seven[i]);
    std::string key;
    // A first byte of 0xFF followed by zeros becomes 0xFE, 0x80 and then zeros: seven ones fill
    // the first byte and the eighth opens the second.
    for (int i = 0; i < 8; ++i)
        key.push_back(char(((bits >> (49 - 7 * i)) & 0x7F) << 1));
    return key;
}

} // namespace

std::string Md4(const std::string& bytes) {
    std::string message = bytes;
    const uint64_t bitLength = uint64_t(bytes.size()) * 8;
    message.push_back(char(0x80));
    // Stopping at 56 leaves room for the eight length bytes in the last block. An empty message
    // takes one block; one of 56 bytes already needs two, since the 0x80 byte comes before the
    // padding.
    while (message.size() % 64 != 56)
        message.push_back('\0');
    // The length is that of the unpadded input, in bits, lowest byte first.
    for (int i = 0; i < 8; ++i)
        message.push_back(char(bitLength >> (8 * i)));
    uint32_t h[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    for (size_t block = 0; block < message.size(); block += 64) {
        uint32_t x[16];
        for (int i = 0; i < 16; ++i) {
            x[i] = 0;
            // Going down from byte 3 makes the first byte of each group the least significant.
            for (int b = 3; b >= 0; --b)
                x[i] = (x[i] << 8) | uint8_t(message[block + size_t(4 * i + b)]);
        }
        uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
        auto f = [](uint32_t x1, uint32_t y, uint32_t z) { return (x1 & y) | (~x1 & z); };
        auto g = [](uint32_t x1, uint32_t y, uint32_t z) { return (x1 & y) | (x1 & z) | (y & z); };
        auto hh = [](uint32_t x1, uint32_t y, uint32_t z) { return x1 ^ y ^ z; };
        const int r1[4] = {3, 7, 11, 19}, r2[4] = {3, 5, 9, 13}, r3[4] = {3, 9, 11, 15};
        const int order3[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
        for (int i = 0; i < 16; ++i) {
            const uint32_t t = rotate(a + f(b, c, d) + x[i], r1[i % 4]);
            // The registers move along one place each step, so one formula serves all of them, and
            // after 16 steps each is back in its own place.
            a = d, d = c, c = b, b = t;
        }
        for (int i = 0; i < 16; ++i) {
            // Walks the block by columns: steps 0 to 4 read words 0, 4, 8, 12 and 1.
            const int k = (i % 4) * 4 + i / 4;
            const uint32_t t = rotate(a + g(b, c, d) + x[k] + 0x5A827999u, r2[i % 4]);
            a = d, d = c, c = b, b = t;
        }
        for (int i = 0; i < 16; ++i) {
            const uint32_t t = rotate(a + hh(b, c, d) + x[order3[i]] + 0x6ED9EBA1u, r3[i % 4]);
            a = d, d = c, c = b, b = t;
        }
        // The block's result is added to the state it started from, and the sum, wrapping at 32
        // bits, starts the next block.
        h[0] += a, h[1] += b, h[2] += c, h[3] += d;
    }
    std::string digest;
    for (uint32_t word : h)
        for (int i = 0; i < 4; ++i)
            digest.push_back(char(word >> (8 * i)));
    return digest;
}

std::string DesEncrypt(const std::string& key8, const std::string& block8) {
    // Drops the key from 64 to 56 bits, split below into two 28-bit halves that rotate separately.
    const uint64_t keyBits = permute(wordOf(key8), 64, kPc1, 56);
    uint32_t c = uint32_t(keyBits >> 28) & 0xFFFFFFF, d = uint32_t(keyBits) & 0xFFFFFFF;
    std::array<uint64_t, 16> subkeys{};
    for (int round = 0; round < 16; ++round) {
        // The halves carry over from round to round, so the subkeys have to be made in order.
        for (int s = 0; s < kShifts[round]; ++s) {
            c = ((c << 1) | (c >> 27)) & 0xFFFFFFF;
            d = ((d << 1) | (d >> 27)) & 0xFFFFFFF;
        }
        subkeys[size_t(round)] = permute((uint64_t(c) << 28) | d, 56, kPc2, 48);
    }
    const uint64_t permuted = permute(wordOf(block8), 64, kIp, 64);
    uint32_t left = uint32_t(permuted >> 32), right = uint32_t(permuted);
    for (int round = 0; round < 16; ++round) {
        // Worked out before left is overwritten, because it needs the old value of both halves.
        const uint32_t next = left ^ feistel(right, subkeys[size_t(round)]);
        left = right;
        right = next;
    }
    // The halves go in swapped, right first, which cancels the exchange made by the last round.
    const uint64_t output = permute((uint64_t(right) << 32) | left, 64, kFp, 64);
    std::string cipher;
    for (int i = 7; i >= 0; --i)
        cipher.push_back(char(output >> (8 * i)));
    return cipher;
}

std::string NtlmSessionResponse(const std::string& password, const std::string& serverChallenge,
                                const std::string& clientChallenge) {
    std::string units;
    // A zero after each byte gives UTF-16LE for ASCII text: "ab" becomes 61 00 62 00 in hex.
    for (char c : password) {
        units.push_back(c);
        units.push_back('\0');
    }
    // The 16 hash bytes grow to 21, three times seven, so the third key holds two hash bytes and
    // five zeros.
    std::string hash = Md4(units) + std::string(5, '\0');
    const std::string both = serverChallenge + clientChallenge;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned size = 0;
    // The server's challenge is hashed before the client's; swapping them would change the
    // response.
    EVP_Digest(both.data(), both.size(), digest, &size, EVP_md5(), nullptr);
    // Only the first eight of the 16 MD5 bytes are used, which is one DES block.
    const std::string session(reinterpret_cast<const char*>(digest), 8);
    std::string response;
    for (size_t third = 0; third < 3; ++third)
        response += DesEncrypt(spreadKey(hash.substr(7 * third, 7)), session);
    return response;
}

} // namespace testsupport
