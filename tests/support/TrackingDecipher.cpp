#include "support/TrackingDecipher.h"

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <cstdlib>
#include <memory>

namespace testsupport {
namespace {

constexpr size_t kKeyBytes = 8;

std::string percentDecoded(const std::string& text) {
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            bytes += char(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            bytes += text[i];
        }
    }
    return bytes;
}

} // namespace

std::string decipherTrackingData(const std::string& percentEncoded, const std::string& key) {
    static OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(nullptr, "legacy");
    static OSSL_PROVIDER* standard = OSSL_PROVIDER_load(nullptr, "default");
    if (!legacy || !standard) return "";
    const std::string base64 = percentDecoded(percentEncoded);
    if (base64.empty() || base64.size() % 4) return "";
    std::string enciphered(base64.size() / 4 * 3, '\0');
    const int decoded =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(&enciphered[0]),
                        reinterpret_cast<const unsigned char*>(base64.data()), int(base64.size()));
    if (decoded < 0) return "";
    const size_t padding = base64.size() - base64.find_last_not_of('=') - 1;
    enciphered.resize(size_t(decoded) - padding);
    unsigned char keyBytes[kKeyBytes] = {};
    key.copy(reinterpret_cast<char*>(keyBytes), kKeyBytes);
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                            EVP_CIPHER_CTX_free);
    std::string plain(enciphered.size() + kKeyBytes, '\0');
    auto* out = reinterpret_cast<unsigned char*>(&plain[0]);
    int written = 0, last = 0;
    if (EVP_DecryptInit_ex(context.get(), EVP_des_ecb(), nullptr, keyBytes, nullptr) != 1 ||
        EVP_DecryptUpdate(context.get(), out, &written,
                          reinterpret_cast<const unsigned char*>(enciphered.data()),
                          int(enciphered.size())) != 1 ||
        EVP_DecryptFinal_ex(context.get(), out + written, &last) != 1)
        return "";
    plain.resize(size_t(written + last));
    return plain;
}

std::string fieldOf(const std::string& record, const std::string& key) {
    const std::string name = key + "=";
    size_t start = record.rfind(name, 0) == 0 ? 0 : record.find("&" + name);
    if (start == std::string::npos) return "";
    if (start != 0 || record.rfind(name, 0) != 0) ++start;
    start += name.size();
    return record.substr(start, record.find('&', start) - start);
}

} // namespace testsupport
