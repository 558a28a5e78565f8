#include "engine/pack/PackFile.h"

#include "core/files/DocumentFiles.h"
#include "core/files/RelativePaths.h"
#include "core/settings/SettingsStore.h"
#include "twf/log/Log.h"

#include <lzma/LzmaDec.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr long kCountOffset = 8;                            // the first 8 header bytes are not read
constexpr uint32_t kHeaderSize = 16;                        // the table starts behind the header
constexpr uint32_t kMinEntrySize = 5;                       // a kind byte and a name length
constexpr uint32_t kStreamHeaderSize = LZMA_PROPS_SIZE + 8; // properties, then the 64-bit size
constexpr uint32_t kOutputSizeOffset = LZMA_PROPS_SIZE;
constexpr size_t kFirstOutputBlock = 64 * 1024;

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;
using Buffer = std::unique_ptr<uint8_t, void (*)(void*)>;

File openForReading(const std::string& path) {
    return File(std::fopen(path.c_str(), "rb"), &std::fclose);
}

// Not zero-filled: what is read or decoded into it is all that is used of it.
Buffer allocate(size_t size) {
    return Buffer(static_cast<uint8_t*>(std::malloc(size ? size : 1)), &std::free);
}

uint32_t readUint32(const uint8_t* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

bool readUint32(std::FILE* file, uint32_t& value) {
    uint8_t bytes[4];
    if (std::fread(bytes, 1, sizeof(bytes), file) != sizeof(bytes)) return false;
    value = readUint32(bytes);
    return true;
}

bool fileSize(std::FILE* file, uint64_t& size) {
    if (fseeko(file, 0, SEEK_END) != 0) return false;
    const off_t end = ftello(file);
    if (end < 0) return false;
    size = uint64_t(end);
    return true;
}

bool damaged(const std::string& path, const char* what) {
    twf::logf(twf::kStandardError, twf::LogSeverity::Error, "Pack %s: %s\n", path.c_str(), what);
    return false;
}

constexpr char kPackEnding[] = ".pack";

bool endsWith(const std::string& text, const std::string& ending) {
    return text.size() >= ending.size() &&
           text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// Why an entry may not be written under its name, or null: a name must stay below the install folder,
// name each folder plainly and leave alone the files the game keeps there itself (the settings stores'
// and the packs waiting to be installed).
const char* refusal(const std::string& name) {
    if (const char* why = RelativePathRefusal(name)) return why;
    if (SettingsStore::IsStoreFile(name)) return "a settings file of the caches folder";
    if (endsWith(name, kPackEnding)) return "a pack file";
    return nullptr;
}

bool refused(const std::string& path, const std::string& name, const char* why) {
    twf::logf(twf::kStandardError, twf::LogSeverity::Error, "Pack %s: entry \"%s\" refused: %s\n",
              path.c_str(), name.c_str(), why);
    return false;
}

void* lzmaAlloc(void*, size_t size) {
    return std::malloc(size);
}

void lzmaFree(void*, void* address) {
    std::free(address);
}

// Decodes the stream behind its header into `output`, which grows with what the stream yields up to
// `size`: a damaged header's size sets no memory aside. True when exactly `size` bytes came out.
bool decodeWhole(const uint8_t* stream, uint32_t streamSize, uint32_t size, Buffer& output) {
    ISzAlloc allocator = {&lzmaAlloc, &lzmaFree};
    CLzmaDec state;
    LzmaDec_Construct(&state);
    if (LzmaDec_AllocateProbs(&state, stream, LZMA_PROPS_SIZE, &allocator) != SZ_OK) return false;
    LzmaDec_Init(&state);
    // The decoder addresses its dictionary by position only, so the output may move as it grows.
    state.dic = output.get();
    state.dicBufSize = 0;
    const uint8_t* input = stream + kStreamHeaderSize;
    SizeT left = streamSize - kStreamHeaderSize;
    while (state.dicPos < size) {
        if (state.dicPos == state.dicBufSize) {
            const SizeT grown =
                std::min<SizeT>(size, std::max<SizeT>(kFirstOutputBlock, 2 * state.dicBufSize));
            auto* moved = static_cast<uint8_t*>(std::realloc(output.get(), grown));
            if (!moved) break;
            output.release();
            output.reset(moved);
            state.dic = moved;
            state.dicBufSize = grown;
        }
        const SizeT before = state.dicPos;
        SizeT consumed = left;
        ELzmaStatus status = LZMA_STATUS_NOT_SPECIFIED;
        const SRes result =
            LzmaDec_DecodeToDic(&state, state.dicBufSize, input, &consumed, LZMA_FINISH_ANY, &status);
        input += consumed;
        left -= consumed;
        if (result != SZ_OK || (state.dicPos == before && consumed == 0)) break;
    }
    const bool whole = state.dicPos == size;
    LzmaDec_FreeProbs(&state, &allocator);
    return whole;
}

} // namespace

void PackFile::AllocateEntries(uint32_t count) {
    entries_.assign(count, PackEntry());
}

void PackFile::SetEntry(uint32_t index, uint8_t kind, const std::string& name, uint32_t offset,
                        uint32_t size) {
    PackEntry& entry = entries_[index];
    entry.kind = kind;
    entry.name = name;
    entry.offset = offset;
    entry.size = size;
}

bool PackReader::Open(const std::string& path, PackFile& pack) const {
    const File file = openForReading(path);
    if (!file) return damaged(path, "cannot be opened");
    pack.SetPath(path);
    uint64_t size = 0;
    uint32_t dataOffset = 0, count = 0;
    if (!fileSize(file.get(), size) || std::fseek(file.get(), kCountOffset, SEEK_SET) != 0 ||
        !readUint32(file.get(), dataOffset) || !readUint32(file.get(), count))
        return damaged(path, "header cut short");
    if (uint64_t(count) * kMinEntrySize > size - kHeaderSize) return damaged(path, "entry table cannot fit");
    pack.SetDataOffset(dataOffset);
    pack.AllocateEntries(count);
    std::string name;
    for (uint32_t i = 0; i < count; ++i) {
        const int kind = std::fgetc(file.get());
        if (kind == EOF) return damaged(path, "entry table cut short");
        uint32_t offset = 0, stored = 0, nameLength = 0;
        if (kind == PackEntry::kData && (!readUint32(file.get(), offset) || !readUint32(file.get(), stored)))
            return damaged(path, "entry table cut short");
        if (!readUint32(file.get(), nameLength)) return damaged(path, "entry table cut short");
        if (nameLength > kMaxNameLength) return damaged(path, "entry name too long");
        name.resize(nameLength);
        if (std::fread(&name[0], 1, nameLength, file.get()) != nameLength)
            return damaged(path, "entry table cut short");
        if (const char* why = refusal(name)) return refused(path, name, why);
        pack.SetEntry(i, uint8_t(kind), name, offset, stored);
    }
    return true;
}

bool PackReader::ExtractEntry(const PackFile& pack, uint32_t index, const std::string& folder) const {
    const PackEntry& entry = pack.GetEntry(index);
    const std::string& path = pack.GetPath();
    if (const char* why = refusal(entry.name)) return refused(path, entry.name, why);
    if (entry.kind != PackEntry::kData) return true;
    if (entry.size < kStreamHeaderSize) return damaged(path, "entry shorter than its stream header");
    const File file = openForReading(path);
    uint64_t size = 0;
    if (!file || !fileSize(file.get(), size)) return damaged(path, "cannot be opened");
    const uint64_t start = uint64_t(pack.GetDataOffset()) + entry.offset;
    if (start > size || entry.size > size - start)
        return damaged(path, "entry lies past the end of the file");
    Buffer input = allocate(entry.size);
    if (!input || fseeko(file.get(), off_t(start), SEEK_SET) != 0 ||
        std::fread(input.get(), 1, entry.size, file.get()) != entry.size)
        return damaged(path, "entry cannot be read");

    // Only the low 32 bits of the 64-bit uncompressed size count.
    const uint32_t outputSize = readUint32(input.get() + kOutputSizeOffset);
    Buffer output = allocate(0);
    if (!decodeWhole(input.get(), entry.size, outputSize, output))
        return damaged(path, "entry does not decode");
    if (!WriteDocumentFile(output.get(), outputSize, (folder + entry.name).c_str()))
        return damaged(path, "entry cannot be written");
    return true;
}
