/*
 * Converts between raw bytes and Base64 text through OpenSSL's EVP block functions, sizing the
 * output first and trimming it afterwards.
 */
#include "support/Base64Text.h"

#include <openssl/evp.h>

namespace testsupport {

std::string ToBase64(const std::string& bytes) {
    // EVP_EncodeBlock also writes a terminating NUL, hence the extra byte: 4 input bytes need 8
    // characters plus 1.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&text[0]),
                        reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
    text.resize(size_t(length));
    return text;
}

std::string FromBase64(const std::string& text) {
    std::string bytes(text.size() / 4 * 3 + 3, '\0');
    const int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(&bytes[0]),
                                       reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    if (length < 0) return "";
    bytes.resize(size_t(length));
    // The decoder counts the padding as zero bytes.
    for (size_t i = text.size(); i > 0 && text[i - 1] == '=' && !bytes.empty(); --i)
        bytes.pop_back();
    return bytes;
}

} // namespace testsupport
