/*
 * Compresses entries with liblzma and assembles them into a pack held in one string. Adding only
 * collects entries and returns the collected one, so that the caller can alter it before finish.
 * That method walks the entries once, growing the table and the data area side by side, and builds
 * the header afterwards because it needs the table's length.
 */
#include "packwriter/PackFileWriter.h"

#include <lzma.h>

#include <stdexcept>

namespace packwriter {
namespace {

constexpr size_t kSizeOffset = 5;
constexpr int kSizeBytes = 8;
constexpr uint16_t kVersion = 1;
constexpr uint32_t kHeaderSize = 16;
constexpr int kBitsPerByte = 8;
constexpr unsigned kByteMask = 0xFF;

// Appends the value's bytes, lowest first.
template <typename T> void putLittleEndian(std::string& out, T value) {
    for (size_t i = 0; i < sizeof(T); ++i)
        out.push_back(static_cast<char>(value >> (i * kBitsPerByte) & kByteMask));
}

} // namespace

std::string LzmaAloneStream(const std::string& content, uint32_t preset) {
    lzma_options_lzma options;
    if (lzma_lzma_preset(&options, preset)) throw std::runtime_error("no such LZMA preset");
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_alone_encoder(&stream, &options) != LZMA_OK) throw std::runtime_error("no LZMA encoder");
    // One lzma_code call must take all the input and end the stream, so the buffer leaves room for
    // data that does not shrink: 1000 bytes of content get 2524. Running out of room ends in the
    // exception below.
    std::string out(content.size() + content.size() / 2 + 1024, '\0');
    stream.next_in = reinterpret_cast<const uint8_t*>(content.data());
    stream.avail_in = content.size();
    stream.next_out = reinterpret_cast<uint8_t*>(&out[0]);
    stream.avail_out = out.size();
    const lzma_ret result = lzma_code(&stream, LZMA_FINISH);
    const size_t written = out.size() - stream.avail_out;
    // Released before the result is checked, so that the throw does not leak the encoder.
    lzma_end(&stream);
    if (result != LZMA_STREAM_END) throw std::runtime_error("LZMA encoding failed");
    out.resize(written);
    uint64_t size = content.size();
    for (int i = 0; i < kSizeBytes; ++i, size >>= kBitsPerByte)
        out[kSizeOffset + i] = char(size & kByteMask);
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
    // The reference lasts only until the next add, which may move the vector's elements.
    return entries_.back();
}

PackFileWriter::Entry& PackFileWriter::addOther(char kind, const std::string& name) {
    Entry& entry = addStored(name, std::string());
    entry.kind = kind;
    return entry;
}

std::string PackFileWriter::finish(int64_t count) const {
    std::string table, data, pack;
    for (const Entry& entry : entries_) {
        table.push_back(entry.kind);
        if (entry.kind == 'T') {
            // Offsets count from the start of the data area: after a single 10-byte entry the next
            // gets 10. An overridden place changes only the table; the stored bytes still go in
            // whole.
            putLittleEndian(table, entry.overridePlace ? entry.offset : uint32_t(data.size()));
            putLittleEndian(table, entry.overridePlace ? entry.size : uint32_t(entry.stored.size()));
        }
        putLittleEndian(table, uint32_t(entry.name.size()));
        table += entry.name;
        data += entry.stored;
    }
    pack += "PACK";
    putLittleEndian(pack, kVersion);
    putLittleEndian(pack, uint16_t(0));
    // One 'T' entry named "a" makes a 14-byte table, so its data starts at 30.
    putLittleEndian(pack, uint32_t(kHeaderSize + table.size()));
    putLittleEndian(pack, count < 0 ? uint32_t(entries_.size()) : uint32_t(count));
    return pack + table + data;
}

} // namespace packwriter
