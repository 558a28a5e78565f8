#pragma once

#include "lumora/animation/AnimationRecords.h"
#include "lumora/scene/ResRecord.h"
#include "twf/thread/SpinLock.h"

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace lumora {

class CDeviceStub;

namespace io {
class CReadFileAccessor;
} // namespace io

namespace collada {

class CAnimationBlock;
class CColladaDatabase;
class CResFile;

// What an animator asks for: the segment of a library's clip that covers a time.
struct SAnimationBlockRequest {
    const CColladaDatabase* library = nullptr;
    const std::vector<SAnimation>* animations = nullptr; // the library's checked animations
    SResRecord clip; // a 12-byte clip record; null: the database's whole animation range
    uint32_t time = 0;
};

// The device-wide cache of streamed animation key data: loads the segment of a clip that covers an
// animator's time as a block, shares blocks between animators, loads the next segment of a clip
// before play reaches it and keeps released segment data in a cache bounded in bytes (oldest
// unreferenced data goes first). Every operation takes the manager's recursive lock, so databases
// may die on loading threads while animators ask for blocks.
class CAnimationStreamingManager {
public:
    explicit CAnimationStreamingManager(CDeviceStub* device);
    ~CAnimationStreamingManager();
    CAnimationStreamingManager(const CAnimationStreamingManager&) = delete;
    CAnimationStreamingManager& operator=(const CAnimationStreamingManager&) = delete;

    static CAnimationStreamingManager* getInstance();

    CDeviceStub* getDevice() const { return device_; }

    // Caching is off while the maximum is 0 or below.
    void setMaxCacheSize(int32_t bytes);
    int32_t getMaxCacheSize() const { return maxCacheSize_; }
    int32_t getCacheSize() const;
    size_t getCacheEntryCount() const;
    size_t getBlockCount() const;
    void trimCache();

    // Makes the holder's block (which holds one reference) the one covering the request.
    void getBlock(const SAnimationBlockRequest& request, CAnimationBlock*& holder);
    // The registered block covering the request, made (with its data read) when there is none; null
    // without animations or when the segment data is missing or damaged (logged at level 3; a missing
    // segment once per file).
    CAnimationBlock* findOrCreateBlock(const SAnimationBlockRequest& request);
    void releaseBlock(CAnimationBlock* block);
    // Forgets the cached segment data of a database's file (and that its missing segment was logged).
    void unregisterDatabase(const CResFile* file);

    // The request time of an animation time: whole milliseconds (0 for a negative time) inside the clip.
    static uint32_t requestTime(float time, const SResRecord& clip);
    // The database's clip record standing for its whole animation range.
    static SResRecord defaultClip(const CColladaDatabase& database);

private:
    struct SSegmentCacheEntry {
        int32_t size = 0;
        const CResFile* owner = nullptr; // the key unregisterDatabase compares
        SResRecord dataObject;
    };

    class CLockScope;
    void lock();
    void unlock();

    bool fillBlock(CAnimationBlock& block, const SAnimationBlockRequest& request);
    void assignBlock(const SAnimationBlockRequest& request, CAnimationBlock*& holder, CAnimationBlock* block);
    // Makes following the next block of block; a block is the next of one block at most.
    static void link(CAnimationBlock* block, CAnimationBlock* following);
    void registerBlock(CAnimationBlock* block);
    void unregisterBlock(CAnimationBlock* block);
    void cacheSegment(const CAnimationBlock& block);
    // Evicts while the cache is above its maximum; false (logged) when it stays above.
    void evictToLimit();
    bool evictOne();

    CDeviceStub* device_;
    std::vector<CAnimationBlock*> blocks_;         // sorted: file presence, clip record, segment start
    std::vector<SSegmentCacheEntry> cache_;        // oldest first
    std::vector<const CResFile*> withoutSegments_; // files whose missing segment was logged
    int32_t maxCacheSize_ = 0;
    int32_t cacheSize_ = 0;
    std::atomic<std::thread::id> owner_{};
    int32_t depth_ = 0;
    twf::SpinLock lock_;
};

} // namespace collada
} // namespace lumora
