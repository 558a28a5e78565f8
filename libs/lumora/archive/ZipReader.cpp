#include "lumora/archive/ZipReader.h"

#include "lumora/archive/ZipCentralDirectory.h"
#include "lumora/archive/ZipHeaderWindow.h"
#include "lumora/archive/ZipPoolReadFile.h"
#include "lumora/core/LittleEndian.h"
#include "lumora/core/Printer.h"
#include "lumora/core/Sorting.h"
#include "lumora/io/LimitReadFile.h"
#include "lumora/io/MemoryReadFile.h"

#include <sys/mman.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <new>

namespace lumora {
namespace io {
namespace {

// Fills every field of the header where the table keeps it.
void parseLocalHeader(const unsigned char* raw, SZipFileHeader& header) {
    header.signature = core::readLE32(raw);
    header.versionToExtract = core::readLE16(raw + 4);
    header.generalPurposeFlags = core::readLE16(raw + 6);
    header.compressionMethod = core::readLE16(raw + 8);
    header.lastModTime = core::readLE16(raw + 10);
    header.lastModDate = core::readLE16(raw + 12);
    header.crc32 = core::readLE32(raw + 14);
    header.compressedSize = core::readLE32(raw + 18);
    header.uncompressedSize = core::readLE32(raw + 22);
    header.fileNameLength = core::readLE16(raw + 26);
    header.extraFieldLength = core::readLE16(raw + 28);
}

// Bytes of the entry data that the archive must hold for the entry to open.
uint64_t bytesNeeded(const SZipFileHeader& header) {
    if (header.compressionMethod == kZipMethodStored)
        return std::max(header.compressedSize, header.uncompressedSize);
    return header.compressedSize;
}

// A deflated entry cannot inflate to more than 1,032 times its compressed size.
bool hasPlausibleSizes(const SZipFileHeader& header) {
    if (header.uncompressedSize > static_cast<uint32_t>(INT32_MAX)) return false;
    return header.compressionMethod != kZipMethodDeflate ||
           header.uncompressedSize <= kZipMaxDeflateRatio * header.compressedSize;
}

// Compressed bytes read at a time while inflating: a large entry never needs a copy of its whole data.
constexpr uint32_t kInflateChunkBytes = 256 * 1024;
// Inflated bytes offered at a time: their CRC is taken while they are still in the cache, and each
// call copies only its last 32 KiB into zlib's window, so fewer, larger steps copy less.
constexpr uint32_t kInflateStepBytes = 256 * 1024;
// The transparent huge page size of x86-64 Linux; blocks of two or more are prepared for filling.
constexpr uintptr_t kHugePageBytes = 2 * 1024 * 1024;
constexpr uint32_t kLargeBlockBytes = 2 * kHugePageBytes;

// Asks the system to back the pages inside `block` ahead of its filling. A fresh block otherwise takes
// one page fault per 4 KiB page as inflate first writes it, which costs as much as inflating: huge
// pages make that one per 2 MiB, and populating the range makes all of them in one call. Only whole
// aligned huge pages inside the range are backed by them, and every page is written anyway, so no more
// memory is used. Both are hints: where the system has neither, the block fills as before.
void prepareForFilling(unsigned char* block, uint32_t size) {
    const auto pageBytes = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto address = reinterpret_cast<uintptr_t>(block);
    void* const start = reinterpret_cast<void*>((address + pageBytes - 1) & ~(pageBytes - 1));
    const size_t length = ((address + size) & ~(pageBytes - 1)) - reinterpret_cast<uintptr_t>(start);
#ifdef MADV_HUGEPAGE
    madvise(start, length, MADV_HUGEPAGE);
#endif
#ifdef MADV_POPULATE_WRITE
    madvise(start, length, MADV_POPULATE_WRITE);
#endif
}

std::unique_ptr<unsigned char[]> allocateEntryBlock(uint32_t size) {
    std::unique_ptr<unsigned char[]> block(new (std::nothrow) unsigned char[size]);
    if (block && size >= kLargeBlockBytes) prepareForFilling(block.get(), size);
    return block;
}

// Inflates the entry's data, read from `source` in chunks, straight into `output`. Only a stream that
// ends, fills the entry exactly and matches its CRC is the entry's content.
bool inflateFrom(IReadFile& source, const SZipFileHeader& header, unsigned char* output) {
    const uint32_t chunkSize = std::min(header.compressedSize, kInflateChunkBytes);
    std::unique_ptr<unsigned char[]> chunk(new (std::nothrow) unsigned char[chunkSize]);
    z_stream stream{};
    if (!chunk || inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
    stream.next_out = output;
    uint32_t unread = header.compressedSize;
    uint32_t unoffered = header.uncompressedSize;
    uLong crc = crc32(0L, Z_NULL, 0);
    int result = Z_OK;
    while (result == Z_OK) {
        if (stream.avail_in == 0 && unread > 0) {
            const auto bytes = static_cast<int32_t>(std::min(unread, chunkSize));
            if (source.read(chunk.get(), bytes) != bytes) break;
            unread -= static_cast<uint32_t>(bytes);
            stream.next_in = chunk.get();
            stream.avail_in = static_cast<uInt>(bytes);
        }
        if (stream.avail_out == 0 && unoffered > 0) {
            stream.avail_out = std::min(unoffered, kInflateStepBytes);
            unoffered -= stream.avail_out;
        }
        unsigned char* const written = stream.next_out;
        // A call that answers Z_OK made progress. One that cannot answers Z_BUF_ERROR and ends the
        // loop: a stream cut short, or one that goes on past the entry's size.
        result = inflate(&stream, Z_NO_FLUSH);
        crc = crc32(crc, written, static_cast<uInt>(stream.next_out - written));
    }
    inflateEnd(&stream);
    return result == Z_STREAM_END && stream.total_out == header.uncompressedSize && crc == header.crc32;
}

} // namespace

bool CZipReader::isZipFile(IReadFile* file) {
    const int32_t saved = file->getPos();
    unsigned char signature[4] = {};
    file->seek(0);
    const int32_t bytes = file->read(signature, 4);
    file->seek(saved);
    return bytes == 4 && core::readLE32(signature) == kZipLocalHeaderSignature;
}

CZipReader::CZipReader(ReadFilePtr file, bool ignoreCase, bool ignorePaths, uint32_t poolSize)
    : file_(std::move(file)),
      flags_((ignoreCase ? kIgnoreCase : 0) | (ignorePaths ? kIgnorePaths : 0) | (poolSize ? kPooled : 0)) {
    if (!file_) return;
    scanLocalHeaders();
    sortByLookupKey(entries_);
    if (poolSize >= 2) extraHandles_.reserve(poolSize - 1);
}

CZipReader::CZipReader(bool ignoreCase, bool ignorePaths)
    : flags_((ignoreCase ? kIgnoreCase : 0) | (ignorePaths ? kIgnorePaths : 0)) {}

CZipReader::~CZipReader() = default;

// One pass over the local headers from the file's position, through a window of the file. Each entry
// is read straight into the table's next place rather than built aside and copied in.
void CZipReader::scanLocalHeaders() {
    // One place more: the walk ends by reading into the place after the last entry.
    entries_.reserve(CZipCentralDirectory::recordedEntryCount(*file_) + 1);
    CZipHeaderWindow window(*file_);
    std::unique_ptr<CZipCentralDirectory> centralDirectory;
    for (uint64_t headerOffset = static_cast<uint64_t>(file_->getPos());;) {
        SZipFileEntry& entry = entries_.emplace_back();
        const uint64_t next = readLocalEntry(window, headerOffset, centralDirectory, entry);
        if (!next) {
            entries_.pop_back();
            return;
        }
        if (!hasPlausibleSizes(entry.header)) entries_.pop_back();
        headerOffset = next;
    }
}

// Reads the entry whose local header is at `headerOffset`; answers where the next header would be, or 0
// where the table ends: another signature, or an entry the archive does not hold whole.
uint64_t CZipReader::readLocalEntry(CZipHeaderWindow& window, uint64_t headerOffset,
                                    std::unique_ptr<CZipCentralDirectory>& centralDirectory,
                                    SZipFileEntry& entry) {
    const uint64_t fileSize = window.fileSize();
    const unsigned char* raw = window.bytesAt(headerOffset, kZipLocalHeaderBytes);
    if (!raw) return 0;
    parseLocalHeader(raw, entry.header);
    if (entry.header.signature != kZipLocalHeaderSignature) return 0;

    const uint64_t nameOffset = headerOffset + kZipLocalHeaderBytes;
    if (!readNames(window, nameOffset, entry)) return 0;
    const uint64_t dataOffset = nameOffset + entry.header.fileNameLength + entry.header.extraFieldLength;

    uint64_t descriptorBytes = 0;
    if (entry.header.generalPurposeFlags & kZipFlagDataDescriptor) {
        // The sizes follow the data, so only the central directory tells where the data ends.
        if (!centralDirectory) centralDirectory.reset(new CZipCentralDirectory(*file_));
        const CZipCentralDirectory::SRecord* record =
            centralDirectory->find(static_cast<uint32_t>(headerOffset));
        if (!record) return 0;
        entry.header.crc32 = record->crc32;
        entry.header.compressedSize = record->compressedSize;
        entry.header.uncompressedSize = record->uncompressedSize;
        descriptorBytes = 12;
    }
    if (entry.header.compressedSize == kZip64SizeMarker ||
        entry.header.uncompressedSize == kZip64SizeMarker) {
        os::Printer::logWithHint("zip64 entries are not supported; the archive's table ends before",
                                 entry.simpleName.data(), ELL_ERROR);
        return 0;
    }
    const uint64_t dataEnd = dataOffset + uint64_t(entry.header.compressedSize);
    // An archive cut inside an entry (or inside its extra field) ends the table there.
    if (dataOffset + bytesNeeded(entry.header) > fileSize) return 0;
    entry.dataOffset = static_cast<uint32_t>(dataOffset);
    if (descriptorBytes) {
        unsigned char signature[4];
        if (window.read(dataEnd, signature, sizeof(signature)) &&
            core::readLE32(signature) == kZipDataDescriptorSignature)
            descriptorBytes += 4;
    }
    if (dataEnd + descriptorBytes > fileSize) return 0;
    return dataEnd + descriptorBytes;
}

// The name is read up to its first zero byte and split as pak names are (splitArchiveName), in place:
// one pass finds its end, folds its case and finds its last '/'.
bool CZipReader::readNames(CZipHeaderWindow& window, uint64_t offset, SZipFileEntry& entry) {
    const uint16_t length = entry.header.fileNameLength;
    char* const name = names_.allocate(length);
    if (!window.read(offset, name, length)) return false;
    const bool foldCase = ignoresCase();
    const char* slash = nullptr;
    char* end = name;
    for (; end != name + length && *end; ++end) {
        if (foldCase && *end >= 'A' && *end <= 'Z') *end = static_cast<char>(*end - 'A' + 'a');
        if (*end == '/') slash = end;
    }
    *end = '\0';
    entry.storedName = std::string_view(name, static_cast<size_t>(end - name));
    entry.simpleName = entry.storedName;
    // A '/' in first place does not split.
    if (!slash || slash == name) return true;
    const size_t pathLength = static_cast<size_t>(slash - name) + 1;
    entry.path = entry.storedName.substr(0, pathLength);
    if (ignoresPaths()) entry.simpleName = entry.storedName.substr(pathLength);
    return true;
}

int CZipReader::findFile(const char* name) const {
    const std::string wanted = normalizeArchiveName(name, ignoresCase(), ignoresPaths());
    SZipFileEntry key;
    key.simpleName = wanted;
    return core::binary_search(entries_, key);
}

ReadFilePtr CZipReader::openFile(const char* name) {
    const int index = findFile(name);
    return index < 0 ? nullptr : createReadFile(index);
}

ReadFilePtr CZipReader::createReadFile(int index) {
    const SZipFileEntry& entry = entries_[index];
    switch (entry.header.compressionMethod) {
    case kZipMethodStored:
        return openStoredEntry(entry);
    case kZipMethodDeflate:
        return inflateEntry(entry);
    default:
        os::Printer::logWithHint("file has unsupported compression method.", entry.simpleName.data(),
                                 ELL_ERROR);
        return nullptr;
    }
}

ReadFilePtr CZipReader::openStoredEntry(const SZipFileEntry& entry) {
    const auto size = static_cast<int32_t>(entry.header.uncompressedSize);
    if (!(flags_ & kPooled)) {
        file_->seek(static_cast<int32_t>(entry.dataOffset));
        return ReadFilePtr(new CLimitReadFile(file_, size, entry.simpleName.data(), nullptr, false));
    }
    std::unique_ptr<SPoolLease> lease(new SPoolLease());
    acquireHandle(*lease);
    lease->handle->seek(static_cast<int32_t>(entry.dataOffset));
    return ReadFilePtr(new CZipPoolReadFile(this, std::move(lease), size, entry.simpleName.data()));
}

bool CZipReader::inflateEntryData(const SZipFileEntry& entry, unsigned char* output) {
    if (!(flags_ & kPooled)) {
        file_->seek(static_cast<int32_t>(entry.dataOffset));
        return inflateFrom(*file_, entry.header, output);
    }
    // A pooled archive's handles may be in use on other threads: read through one of its own.
    SPoolLease lease;
    acquireHandle(lease);
    lease.handle->seek(static_cast<int32_t>(entry.dataOffset));
    const bool intact = inflateFrom(*lease.handle, entry.header, output);
    releaseHandle(lease);
    return intact;
}

// The inflated bytes go straight into the block the returned memory file owns: no copy of the
// compressed data is kept and nothing is copied afterwards.
ReadFilePtr CZipReader::inflateEntry(const SZipFileEntry& entry) {
    const char* name = entry.simpleName.data();
    const uint32_t outputSize = entry.header.uncompressedSize;
    std::unique_ptr<unsigned char[]> output = allocateEntryBlock(outputSize);
    if (!output) {
        os::Printer::logWithHint("Not enough memory for decompressing", name, ELL_ERROR);
        return nullptr;
    }
    if (!inflateEntryData(entry, output.get())) {
        os::Printer::logWithHint("Error decompressing", name, ELL_ERROR);
        return nullptr;
    }
    return createMemoryReadFile(output.release(), static_cast<int32_t>(outputSize), entry.storedName.data(),
                                true);
}

void CZipReader::acquireHandle(SPoolLease& lease) {
    twf::ScopedLock<twf::Mutex> hold(poolLock_);
    const int slot = openPooledFiles_;
    if (slot > static_cast<int>(extraHandles_.size())) extraHandles_.push_back(file_->reopen(false));
    lease.slot = slot;
    lease.handle = handleAt(slot);
    if (static_cast<int>(leases_.size()) <= slot) leases_.resize(slot + 1);
    leases_[slot] = &lease;
    ++openPooledFiles_;
}

void CZipReader::releaseHandle(SPoolLease& lease) {
    // The last handle in use moves into the freed slot, so the slots in use stay 0 to count - 1.
    twf::ScopedLock<twf::Mutex> hold(poolLock_);
    const int last = --openPooledFiles_;
    std::swap(handleAt(lease.slot), handleAt(last));
    leases_[lease.slot] = leases_[last];
    leases_[lease.slot]->slot = lease.slot;
    leases_[last] = nullptr;
}

int CZipReader::trimPool() {
    twf::ScopedLock<twf::Mutex> hold(poolLock_);
    if (openPooledFiles_ < 2) return 0;
    const int keep = openPooledFiles_ - 1;
    const int released = static_cast<int>(extraHandles_.size()) - keep;
    extraHandles_.resize(keep);
    return released;
}

int CZipReader::getExtraHandleCount() const {
    twf::ScopedLock<twf::Mutex> hold(poolLock_);
    return static_cast<int>(extraHandles_.size());
}

} // namespace io
} // namespace lumora
