#pragma once

#include <cstdint>

namespace lumora {
namespace video {
namespace detail {

// A byte range written into a buffer since its last upload: one node of a list, newest first. The
// nodes of every list come from one process-wide pool that outlives every buffer.
struct SDirtyRange {
    SDirtyRange* next;
    uint32_t offset;
    uint32_t size;
};

// One coalesced run of written bytes.
struct SDirtyRun {
    uint32_t offset;
    uint32_t size;
};

// Records a range. It widens the newest node when the two lie within gap bytes of each other, else it
// becomes the new newest node. When the pool cannot grow the newest node is widened to cover it; false
// only when there is no node to widen either (the range is not recorded then).
bool addDirtyRange(SDirtyRange*& list, uint32_t offset, uint32_t size, uint32_t gap);

// Empties the list into runs sorted by offset, merging ranges at most gap bytes apart, and answers how
// many there are. The runs live in the calling thread's process buffer: *output (released first when it
// holds an array) receives them and the caller releases it with releaseProcessBuffer. When no memory can
// be had for them the list is left as it was and the answer is 0, so no range is lost.
uint32_t takeDirtyRanges(SDirtyRange*& list, SDirtyRun** output, uint32_t gap);

// Returns every node to the pool.
void clearDirtyRanges(SDirtyRange*& list);

} // namespace detail
} // namespace video
} // namespace lumora
