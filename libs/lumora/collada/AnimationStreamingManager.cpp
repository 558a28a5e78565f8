/*
 * Keeps animation key data in memory as blocks, one per clip and segment, in a sorted registry.
 * getBlock finds or loads the block for a time, and assignBlock hands it to the holder and links
 * it to the block of the following segment, loaded ahead of play. The registry holds one reference
 * on a block and each holder adds one, so a count of 1 marks a block without a holder.
 * releaseBlock drops such a block unless a block in use precedes it. Streamed bytes have their own
 * count in the file, where the cache's reference can keep them loaded after their block is gone.
 */
#include "lumora/collada/AnimationStreamingManager.h"

#include "lumora/animation/KeySearch.h"
#include "lumora/collada/AnimationBlock.h"
#include "lumora/collada/DatabaseRecords.h"
#include "lumora/collada/ResFile.h"
#include "lumora/core/Printer.h"
#include "lumora/device/DeviceStub.h"
#include "lumora/scene/MeshRecords.h"

#include <algorithm>
#include <memory>
#include <tuple>

namespace lumora {
namespace collada {
namespace {

using namespace dbrecord;
using namespace meshrecord;

CAnimationStreamingManager* instance = nullptr;

constexpr int kCacheLogLevel = 2;
constexpr int kDamageLogLevel = 3;
constexpr const char* kCacheMessage = "AnimationStreamingManager : Memory usage exceed maximum cache size";
// The clip record's fields (its name comes first).
constexpr uint32_t kClipRecordStart = 0x04;
constexpr uint32_t kClipRecordEnd = 0x08;
// Segment data: a buffer count, then 8-byte buffer records {byte size, offset from the offset word}.
constexpr uint32_t kBufferTable = 0x04;
constexpr uint32_t kBufferRecordSize = 8;
constexpr uint32_t kBufferData = 0x04;

// Sort key of the registry: blocks without a file first, then by clip record, then by segment.
std::tuple<bool, const uint8_t*> clipKey(const CColladaDatabase& database, const SResRecord& clip) {
    return std::make_tuple(database.getResFile() != nullptr, clip.getAddress());
}

std::tuple<bool, const uint8_t*, int32_t> blockKey(const CAnimationBlock* block) {
    return std::make_tuple(block->getDatabase().getResFile() != nullptr, block->getClip().getAddress(),
                           block->getSegmentStart());
}

bool sameClip(const CAnimationBlock* block, const SAnimationBlockRequest& request) {
    return block &&
           clipKey(block->getDatabase(), block->getClip()) == clipKey(*request.library, request.clip);
}

// Both ends count as inside, so a segment 0..400 covers 400 and the one after it is looked up with
// 401. The 64-bit time keeps request times above INT32_MAX from turning negative.
bool covers(const CAnimationBlock* block, int64_t time) {
    return block->getSegmentStart() <= time && time <= block->getSegmentEnd();
}

uint32_t keyTimeBytes(int32_t timeType) {
    switch (timeType) {
    case EATT_U8_FRAMES:
        return sizeof(uint8_t);
    case EATT_U16_FRAMES:
        return sizeof(uint16_t);
    default:
        return sizeof(int32_t);
    }
}

void logDamage(const CColladaDatabase& database, const char* what) {
    os::Printer::logf(kDamageLogLevel, "Animation segment of %s: %s", database.getFileName(), what);
}

// Whether every sampler of every animation names buffers of the data, with at least one key time and
// a value for each: the shared-key path and multi-sampler tracks read all samplers at one key.
const char* checkSamplers(const std::vector<SAnimation>& animations, const SAnimationData& data) {
    for (const SAnimation& animation : animations)
        for (int32_t i = 0; i < animation.SamplerCount; ++i) {
            const SAnimationSampler& sampler = animation.Samplers[i];
            if (sampler.InputBuffer >= data.BufferCount || sampler.OutputBuffer >= data.BufferCount)
                return "a sampler names a buffer outside the segment";
            // A 12-byte input buffer of 16-bit times has 6 keys; with stride 3 and offset 2 the
            // last value index is 2 + 5 * 3 = 17, which must be below the output buffer's
            // ByteSize. A stride of 0 counts as 1, and the 64-bit arithmetic keeps a large stride
            // from wrapping past the comparison.
            const uint64_t keys = data.Buffers[sampler.InputBuffer].ByteSize / keyTimeBytes(sampler.TimeType);
            if (keys == 0) return "a sampler has no keys";
            const uint64_t stride = std::max<uint32_t>(sampler.KeyStride, 1);
            if (sampler.ValueOffset + (keys - 1) * stride >= data.Buffers[sampler.OutputBuffer].ByteSize)
                return "a sampler has fewer values than key times";
        }
    return nullptr;
}

} // namespace

int32_t CAnimationBlock::getSegmentStart() const {
    return segment_.i32(kSegmentStart);
}

int32_t CAnimationBlock::getSegmentEnd() const {
    return segment_.i32(kSegmentEnd);
}

// The manager's lock may be taken again by the thread that holds it.
class CAnimationStreamingManager::CLockScope {
public:
    explicit CLockScope(CAnimationStreamingManager& manager) : manager_(manager) { manager_.lock(); }
    ~CLockScope() { manager_.unlock(); }
    CLockScope(const CLockScope&) = delete;
    CLockScope& operator=(const CLockScope&) = delete;

private:
    CAnimationStreamingManager& manager_;
};

CAnimationStreamingManager::CAnimationStreamingManager(CDeviceStub* device) : device_(device) {
    instance = this;
}

CAnimationStreamingManager::~CAnimationStreamingManager() {
    // A manager constructed later has replaced the pointer, so it is cleared only while it still
    // names this one.
    if (instance == this) instance = nullptr;
    for (const SSegmentCacheEntry& entry : cache_)
        const_cast<CResFile*>(entry.owner)->releaseStreamedBlock(entry.dataObject);
}

CAnimationStreamingManager* CAnimationStreamingManager::getInstance() {
    return instance;
}

void CAnimationStreamingManager::lock() {
    // Only the running thread can have stored its own id, so a match proves that it holds the lock
    // already. depth_ needs no atomic type because it is touched only by the thread that holds the
    // lock.
    if (owner_.load() == std::this_thread::get_id()) {
        ++depth_;
        return;
    }
    lock_.lock();
    owner_.store(std::this_thread::get_id());
    depth_ = 1;
}

void CAnimationStreamingManager::unlock() {
    if (--depth_ > 0) return;
    // The owner is cleared while the lock is still held. Cleared afterwards, it could wipe the id
    // that the next thread has just stored, and that thread would then spin on its own lock when
    // it locks again.
    owner_.store(std::thread::id());
    lock_.unlock();
}

int32_t CAnimationStreamingManager::getCacheSize() const {
    CLockScope scope(const_cast<CAnimationStreamingManager&>(*this));
    return cacheSize_;
}

size_t CAnimationStreamingManager::getCacheEntryCount() const {
    CLockScope scope(const_cast<CAnimationStreamingManager&>(*this));
    return cache_.size();
}

size_t CAnimationStreamingManager::getBlockCount() const {
    CLockScope scope(const_cast<CAnimationStreamingManager&>(*this));
    return blocks_.size();
}

void CAnimationStreamingManager::setMaxCacheSize(int32_t bytes) {
    CLockScope scope(*this);
    maxCacheSize_ = bytes;
    trimCache();
}

void CAnimationStreamingManager::trimCache() {
    CLockScope scope(*this);
    evictToLimit();
}

void CAnimationStreamingManager::evictToLimit() {
    // Data still used by a block cannot be evicted, so the loop may end with the cache above its
    // maximum; that is only logged.
    while (maxCacheSize_ < cacheSize_ && evictOne()) {
    }
    if (maxCacheSize_ < cacheSize_) os::Printer::log(kCacheMessage, kCacheLogLevel);
}

bool CAnimationStreamingManager::evictOne() {
    for (auto entry = cache_.begin(); entry != cache_.end(); ++entry) {
        CResFile* file = const_cast<CResFile*>(entry->owner);
        // A count of 1 is the cache's own reference; a higher count means that something else,
        // such as a block, still uses the bytes.
        if (file->getStreamedBlockReferences(entry->dataObject) != 1) continue;
        cacheSize_ -= entry->size;
        file->releaseStreamedBlock(entry->dataObject);
        cache_.erase(entry);
        return true;
    }
    return false;
}

void CAnimationStreamingManager::cacheSegment(const CAnimationBlock& block) {
    if (maxCacheSize_ <= 0) return;
    evictToLimit();
    const int32_t size = block.dataObject_.i32(kBlockDataSize);
    // The new size is counted before its entry exists, so room is made among the older entries:
    // with a maximum of 100, entries of 50 and 30 and a new segment of 40, the sum of 120 drops to
    // 70 once the unreferenced 50 goes. When nothing can go, the segment is cached all the same.
    cacheSize_ += size;
    evictToLimit();
    CResFile* file = block.database_.getResFile();
    file->addStreamedBlockReference(block.dataObject_);
    cache_.push_back(SSegmentCacheEntry{size, file, block.dataObject_});
}

void CAnimationStreamingManager::unregisterDatabase(const CResFile* file) {
    CLockScope scope(*this);
    // Files are remembered by address only, so a later file at the same address would otherwise
    // have its missing segment go unlogged.
    withoutSegments_.erase(std::remove(withoutSegments_.begin(), withoutSegments_.end(), file),
                           withoutSegments_.end());
    for (auto entry = cache_.begin(); entry != cache_.end();) {
        // Entries hold a plain pointer to their file, so they must go before the file does,
        // whatever the cache's size.
        if (entry->owner != file) {
            ++entry;
            continue;
        }
        cacheSize_ -= entry->size;
        const_cast<CResFile*>(file)->releaseStreamedBlock(entry->dataObject);
        entry = cache_.erase(entry);
    }
}

// The time is raised to the clip's start first and then lowered to its end: for a clip 100..500,
// whole times of 20, 300 and 620 give 100, 300 and 500. The final bound at 0 keeps a negative clip
// end from becoming a huge unsigned time.
uint32_t CAnimationStreamingManager::requestTime(float time, const SResRecord& clip) {
    const int64_t whole = wholeMilliseconds(time);
    const int64_t start = clip.i32(kClipRecordStart);
    const int64_t end = clip.i32(kClipRecordEnd);
    const int64_t raised = std::max(whole, start);
    return static_cast<uint32_t>(std::max<int64_t>(0, std::min(raised, end)));
}

SResRecord CAnimationStreamingManager::defaultClip(const CColladaDatabase& database) {
    // The animation flags, start and end words of the root read as a clip record without a name.
    return database.getRoot().at(kRootAnimationFlags);
}

void CAnimationStreamingManager::getBlock(const SAnimationBlockRequest& request, CAnimationBlock*& holder) {
    if (!request.library) return;
    const int64_t time = request.time;
    const bool same = sameClip(holder, request);
    // The holder's reference keeps its block registered, so play that stays inside one segment
    // returns here without taking the lock.
    if (same && covers(holder, time)) return;
    const SResRecord clip = request.clip ? request.clip : defaultClip(*request.library);
    // Outside the clip the holder keeps the block it has, as it also does when no block can be
    // made below.
    if (time < clip.i32(kClipRecordStart) || time > clip.i32(kClipRecordEnd)) return;
    CLockScope scope(*this);
    if (same) {
        // Neighbours are tried through the links before the registry is searched, backwards for an
        // earlier time and forwards for a later one. The walk stops at a missing link or on coming
        // back to the holder's block, since a looping clip links its last segment to its first.
        CAnimationBlock* block = holder;
        do {
            block = time < block->getSegmentStart() ? block->previous_ : block->next_;
        } while (block && block != holder && !covers(block, time));
        if (block && block != holder) {
            assignBlock(request, holder, block);
            return;
        }
    }
    if (CAnimationBlock* block = findOrCreateBlock(request)) assignBlock(request, holder, block);
}

void CAnimationStreamingManager::assignBlock(const SAnimationBlockRequest& request, CAnimationBlock*& holder,
                                             CAnimationBlock* block) {
    if (block == holder) return;
    // A count of 2 is the registry's reference plus the first holder's, so the following segment
    // is loaded when a block comes into use and not when it is itself only loaded ahead. Without
    // this test, each load would trigger the next until the whole clip was in memory.
    if (++block->references_ == 2 && !block->next_) {
        const int64_t clipStart = block->clip_.i32(kClipRecordStart);
        const int64_t clipEnd = block->clip_.i32(kClipRecordEnd);
        // In a clip 0..1000, a segment 0..400 asks for time 401, while a segment 801..1000 reaches
        // the clip's end and wraps to 0. A segment that covers the clip's start as well as its end
        // becomes its own next block.
        int64_t nextTime = block->getSegmentEnd() + int64_t{1};
        if (block->getSegmentEnd() >= clipEnd) {
            nextTime = clipStart;
            if (covers(block, clipStart)) block->next_ = block;
        }
        if (!block->next_) {
            SAnimationBlockRequest next = request;
            next.clip = block->clip_;
            next.time =
                static_cast<uint32_t>(std::max<int64_t>(0, std::min(std::max(nextTime, clipStart), clipEnd)));
            CAnimationBlock* following = findOrCreateBlock(next);
            if (following == block) {
                block->next_ = block;
            } else if (following) {
                link(block, following);
            }
        }
    }
    // The new block has its reference before the old one is released. In the other order,
    // releasing the old block could also unregister the new one, which as its prefetched next
    // block would still have a count of 1.
    CAnimationBlock* old = holder;
    holder = block;
    if (old) releaseBlock(old);
}

// Makes following the next block of block. A block is the next of one block at most: one that had
// following as its next loses it, so no block keeps a link to a block that is gone.
void CAnimationStreamingManager::link(CAnimationBlock* block, CAnimationBlock* following) {
    if (CAnimationBlock* former = following->previous_)
        if (former->next_ == following) former->next_ = nullptr;
    block->next_ = following;
    following->previous_ = block;
}

CAnimationBlock* CAnimationStreamingManager::findOrCreateBlock(const SAnimationBlockRequest& request) {
    if (!request.library || !request.animations || request.animations->empty()) return nullptr;
    CLockScope scope(*this);
    const SResRecord clip = request.clip ? request.clip : defaultClip(*request.library);
    const auto key = clipKey(*request.library, clip);
    const int64_t time = request.time;
    // Finds the clip's first block that ends at or after the time; covers() must then check its
    // start. With blocks 0..99 and 200..299, time 150 finds the second, which does not cover it,
    // so a new block is made.
    const auto found = std::lower_bound(blocks_.begin(), blocks_.end(), 0, [&](CAnimationBlock* block, int) {
        const auto blockClip = clipKey(block->getDatabase(), block->getClip());
        return blockClip < key || (blockClip == key && block->getSegmentEnd() < time);
    });
    if (found != blocks_.end() && clipKey((*found)->getDatabase(), (*found)->getClip()) == key &&
        covers(*found, time))
        return *found;
    std::unique_ptr<CAnimationBlock> block(new CAnimationBlock());
    block->database_ = *request.library;
    block->clip_ = clip;
    if (!fillBlock(*block, request)) return nullptr;
    CAnimationBlock* registered = block.release();
    registerBlock(registered);
    // A file count of 1 means that only this block refers to the data. A higher count means that
    // the cache or another block had it already, and adding it again could count the same bytes
    // twice.
    if (registered->streamed_ &&
        registered->database_.getResFile()->getStreamedBlockReferences(registered->dataObject_) == 1)
        cacheSegment(*registered);
    return registered;
}

// Reads the segment's data (or finds it loaded) and checks it once: the buffer table must lie in the
// data and every sampler of the library must find its keys there.
bool CAnimationStreamingManager::fillBlock(CAnimationBlock& block, const SAnimationBlockRequest& request) {
    const CColladaDatabase& database = block.database_;
    block.segment_ =
        database.findStreamedSegment(static_cast<int32_t>(std::min<uint32_t>(request.time, INT32_MAX)));
    if (!block.segment_ || !block.segment_.holds(kSegmentData, kBlockSize)) {
        // Animators ask again every frame: say it once per file.
        const CResFile* file = database.getResFile();
        if (std::find(withoutSegments_.begin(), withoutSegments_.end(), file) == withoutSegments_.end()) {
            withoutSegments_.push_back(file);
            logDamage(database, "no segment");
        }
        return false;
    }
    block.dataObject_ = block.segment_.at(kSegmentData);
    CResFile* file = database.getResFile();
    SResRecord data;
    // An offset and size that are both 0 mark data reached by a reference inside the database,
    // which is not streamed and so is not released later.
    if (block.dataObject_.u32(kBlockFileOffset) == 0 && block.dataObject_.u32(kBlockDataSize) == 0) {
        data = block.dataObject_.ref(kBlockResident);
    } else {
        data = file->acquireStreamedBlock(block.dataObject_, device_ ? device_->getFileSystem() : nullptr);
        block.streamed_ = static_cast<bool>(data);
    }
    const char* damage = data ? nullptr : "the data cannot be read";
    const uint32_t count = data.u32(0);
    // Dividing the room avoids the overflow that multiplying a damaged count by 8 could cause: 44
    // bytes leave space for (44 - 4) / 8 = 5 records.
    if (!damage && (count > (data.room() - kBufferTable) / kBufferRecordSize))
        damage = "the buffer table runs past the data";
    for (uint32_t i = 0; !damage && i < count; ++i) {
        const uint32_t record = kBufferTable + i * kBufferRecordSize;
        const uint32_t size = data.u32(record);
        // The offset counts from its own word, not from the start of the data: record 1 is at 4 +
        // 8 = 12, its offset word at 16, so an offset of 20 leads to byte 36.
        const int64_t target = int64_t{record} + kBufferData + data.i32(record + kBufferData);
        if (target < 0 || target > INT32_MAX || !data.holds(static_cast<uint32_t>(target), size)) {
            damage = "a buffer lies outside the data";
            break;
        }
        block.buffers_.push_back(SAnimationBuffer{size, data.getAddress() + target});
    }
    // The pointer is taken after the loop because push_back may move the vector's storage;
    // buffers_ must not grow from here on.
    block.data_ = SAnimationData{count, block.buffers_.data()};
    if (!damage) damage = checkSamplers(*request.animations, block.data_);
    if (!damage) return true;
    logDamage(database, damage);
    // A block that fails here never reaches the registry, so unregisterBlock will not give this
    // reference back.
    if (block.streamed_) file->releaseStreamedBlock(block.dataObject_);
    return false;
}

void CAnimationStreamingManager::registerBlock(CAnimationBlock* block) {
    const auto place =
        std::upper_bound(blocks_.begin(), blocks_.end(), block,
                         [](CAnimationBlock* a, CAnimationBlock* b) { return blockKey(a) < blockKey(b); });
    blocks_.insert(place, block);
    // This is the registry's own reference; a block that nobody has taken yet stays at 1.
    block->references_ = 1;
}

void CAnimationStreamingManager::releaseBlock(CAnimationBlock* block) {
    if (!block) return;
    CLockScope scope(*this);
    if (--block->references_ != 1) return;
    CAnimationBlock* previous = block->previous_;
    // Without a predecessor in use, nobody is about to play into this block, so it goes at once.
    // Otherwise it stays as that predecessor's prefetched block.
    if (!previous || previous == block || previous->getReferenceCount() == 1) {
        unregisterBlock(block);
        return;
    }
    // The prefetched next block of a block in use stays; its own prefetched block need not.
    CAnimationBlock* next = block->next_;
    if (next && next != block && next->getReferenceCount() == 1) unregisterBlock(next);
}

void CAnimationStreamingManager::unregisterBlock(CAnimationBlock* block) {
    const auto range =
        std::equal_range(blocks_.begin(), blocks_.end(), block,
                         [](CAnimationBlock* a, CAnimationBlock* b) { return blockKey(a) < blockKey(b); });
    // The key only narrows the search; the pointer decides, so another block with an equal key is
    // not removed by mistake.
    const auto found = std::find(range.first, range.second, block);
    if (found == range.second) return;
    blocks_.erase(found);
    // The count of 0 and the cleared links come before the recursion below, so a looping chain
    // cannot lead back to this block and delete it twice.
    block->references_ = 0;
    CAnimationBlock* next = block->next_;
    if (CAnimationBlock* previous = block->previous_) {
        if (previous->next_ == block) previous->next_ = nullptr;
    }
    block->next_ = nullptr;
    block->previous_ = nullptr;
    if (next && next != block) {
        if (next->previous_ == block) next->previous_ = nullptr;
        // A next block without a holder was only loaded ahead for this one, so the release runs on
        // along the chain until it meets a block in use.
        if (next->getReferenceCount() == 1) unregisterBlock(next);
    }
    // The data goes back while the block's database handle still keeps the file alive. If the
    // cache also holds a reference, the bytes stay loaded for a later request.
    if (block->streamed_) block->database_.getResFile()->releaseStreamedBlock(block->dataObject_);
    // The handle may be the file's last: it unregisters the file here, under the held lock.
    delete block;
}

} // namespace collada
} // namespace lumora
