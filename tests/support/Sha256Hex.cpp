/*
 * Hashes the bytes with OpenSSL's one-shot digest call and spells out the result with the high
 * half of each byte first, so 0x3F becomes "3F".
 */
#include "support/Sha256Hex.h"

#include <openssl/evp.h>

namespace testsupport {

std::string Sha256Hex(const std::string& bytes) {
    unsigned char hash[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), hash, &length, EVP_sha256(), nullptr);
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        text += kDigits[hash[i] >> 4];
        text += kDigits[hash[i] & 0xF];
    }
    return text;
}

} // namespace testsupport
