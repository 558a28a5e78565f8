#include "core/memory/UnitHeap.h"

#include <openssl/crypto.h>

namespace {

// OpenSSL 3 has one set of memory functions, with the source file and line of the call.
void* cryptoMalloc(size_t size, const char*, int) {
    return UnitHeap::Alloc(0, size, "Crypto", 0);
}
void* cryptoRealloc(void* block, size_t size, const char* file, int line) {
    return UnitHeap::Realloc(block, size, file, line);
}
void cryptoFree(void* block, const char*, int) {
    UnitHeap::Free(block);
}

} // namespace

void InstallCryptoAllocators() {
    // Refused once the library has allocated; then it keeps its own allocator, which is harmless.
    CRYPTO_set_mem_functions(cryptoMalloc, cryptoRealloc, cryptoFree);
}
