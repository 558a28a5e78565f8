#include "engine/save/SaveCodec.h"

#include "core/cipher/CipherKeys.h"

#include "lumora/core/LittleEndian.h"
#include "twwebtools/Xxtea.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kCompressedHeader = 8;
constexpr uint32_t kCipherHeader = 4;
// zlib's deflate never shrinks data by more than about 1032 to 1.
constexpr uint64_t kMaxInflateRatio = 1032;
// The largest plain block kept: the game's save images are far smaller, and a friend's save that
// claims more is damaged. Blocks beyond it are neither written nor read.
constexpr uint32_t kMaxPlainLength = 64u << 20;

void writeU32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t(value >> (8 * i));
}

// Frees the old block and hands the new one to the caller.
void replace(uint8_t*& buffer, uint32_t& length, uint8_t* block, uint32_t blockLength) {
    delete[] buffer;
    buffer = block;
    length = blockLength;
}

} // namespace

bool SaveCodec::Compress(uint8_t*& buffer, uint32_t& length) {
    if (length > kMaxPlainLength) {
        replace(buffer, length, nullptr, 0);
        return false;
    }
    uLongf produced = compressBound(length);
    uint8_t* block = new uint8_t[produced + kCompressedHeader];
    const int status = compress(block + kCompressedHeader, &produced, buffer, length);
    writeU32(block, length);
    writeU32(block + 4, uint32_t(produced));
    replace(buffer, length, block, uint32_t(produced) + kCompressedHeader);
    return status == Z_OK;
}

bool SaveCodec::Uncompress(uint8_t*& buffer, uint32_t& length) {
    if (length < kCompressedHeader) {
        replace(buffer, length, nullptr, 0);
        return false;
    }
    const uint32_t plain = lumora::core::readLE32(buffer);
    const uint32_t packed = lumora::core::readLE32(buffer + 4);
    if (packed > length - kCompressedHeader || plain > kMaxPlainLength ||
        plain > uint64_t(packed) * kMaxInflateRatio + 64) {
        replace(buffer, length, nullptr, 0);
        return false;
    }
    // zlib gets exactly the claimed plain length as output room, and the block has at least that.
    uint8_t* block = new uint8_t[std::max<uint64_t>(plain, packed) + 1];
    uLongf produced = plain;
    const int status = uncompress(block, &produced, buffer + kCompressedHeader, packed);
    replace(buffer, length, block, uint32_t(produced));
    return status == Z_OK;
}

bool SaveCodec::Encrypt(uint8_t*& buffer, uint32_t& length) {
    const uint32_t padded = uint32_t(twwt::XXTEAPaddedSize(length));
    uint8_t* block = new uint8_t[padded + kCipherHeader]();
    writeU32(block, padded);
    const bool enciphered =
        twwt::EncryptXXTEA(buffer, length, block + kCipherHeader, padded, SaveKey().bytes);
    replace(buffer, length, block, padded + kCipherHeader);
    return enciphered;
}

bool SaveCodec::Decrypt(uint8_t*& buffer, uint32_t& length) {
    const uint32_t cipherLength = length < kCipherHeader ? 0 : lumora::core::readLE32(buffer);
    if (cipherLength > length - std::min(length, kCipherHeader)) {
        replace(buffer, length, nullptr, 0);
        return false;
    }
    uint8_t* block = new uint8_t[std::max(cipherLength, 1u)];
    const bool deciphered =
        twwt::DecryptXXTEA(buffer + kCipherHeader, cipherLength, block, cipherLength, SaveKey().bytes);
    replace(buffer, length, block, cipherLength);
    return deciphered;
}
