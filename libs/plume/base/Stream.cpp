/*
 * Turns the bytes of a File into the numbers, strings and nested tags of SWF data. readUInt takes
 * bits from one buffered byte, while the byte-sized readers call align first, so leftover bits are
 * dropped and the next value starts on a whole byte. Short reads raise no error: number buffers
 * are zeroed beforehand and string loops stop. openTag pushes the end position of a tag and
 * closeTag pops it and seeks there, so the two must be paired, innermost first.
 */
#include "plume/base/Stream.h"

#include "plume/base/File.h"
#include "plume/base/String.h"

#include <cstring>

namespace plume {

namespace {

constexpr int kScratchReserve = 256;
constexpr int kShortLengthMask = 63;
constexpr int kTagCodeShift = 6;
constexpr int kMaxVU32Bytes = 5;
constexpr uint32_t kFloat16ExponentShift = 10;
constexpr uint32_t kFloat16ExponentMask = 0x1F;
constexpr uint32_t kFloat16MantissaMask = 0x3FF;
// FLOAT16 carries an exponent bias of 16; a single float's is 127.
constexpr uint32_t kFloat16ExponentRebias = 127 - 16;

// Starts from the last byte, the most significant: {0x34, 0x12} gives 0x1234. At most 4 bytes fit
// the result.
uint32_t littleEndian(const uint8_t* bytes, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

} // namespace

Stream::Stream(File* source, bool compressed) : source_(source), compressed_(compressed) {
    scratch_.reserve(kScratchReserve);
}

uint32_t Stream::readUInt(int bits) {
    uint32_t value = 0;
    while (bits > 0) {
        if (unusedBits_ == 0) {
            currentByte_ = readU8();
            unusedBits_ = 8;
        }
        // The request ends inside this byte: its upper unread bits are taken and the rest stay for
        // the next call. With 0x78 fresh, 5 bits give 15 and leave 3 unused.
        if (bits < unusedBits_) {
            unusedBits_ = uint8_t(unusedBits_ - bits);
            value = (value << bits) | ((currentByte_ >> unusedBits_) & ((1u << bits) - 1));
            return value;
        }
        // Takes all that is left of the byte. An exact fit comes here too, so the next call
        // fetches a new byte.
        value = (value << unusedBits_) | (currentByte_ & ((1u << unusedBits_) - 1));
        bits -= unusedBits_;
        unusedBits_ = 0;
    }
    return value;
}

int32_t Stream::readSInt(int bits) {
    // Records may give a width of 0, and the sign shift below would then be by -1.
    if (bits <= 0) return 0;
    const uint32_t value = readUInt(bits);
    if (bits >= 32) return int32_t(value);
    const uint32_t sign = 1u << (bits - 1);
    // Sign extension: for 5 bits, 30 ^ 16 is 14, and 14 - 16 is -2.
    return int32_t((value ^ sign) - sign);
}

uint8_t Stream::readU8() {
    align();
    uint8_t byte = 0;
    source_->read(&byte, 1);
    return byte;
}

uint16_t Stream::readU16() {
    align();
    uint8_t bytes[2] = {};
    source_->read(bytes, 2);
    return uint16_t(littleEndian(bytes, 2));
}

uint32_t Stream::readU32() {
    align();
    uint8_t bytes[4] = {};
    source_->read(bytes, 4);
    return littleEndian(bytes, 4);
}

float Stream::readFixed() {
    // Signed 16.16 fixed point: 0x00018000 is 98304, giving 1.5.
    return float(int32_t(readU32())) / 65536.0f;
}

float Stream::readFloat16() {
    const uint32_t half = readU16();
    const uint32_t sign = (half & 0x8000u) << 16;
    const uint32_t exponent = (half >> kFloat16ExponentShift) & kFloat16ExponentMask;
    const uint32_t mantissa = (half & kFloat16MantissaMask) << (23 - kFloat16ExponentShift);
    uint32_t bits = sign | mantissa;
    // An exponent of 0 is not rebiased, so a zero stays zero and keeps its sign. 0x4000 has
    // exponent 16, which becomes 127, the value 1.0.
    if (exponent != 0) bits |= (exponent + kFloat16ExponentRebias) << 23;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double Stream::readDouble() {
    align();
    uint8_t bytes[8] = {};
    source_->read(bytes, 8);
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | bytes[i];
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

uint32_t Stream::readVU32() {
    uint32_t value = 0;
    for (int i = 0; i < kMaxVU32Bytes; ++i) {
        const uint8_t byte = readU8();
        // Seven bits a byte, lowest group first: E5 8E 26 gives 101 + (14 << 7) + (38 << 14) =
        // 624485. Of a fifth byte just the low 4 bits fit, and the loop ends there even if its top
        // bit is set.
        value |= uint32_t(byte & 0x7F) << (7 * i);
        if (!(byte & 0x80)) break;
    }
    return value;
}

void Stream::readString(String* out) {
    align();
    scratch_.resize(0);
    for (;;) {
        char c = 0;
        // The end of the data closes the string like a zero byte, keeping what was read so far.
        if (source_->read(&c, 1) != 1 || c == 0) break;
        scratch_.push_back(c);
    }
    *out = String(scratch_.data() ? scratch_.data() : "", scratch_.size());
}

void Stream::readStringWithLength(String* out) {
    readFixedString(readU8(), out);
}

void Stream::readFixedString(int bytes, String* out) {
    align();
    scratch_.resize(0);
    char chunk[kScratchReserve];
    // The whole field is consumed even when a zero byte ends its text early, so the position lands
    // after the field. A count of 0 or less reads nothing and gives an empty string.
    while (bytes > 0) {
        const int32_t want = bytes < kScratchReserve ? bytes : kScratchReserve;
        const int32_t got = source_->read(chunk, want);
        for (int32_t i = 0; i < got; ++i)
            scratch_.push_back(chunk[i]);
        if (got < want) break;
        bytes -= got;
    }
    int length = 0;
    while (length < scratch_.size() && scratch_[length] != 0)
        ++length;
    *out = String(length ? scratch_.data() : "", length);
}

int32_t Stream::readBytes(void* buffer, int32_t bytes) {
    align();
    return bytes > 0 ? source_->read(buffer, bytes) : 0;
}

int32_t Stream::getPosition() {
    // Bytes are fetched whole, so in the middle of a bit field this is already past the byte being
    // taken apart.
    return source_->tell();
}

void Stream::setPosition(int32_t position) {
    // The buffered bits belong to the old position and must not leak into reads at the new one.
    align();
    source_->seek(position);
}

int Stream::openTag() {
    align();
    // A header cut short by the end of the data opens an empty end tag: the tag it began is not there.
    uint8_t bytes[4] = {};
    const uint32_t header = source_->read(bytes, 2) == 2 ? littleEndian(bytes, 2) : 0;
    // The code sits above a 6-bit length: 0x0243 is code 9 with 3 bytes. A length of 63 means that
    // the real one follows in 4 bytes.
    int code = int(header >> kTagCodeShift);
    int64_t length = header & kShortLengthMask;
    if (length == kShortLengthMask) {
        const bool whole = source_->read(bytes, 4) == 4;
        length = whole ? littleEndian(bytes, 4) : 0;
        if (!whole) code = 0;
    }
    // Measured from after the header, and in 64 bits, because a 32-bit length added to the
    // position can exceed int32_t; such an end is clamped.
    const int64_t end = int64_t(getPosition()) + length;
    tagEnds_.push_back(end > INT32_MAX ? INT32_MAX : int32_t(end));
    return code;
}

void Stream::closeTag() {
    // Requires an open tag, as back() and pop_back() are called without a test.
    const int32_t end = tagEnds_.back();
    tagEnds_.pop_back();
    source_->seek(end);
    align();
}

int32_t Stream::getTagBytesLeft() {
    // A tag that claims more than the data holds ends with the data: loops over what is left stop there.
    if (source_->eof()) return 0;
    const int32_t left = getTagEndPosition() - getPosition();
    // A loader that read beyond its tag would give a negative count, reported as 0.
    return left > 0 ? left : 0;
}

} // namespace plume
