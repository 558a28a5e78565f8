#include "online/twlive/PortalCipher.h"

#include "twwebtools/Base64.h"

#include "online/twlive/PortalSettings.h"
#include "platform/device/LinkAddress.h"
#include "twf/log/Log.h"

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <array>
#include <memory>

namespace twlive {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPad = '=';
constexpr size_t kKeyBytes = 8;
constexpr size_t kBlockBytes = 8;
constexpr size_t kAsciiCodes = 128;

// DES lives in OpenSSL's legacy provider; the default one stays loaded beside it, both until the
// process ends.
struct Providers {
    OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(nullptr, "legacy");
    OSSL_PROVIDER* standard = OSSL_PROVIDER_load(nullptr, "default");
    ~Providers() {
        if (standard) OSSL_PROVIDER_unload(standard);
        if (legacy) OSSL_PROVIDER_unload(legacy);
    }
};

bool LoadLegacyProvider() {
    static const Providers providers;
    return providers.legacy && providers.standard;
}

const std::array<uint8_t, kAsciiCodes>& ReverseTable() {
    static const std::array<uint8_t, kAsciiCodes> table = [] {
        std::array<uint8_t, kAsciiCodes> values{};
        for (uint8_t i = 0; i < 64; ++i)
            values[uint8_t(kAlphabet[i])] = i;
        return values;
    }();
    return table;
}

struct CipherFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
struct CipherTypeFree {
    void operator()(EVP_CIPHER* cipher) const { EVP_CIPHER_free(cipher); }
};

} // namespace

std::optional<std::string> macaddress() {
    const std::string interfaceName = readPortalSettings().interfaceName;
    const platform::LinkAddress address = platform::readLinkAddress(interfaceName.c_str());
    if (address.error != platform::LinkAddressError::None) {
        const bool lineBreak = address.error != platform::LinkAddressError::SecondQuery;
        // A machine without the interface is common: a warning, said once.
        if (platform::isFirstLinkAddressError(interfaceName.c_str(), address.error))
            twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning, "%s%s",
                      platform::linkAddressErrorText(address.error), lineBreak ? "\n" : "");
        return std::nullopt;
    }
    return platform::linkAddressText(address);
}

std::optional<std::string> EncryptAES(const std::string& key, const std::string& data) {
    if (!LoadLegacyProvider()) return std::nullopt;
    unsigned char keyBytes[kKeyBytes] = {};
    key.copy(reinterpret_cast<char*>(keyBytes), kKeyBytes);
    std::unique_ptr<EVP_CIPHER, CipherTypeFree> cipher(EVP_CIPHER_fetch(nullptr, "DES-ECB", nullptr));
    std::unique_ptr<EVP_CIPHER_CTX, CipherFree> context(EVP_CIPHER_CTX_new());
    if (!cipher || !context) return std::nullopt;
    std::string output(data.size() + kBlockBytes, '\0');
    auto* out = reinterpret_cast<unsigned char*>(&output[0]);
    int written = 0;
    int last = 0;
    if (EVP_EncryptInit_ex(context.get(), cipher.get(), nullptr, keyBytes, nullptr) != 1 ||
        EVP_EncryptUpdate(context.get(), out, &written, reinterpret_cast<const unsigned char*>(data.data()),
                          int(data.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), out + written, &last) != 1)
        return std::nullopt;
    output.resize(size_t(written + last));
    return output;
}

std::optional<std::string> encodeBase64WithData(const std::string& data) {
    std::string text;
    if (!twwt::EncodeBase64(data.data(), data.size(), text)) return std::nullopt;
    return text;
}

std::optional<std::string> decode(const std::string& text) {
    for (unsigned char c : text)
        if (c >= kAsciiCodes) return std::nullopt;
    return decode(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

std::optional<std::string> decode(const uint8_t* bytes, size_t count) {
    if (!bytes || count % 4 != 0) return std::nullopt;
    size_t kept = count;
    while (kept > 0 && bytes[kept - 1] == kPad)
        --kept;
    const size_t length = (3 * count - 3 * (count - kept)) / 4;
    const auto& table = ReverseTable();
    auto value = [&](size_t i) -> uint32_t {
        return i < kept && bytes[i] < kAsciiCodes ? table[bytes[i]] : 0;
    };
    std::string output;
    output.reserve(length);
    for (size_t i = 0; i < kept && output.size() < length; i += 4) {
        const uint32_t group = value(i) << 18 | value(i + 1) << 12 | value(i + 2) << 6 | value(i + 3);
        for (int b = 0; b < 3 && output.size() < length; ++b)
            output += char((group >> (16 - 8 * b)) & 0xFF);
    }
    return output;
}

} // namespace twlive
