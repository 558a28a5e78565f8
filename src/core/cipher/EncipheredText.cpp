#include "core/cipher/EncipheredText.h"

#include "twwebtools/Xxtea.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kMinimumCipherBytes = 8;

} // namespace

std::vector<uint8_t> EncipherText(const std::string& text, const CipherKey& key) {
    if (text.empty()) return {};
    std::string plain = text;
    plain.resize(std::max(kMinimumCipherBytes, twwt::XXTEAPaddedSize(text.size())), '\0');
    std::vector<uint8_t> out(plain.size());
    twwt::EncryptXXTEA(plain.data(), plain.size(), out.data(), out.size(), key.bytes);
    return out;
}

std::string DecipherText(const uint8_t* bytes, size_t size, const CipherKey& key) {
    std::vector<char> plain(size);
    if (!twwt::DecryptXXTEA(bytes, size, plain.data(), plain.size(), key.bytes)) return {};
    const auto end = std::find(plain.begin(), plain.end(), '\0');
    return std::string(plain.begin(), end);
}
