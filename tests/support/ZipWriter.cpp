/*
 * Assembles a zip archive in a string from the entries added so far. finish() makes two passes:
 * the first writes each local header with its data and notes offset, CRC and compressed size, the
 * second repeats these in the central directory, and the end record closes the archive. CRC and
 * uncompressed size come from an entry's content even when its payload is replaced, which is how
 * headers and data can be made to disagree.
 */
#include "support/ZipWriter.h"

#include "support/ByteWriter.h"

#include <zlib.h>

#include <stdexcept>

namespace testsupport {
namespace {

constexpr uint16_t kDataDescriptorFlag = 0x0008;
constexpr uint16_t kVersion = 20;
// DOS format: the hour sits above bit 11 (12 << 11 = 0x6000). In the date, the years since 1980
// sit above bit 9 and the month above bit 5: 40 << 9 | 1 << 5 | 1 = 0x5021. Fixed values keep the
// headers the same on every run.
constexpr uint16_t kTime = 0x6000; // 12:00:00
constexpr uint16_t kDate = 0x5021; // 2020-01-01

constexpr uint32_t kZip64Marker = 0xFFFFFFFF;
constexpr uint16_t kZip64ExtraId = 0x0001;
constexpr uint16_t kZip64ExtraSize = 16; // the uncompressed and the compressed size, 8 bytes each

// What the central directory needs from the local pass; the offset is that of the local header's
// signature.
struct Written {
    uint32_t offset;
    uint32_t crc;
    uint32_t compressedSize;
};

uint32_t crcOf(const std::string& bytes) {
    return static_cast<uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// A replaced payload is taken as it is, whatever the method says, so a deflated entry can hold
// bytes that do not inflate.
std::string encode(const ZipWriter::Entry& entry) {
    if (entry.replacePayload) return entry.payload;
    return entry.method == ZipWriter::kDeflated ? ZipWriter::deflateRaw(entry.content) : entry.content;
}

// Version, flags, method, time and date: the fields both header kinds share after their first.
void writeCommonFields(ByteWriter& out, const ZipWriter::Entry& entry) {
    out.u16(kVersion);
    out.u16(entry.dataDescriptor ? kDataDescriptorFlag : 0);
    out.u16(entry.method);
    out.u16(kTime);
    out.u16(kDate);
}

// The sizes of the header's own fields, and the zip64 extra field that then holds them.
void writeSizes(ByteWriter& out, const ZipWriter::Entry& entry, uint32_t compressed, uint32_t uncompressed) {
    out.u32(entry.zip64 ? kZip64Marker : compressed);
    out.u32(entry.zip64 ? kZip64Marker : uncompressed);
}

// The 4 bytes are the extra field's own id and size, so a zip64 entry states 20. This must match
// what writeExtraField() writes, or a reader would look for the data in the wrong place.
uint16_t extraFieldSize(const ZipWriter::Entry& entry) {
    return entry.zip64 ? 4 + kZip64ExtraSize : 0;
}

// The uncompressed size comes first here, the reverse of the header's own fields. The zeros are
// the high halves of the 8-byte little-endian sizes.
void writeExtraField(ByteWriter& out, const ZipWriter::Entry& entry, uint32_t compressed,
                     uint32_t uncompressed) {
    if (!entry.zip64) return;
    out.u16(kZip64ExtraId);
    out.u16(kZip64ExtraSize);
    out.u32(uncompressed);
    out.u32(0);
    out.u32(compressed);
    out.u32(0);
}

Written writeLocal(ByteWriter& out, const ZipWriter::Entry& entry) {
    const std::string payload = encode(entry);
    // The offset has to be read before the signature below is written.
    const Written written{static_cast<uint32_t>(out.size()), crcOf(entry.content),
                          static_cast<uint32_t>(payload.size())};
    const auto contentSize = static_cast<uint32_t>(entry.content.size());
    out.u32(0x04034b50);
    writeCommonFields(out, entry);
    // With a data descriptor the local header leaves CRC and sizes at zero.
    out.u32(entry.dataDescriptor ? 0 : written.crc);
    writeSizes(out, entry, entry.dataDescriptor ? 0 : written.compressedSize,
               entry.dataDescriptor ? 0 : contentSize);
    out.u16(static_cast<uint16_t>(entry.name.size()));
    out.u16(extraFieldSize(entry));
    out.bytes(entry.name);
    writeExtraField(out, entry, written.compressedSize, contentSize);
    out.bytes(payload);
    // The descriptor follows the data directly: 12 bytes, or 16 with its signature.
    if (entry.dataDescriptor) {
        if (entry.descriptorSignature) out.u32(0x08074b50);
        out.u32(written.crc);
        out.u32(written.compressedSize);
        out.u32(contentSize);
    }
    return written;
}

// CRC and sizes are given here even for an entry with a data descriptor, so a reader of the
// directory finds what the local header left at zero.
void writeCentral(ByteWriter& out, const ZipWriter::Entry& entry, const Written& written) {
    out.u32(0x02014b50);
    out.u16(kVersion); // made by
    writeCommonFields(out, entry);
    out.u32(written.crc);
    const auto contentSize = static_cast<uint32_t>(entry.content.size());
    writeSizes(out, entry, written.compressedSize, contentSize);
    out.u16(static_cast<uint16_t>(entry.name.size()));
    out.u16(extraFieldSize(entry));
    out.u16(0); // comment
    out.u16(0); // disk
    out.u16(0); // internal attributes
    out.u32(0); // external attributes
    out.u32(written.offset);
    out.bytes(entry.name);
    writeExtraField(out, entry, written.compressedSize, contentSize);
}

} // namespace

void ZipWriter::add(const Entry& entry) {
    entries_.push_back(entry);
}

void ZipWriter::addStored(const std::string& name, const std::string& content, bool dataDescriptor) {
    Entry entry;
    entry.name = name;
    entry.content = content;
    entry.method = kStored;
    entry.dataDescriptor = dataDescriptor;
    add(entry);
}

// The method stays at Entry's default, kDeflated.
void ZipWriter::addDeflated(const std::string& name, const std::string& content, bool dataDescriptor) {
    Entry entry;
    entry.name = name;
    entry.content = content;
    entry.dataDescriptor = dataDescriptor;
    add(entry);
}

// written[i] belongs to entries_[i], so both loops must keep the same order. Without entries the
// archive is just the end record of 22 bytes. The writer is left unchanged, so more entries can be
// added and finish() called again.
std::string ZipWriter::finish() const {
    std::string archive;
    ByteWriter out(archive);
    std::vector<Written> written;
    for (const Entry& entry : entries_)
        written.push_back(writeLocal(out, entry));
    const auto directoryOffset = static_cast<uint32_t>(out.size());
    for (size_t i = 0; i < entries_.size(); ++i)
        writeCentral(out, entries_[i], written[i]);
    const auto directorySize = static_cast<uint32_t>(out.size()) - directoryOffset;
    out.u32(0x06054b50);
    out.u16(0);
    out.u16(0);
    out.u16(static_cast<uint16_t>(entries_.size()));
    out.u16(static_cast<uint16_t>(entries_.size()));
    out.u32(directorySize);
    out.u32(directoryOffset);
    out.u16(0);
    return archive;
}

std::string ZipWriter::deflateRaw(const std::string& bytes) {
    z_stream stream{};
    // Negative window bits make zlib leave out its header and trailer, as zip entries require.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    // The bound, valid only after the initialisation, leaves room for the whole result, so a
    // single call with Z_FINISH can reach Z_STREAM_END.
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    // Comes before the check so that zlib's memory is released on failure too.
    deflateEnd(&stream);
    if (result != Z_STREAM_END) throw std::runtime_error("deflate failed");
    out.resize(stream.total_out);
    return out;
}

} // namespace testsupport
