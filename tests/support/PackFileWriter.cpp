#include "support/PackFileWriter.h"

#include "support/ByteWriter.h"

#include <lzma.h>

#include <stdexcept>

namespace testsupport {
namespace {

constexpr size_t kSizeOffset = 5;
constexpr int kSizeBytes = 8;
constexpr uint16_t kVersion = 1;
constexpr uint32_t kHeaderSize = 16;
constexpr size_t kStreamHeaderSize = 13;
constexpr uint32_t kDataEntrySize = 13; // kind, offset, size, name length
constexpr uint32_t kHugeCount = 0x80000000u;
constexpr uint32_t kLongName = 2000;
constexpr char kMissingBytes = 7;
constexpr uint32_t kPastTheEnd = 0xFFFFFF00u;
constexpr char kUnsupportedProperties = char(225); // above (4 * 5 + 4) * 9 + 8

std::string onlyEntry(const std::string& name, const std::string& stored) {
    PackFileWriter writer;
    writer.addStored(name, stored);
    return writer.finish();
}

std::string cutTable() {
    PackFileWriter writer;
    for (const char* name : {"a.bin", "b.bin", "c.bin"})
        writer.add(name, name);
    return writer.finish().substr(0, kHeaderSize + kDataEntrySize + 2);
}

std::string hugeCount() {
    PackFileWriter writer;
    writer.add("first.bin", "first");
    return writer.finish(kHugeCount);
}

std::string twelveByteEntry() {
    PackFileWriter writer;
    writer.add("good.bin", "before the damage");
    writer.addStored("short.bin", LzmaAloneStream("short").substr(0, 12));
    return writer.finish();
}

std::string placed(bool shiftOffset) {
    PackFileWriter writer;
    PackFileWriter::Entry& entry = writer.add("placed.bin", "placed somewhere");
    entry.overridePlace = true;
    entry.offset = shiftOffset ? kPastTheEnd : 0;
    entry.size = uint32_t(entry.stored.size()) + (shiftOffset ? 0 : 1);
    return writer.finish();
}

std::string undecodable() {
    std::string stream = LzmaAloneStream(std::string(5000, 'z') + "tail");
    for (size_t i = kStreamHeaderSize; i < stream.size(); ++i)
        stream[i] = char(0xFF);
    return onlyEntry("bad.bin", stream);
}

std::string streamCutShort() {
    std::string content;
    for (int i = 0; i < 4000; ++i)
        content += std::to_string(i * 7919);
    const std::string stream = LzmaAloneStream(content);
    return onlyEntry("cut.bin", stream.substr(0, stream.size() / 2));
}

// The stream ends at its end mark before the size its header gives.
std::string endsBeforeItsSize() {
    std::string stream = LzmaAloneStream("three");
    stream[kSizeOffset] = char(stream[kSizeOffset] + kMissingBytes);
    return onlyEntry("short-output.bin", stream);
}

std::string unsupportedProperties() {
    std::string stream = LzmaAloneStream("props");
    stream[0] = kUnsupportedProperties;
    return onlyEntry("props.bin", stream);
}

} // namespace

std::string LzmaAloneStream(const std::string& content, uint32_t preset) {
    lzma_options_lzma options;
    if (lzma_lzma_preset(&options, preset)) throw std::runtime_error("no such LZMA preset");
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_alone_encoder(&stream, &options) != LZMA_OK) throw std::runtime_error("no LZMA encoder");
    std::string out(content.size() + content.size() / 2 + 1024, '\0');
    stream.next_in = reinterpret_cast<const uint8_t*>(content.data());
    stream.avail_in = content.size();
    stream.next_out = reinterpret_cast<uint8_t*>(&out[0]);
    stream.avail_out = out.size();
    const lzma_ret result = lzma_code(&stream, LZMA_FINISH);
    const size_t written = out.size() - stream.avail_out;
    lzma_end(&stream);
    if (result != LZMA_STREAM_END) throw std::runtime_error("LZMA encoding failed");
    out.resize(written);
    uint64_t size = content.size();
    for (int i = 0; i < kSizeBytes; ++i, size >>= 8)
        out[kSizeOffset + i] = char(size & 0xFF);
    return out;
}

PackFileWriter::Entry& PackFileWriter::add(const std::string& name, const std::string& content) {
    return addStored(name, LzmaAloneStream(content));
}

PackFileWriter::Entry& PackFileWriter::addStored(const std::string& name, const std::string& stored) {
    Entry entry;
    entry.name = name;
    entry.stored = stored;
    entries_.push_back(entry);
    return entries_.back();
}

PackFileWriter::Entry& PackFileWriter::addOther(char kind, const std::string& name) {
    Entry& entry = addStored(name, std::string());
    entry.kind = kind;
    return entry;
}

std::string PackFileWriter::finish(int64_t count) const {
    std::string tableBytes, dataBytes, packBytes;
    ByteWriter table(tableBytes), data(dataBytes), pack(packBytes);
    for (const Entry& entry : entries_) {
        tableBytes.push_back(entry.kind);
        if (entry.kind == 'T') {
            table.u32(entry.overridePlace ? entry.offset : uint32_t(data.size()));
            table.u32(entry.overridePlace ? entry.size : uint32_t(entry.stored.size()));
        }
        table.u32(uint32_t(entry.name.size()));
        table.bytes(entry.name);
        data.bytes(entry.stored);
    }
    pack.bytes("PACK");
    pack.u16(kVersion);
    pack.u16(0);
    pack.u32(uint32_t(kHeaderSize + table.size()));
    pack.u32(count < 0 ? uint32_t(entries_.size()) : uint32_t(count));
    return packBytes + tableBytes + dataBytes;
}

std::vector<DamagedPack> DamagedPacks() {
    return {{"CutTable", cutTable()},
            {"HugeCount", hugeCount()},
            {"LongName", onlyEntry(std::string(kLongName, 'n'), LzmaAloneStream("long"))},
            {"TwelveByteEntry", twelveByteEntry()},
            {"OffsetPastTheEnd", placed(true)},
            {"SizePastTheEnd", placed(false)},
            {"UndecodableData", undecodable()},
            {"StreamCutShort", streamCutShort()},
            {"EndsBeforeItsSize", endsBeforeItsSize()},
            {"UnsupportedProperties", unsupportedProperties()}};
}

} // namespace testsupport
