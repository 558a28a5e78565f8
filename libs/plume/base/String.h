#pragma once

#include <cstdint>
#include <cstring>

namespace plume {

// The player's string: up to 14 characters inline, longer texts in a heap block whose capacity moves
// in steps of 16 bytes. The case-insensitive hash is computed once and kept in 24 bits of the flags,
// and so is the standard member id of the text, in 7 more, and what name lookups ask of the text in a
// byte of its own: all go when the text changes. A text never grows past kMaxLength bytes, nor past
// what the charged memory account (MemoryAccount.h) allows: such a growth is not made.
class String {
public:
    static constexpr int kMaxLength = (1 << 30) - 1;  // its heap block stays within 1 GiB
    static constexpr uint32_t kHashMask = 0x00FFFFFF; // all set: not yet computed
    static constexpr uint32_t kPermanentFlag = 1u << 24;
    static constexpr int kInlineCapacity = 15; // 14 characters and the terminator
    static constexpr int kMemberIdShift = 25;
    static constexpr uint32_t kMemberIdMask = 0x7Fu << kMemberIdShift; // all set: not yet looked up
    static constexpr int kMemberIdUnknown = -2;
    static constexpr int kMaxMemberId = 125;

    String() { setEmpty(); }
    String(const char* text);
    String(const char* text, int length);
    String(const String& other);
    ~String() {
        if (!isInline()) releaseHeap();
    }
    String& operator=(const String& other);
    String& operator=(const char* text);

    const char* c_str() const { return isInline() ? local_.text : heap_.buffer; }
    // The length in bytes.
    int length() const { return isInline() ? local_.tag - 1 : int(heap_.size) - 1; }
    bool isInline() const { return local_.tag != kHeapTag; }
    // The heap block's size in bytes, 0 while inline.
    int heapCapacity() const { return isInline() ? 0 : int(heap_.capacity); }

    // False, with the text as it was, for a growth that is not made.
    bool resize(int length);
    void append(const char* text, int length);
    String& operator+=(const char* text);
    String& operator+=(const String& text) {
        append(text.c_str(), text.length());
        return *this;
    }
    void appendChar(uint32_t codePoint);
    // UTF-8 of a zero-terminated array of 16-bit units, each encoded by itself.
    void setFromWide(const uint16_t* text);
    // The code point at a character index, 0 at or past the end.
    uint32_t utf8CharAt(int index) const;
    String toUpperUTF8() const;
    String toLowerUTF8() const;

    // The cached case-insensitive hash, sign-extended from 24 bits.
    int32_t hashNoCase() const {
        if ((flags_ & kHashMask) == kHashMask) computeHashNoCase();
        return int32_t(flags_ << 8) >> 8;
    }
    // Whether a ':' or a '.' comes before the first zero byte: the text may be a variable path.
    bool hasPathSeparator() const { return hasFact(kPathSeparatorFact); }
    // Whether a zero byte lies inside the text, where a C string of it would end.
    bool hasZeroInside() const { return hasFact(kZeroInsideFact); }
    // The member id kept with the text: kMemberIdUnknown until one is kept, -1 for none.
    int keptMemberId() const {
        const uint32_t stored = (flags_ & kMemberIdMask) >> kMemberIdShift;
        return stored == (kMemberIdMask >> kMemberIdShift) ? kMemberIdUnknown : int(stored) - 1;
    }
    // Keeps an id from -1 to kMaxMemberId; the text's own lookups stay valid while it does not change.
    void keepMemberId(int id) const {
        flags_ = (flags_ & ~kMemberIdMask) | (uint32_t(id + 1) << kMemberIdShift);
    }
    bool isPermanent() const { return (flags_ & kPermanentFlag) != 0; }
    void setPermanent(bool permanent);
    uint32_t getFlags() const { return flags_; }

    bool operator==(const String& other) const {
        return length() == other.length() && std::memcmp(c_str(), other.c_str(), size_t(length())) == 0;
    }
    bool operator!=(const String& other) const { return !(*this == other); }
    bool operator==(const char* text) const;

protected:
    char* data() { return isInline() ? local_.text : heap_.buffer; }
    void invalidateHash() {
        flags_ |= kHashMask | kMemberIdMask;
        facts_ = 0;
    }

private:
    static constexpr uint8_t kHeapTag = 255;
    static constexpr uint8_t kFactsKnown = 1;
    static constexpr uint8_t kPathSeparatorFact = 2;
    static constexpr uint8_t kZeroInsideFact = 4;

    void computeHashNoCase() const;
    bool hasFact(uint8_t fact) const {
        if (!(facts_ & kFactsKnown)) findFacts();
        return (facts_ & fact) != 0;
    }
    void findFacts() const;

    void setEmpty() {
        local_.tag = 1;
        local_.text[0] = 0;
    }
    void releaseHeap();
    void assign(const char* text, int length);

    union {
        struct {
            uint8_t tag;
            char text[kInlineCapacity];
        } local_;
        struct {
            uint8_t tag;
            uint32_t size; // length + 1
            uint32_t capacity;
            char* buffer;
        } heap_;
    };
    mutable uint32_t flags_ = kHashMask | kMemberIdMask;
    mutable uint8_t facts_ = 0; // kFactsKnown and the facts found, 0 until asked
};

// A string whose comparisons ignore the case of ASCII letters.
class StringI : public String {
public:
    using String::String;
    StringI() = default;
    StringI(const String& text) : String(text) {}
    using String::operator=;
    bool operator==(const StringI& other) const { return equalsNoCase(other); }
    bool operator!=(const StringI& other) const { return !equalsNoCase(other); }
    bool operator==(const String& other) const { return equalsNoCase(other); }

private:
    bool equalsNoCase(const String& other) const;
};

// A string owned by an interning cache.
class PermanentString : public String {
public:
    explicit PermanentString(const String& text) : String(text) { setPermanent(true); }
    using String::operator=;
};

constexpr uint32_t kStringHashSeed = 5381;

// strcasecmp of two C strings.
int compareNoCase(const char* a, const char* b);
// The case-insensitive hash of a text, sign-extended from 24 bits.
int32_t hashTextNoCase(const char* text, int length);

constexpr int kOutOfRange = 34;
// Copies a C string into a buffer of `capacity` bytes: 0, or kOutOfRange with nothing copied when an
// argument is missing, and with an emptied buffer when the text does not fit.
int copyString(char* destination, int capacity, const char* source);
// At most `count` characters, stopping at a terminator: 1 without copying when the destination holds
// fewer than `count` or an argument is missing, else 0.
int copyChars(char* destination, int destinationCapacity, const char* source, int count);

} // namespace plume
