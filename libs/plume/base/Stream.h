#pragma once

#include "plume/base/Array.h"

#include <cstdint>

namespace plume {

class File;
class String;

// The reader of SWF data: bits most significant first, little-endian bytes, the SWF number forms,
// strings and the nesting of tags. Reads past the end of the source give 0.
class Stream {
public:
    // `compressed`: the source is the inflated body of a "CWS" file, positions counting after its header.
    Stream(File* source, bool compressed);
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    uint32_t readUInt(int bits);
    int32_t readSInt(int bits);
    bool readBool() { return readUInt(1) != 0; }
    void align() { unusedBits_ = 0; }

    uint8_t readU8();
    int8_t readS8() { return int8_t(readU8()); }
    uint16_t readU16();
    int16_t readS16() { return int16_t(readU16()); }
    uint32_t readU32();
    float readFixed();
    float readFloat16();
    double readDouble();
    uint32_t readVU32();

    // Each gives the bytes read up to the first zero byte.
    void readString(String* out);
    void readStringWithLength(String* out);
    void readFixedString(int bytes, String* out);
    // Up to `bytes` raw bytes into `buffer`; the count read.
    int32_t readBytes(void* buffer, int32_t bytes);

    int32_t getPosition();
    void setPosition(int32_t position);
    // Reads a tag header and opens the tag; returns its code.
    int openTag();
    // Moves to the end of the innermost open tag, whatever its loader read.
    void closeTag();
    int32_t getTagEndPosition() const { return tagEnds_.back(); }
    int getOpenTagCount() const { return tagEnds_.size(); }
    // Bytes of the innermost open tag that lie after the position; 0 when it was read to its end or the
    // data has ended.
    int32_t getTagBytesLeft();

    bool isCompressed() const { return compressed_; }
    File* getFile() const { return source_; }

private:
    File* source_;
    bool compressed_;
    uint8_t currentByte_ = 0;
    uint8_t unusedBits_ = 0;
    array<int32_t> tagEnds_;
    array<char> scratch_;
};

} // namespace plume
