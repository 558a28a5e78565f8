#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace swf {

// The file format's ADPCM of 16-bit samples (channels interleaved) with `codeBits` (2 to 5) codes:
// blocks of 4096 samples a channel, each code chosen as the one whose decoding comes nearest.
std::string encodeAdpcm(const std::vector<int16_t>& samples, bool stereo, int codeBits);

} // namespace swf
