/*
 * Encrypts and decrypts a buffer with XXTEA, treating all of it as one block of 32-bit words under
 * a 16-byte key. Both calls check their input, load it into Words, run the rounds and store the
 * result. The original length is not recorded, so zero bytes added as padding are still there
 * after decryption.
 */
#include "twwebtools/Xxtea.h"

#include <cstring>
#include <vector>

namespace twwt {
namespace {

constexpr uint32_t kDelta = 0x9E3779B9u;

// Bytes are joined lowest first whatever the machine's own order: 1, 2, 0, 0 gives 0x0201.
uint32_t loadWord(const uint8_t* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

void storeWord(uint8_t* bytes, uint32_t word) {
    bytes[0] = uint8_t(word);
    bytes[1] = uint8_t(word >> 8);
    bytes[2] = uint8_t(word >> 16);
    bytes[3] = uint8_t(word >> 24);
}

struct Words {
    std::vector<uint32_t> v;
    uint32_t k[4];

    Words(const uint8_t* bytes, size_t count, const uint8_t* key) : v(count) {
        for (size_t i = 0; i < count; ++i)
            v[i] = loadWord(bytes + 4 * i);
        for (int i = 0; i < 4; ++i)
            k[i] = loadWord(key + 4 * i);
    }
    void store(uint8_t* bytes) const {
        for (size_t i = 0; i < v.size(); ++i)
            storeWord(bytes + 4 * i, v[i]);
    }
    uint32_t mix(uint32_t y, uint32_t z, uint32_t sum, size_t p, uint32_t e) const {
        return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
    }
    // Short buffers get more rounds: 2 words take 32, and from 53 words on it is 6. An empty
    // buffer would divide by zero, so both callers refuse it.
    uint32_t rounds() const { return 6 + 52 / uint32_t(v.size()); }

    void encipher() {
        const size_t n = v.size();
        uint32_t sum = 0;
        uint32_t z = v[n - 1];
        for (uint32_t round = rounds(); round > 0; --round) {
            sum += kDelta;
            const uint32_t e = (sum >> 2) & 3;
            for (size_t p = 0; p < n; ++p) {
                // The last word has the first as its neighbour, already changed in this round;
                // decipher relies on that order.
                const uint32_t y = v[(p + 1) % n];
                z = v[p] += mix(y, z, sum, p, e);
            }
        }
    }
    void decipher() {
        const size_t n = v.size();
        // Starts at the sum encipher ended with, wrapping in 32 bits alike, and undoes words and
        // rounds backwards.
        uint32_t sum = rounds() * kDelta;
        uint32_t y = v[0];
        for (uint32_t round = rounds(); round > 0; --round) {
            const uint32_t e = (sum >> 2) & 3;
            for (size_t p = n; p-- > 0;) {
                const uint32_t z = v[(p + n - 1) % n];
                y = v[p] -= mix(y, z, sum, p, e);
            }
            sum -= kDelta;
        }
    }
};

} // namespace

size_t XXTEAPaddedSize(size_t length) {
    // Rounds up to whole words: 9 becomes 12, 8 stays 8.
    return (length + 3) & ~size_t(3);
}

bool EncryptXXTEA(const void* source, size_t length, void* destination, size_t capacity, const uint8_t* key) {
    if (!source || !destination || !key || length < 8) return false;
    const size_t padded = XXTEAPaddedSize(length);
    // The first test catches lengths near the maximum, whose rounded size wraps to 0.
    if (padded < length || capacity < padded) return false;
    std::vector<uint8_t> plain(padded, 0);
    std::memcpy(plain.data(), source, length);
    Words words(plain.data(), padded / 4, key);
    words.encipher();
    words.store(static_cast<uint8_t*>(destination));
    return true;
}

bool DecryptXXTEA(const void* source, size_t length, void* destination, size_t capacity, const uint8_t* key) {
    if (!source || !destination || !key || length == 0 || length % 4 != 0 || capacity < length) return false;
    // The input is copied, so source and destination may be the same buffer.
    Words words(static_cast<const uint8_t*>(source), length / 4, key);
    words.decipher();
    words.store(static_cast<uint8_t*>(destination));
    return true;
}

} // namespace twwt
