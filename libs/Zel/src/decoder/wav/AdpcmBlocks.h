#pragma once

#include <cstdint>

namespace zel {

constexpr int32_t kImaMaxChannels = 8;
constexpr int32_t kImaHeaderBytesPerChannel = 4;
constexpr int32_t kMsMaxChannels = 2;
constexpr int32_t kMsHeaderBytesPerChannel = 7;

// The published block codecs, shared by the WAV and the native decoders: the frames one block of the
// given bytes decodes into interleaved 16-bit samples (0 for a block too short for its headers).
int32_t DecodeImaBlock(const uint8_t* block, int32_t bytes, int32_t channels, int16_t* out);
int32_t DecodeMsBlock(const uint8_t* block, int32_t bytes, int32_t channels, const int16_t (*coefficients)[2],
                      int32_t coefficientCount, int16_t* out);

} // namespace zel
