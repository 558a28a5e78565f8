#include "support/PackFileWriter.h"

namespace testsupport {
namespace {

constexpr size_t kSizeOffset = 5;
constexpr uint32_t kHeaderSize = 16;
constexpr size_t kStreamHeaderSize = 13;
constexpr uint32_t kDataEntrySize = 13; // kind, offset, size, name length
constexpr uint32_t kHugeCount = 0x80000000u;
constexpr uint32_t kLongName = 2000;
constexpr char kMissingBytes = 7;
constexpr uint32_t kPastTheEnd = 0xFFFFFF00u;
constexpr char kUnsupportedProperties = char(225); // above (4 * 5 + 4) * 9 + 8
constexpr uint32_t kClaimedSize = 0xFB000000u;     // about 4 GB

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

std::string longName() {
    return onlyEntry(std::string(kLongName, 'n'), LzmaAloneStream("long"));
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

// The header's size is gigabytes; the stream yields a few bytes.
std::string claimsGigabytes() {
    std::string stream = LzmaAloneStream("small");
    for (size_t i = 0; i < sizeof(kClaimedSize); ++i)
        stream[kSizeOffset + i] = char(kClaimedSize >> (8 * i));
    return onlyEntry("huge.bin", stream);
}

} // namespace

std::vector<DamagedPack> DamagedPacks() {
    return {{"CutTable", cutTable},
            {"HugeCount", hugeCount},
            {"LongName", longName},
            {"TwelveByteEntry", twelveByteEntry},
            {"OffsetPastTheEnd", [] { return placed(true); }},
            {"SizePastTheEnd", [] { return placed(false); }},
            {"UndecodableData", undecodable},
            {"StreamCutShort", streamCutShort},
            {"EndsBeforeItsSize", endsBeforeItsSize},
            {"UnsupportedProperties", unsupportedProperties},
            {"ClaimsGigabytes", claimsGigabytes}};
}

} // namespace testsupport
