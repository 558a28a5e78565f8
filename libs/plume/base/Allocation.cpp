/*
 * Hands out heap blocks with a header in front that records the block's size and the account it
 * was charged to. The account is the one the calling thread last chose with chargeTo; freeing
 * reads it from the header, so any thread may free a block and the right account is credited. An
 * account counts its bytes and its holds, one per charged block, and deletes itself when the last
 * hold is dropped. Allocation either succeeds or ends the process.
 */
#include "plume/base/Allocation.h"
#include "plume/base/MemoryAccount.h"
#include "twf/log/Log.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLUME_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define PLUME_ADDRESS_SANITIZER 1
#endif
#ifdef PLUME_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace plume {

namespace {

void* systemAllocate(size_t size) {
    // malloc(0) may return null, which allocate would take for lack of memory.
    return std::malloc(size != 0 ? size : 1);
}

AllocateFunction allocateHook = &systemAllocate;
FreeFunction releaseHook = &std::free;
thread_local MemoryAccount* charged = nullptr;

// Before each block: the account it is charged to and its size, so that giving it back anywhere
// credits the account. Its size keeps the block's alignment.
struct alignas(16) BlockHeader {
    MemoryAccount* account;
    size_t bytes;
};

// The header is the player's own: a sanitizer reports any other access to it.
void hideHeader(BlockHeader* header) {
#ifdef PLUME_ADDRESS_SANITIZER
    ASAN_POISON_MEMORY_REGION(header, sizeof(BlockHeader));
#else
    (void)header;
#endif
}

void showHeader(BlockHeader* header) {
#ifdef PLUME_ADDRESS_SANITIZER
    ASAN_UNPOISON_MEMORY_REGION(header, sizeof(BlockHeader));
#else
    (void)header;
#endif
}

[[noreturn]] void outOfMemory(size_t bytes) {
    twf::logf(twf::kStandardError, twf::LogSeverity::Fatal, "plume::allocate: out of memory (%zu bytes)\n",
              bytes);
    std::abort();
}

} // namespace

// Blocks do not record which hook made them, so set the pair before the first allocation and let
// both belong together. Null brings back the default for that hook.
void setAllocationHooks(AllocateFunction allocate, FreeFunction release) {
    allocateHook = allocate ? allocate : &systemAllocate;
    releaseHook = release ? release : &std::free;
}

void* allocate(size_t bytes) {
    // Without this test adding the header could wrap round to a tiny size.
    if (bytes > SIZE_MAX - sizeof(BlockHeader)) outOfMemory(bytes);
    void* block = allocateHook(bytes + sizeof(BlockHeader));
    if (!block) outOfMemory(bytes);
    MemoryAccount* account = charged;
    BlockHeader* header = new (block) BlockHeader{account, bytes};
    hideHeader(header);
    // The block is handed out even if this charge passes the limit; callers that want to ask first
    // use chargeAllows.
    if (account) account->charge(bytes);
    return header + 1;
}

void deallocate(void* block, size_t) {
    if (!block) return;
    BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
    // The header must be readable again before its account is read, and stays so for the release
    // hook.
    showHeader(header);
    if (header->account) header->account->release(header->bytes);
    releaseHook(header);
}

void* reallocate(void* block, size_t newSize, size_t oldSize) {
    // The new block is charged to the thread's present account, which may differ from the old
    // block's. Both exist during the copy, so both sizes count for a while.
    void* grown = allocate(newSize);
    if (block) {
        std::memcpy(grown, block, newSize < oldSize ? newSize : oldSize);
        deallocate(block, oldSize);
    }
    return grown;
}

MemoryAccount* MemoryAccount::open(size_t limit, OverLimit overLimit) {
    return new MemoryAccount(limit, overLimit);
}

void MemoryAccount::close() {
    drop();
}

bool MemoryAccount::allows(size_t bytes) const {
    const size_t now = used();
    // charge can take the use past the limit, and then limit_ - now would wrap; hence the first
    // test. With limit 100 and 90 used, 10 bytes pass and 11 do not.
    if (now <= limit_ && bytes <= limit_ - now) return true;
    if (overLimit_) overLimit_();
    return false;
}

void MemoryAccount::charge(size_t bytes) {
    holds_.fetch_add(1, std::memory_order_relaxed);
    if (used_.fetch_add(bytes, std::memory_order_relaxed) + bytes > limit_ && overLimit_) overLimit_();
}

void MemoryAccount::release(size_t bytes) {
    // Must precede drop, which may delete the account.
    used_.fetch_sub(bytes, std::memory_order_relaxed);
    drop();
}

void MemoryAccount::drop() {
    if (holds_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

MemoryAccount* chargedAccount() {
    return charged;
}

// Takes no hold on the account, so it must stay open while a thread charges to it. Put the
// returned one back afterwards.
MemoryAccount* chargeTo(MemoryAccount* account) {
    MemoryAccount* previous = charged;
    charged = account;
    return previous;
}

bool chargeAllows(size_t bytes) {
    return !charged || charged->allows(bytes);
}

} // namespace plume
