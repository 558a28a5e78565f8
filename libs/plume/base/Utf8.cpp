/*
 * Decodes and encodes single characters of zero-terminated UTF-8, in the wide form with sequences
 * of up to 6 bytes. Counting and cutting are loops over the decoder, so a broken sequence counts
 * there as a character, just as it does when read. A result of 0 means the end and stops those
 * loops.
 */
#include "plume/base/Utf8.h"

#include "plume/base/String.h"

namespace plume {

namespace {

constexpr int kMaxSequence = 6;
// The lowest value of a sequence of 1 to 6 bytes; anything below is an overlong form.
constexpr uint32_t kLowest[kMaxSequence + 1] = {0, 0, 0x80, 0x800, 0x10000, 0x200000, 0x4000000};
constexpr uint32_t kSurrogateFirst = 0xD800;
constexpr uint32_t kSurrogateLast = 0xDFFF;

// The sequence length announced by a lead byte and its value bits, or 0 for a stray byte.
int sequenceLength(uint8_t lead, uint32_t* bits) {
    // The lead's high bits give the length, its low bits start the value: 0xC3 means 2 bytes and
    // value bits 3.
    if ((lead & 0xE0) == 0xC0) return *bits = lead & 0x1F, 2;
    if ((lead & 0xF0) == 0xE0) return *bits = lead & 0x0F, 3;
    if ((lead & 0xF8) == 0xF0) return *bits = lead & 0x07, 4;
    if ((lead & 0xFC) == 0xF8) return *bits = lead & 0x03, 5;
    if ((lead & 0xFE) == 0xFC) return *bits = lead & 0x01, 6;
    return 0;
}

} // namespace

uint32_t decodeNextChar(const char** cursor) {
    const uint8_t lead = uint8_t(**cursor);
    // The cursor is not moved, so further calls keep returning 0 and cannot run past the
    // terminator.
    if (lead == 0) return 0;
    ++*cursor;
    if (lead < 0x80) return lead;
    uint32_t value = 0;
    const int length = sequenceLength(lead, &value);
    if (length == 0) return kReplacementChar;
    for (int i = 1; i < length; ++i) {
        const uint8_t next = uint8_t(**cursor);
        // Text that ends inside a sequence reads as the end, with the cursor left on the
        // terminator.
        if (next == 0) return 0;
        // The byte that does not continue the sequence is left unread and starts the next
        // character.
        if ((next & 0xC0) != 0x80) return kReplacementChar;
        // Each further byte adds 6 bits: C3 A9 gives (3 << 6) | 0x29 = 233.
        value = (value << 6) | (next & 0x3F);
        ++*cursor;
    }
    // C0 80 would decode to 0 and look like the end of the text; as an overlong form it is
    // replaced instead.
    if (value < kLowest[length]) return kReplacementChar;
    if (length == 3 && ((value >= kSurrogateFirst && value <= kSurrogateLast) || value > kReplacementChar))
        return kReplacementChar;
    return value;
}

void encodeUtf8Char(char* buffer, int* position, int32_t codePoint) {
    if (codePoint < 0) return;
    const uint32_t c = uint32_t(codePoint);
    int length = 1;
    // The length test comes first and keeps the index inside kLowest. 233 is at least 0x80 but
    // below 0x800, so it takes 2 bytes.
    while (length < kMaxSequence && c >= kLowest[length + 1])
        ++length;
    if (length == 1) {
        buffer[(*position)++] = char(c);
        return;
    }
    static const uint8_t leadMarks[kMaxSequence + 1] = {0, 0, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};
    // The lead takes the bits above the 6-bit groups: for 233, 0xC0 | 3 is C3, and the loop adds
    // A9.
    buffer[(*position)++] = char(leadMarks[length] | (c >> (6 * (length - 1))));
    for (int i = length - 2; i >= 0; --i)
        buffer[(*position)++] = char(0x80 | ((c >> (6 * i)) & 0x3F));
}

int utf8Length(const char* bytes, int byteCount) {
    int count = 0;
    const char* cursor = bytes;
    // The limit is tested where a character starts, so one that begins before it is counted whole.
    while (cursor < bytes + byteCount && decodeNextChar(&cursor))
        ++count;
    return count;
}

void utf8Substring(String* out, const char* text, int start, int end) {
    const char* cursor = text;
    // Stops at the terminator, so a start past the end yields an empty string.
    for (int i = 0; i < start && decodeNextChar(&cursor); ++i) {
    }
    const char* first = cursor;
    for (int i = start; i < end && decodeNextChar(&cursor); ++i) {
    }
    *out = String(first, int(cursor - first));
}

} // namespace plume
