#include "lumora/io/ChecksumIndex.h"

#include <cstring>

namespace lumora {
namespace io {

void scrambleChecksumIndex(unsigned char* data, size_t size, const char* key) {
    const size_t keyLength = key ? std::strlen(key) : 0;
    unsigned char counter = 0x5A;
    for (size_t i = 0; i < size; ++i) {
        const unsigned char keyByte = keyLength ? static_cast<unsigned char>(key[i % keyLength]) : 0;
        data[i] ^= static_cast<unsigned char>(keyByte ^ counter);
        counter = static_cast<unsigned char>(counter * 5 + 0x3B);
    }
}

} // namespace io
} // namespace lumora
