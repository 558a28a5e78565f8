#pragma once

#include "bdae/AnimationSegment.h"
#include "bdae/DatabaseWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// The streamed block of one animation segment, as the model tool writes it.
using bdae::animationSegmentBlock;

// The bytes of values of one type.
template <class T> std::string bytesOf(const std::vector<T>& values) {
    return std::string(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
}

// The two buffers of a segment whose one position animation has a key at its start, at (0, 0, 0), and
// one at its end, at (1, 1, 1): the key times in milliseconds, then the values.
inline std::vector<std::string> positionKeyBuffers(int32_t start, int32_t end) {
    return {bytesOf(std::vector<int32_t>{start, end}), bytesOf(std::vector<float>{0, 0, 0, 1, 1, 1})};
}

// A database of one position animation of the node "node" (float keys of 12 bytes, times in
// milliseconds) streamed in the segments, its animation range ending at end.
bdae::SDatabaseSource streamedPositionClip(std::vector<bdae::SSegmentSource> segments, int32_t end);

} // namespace testsupport
