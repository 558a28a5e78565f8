/*
 * Stores text either inside the object or in a heap block, with the first byte of the union
 * telling which. After construction, resize is where a string moves between the two forms; assign
 * and append go through it and leave the text as it was when it refuses to grow. Changing the text
 * must also drop the cached hash, member id and facts, which are filled in again on demand. The
 * UTF-8 methods build their results character by character through the encoder and decoder.
 */
#include "plume/base/String.h"

#include "plume/base/Allocation.h"
#include "plume/base/MemoryAccount.h"
#include "plume/base/Utf8.h"

#include <cctype>
#include <cstring>
#include <strings.h>

namespace plume {

namespace {

constexpr int kHeapStep = 16;
constexpr int kMaxInlineLength = String::kInlineCapacity - 1;

// Always more than `length`: room for the terminator.
uint32_t heapCapacityFor(int length) {
    // Rounds length + 1 up to a multiple of 16: 15 characters take 16 bytes, 16 take 32.
    return uint32_t(length + kHeapStep) & ~uint32_t(kHeapStep - 1);
}

// A C string's length, or one past the most a text holds.
int textLength(const char* text) {
    const size_t length = std::strlen(text);
    // The value past the limit makes resize refuse the text; a plain narrowing to int could pass
    // as a short length.
    return length > size_t(String::kMaxLength) ? String::kMaxLength + 1 : int(length);
}

char lowerAscii(char c) {
    // ASCII letters alone are folded, so the bytes of longer UTF-8 sequences are hashed as they
    // stand.
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

} // namespace

int32_t hashTextNoCase(const char* text, int length) {
    uint32_t h = kStringHashSeed;
    for (int i = length - 1; i >= 0; --i)
        h = (h * 33) ^ uint8_t(lowerAscii(text[i]));
    // Drops the top 8 bits and copies bit 23 into them, the form hashNoCase() returns: 0x00800000
    // becomes 0xFF800000.
    return int32_t(h << 8) >> 8;
}

String::String(const char* text) {
    // assign reads the current text and length, so the union must hold a valid empty string first.
    setEmpty();
    if (text) assign(text, textLength(text));
}

String::String(const char* text, int length) {
    setEmpty();
    if (text && length > 0) assign(text, length);
}

String::String(const String& other) {
    setEmpty();
    assign(other.c_str(), other.length());
    // Asking for the hash computes it in the source if needed, so both strings then have it. The
    // permanent flag is not copied.
    flags_ = (uint32_t(other.hashNoCase()) & kHashMask) | (other.flags_ & kMemberIdMask);
}

void String::releaseHeap() {
    deallocate(heap_.buffer, heap_.capacity);
}

String& String::operator=(const String& other) {
    if (this == &other) return *this;
    assign(other.c_str(), other.length());
    // Hash and member id come along, computed or not, while the permanent flag of this string
    // stays its own.
    const uint32_t kept = kHashMask | kMemberIdMask;
    flags_ = (flags_ & ~kept) | (other.flags_ & kept);
    return *this;
}

String& String::operator=(const char* text) {
    assign(text ? text : "", text ? textLength(text) : 0);
    return *this;
}

void String::assign(const char* text, int length) {
    if (text == c_str() && length == this->length()) return;
    if (text >= c_str() && text <= c_str() + this->length()) { // a part of itself
        // resize may free or overwrite the very bytes being assigned, so they are copied out
        // first. A copy of another length means its growth was refused, and the text is then left
        // alone.
        const String copy(text, length);
        if (copy.length() == length) assign(copy.c_str(), length);
        return;
    }
    if (!resize(length)) return;
    std::memcpy(data(), text, size_t(length));
    // Needed although resize invalidates too: for an equal length resize returns early, and the
    // old hash would survive the new text.
    invalidateHash();
}

bool String::resize(int n) {
    if (n < 0) n = 0;
    if (n == length()) return true;
    if (n > kMaxLength) return false;
    const uint32_t capacity = heapCapacityFor(n);
    // The new block is taken before the old one goes.
    if (n > kMaxInlineLength && capacity > uint32_t(heapCapacity()) && !chargeAllows(capacity)) return false;
    invalidateHash();
    if (!isInline()) {
        if (n > kMaxInlineLength) {
            // Shrinking also gives back memory once the rounded capacity differs; within the same
            // step the block is kept.
            if (capacity != heap_.capacity) {
                heap_.buffer = static_cast<char*>(reallocate(heap_.buffer, capacity, heap_.capacity));
                heap_.capacity = capacity;
            }
            heap_.size = uint32_t(n) + 1;
            heap_.buffer[n] = 0;
        } else {
            // local_ and heap_ share storage, so the pointer and capacity are saved before the
            // inline text overwrites them. The block has at least 16 bytes, enough for the 15
            // copied.
            char* buffer = heap_.buffer;
            const uint32_t oldCapacity = heap_.capacity;
            std::memcpy(local_.text, buffer, kInlineCapacity);
            local_.tag = uint8_t(n + 1);
            local_.text[n] = 0;
            deallocate(buffer, oldCapacity);
        }
        return true;
    }
    if (n > kMaxInlineLength) {
        char* buffer = static_cast<char*>(allocate(capacity));
        // The zero fill supplies the terminator at n, which this branch does not write separately.
        std::memset(buffer, 0, capacity);
        // Must precede the heap_ fields: length() still reads the inline tag, and those fields
        // overwrite the inline text.
        std::memcpy(buffer, local_.text, size_t(length()));
        heap_.tag = kHeapTag;
        heap_.size = uint32_t(n) + 1;
        heap_.capacity = capacity;
        heap_.buffer = buffer;
        return true;
    }
    local_.tag = uint8_t(n + 1);
    local_.text[n] = 0;
    return true;
}

void String::append(const char* text, int count) {
    if (!text || count <= 0) return;
    const int old = length();
    if (text >= c_str() && text < c_str() + old) { // appending a part of itself
        // Growing may move the block that `text` points into, so the piece is copied first.
        const String copy(text, count);
        if (copy.length() == count) append(copy.c_str(), count);
        return;
    }
    // Counted wide, so that two long texts never wrap round to a short one.
    if (int64_t(old) + count > kMaxLength || !resize(old + count)) return;
    std::memcpy(data() + old, text, size_t(count));
    invalidateHash();
}

String& String::operator+=(const char* text) {
    if (text) append(text, textLength(text));
    return *this;
}

void String::appendChar(uint32_t codePoint) {
    char buffer[8];
    int position = 0;
    // At most 6 bytes are written. A value above INT32_MAX turns negative, encodes to nothing and
    // appends nothing.
    encodeUtf8Char(buffer, &position, int32_t(codePoint));
    append(buffer, position);
}

void String::setFromWide(const uint16_t* text) {
    String result;
    for (; text && *text; ++text)
        result.appendChar(*text);
    *this = result;
}

uint32_t String::utf8CharAt(int index) const {
    const char* cursor = c_str();
    uint32_t codePoint = decodeNextChar(&cursor);
    // Walks from the start, so the cost grows with the index. The 0 of the terminator ends the
    // walk early.
    for (int i = 0; i < index && codePoint; ++i)
        codePoint = decodeNextChar(&cursor);
    return codePoint;
}

namespace {

String mapCodePoints(const String& text, int (*map)(int)) {
    String result;
    const char* cursor = text.c_str();
    // Stops at the first zero byte. Only values below 0x80 go to the C function, whose argument
    // must fit an unsigned char; others pass unchanged.
    while (uint32_t codePoint = decodeNextChar(&cursor))
        result.appendChar(codePoint < 0x80 ? uint32_t(map(int(codePoint))) : codePoint);
    return result;
}

} // namespace

String String::toUpperUTF8() const {
    return mapCodePoints(*this, &::toupper);
}

String String::toLowerUTF8() const {
    return mapCodePoints(*this, &::tolower);
}

void String::computeHashNoCase() const {
    const int32_t h = hashTextNoCase(c_str(), length());
    // A hash whose 24 bits are all set looks like one not computed, and is simply computed again
    // at each request.
    flags_ = (flags_ & ~kHashMask) | (uint32_t(h) & kHashMask);
}

void String::findFacts() const {
    // Set whatever is found, so that a text with neither fact is not searched again. strpbrk stops
    // at the first zero byte, memchr covers the full length.
    uint8_t facts = kFactsKnown;
    if (std::strpbrk(c_str(), ":.")) facts |= kPathSeparatorFact;
    if (std::memchr(c_str(), 0, size_t(length()))) facts |= kZeroInsideFact;
    facts_ = facts;
}

void String::setPermanent(bool permanent) {
    flags_ = permanent ? (flags_ | kPermanentFlag) : (flags_ & ~kPermanentFlag);
}

bool String::operator==(const char* text) const {
    // A null pointer equals no string, not even an empty one.
    return text && std::strcmp(c_str(), text) == 0;
}

bool StringI::equalsNoCase(const String& other) const {
    return length() == other.length() && compareNoCase(c_str(), other.c_str()) == 0;
}

int compareNoCase(const char* a, const char* b) {
    return ::strcasecmp(a, b);
}

int copyString(char* destination, int capacity, const char* source) {
    if (!destination || !source || capacity <= 0) return kOutOfRange;
    const size_t length = std::strlen(source);
    // The terminator counts: a capacity of 4 takes "abc" but not "abcd".
    if (length + 1 > size_t(capacity)) {
        destination[0] = 0;
        return kOutOfRange;
    }
    std::memcpy(destination, source, length + 1);
    return 0;
}

int copyChars(char* destination, int destinationCapacity, const char* source, int count) {
    if (!destination || !source || destinationCapacity < count) return 1;
    int i = 0;
    for (; i < count && source[i]; ++i)
        destination[i] = source[i];
    // The terminator is written where there is room: four characters copied into a capacity of 4
    // get none.
    if (i < destinationCapacity) destination[i] = 0;
    return 0;
}

} // namespace plume
