#include "lumora/video/BufferDirtyRanges.h"

#include "lumora/core/EngineAllocation.h"
#include "lumora/core/ProcessBufferHeap.h"
#include "twf/thread/SpinLock.h"

#include <boost/pool/pool.hpp>

#include <algorithm>
#include <mutex>

namespace lumora {
namespace video {
namespace detail {
namespace {

constexpr uint32_t kFirstChunkNodes = 32; // each further chunk holds twice as many as the one before

twf::SpinLock nodePoolLock;

// Never destroyed, so that buffers that static objects still hold can return their nodes during the
// program's exit; its chunks go with the process.
boost::pool<EngineUserAllocator>& nodePool() {
    static auto* const pool = new boost::pool<EngineUserAllocator>(sizeof(SDirtyRange), kFirstChunkNodes);
    return *pool;
}

const bool poolMadeAtStart = (nodePool(), true);

SDirtyRange* takeNode() {
    std::lock_guard<twf::SpinLock> guard(nodePoolLock);
    return static_cast<SDirtyRange*>(nodePool().malloc());
}

void giveNode(SDirtyRange* node) {
    std::lock_guard<twf::SpinLock> guard(nodePoolLock);
    nodePool().free(node);
}

// Widens the node to also cover [offset, offset + size).
void widen(SDirtyRange& node, uint32_t offset, uint32_t size) {
    const uint64_t start = std::min(node.offset, offset);
    const uint64_t end = std::max(uint64_t(node.offset) + node.size, uint64_t(offset) + size);
    node.offset = static_cast<uint32_t>(start);
    node.size = static_cast<uint32_t>(std::min<uint64_t>(end - start, UINT32_MAX));
}

// The runs array from the process buffer, with the heap fallback on for the request.
SDirtyRun* allocateRuns(uint32_t count) {
    const bool fallback = core::getProcessBufferHeapFallback();
    core::setProcessBufferHeapFallback(true);
    void* runs = core::allocProcessBuffer(sizeof(SDirtyRun) * count);
    core::setProcessBufferHeapFallback(fallback);
    return static_cast<SDirtyRun*>(runs);
}

} // namespace

bool addDirtyRange(SDirtyRange*& list, uint32_t offset, uint32_t size, uint32_t gap) {
    if (list) {
        const uint64_t newest = list->offset;
        const bool near =
            uint64_t(offset) + size + gap >= newest && newest + list->size + gap >= uint64_t(offset);
        if (near) {
            widen(*list, offset, size);
            return true;
        }
    }
    SDirtyRange* node = takeNode();
    if (!node) {
        if (!list) return false;
        widen(*list, offset, size);
        return true;
    }
    *node = SDirtyRange{list, offset, size};
    list = node;
    return true;
}

uint32_t takeDirtyRanges(SDirtyRange*& list, SDirtyRun** output, uint32_t gap) {
    uint32_t count = 0;
    for (const SDirtyRange* node = list; node; node = node->next)
        ++count;
    if (*output) core::releaseProcessBuffer(*output);
    *output = nullptr;
    if (count == 0) return 0;
    SDirtyRun* runs = allocateRuns(count);
    if (!runs) return 0;

    SDirtyRun* next = runs;
    while (list) {
        SDirtyRange* node = list;
        list = node->next;
        *next++ = SDirtyRun{node->offset, node->size};
        giveNode(node);
    }
    std::sort(runs, runs + count, [](const SDirtyRun& a, const SDirtyRun& b) {
        return a.offset != b.offset ? a.offset < b.offset : a.size < b.size;
    });

    // Coalesce in place: a run is written out only after every pair it swallowed was read.
    uint32_t written = 0;
    SDirtyRun run = runs[0];
    for (uint32_t i = 1; i < count; ++i) {
        const uint64_t runEnd = uint64_t(run.offset) + run.size;
        if (runs[i].offset <= runEnd + gap) {
            const uint64_t end = std::max(runEnd, uint64_t(runs[i].offset) + runs[i].size);
            run.size = static_cast<uint32_t>(std::min<uint64_t>(end - run.offset, UINT32_MAX));
            continue;
        }
        runs[written++] = run;
        run = runs[i];
    }
    runs[written++] = run;
    *output = runs;
    return written;
}

void clearDirtyRanges(SDirtyRange*& list) {
    while (list) {
        SDirtyRange* node = list;
        list = node->next;
        giveNode(node);
    }
}

} // namespace detail
} // namespace video
} // namespace lumora
