#pragma once

#include <cstddef>
#include <cstdint>

namespace lumora {
namespace core {

// An interned text handled as one pointer: equal texts share one counted block, so equality is a
// pointer comparison. Interning and the last release of a non-empty text need the process-wide table,
// which lives between engine start-up and shut-down; a release after shut-down frees just the block.
class SSharedString {
public:
    struct SBlock;

    SSharedString() = default; // the null handle
    SSharedString(const SSharedString& other);
    SSharedString(SSharedString&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
    SSharedString& operator=(const SSharedString& other);
    SSharedString& operator=(SSharedString&& other) noexcept;
    ~SSharedString();

    // A handle that carries its own reference. A null text gives the null handle, an empty text the
    // static empty block; an unknown text gives a new block only when create is set, else the null handle.
    static SSharedString intern(const char* text, bool create);

    // Drops one reference; the last one takes the block out of the table and frees it.
    static void release(SBlock* block);

    const char* c_str() const; // null for the null handle
    bool isNull() const { return block_ == nullptr; }
    int32_t getReferenceCount() const;

    bool operator==(const SSharedString& other) const { return block_ == other.block_; }
    bool operator!=(const SSharedString& other) const { return block_ != other.block_; }
    // Orders handles by block address, for ordered containers keyed by a handle.
    bool operator<(const SSharedString& other) const { return block_ < other.block_; }

    // Whether the table exists (between engine start-up and shut-down), and how many texts it holds.
    static bool hasTable();
    static size_t getTableSize();

    // The table's hash of a text: hash-combine over the characters taken as signed bytes.
    static uint32_t hashText(const char* text);

private:
    explicit SSharedString(SBlock* adopted) : block_(adopted) {}

    SBlock* block_ = nullptr;
};

} // namespace core
} // namespace lumora
