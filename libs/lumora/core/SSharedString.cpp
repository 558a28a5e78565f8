/*
 * Maps equal texts to one counted block so that handles can be compared as pointers. Interning
 * looks a text up under the read lock and, if it must create it, looks again and inserts under the
 * write lock. The table holds no reference of its own, so a block's count is its number of
 * handles, and while the table exists only the drop from one to zero needs the write lock. The
 * empty text has a static block and bypasses the table.
 */
#include "lumora/core/SSharedString.h"

#include "lumora/core/EngineAllocation.h"
#include "lumora/core/EngineModules.h"

#include "twf/thread/ReadWriteLock.h"

#include <boost/unordered_set.hpp>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

namespace lumora {
namespace core {

// A block is its count followed directly by the text and its NUL.
struct SSharedString::SBlock {
    std::atomic<int32_t> count;

    char* text() { return reinterpret_cast<char*>(this) + sizeof(count); }
};

namespace {

using SBlock = SSharedString::SBlock;

// Starts with one reference of its own, so balanced handles never bring it to zero; the terminator
// supplies the empty text.
struct EmptyBlock {
    SBlock block{{1}};
    char terminator = 0;
};
static_assert(sizeof(SBlock) == sizeof(int32_t), "the text follows the count directly");

EmptyBlock emptyBlock;

struct Entry {
    SBlock* block;
    uint32_t hash;
};

// The text overload lets a lookup run without building a block, and must give the same value as
// the hash stored in the entry.
struct EntryHash {
    size_t operator()(const Entry& entry) const { return entry.hash; }
    size_t operator()(const char* text) const { return SSharedString::hashText(text); }
};

struct EntryEqual {
    bool operator()(const Entry& a, const Entry& b) const {
        return a.hash == b.hash && std::strcmp(a.block->text(), b.block->text()) == 0;
    }
    bool operator()(const char* text, const Entry& entry) const {
        return std::strcmp(text, entry.block->text()) == 0;
    }
    bool operator()(const Entry& entry, const char* text) const { return (*this)(text, entry); }
};

struct Table {
    Table() : entries(10) { entries.max_load_factor(1.0f); }

    boost::unordered_set<Entry, EntryHash, EntryEqual> entries;
    twf::ReadWriteLock lock;
};

Table* table = nullptr;

// The caller holds the table's lock, for reading or writing. Raising the count before that lock is
// let go keeps a last release from freeing the block in between.
SBlock* findAndGrab(const char* text) {
    auto found = table->entries.find(text, EntryHash(), EntryEqual());
    if (found == table->entries.end()) return nullptr;
    found->block->count.fetch_add(1);
    return found->block;
}

SBlock* newBlock(const char* text) {
    const size_t length = std::strlen(text);
    // The count takes 4 bytes and the NUL one, with a minimum of 8 in all: a 5-character text
    // takes 10.
    void* raw = EngineAlloc(std::max<size_t>(length + 5, 8), 0);
    auto* block = new (raw) SBlock{{0}};
    std::memcpy(block->text(), text, length + 1);
    block->count.store(1);
    return block;
}

void freeBlock(SBlock* block) {
    block->~SBlock();
    EngineFree(block);
}

// Lowers a count that is above 1 without the table; answers false when the caller holds the last one.
bool dropSharedReference(SBlock* block) {
    int32_t count = block->count.load();
    // A failed exchange reloads the count, so the loop ends once it has fallen to 1. Dropping that
    // last one here, without the lock, could free a block that a lookup is about to grab.
    while (count > 1)
        if (block->count.compare_exchange_weak(count, count - 1)) return true;
    return false;
}

void onSharedStringEngineStartStop(bool starting) {
    if (starting) {
        if (!table) table = new Table();
        return;
    }
    delete table; // blocks belong to their handles and stay
    table = nullptr;
}

const int sharedStringModule = registerEngineModule(&onSharedStringEngineStartStop);

} // namespace

uint32_t SSharedString::hashText(const char* text) {
    uint32_t seed = 0;
    for (; *text; ++text) {
        const auto c = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*text)));
        seed ^= c + 0x9e3779b9u + (seed << 6) + (seed >> 2);
    }
    return seed;
}

SSharedString SSharedString::intern(const char* text, bool create) {
    if (!text) return SSharedString();
    if (!*text) {
        emptyBlock.block.count.fetch_add(1);
        return SSharedString(&emptyBlock.block);
    }
    if (!table) return SSharedString();
    // A last release takes the block out under the write lock, so a block found here is alive.
    table->lock.lockRead();
    SBlock* block = findAndGrab(text);
    table->lock.unlockRead();
    if (block || !create) return SSharedString(block);

    table->lock.lockWrite();
    // Another thread may have inserted the text between the two locks.
    block = findAndGrab(text);
    if (!block) {
        block = newBlock(text);
        table->entries.insert(Entry{block, hashText(text)});
    }
    table->lock.unlockWrite();
    return SSharedString(block);
}

void SSharedString::release(SBlock* block) {
    if (block == &emptyBlock.block) {
        block->count.fetch_sub(1);
        return;
    }
    if (dropSharedReference(block)) return;
    if (!table) {
        if (block->count.fetch_sub(1) == 1) freeBlock(block);
        return;
    }
    table->lock.lockWrite();
    // A lookup may have taken a new reference since the count was seen at 1, so whether this is
    // the last one is decided again under the lock.
    const bool last = block->count.fetch_sub(1) == 1;
    if (last) {
        auto found = table->entries.find(block->text(), EntryHash(), EntryEqual());
        // A block that outlived an earlier table may share its text with a newer block's entry,
        // which must stay.
        if (found != table->entries.end() && found->block == block) table->entries.erase(found);
    }
    table->lock.unlockWrite();
    if (last) freeBlock(block);
}

SSharedString::SSharedString(const SSharedString& other) : block_(other.block_) {
    if (block_) block_->count.fetch_add(1);
}

SSharedString& SSharedString::operator=(const SSharedString& other) {
    // Raised before the old block is released, so self-assignment cannot free the block.
    if (other.block_) other.block_->count.fetch_add(1);
    if (block_) release(block_);
    block_ = other.block_;
    return *this;
}

SSharedString& SSharedString::operator=(SSharedString&& other) noexcept {
    if (this != &other) {
        if (block_) release(block_);
        block_ = other.block_;
        // The reference moves with the pointer, so the count does not change.
        other.block_ = nullptr;
    }
    return *this;
}

SSharedString::~SSharedString() {
    if (block_) release(block_);
}

const char* SSharedString::c_str() const {
    return block_ ? block_->text() : nullptr;
}

int32_t SSharedString::getReferenceCount() const {
    return block_ ? block_->count.load() : 0;
}

bool SSharedString::hasTable() {
    return table != nullptr;
}

size_t SSharedString::getTableSize() {
    return table ? table->entries.size() : 0;
}

} // namespace core
} // namespace lumora
