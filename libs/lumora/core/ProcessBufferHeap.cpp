/*
 * Serves a thread's scratch buffers from an area of its own, going to the general heap when a
 * request does not fit. The free functions find the calling thread's heap in a thread-local slot
 * and pass requests on to it. A release merges a block with its free neighbours, so two free
 * blocks never lie side by side and the topmost block is never free. The thread hooks make and
 * delete the heap object, while the engine hook sizes and frees its area.
 */
#include "lumora/core/ProcessBufferHeap.h"

#include "lumora/core/EngineModules.h"
#include "lumora/core/Printer.h"

#include "twf/core/Globals.h"

#include <cstdint>

namespace lumora {
namespace core {
namespace {

constexpr size_t kWordBytes = sizeof(int32_t);
constexpr uint32_t kEngineThreadAreaBytes = 65536;

// Words of a block for a request: payload words plus the two tags, rounded up to an even count.
int32_t blockWords(size_t bytes) {
    // Ten bytes need 3 payload words, 5 with the tags, and so take 6; zero bytes take 2, the tags
    // alone.
    const size_t words = (bytes + kWordBytes - 1) / kWordBytes + 2;
    return static_cast<int32_t>((words + 1) & ~static_cast<size_t>(1));
}

} // namespace

CProcessBufferHeap::CProcessBufferHeap(uint32_t capacityBytes) : capacity_(capacityBytes) {}

CProcessBufferHeap::~CProcessBufferHeap() {
    if (hasBlocksInUse()) {
        os::Printer::log("Destroying process buffer heap with allocated blocks:", ELL_ERROR);
        dump(ELL_ERROR);
    }
    freeArea();
}

bool CProcessBufferHeap::createArea() {
    // Rounded to whole pairs of words so that the top always stays at 4 modulo 8.
    const size_t words = ((static_cast<size_t>(capacity_) + 7) / 8) * 2;
    // With capacity 0 there is no area, so allocate goes to the fallback.
    if (words == 0) return false;
    // One extra word is for the sentinel, the other for the possible shift below.
    area_ = new (std::nothrow) int32_t[words + 2];
    if (!area_) return false;
    int32_t* sentinel = area_;
    // A payload starts one word after its block's opening tag, so a begin at 4 modulo 8 puts
    // payloads on multiples of 8.
    if (reinterpret_cast<uintptr_t>(sentinel + 1) % 8 != 4) ++sentinel;
    *sentinel = 0;
    // The zero word below begin is not negative, so a release never tries to merge below the first
    // block.
    begin_ = sentinel + 1;
    top_ = begin_;
    end_ = begin_ + words;
    return true;
}

void CProcessBufferHeap::freeArea() {
    delete[] area_;
    area_ = nullptr;
    begin_ = end_ = top_ = nullptr;
}

bool CProcessBufferHeap::contains(const void* buffer) const {
    const auto* word = static_cast<const int32_t*>(buffer);
    return begin_ && word > begin_ && word < top_;
}

void* CProcessBufferHeap::allocateFallback(size_t bytes) const {
    return fallback_ ? new (std::nothrow) char[bytes] : nullptr;
}

void* CProcessBufferHeap::allocate(size_t bytes) {
    if (!begin_) createArea();
    // Comparing the raw byte count first keeps a huge request from being narrowed to int32_t in
    // blockWords; the room for tags is checked after it.
    if (bytes > getFreeBytes()) return allocateFallback(bytes);
    const int32_t words = blockWords(bytes);
    if (end_ - top_ < words) return allocateFallback(bytes);
    top_[0] = words;
    top_[words - 1] = words;
    int32_t* payload = top_ + 1;
    top_ += words;
    return payload;
}

void CProcessBufferHeap::release(void* buffer) {
    if (!buffer) return;
    if (!contains(buffer)) {
        delete[] static_cast<char*>(buffer);
        return;
    }
    int32_t* header = static_cast<int32_t*>(buffer) - 1;
    int32_t words = header[0];
    header[0] = -words;
    header[words - 1] = -words;
    // A free block never stays on top, so a negative word here can only be the tag just written.
    if (top_[-1] < 0) {
        // The topmost block: lower the top past it and past a free block right below it.
        top_ -= words;
        // One step down is enough, because free neighbours were merged when they were released.
        if (top_[-1] < 0) top_ += top_[-1];
        return;
    }
    if (header[-1] < 0) {
        // The closing tag of the free block below leads to its start: a 4-word block above a free
        // one of 6 moves its header down 6 words and becomes 10 words long.
        header += header[-1];
        words -= header[0];
        header[0] = -words;
        header[words - 1] = -words;
    }
    // This block is not the topmost, so the word after it is the next block's opening tag.
    if (header[words] < 0) {
        words -= header[words];
        header[0] = -words;
        header[words - 1] = -words;
    }
}

int CProcessBufferHeap::dump(int level) const {
    int inUse = 0;
    for (const int32_t* block = begin_; block && block < top_;) {
        const int32_t words = block[0] < 0 ? -block[0] : block[0];
        if (block[0] > 0) {
            ++inUse;
            // The size shown is the rounded payload: a 10-byte request appears as 16.
            os::Printer::logf(level, "0x%08lx: %8d", reinterpret_cast<unsigned long>(block + 1),
                              static_cast<int>(words * kWordBytes - 2 * kWordBytes));
        }
        block += words;
    }
    return inUse;
}

namespace {

CProcessBufferHeap* const kNoHeap = nullptr;
twf::TlsNode heapSlot(&kNoHeap, sizeof(kNoHeap));

CProcessBufferHeap** threadSlot() {
    return static_cast<CProcessBufferHeap**>(heapSlot.get());
}

// The thread that starts the engine gets the 64 KB area; it is freed, loudly if still in use, at the stop.
void onHeapEngineStartStop(bool starting) {
    CProcessBufferHeap* heap = getThreadProcessBufferHeap();
    if (!heap) return;
    if (starting) {
        // Blocks in use pin the present area, since replacing it would leave their pointers
        // dangling.
        const bool keep = heap->getAreaBytes() == kEngineThreadAreaBytes || heap->hasBlocksInUse();
        if (keep) return;
        heap->freeArea();
        heap->setCapacity(kEngineThreadAreaBytes);
        heap->createArea();
        return;
    }
    if (heap->hasBlocksInUse()) {
        os::Printer::log("Freeing process buffer heap would fail due to the following allocated blocks:",
                         ELL_ERROR);
        heap->dump(ELL_ERROR);
        os::Printer::log("Freeing anyways (at Lumora exit)", ELL_ERROR);
    }
    // The heap object and its capacity remain, so a later allocation on this thread makes a new
    // area.
    heap->freeArea();
}

const int heapModule = registerEngineModule(&onHeapEngineStartStop);

} // namespace

CProcessBufferHeap* getThreadProcessBufferHeap() {
    CProcessBufferHeap** slot = threadSlot();
    return slot ? *slot : nullptr;
}

void* allocProcessBuffer(size_t bytes) {
    CProcessBufferHeap* heap = getThreadProcessBufferHeap();
    return heap ? heap->allocate(bytes) : new (std::nothrow) char[bytes];
}

void releaseProcessBuffer(void* buffer) {
    CProcessBufferHeap* heap = getThreadProcessBufferHeap();
    if (heap)
        heap->release(buffer);
    else
        delete[] static_cast<char*>(buffer);
}

bool getProcessBufferHeapFallback() {
    CProcessBufferHeap* heap = getThreadProcessBufferHeap();
    return heap ? heap->getFallback() : true;
}

void setProcessBufferHeapFallback(bool fallback) {
    if (CProcessBufferHeap* heap = getThreadProcessBufferHeap()) heap->setFallback(fallback);
}

void createThreadProcessBufferHeap(void*) {
    CProcessBufferHeap** slot = threadSlot();
    if (slot && !*slot) *slot = new CProcessBufferHeap(0);
}

void destroyThreadProcessBufferHeap(void*) {
    CProcessBufferHeap** slot = threadSlot();
    if (!slot || !*slot) return;
    delete *slot;
    *slot = nullptr;
}

} // namespace core
} // namespace lumora
