// CResFile, part: reading an image and checking its references.
#include "lumora/collada/ResFile.h"

#include "lumora/collada/ResFileFormat.h"
#include "lumora/collada/ResFileManager.h"
#include "lumora/collada/ResFileReadStream.h"
#include "lumora/collada/ResImageRegistry.h"
#include "lumora/core/EngineAllocation.h"
#include "lumora/core/LittleEndian.h"
#include "lumora/core/Printer.h"

#include <cstring>

namespace lumora {
namespace collada {

using namespace resimage;

namespace {

// A block from the engine's allocator with room for at least one byte.
uint8_t* allocateBlock(uint32_t size) {
    // An empty chunk or an empty region asks for one byte, so no request for zero bytes reaches
    // the allocator.
    return static_cast<uint8_t*>(EngineAlloc(size ? size : 1, 0));
}

} // namespace

// What the header says, checked against itself and the stream before anything is allocated.
struct CResFile::SLoadedImage {
    uint8_t header[kHeaderSize];
    uint32_t entryCount = 0;
    uint32_t chunkCount = 0;
    std::vector<uint32_t> table;

    // The header starts the file, so a field's file offset is also its index into this array.
    uint32_t field(uint32_t offset) const { return core::readLE32(header + offset); }
};

// The stream's seek and read take signed 32-bit arguments, so a larger position or count is turned
// away before a cast could make it negative. A count of 0 succeeds on the seek alone. After a
// short read the buffer may be partly filled although the answer is false.
bool CResFileReadStream::readAt(uint32_t position, void* buffer, uint32_t count) {
    if (position > static_cast<uint32_t>(INT32_MAX) || count > static_cast<uint32_t>(INT32_MAX)) return false;
    if (!seek(static_cast<int32_t>(position), false)) return false;
    return count == 0 || read(buffer, static_cast<int32_t>(count)) == static_cast<int32_t>(count);
}

// The answer is false in every case, so a check can log its reason and leave in one statement.
bool CResFile::fail(const char* reason) const {
    os::Printer::logf(ELL_ERROR, "Cannot load %s: %s", name_.c_str(), reason);
    return false;
}

// The steps build on each other: readImage sets the layout members and allocates image_, then data
// and chunks are read into place, and relocate comes last because its checks look into both.
bool CResFile::load(CResFileReadStream& stream) {
    SLoadedImage loaded;
    const int32_t streamSize = stream.getSize();
    if (streamSize < 0 || !stream.readAt(0, loaded.header, kHeaderSize)) return fail("a truncated header");
    if (std::memcmp(loaded.header + kMagicField, kMagic, sizeof(kMagic)) != 0)
        return fail("not a resource image");
    if (!readImage(stream, loaded)) return false;
    // The external image has to be loaded before relocate runs, since cross references are looked
    // up among the images that are current at that moment.
    if (base_ == kLowBase && !loadExternalFile(stream, loaded.field(kExternalNameField))) return false;
    // The offset table is left out of image_: the byte at file offset dataStart_ lands directly
    // behind the 60 header bytes. The table itself lives only in loaded, until relocate has gone
    // through it.
    if (!stream.readAt(dataStart_, image_ + kHeaderSize, imageSize_ - kHeaderSize) ||
        !readChunks(stream, loaded))
        return fail("a truncated image");
    return relocate(loaded.table);
}

// Derives the layout: header, offset table, data, chunk region, streamed region, in that order.
// With a total size of 1000, 10 entries, a chunk region of 200 and a streamed size of 100, the
// data runs from 100 (60 + 40) to 700 (1000 - 300), and image_ takes 660 bytes (60 + 600).
bool CResFile::readImage(CResFileReadStream& stream, SLoadedImage& loaded) {
    base_ = loaded.field(kBaseField);
    totalSize_ = loaded.field(kTotalSizeField);
    loaded.entryCount = loaded.field(kEntryCountField);
    chunkRegionSize_ = loaded.field(kChunkRegionSizeField);
    loaded.chunkCount = loaded.field(kChunkCountField);
    separateChunks_ = loaded.field(kSeparateChunksField) != 0;
    streamedSize_ = loaded.field(kStreamedSizeField);
    if (base_ != kLowBase && base_ != kHighBase) return fail("a base outside both halves");
    if (loaded.field(kTablePositionField) != kHeaderSize) return fail("an offset table away from the header");
    if (totalSize_ > static_cast<uint32_t>(stream.getSize())) return fail("a size larger than the file");
    // Computed in 64 bits, because an entry count of 0x40000000 would give a table of 0 bytes in
    // 32 bits and pass the checks below.
    const uint64_t tableBytes = uint64_t{4} * loaded.entryCount;
    const uint64_t dataStart = kHeaderSize + tableBytes;
    const uint64_t outside = uint64_t{chunkRegionSize_} + streamedSize_;
    // The first test guards the second: totalSize_ - outside would wrap if the outer regions were
    // larger than the whole.
    if (outside > totalSize_ || dataStart > totalSize_ - outside)
        return fail("regions larger than the image");
    if (uint64_t{kChunkDirectoryEntrySize} * loaded.chunkCount > chunkRegionSize_)
        return fail("a chunk directory larger than its region");
    dataStart_ = static_cast<uint32_t>(dataStart);
    dataLimit_ = totalSize_ - static_cast<uint32_t>(outside);
    imageSize_ = kHeaderSize + (dataLimit_ - dataStart_);

    // Resized only now, when the checks have bounded the table by the size of the file.
    loaded.table.resize(loaded.entryCount);
    if (!stream.readAt(kHeaderSize, loaded.table.data(), static_cast<uint32_t>(tableBytes)))
        return fail("a truncated offset table");
    image_ = allocateBlock(imageSize_);
    std::memcpy(image_, loaded.header, kHeaderSize);
    return true;
}

bool CResFile::loadExternalFile(CResFileReadStream& stream, uint32_t recordOffset) {
    uint32_t length = 0;
    if (!stream.readAt(recordOffset, &length, sizeof(length)))
        return fail("a truncated external-file record");
    // A length of 0 or 1 leaves no room for a name beside its terminator. It means that there is
    // no external file, which is not an error.
    if (length < 2) return true;
    if (length > kMaxExternalNameBytes) return fail("an external-file name of more than 256 bytes");
    char name[kMaxExternalNameBytes];
    // Rounds up to a multiple of 4, so 13 becomes 16. The limit of 256 is itself such a multiple,
    // so the padded length still fits the buffer.
    const uint32_t padded = (length + 3) & ~3u;
    if (!stream.readAt(recordOffset + 4, name, padded)) return fail("a truncated external-file record");
    // The terminator must lie within the stated length; one found only in the padding does not
    // count.
    if (!std::memchr(name, 0, length)) return fail("an unterminated external-file name");
    // The images it shares are loaded first; their file stays with this one.
    if (CResFileManager* manager = CResFileManager::getInstance()) addExternal(manager->load(name));
    return true;
}

// Matches the whole directory with the region first and allocates afterwards, so the blocks are
// sized from numbers known to fit the file.
bool CResFile::readChunks(CResFileReadStream& stream, SLoadedImage& loaded) {
    if (chunkRegionSize_ == 0 || loaded.chunkCount == 0) return true;
    const uint32_t directoryBytes = kChunkDirectoryEntrySize * loaded.chunkCount;
    std::vector<uint32_t> directory(2 * size_t{loaded.chunkCount});
    if (!stream.readAt(dataLimit_, directory.data(), directoryBytes)) return false;
    const uint32_t dataBytes = chunkRegionSize_ - directoryBytes;
    // Chunks follow the directory one after the other, each at the offset its entry gives.
    uint64_t next = uint64_t{dataLimit_} + directoryBytes;
    chunks_.resize(loaded.chunkCount);
    for (size_t k = 0; k < chunks_.size(); ++k) {
        chunks_[k].size = directory[2 * k];
        chunks_[k].reference = directory[2 * k + 1];
        // Directory offsets include the base. With dataLimit_ at 700 and two chunks, the directory
        // takes 16 bytes and the first chunk must be at base_ + 716; if its size is 40, the second
        // must be at base_ + 756.
        if (chunks_[k].reference != static_cast<uint32_t>(base_ + next)) {
            chunks_.clear();
            return fail("a chunk directory that does not match its chunks");
        }
        next += chunks_[k].size;
    }
    // The sizes must add up to exactly the region, which also keeps each chunk inside the shared
    // block below. The 64-bit sum cannot wrap back to a matching value.
    if (next != uint64_t{dataLimit_} + chunkRegionSize_) {
        chunks_.clear();
        return fail("chunk sizes that do not fill their region");
    }
    uint32_t position = dataLimit_ + directoryBytes;
    // Chunks either share one block, filled by the single read at the end, or get a block each,
    // filled inside the loop. In both cases chunk.data points into memory held by chunkBlocks_.
    if (!separateChunks_) chunkBlocks_.push_back(allocateBlock(dataBytes));
    for (SChunk& chunk : chunks_) {
        if (separateChunks_) chunkBlocks_.push_back(allocateBlock(chunk.size));
        chunk.data = separateChunks_ ? chunkBlocks_.back()
                                     : chunkBlocks_[0] + (position - dataLimit_ - directoryBytes);
        if (separateChunks_ && !stream.readAt(position, chunk.data, chunk.size)) return false;
        position += chunk.size;
    }
    return separateChunks_ || stream.readAt(dataLimit_ + directoryBytes, chunkBlocks_[0], dataBytes);
}

bool CResFile::relocate(const std::vector<uint32_t>& table) {
    // Done after the external load, which may have made another image current in this half.
    SResImageRegistry::instance().makeCurrent(this);
    uint16_t state = core::readLE16(image_ + kStateField);
    if (state & kRelocatedBit) return true;
    // The first entry only has to designate a place inside the image; the word found there is not
    // followed. For the others the word is checked too.
    for (size_t i = 0; i < table.size(); ++i)
        if (!checkEntry(table[i], i != 0)) return false;
    // The bit is set only when each entry has passed, so a failed check leaves it as the file had
    // it.
    state |= kRelocatedBit;
    std::memcpy(image_ + kStateField, &state, sizeof(state));
    return true;
}

bool CResFile::checkEntry(uint32_t entry, bool convertsWord) {
    // The subtraction wraps for the other half: base 0 with entry 0x80000100, and base 0x80000000
    // with entry 0x100, both give 0x80000100. As totalSize_ is at most INT32_MAX, such an offset
    // lies beyond it and is treated as a cross reference.
    const uint32_t offset = entry - base_;
    if (offset > totalSize_) return checkCrossPlace(entry, 4);
    if (offset <= dataLimit_) {
        const SResRecord word = local(offset);
        if (!word.holds(0, 4)) return fail("an offset-table entry outside the image");
        return !convertsWord || checkWord(word);
    }
    if (chunks_.empty()) return fail("a reference into the chunks of an image without chunks");
    // The loader has always passed over entries that fall on the chunk directory.
    const uint32_t directoryEnd = dataLimit_ + 12 + kChunkDirectoryEntrySize * getChunkCount();
    if (offset >= dataLimit_ + 4 && offset < directoryEnd) return true;
    const int32_t k = chunkHolding(entry);
    const SResRecord word = getChunk(k).at(entry - (k < 0 ? 0 : chunks_[static_cast<size_t>(k)].reference));
    if (!word.holds(0, 4)) return fail("an offset-table entry outside the chunks");
    return checkWord(word);
}

// The size is 4 for an offset-table entry, which needs a whole word in the other image, and 0 for
// the target of a word, whose extent is not known here.
bool CResFile::checkCrossPlace(uint32_t reference, uint32_t size) {
    const uint32_t half = halfOf(reference);
    // The image found first for a half is remembered, so later references are checked against that
    // same one even if the registry's current image changes meanwhile.
    if (!crossTargets_[half]) {
        boost::intrusive_ptr<CResFile> target = SResImageRegistry::instance().getCurrent(half);
        if (!target) return fail("a cross reference into a half without an image");
        // Callers come here only with an offset beyond this image's total size, so a reference
        // into its own half is out of range.
        if (target.get() == this) return fail("a cross reference past its image's data");
        addExternal(target);
        crossTargets_[half] = target.get();
    }
    if (!crossTargets_[half]->local(reference & ~kHalfBit).holds(0, size))
        return fail("a cross reference past its image's data");
    return true;
}

// A zero word is a null reference and passes. The tests before resolve apply to words of the image
// block only: a word inside a chunk is never tried as a cross reference and must resolve.
bool CResFile::checkWord(const SResRecord& word) {
    const uint32_t reference = word.u32(0);
    if (reference == 0) return true;
    const uint32_t offset = reference - base_;
    const bool inChunk = word.getBlock() != SResRecord::kImageBlock;
    if (!inChunk && offset > dataLimit_ && offset <= totalSize_ && chunks_.empty())
        return fail("a reference into the chunks of an image without chunks");
    if (!inChunk && offset > totalSize_) return checkCrossPlace(reference, 0);
    if (resolve(reference, word.getBlock())) return true;
    // When resolve finds nothing, the offset tells which part was hit: beyond dataLimit_ it is the
    // chunk region, below it the table that image_ leaves out.
    if (offset > dataLimit_) return fail("a reference that matches no chunk");
    return fail("a reference into the offset table");
}

} // namespace collada
} // namespace lumora
