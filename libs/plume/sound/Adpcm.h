#pragma once

#include "plume/base/Array.h"

#include <cstdint>

namespace plume {

class Stream;

// The file format's ADPCM: blocks of 4096 samples a channel, each opening with a whole sample and a
// step index per channel, then 2- to 5-bit codes, channels interleaved. Decodes at most `sampleCount`
// samples a channel, and no more than the stream's `bitsLeft` can hold; 16-bit output, interleaved.
void decodeAdpcm(Stream* in, int64_t bitsLeft, uint32_t sampleCount, bool stereo, array<int16_t>* out);

} // namespace plume
