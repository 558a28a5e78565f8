// CResFile, part: the run-time tables of the mesh records: cached mesh buffers and streamed blocks.
#include "lumora/collada/ResFile.h"
#include "lumora/core/EngineAllocation.h"
#include "lumora/io/IFileSystem.h"
#include "lumora/io/ReadFileAccessor.h"
#include "lumora/scene/MeshBuffer.h"
#include "lumora/scene/MeshRecords.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace lumora {
namespace collada {

using namespace meshrecord;

namespace {

constexpr uint32_t kWordSize = 4;

// Ids count downwards from kFirstStreamedBlock, so index 2 becomes kFirstStreamedBlock - 2.
// resolveStreamedWord reverses this, which works only while a block keeps its index.
int32_t blockId(size_t index) {
    return SResRecord::kFirstStreamedBlock - static_cast<int32_t>(index);
}

// Reads the block's data and relocation entries and checks every entry: it must name a whole word of
// the data whose offset, taken from the word itself, designates a place inside the data. Answers the
// data (owned by the caller) with the relocated words sorted, or null.
uint8_t* readBlock(const SResRecord& block, io::CReadFileAccessor& reader, std::vector<uint32_t>& words) {
    const int32_t count = block.i32(kBlockRelocationCount);
    const uint32_t fileOffset = block.u32(kBlockFileOffset);
    const uint32_t size = block.u32(kBlockDataSize);
    // The relocation entries come first in the file and the data follows directly: 3 entries at
    // offset 1000 put the data at 1012.
    const uint64_t dataOffset = uint64_t{fileOffset} + uint64_t{kWordSize} * static_cast<uint32_t>(count);
    // The count is limited to one entry per data word, and the data must end within the file. This
    // bounds the allocations and keeps the 32-bit casts below in range.
    if (count < 0 || size == 0 || size % kWordSize != 0 || static_cast<uint32_t>(count) > size / kWordSize ||
        dataOffset + size > static_cast<uint64_t>(reader.getSize()))
        return nullptr;
    uint8_t* data = static_cast<uint8_t*>(EngineAlloc(size, 0));
    std::vector<int32_t> entries(static_cast<size_t>(count));
    const int32_t entryBytes = count * static_cast<int32_t>(kWordSize);
    if (!data ||
        reader.read(static_cast<int32_t>(size), static_cast<int32_t>(dataOffset), data) !=
            static_cast<int32_t>(size) ||
        (count > 0 &&
         reader.read(entryBytes, static_cast<int32_t>(fileOffset), entries.data()) != entryBytes)) {
        EngineFree(data);
        return nullptr;
    }
    words.clear();
    for (int32_t i = 0; i < count; ++i) {
        // The entry's value counts from the entry's own place in the file.
        const int64_t word = int64_t{kWordSize} * i + entries[static_cast<size_t>(i)] - entryBytes;
        int32_t value = 0;
        // With 3 entries (12 bytes), entry 1 holding 24 gives 4 + 24 - 12 = 16: the word at offset
        // 16 of the data.
        const bool inside = word >= 0 && word % kWordSize == 0 && word + kWordSize <= size;
        if (inside) std::memcpy(&value, data + word, sizeof(value));
        // The word's value counts from the word itself: -8 at offset 16 leads to offset 8. A
        // target equal to size is already outside.
        const int64_t target = word + value;
        if (!inside || target < 0 || target >= size) {
            EngineFree(data);
            return nullptr;
        }
        words.push_back(static_cast<uint32_t>(word));
    }
    // Sorted for the binary search in resolveStreamedWord. The data keeps its relative values;
    // nothing is rewritten into addresses.
    std::sort(words.begin(), words.end());
    return data;
}

} // namespace

// The caller must hold runTimeTablesLock_. An entry is also found when its data has been released,
// so callers have to look at data or references as well.
CResFile::SStreamedBlock* CResFile::findStreamedBlock(const SResRecord& block) const {
    const auto found = streamedBlockIndex_.find(block.getAddress());
    return found == streamedBlockIndex_.end() ? nullptr
                                              : const_cast<SStreamedBlock*>(&streamedBlocks_[found->second]);
}

SResRecord CResFile::acquireStreamedBlock(const SResRecord& block, io::CReadFileAccessor& reader) {
    if (!block.holds(0, kBlockSize) || block.getFile() != this) return SResRecord();
    std::unique_lock<std::mutex> guard(runTimeTablesLock_);
    auto found = streamedBlockIndex_.find(block.getAddress());
    if (found == streamedBlockIndex_.end()) {
        streamedBlocks_.emplace_back();
        found = streamedBlockIndex_.emplace(block.getAddress(), streamedBlocks_.size() - 1).first;
    }
    // This reference is used again after the lock has been let go and retaken, so streamedBlocks_
    // must be a container whose elements stay in place while it grows.
    SStreamedBlock& entry = streamedBlocks_[found->second];
    if (!entry.data) {
        // Meshes of one block are built one at a time; the read needs no lock.
        guard.unlock();
        std::vector<uint32_t> words;
        uint8_t* data = readBlock(block, reader, words);
        guard.lock();
        // A failed read leaves the entry without data and without a new reference, so the next
        // call tries again.
        if (!data) return SResRecord();
        entry.data = data;
        entry.size = block.u32(kBlockDataSize);
        entry.relocatedWords = std::move(words);
    }
    ++entry.references;
    return SResRecord(this, entry.data, entry.data + entry.size, blockId(found->second));
}

SResRecord CResFile::acquireStreamedBlock(const SResRecord& block, io::IFileSystem* fileSystem) {
    // The reference is taken before the data is fetched, so a release by another holder cannot
    // free the block between the two calls. The streamed file is opened only when the block is not
    // in memory.
    if (addStreamedBlockReference(block)) return getStreamedBlockData(block);
    if (!fileSystem || streamedFileName_.empty()) return SResRecord();
    const io::ReadFilePtr opened = fileSystem->createAndOpenFile(streamedFileName_.c_str());
    if (!opened) return SResRecord();
    io::CReadFileAccessor reader(opened);
    return acquireStreamedBlock(block, reader);
}

bool CResFile::addStreamedBlockReference(const SResRecord& block) {
    std::lock_guard<std::mutex> guard(runTimeTablesLock_);
    SStreamedBlock* entry = findStreamedBlock(block);
    if (!entry || !entry->data) return false;
    ++entry->references;
    return true;
}

int32_t CResFile::releaseStreamedBlock(const SResRecord& block) {
    std::lock_guard<std::mutex> guard(runTimeTablesLock_);
    SStreamedBlock* entry = findStreamedBlock(block);
    // An unknown or already released block answers 0, and the count never goes below zero.
    if (!entry || entry->references == 0) return 0;
    if (--entry->references == 0) {
        EngineFree(entry->data);
        // Only the data goes; the entry stays in streamedBlocks_ so that the ids of other blocks
        // do not shift and the same block gets its old id when read again. Records that point into
        // the freed data must not be used any more.
        entry->data = nullptr;
        entry->size = 0;
        entry->relocatedWords.clear();
    }
    return entry->references;
}

int32_t CResFile::getStreamedBlockReferences(const SResRecord& block) const {
    std::lock_guard<std::mutex> guard(runTimeTablesLock_);
    const SStreamedBlock* entry = findStreamedBlock(block);
    return entry ? entry->references : 0;
}

// Takes no reference: the record is good only as long as the caller or somebody else holds one.
SResRecord CResFile::getStreamedBlockData(const SResRecord& block) const {
    std::lock_guard<std::mutex> guard(runTimeTablesLock_);
    const auto found = streamedBlockIndex_.find(block.getAddress());
    if (found == streamedBlockIndex_.end()) return SResRecord();
    const SStreamedBlock& entry = streamedBlocks_[found->second];
    return entry.data ? SResRecord(this, entry.data, entry.data + entry.size, blockId(found->second))
                      : SResRecord();
}

// Follows a reference stored in streamed data. The word must lie in the block named by the id and
// be one of its relocated words; ordinary data gives an empty record even if its value would lead
// to a valid place.
SResRecord CResFile::resolveStreamedWord(const uint8_t* word, int32_t block) const {
    std::lock_guard<std::mutex> guard(runTimeTablesLock_);
    const int64_t index = int64_t{SResRecord::kFirstStreamedBlock} - block;
    if (index < 0 || static_cast<uint64_t>(index) >= streamedBlocks_.size()) return SResRecord();
    const SStreamedBlock& entry = streamedBlocks_[static_cast<size_t>(index)];
    if (!entry.data || word < entry.data || word + kWordSize > entry.data + entry.size) return SResRecord();
    const uint32_t offset = static_cast<uint32_t>(word - entry.data);
    if (!std::binary_search(entry.relocatedWords.begin(), entry.relocatedWords.end(), offset))
        return SResRecord();
    int32_t value;
    std::memcpy(&value, word, sizeof(value));
    const int64_t target = int64_t{offset} + value;
    if (target < 0 || target >= entry.size) return SResRecord();
    // The record starts at the target and reaches to the end of the block, with the same id, so
    // words found through it can be resolved in turn.
    return SResRecord(this, entry.data + target, entry.data + entry.size, block);
}

// Frees the blocks whatever their reference counts and takes no lock, so no other thread may be
// using the tables. Indices, and with them the ids, start again from zero.
void CResFile::releaseStreamedBlocks() {
    for (SStreamedBlock& entry : streamedBlocks_)
        EngineFree(entry.data);
    streamedBlocks_.clear();
    streamedBlockIndex_.clear();
}

std::atomic<scene::CMeshBuffer*>& CResFile::getMeshBufferSlot(const SResRecord& slot) {
    std::lock_guard<std::mutex> guard(runTimeTablesLock_);
    // An atomic can be neither copied nor moved, so try_emplace builds it in place, and only when
    // the address is new. The reference outlives the lock, so the caller works on the slot by
    // atomic operations alone.
    return meshBuffers_.try_emplace(slot.getAddress(), nullptr).first->second;
}

void CResFile::releaseMeshBuffer(const SResRecord& slot) {
    std::atomic<scene::CMeshBuffer*>* cached = nullptr;
    {
        std::lock_guard<std::mutex> guard(runTimeTablesLock_);
        const auto found = meshBuffers_.find(slot.getAddress());
        if (found == meshBuffers_.end()) return;
        cached = &found->second;
    }
    // The exchange lets just one of several callers get the pointer and drop it. This happens
    // outside the lock because std::mutex is not recursive, and what the drop sets off may need
    // the tables again.
    if (scene::CMeshBuffer* buffer = cached->exchange(nullptr)) buffer->drop();
}

void CResFile::releaseMeshBuffers() {
    // Each slot is emptied before its buffer is dropped, so a slot never shows a buffer that is
    // already going.
    for (auto& slot : meshBuffers_)
        if (scene::CMeshBuffer* buffer = slot.second.exchange(nullptr)) buffer->drop();
    meshBuffers_.clear();
}

boost::intrusive_ptr<video::IBuffer> CResFile::takeBuffer(const SResRecord& slot) {
    const auto found = buffers_.find(slot.getAddress());
    if (!slot || found == buffers_.end()) return nullptr;
    boost::intrusive_ptr<video::IBuffer> buffer;
    // The swap hands the map's reference to the caller without touching the count. With the entry
    // erased, a second call for the same slot gives null.
    buffer.swap(found->second);
    buffers_.erase(found);
    return buffer;
}

} // namespace collada
} // namespace lumora
