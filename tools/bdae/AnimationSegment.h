#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bdae {

// The streamed block of one animation segment: a relocation entry for every buffer's data word, then
// the segment data (a buffer count, 8-byte buffer records {byte size, offset from that word}, then the
// buffers, each padded to whole words). relocationCount receives the number of entries.
std::string animationSegmentBlock(const std::vector<std::string>& buffers, uint32_t& relocationCount);

} // namespace bdae
