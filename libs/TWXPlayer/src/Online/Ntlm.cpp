#define OPENSSL_SUPPRESS_DEPRECATED
#include "TWXPlayer/src/Online/Ntlm.h"

#include "twwebtools/Base64.h"

#include <cstring>
#include <openssl/des.h>
#include <openssl/evp.h>
#include <openssl/md4.h>
#include <openssl/rand.h>

namespace Ntlm {
namespace {

constexpr char kSignature[] = "NTLMSSP";
constexpr size_t kSignatureSize = 8;
constexpr char kPrefix[] = "NTLM ";
constexpr size_t kPrefixSize = sizeof kPrefix - 1;
constexpr uint8_t kVersion[8] = {0x05, 0x01, 0x28, 0x0A, 0x00, 0x00, 0x00, 0x0F};
constexpr size_t kAuthenticatePayload = 72;
constexpr size_t kNtResponseOffset = 96;
constexpr size_t kUserOffset = 120;
constexpr size_t kChallengeArea = 1024;
constexpr size_t kChallengeOffset = 24;
constexpr size_t kHashSize = 21;
constexpr size_t kKeyThird = 7;

void put16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(uint8_t(value >> shift));
}

void putField(std::vector<uint8_t>& out, size_t length, size_t offset) {
    put16(out, uint16_t(length));
    put16(out, uint16_t(length));
    put32(out, uint32_t(offset));
}

void putHead(std::vector<uint8_t>& out, int type) {
    out.assign(kSignature, kSignature + kSignatureSize);
    put32(out, uint32_t(type));
}

// Seven key bytes spread over eight, each carrying seven bits and a parity bit left 0.
void desKey(const uint8_t* seven, DES_cblock& key) {
    key[0] = seven[0];
    for (size_t i = 1; i < kKeyThird; ++i)
        key[i] = uint8_t((seven[i - 1] << (8 - i)) | (seven[i] >> i));
    key[7] = uint8_t(seven[6] << 1);
    for (auto& byte : key)
        byte &= 0xFE;
}

} // namespace

std::vector<uint8_t> ToUnicodeLE(const std::string& text) {
    std::vector<uint8_t> units;
    for (char c : text) {
        units.push_back(uint8_t(c));
        units.push_back(0);
    }
    return units;
}

bool ComputeNtlmResponses(const uint8_t (&serverChallenge)[kChallengeSize], const std::string& password,
                          uint8_t (&lmResponse)[kResponseSize], uint8_t (&ntResponse)[kResponseSize]) {
    uint8_t clientChallenge[kChallengeSize] = {};
    if (RAND_bytes(clientChallenge, sizeof clientChallenge) != 1) return false;
    std::memset(lmResponse, 0, sizeof lmResponse);
    std::memcpy(lmResponse, clientChallenge, sizeof clientChallenge);

    const std::vector<uint8_t> unicode = ToUnicodeLE(password);
    uint8_t hash[kHashSize] = {};
    MD4(unicode.data(), unicode.size(), hash);

    uint8_t both[2 * kChallengeSize];
    std::memcpy(both, serverChallenge, kChallengeSize);
    std::memcpy(both + kChallengeSize, clientChallenge, kChallengeSize);
    uint8_t digest[EVP_MAX_MD_SIZE] = {};
    unsigned digestSize = 0;
    if (EVP_Digest(both, sizeof both, digest, &digestSize, EVP_md5(), nullptr) != 1) return false;

    for (size_t third = 0; third < 3; ++third) {
        DES_cblock key;
        desKey(hash + third * kKeyThird, key);
        DES_key_schedule schedule;
        DES_set_key_unchecked(&key, &schedule);
        DES_cblock block;
        std::memcpy(block, digest, sizeof block);
        DES_ecb_encrypt(&block, reinterpret_cast<DES_cblock*>(ntResponse + third * sizeof block), &schedule,
                        DES_ENCRYPT);
    }
    return true;
}

int BuildNtlmMessage(std::string& output, int size, int type, uint32_t flags, const std::string& userName,
                     const std::string& password, const uint8_t (&serverChallenge)[kChallengeSize]) {
    std::vector<uint8_t> message;
    putHead(message, type);
    if (type == kAuthenticate) {
        uint8_t lm[kResponseSize], nt[kResponseSize];
        if (!ComputeNtlmResponses(serverChallenge, password, lm, nt)) return -1;
        const std::vector<uint8_t> user = ToUnicodeLE(userName);
        putField(message, kResponseSize, kAuthenticatePayload);
        putField(message, kResponseSize, kNtResponseOffset);
        putField(message, 0, kAuthenticatePayload);
        putField(message, user.size(), kUserOffset);
        putField(message, 0, kAuthenticatePayload);
        putField(message, 0, kUserOffset + user.size());
        put32(message, flags);
        message.insert(message.end(), kVersion, kVersion + sizeof kVersion);
        message.insert(message.end(), lm, lm + kResponseSize);
        message.insert(message.end(), nt, nt + kResponseSize);
        message.insert(message.end(), user.begin(), user.end());
    } else {
        put32(message, flags);
        putField(message, 0, 0);
        putField(message, 0, 0);
        message.insert(message.end(), kVersion, kVersion + sizeof kVersion);
    }
    std::string text;
    if (!twwt::EncodeBase64(message.data(), message.size(), text)) return -1;
    text.insert(0, kPrefix);
    if (int(text.size()) + 1 > size) return -1;
    output = text;
    return int(text.size());
}

int ParseNtlmChallenge(const std::string& value, uint8_t (&serverChallenge)[kChallengeSize]) {
    if (value.compare(0, kPrefixSize, kPrefix) != 0) return -1;
    const std::string encoded = value.substr(kPrefixSize);
    if (twwt::Base64DecodedSize(encoded) > kChallengeArea) return -1;
    uint8_t area[kChallengeArea] = {};
    twwt::DecodeBase64(encoded.data(), encoded.size(), area);
    std::memcpy(serverChallenge, area + kChallengeOffset, kChallengeSize);
    return 1;
}

} // namespace Ntlm
