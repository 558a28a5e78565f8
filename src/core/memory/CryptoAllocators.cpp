#include "core/memory/UnitHeap.h"

#include <openssl/crypto.h>

namespace {

void* cryptoMalloc(size_t size, const char*, int) {
    return UnitHeap::Malloc(size);
}
void* cryptoRealloc(void* block, size_t size, const char*, int) {
    return UnitHeap::Realloc(block, size);
}
void cryptoFree(void* block, const char*, int) {
    UnitHeap::Free(block);
}

} // namespace

void InstallCryptoAllocators() {
    // Refused once the library has allocated; then it keeps its own allocator, which is harmless.
    CRYPTO_set_mem_functions(cryptoMalloc, cryptoRealloc, cryptoFree);
}
