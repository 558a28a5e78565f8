#include "engine/pack/PackFile.h"

#include "core/files/DocumentFiles.h"
#include "core/files/RelativePaths.h"
#include "core/settings/SettingsStore.h"
#include "twf/fs/Fs.h"
#include "twf/log/Log.h"

#include <lzma/LzmaDec.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>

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

// Why the entry's way below the Documents-relative folder may not be written, or null: a link there,
// to a folder of the way or as the file itself, could lead anywhere.
const char* linkOnTheWay(const std::string& folder, const std::string& name) {
    char root[twf::kMaxPath];
    twf::Fs::resolve(folder.c_str(), twf::FS_LOCATION_DOCUMENTS, root);
    if (!root[0]) return "a path too long";
    const std::string folderPath = std::string(root) + "/"; // the resolved path ends without one
    for (size_t end = name.find('/');; end = name.find('/', end + 1)) {
        const std::string way = folderPath + name.substr(0, end);
        struct stat info {};
        if (lstat(way.c_str(), &info) != 0) return nullptr; // nothing there yet, so nothing below it
        if (S_ISLNK(info.st_mode)) return "a link on its way";
        if (end == std::string::npos) return nullptr;
    }
}

// Where the entry's stored bytes start in the file; false (logged) when they cannot all lie in it.
bool storedBytesAt(const PackFile& pack, const PackEntry& entry, uint64_t fileBytes, uint64_t& start) {
    const std::string& path = pack.GetPath();
    if (entry.size < kStreamHeaderSize) return damaged(path, "entry shorter than its stream header");
    start = uint64_t(pack.GetDataOffset()) + entry.offset;
    if (start > fileBytes || entry.size > fileBytes - start)
        return damaged(path, "entry lies past the end of the file");
    return true;
}

// False (logged) when the entry would unpack to more than an entry may.
bool withinEntryBound(const std::string& path, const PackEntry& entry, uint32_t decodedSize) {
    if (decodedSize <= PackReader::kMaxEntryBytes) return true;
    twf::logf(twf::kStandardError, twf::LogSeverity::Error,
              "Pack %s: entry \"%s\" refused: it unpacks to %" PRIu32 " bytes, more than the %" PRIu32
              " an entry may\n",
              path.c_str(), entry.name.c_str(), decodedSize, PackReader::kMaxEntryBytes);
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

// Reads the entry's stored bytes and decodes them whole into `output`; false (logged) when they lie
// outside the file, cannot be read, would unpack past what an entry may or do not decode.
bool decodeEntry(const PackFile& pack, const PackEntry& entry, Buffer& output, uint32_t& outputSize) {
    const std::string& path = pack.GetPath();
    const File file = openForReading(path);
    uint64_t fileBytes = 0, start = 0;
    if (!file || !fileSize(file.get(), fileBytes)) return damaged(path, "cannot be opened");
    if (!storedBytesAt(pack, entry, fileBytes, start)) return false;
    Buffer input = allocate(entry.size);
    if (!input || fseeko(file.get(), off_t(start), SEEK_SET) != 0 ||
        std::fread(input.get(), 1, entry.size, file.get()) != entry.size)
        return damaged(path, "entry cannot be read");
    // Only the low 32 bits of the 64-bit uncompressed size count.
    outputSize = readUint32(input.get() + kOutputSizeOffset);
    if (!withinEntryBound(path, entry, outputSize)) return false;
    if (!decodeWhole(input.get(), entry.size, outputSize, output))
        return damaged(path, "entry does not decode");
    return true;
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

bool PackReader::CheckEntries(const PackFile& pack, const std::string& folder) const {
    const std::string& path = pack.GetPath();
    const File file = openForReading(path);
    uint64_t fileBytes = 0;
    if (!file || !fileSize(file.get(), fileBytes)) return damaged(path, "cannot be opened");
    uint64_t total = 0;
    for (uint32_t i = 0; i < pack.GetEntryCount(); ++i) {
        const PackEntry& entry = pack.GetEntry(i);
        if (entry.kind != PackEntry::kData) continue;
        uint64_t start = 0;
        uint8_t size[sizeof(uint32_t)];
        if (!storedBytesAt(pack, entry, fileBytes, start)) return false;
        if (fseeko(file.get(), off_t(start + kOutputSizeOffset), SEEK_SET) != 0 ||
            std::fread(size, 1, sizeof(size), file.get()) != sizeof(size))
            return damaged(path, "entry cannot be read");
        const uint32_t decoded = readUint32(size);
        if (!withinEntryBound(path, entry, decoded)) return false;
        total += decoded;
        if (const char* why = linkOnTheWay(folder, entry.name)) return refused(path, entry.name, why);
    }
    if (total <= kMaxPackBytes) return true;
    twf::logf(twf::kStandardError, twf::LogSeverity::Error,
              "Pack %s: refused: its entries unpack to %" PRIu64 " bytes, more than the %" PRIu64
              " a pack may\n",
              path.c_str(), total, kMaxPackBytes);
    return false;
}

PackReader::Outcome PackReader::ExtractEntry(const PackFile& pack, uint32_t index,
                                             const std::string& folder) const {
    const PackEntry& entry = pack.GetEntry(index);
    const std::string& path = pack.GetPath();
    const char* why = refusal(entry.name);
    if (!why && entry.kind != PackEntry::kData) return ENTRY_DONE;
    if (!why) why = linkOnTheWay(folder, entry.name);
    if (why) {
        refused(path, entry.name, why);
        return ENTRY_REFUSED;
    }
    Buffer output = allocate(0);
    uint32_t outputSize = 0;
    if (!decodeEntry(pack, entry, output, outputSize)) return ENTRY_REFUSED;
    if (!WriteDocumentFile(output.get(), outputSize, (folder + entry.name).c_str())) {
        damaged(path, "entry cannot be written");
        return ENTRY_NOT_WRITTEN;
    }
    return ENTRY_DONE;
}
