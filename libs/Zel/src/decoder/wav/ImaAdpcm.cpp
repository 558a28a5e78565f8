// ZelMSWavSubDecoder, part: IMA ADPCM blocks.
#include "zel/decoder/wav/ZelMSWavSubDecoder.h"

#include "zel/core/LittleEndian.h"
#include "zel/decoder/wav/AdpcmBlocks.h"

namespace zel {
namespace {

constexpr int32_t kGroupBytes = 4; // per channel: 8 samples
constexpr int32_t kSamplesPerGroup = 8;
// The step table holds 89 entries, so an index from 0 to this value is always inside it.
constexpr int32_t kLastStepIndex = 88;

const int16_t kStepTable[kLastStepIndex + 1] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
const int8_t kIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

int32_t Clamp(int32_t value, int32_t low, int32_t high) {
    return value < low ? low : (value > high ? high : value);
}

// Running state of one channel. DecodeImaBlock fills both fields from the block's header before
// the first Next, which relies on index lying in 0 to 88 and keeps it there.
struct ImaChannel {
    int32_t predictor;
    int32_t index;

    int16_t Next(uint8_t nibble) {
        // The low three bits add fractions of the step to a rounding share of an eighth, and bit 3
        // is the sign. With index 0 (step 7), nibble 7 gives 0 + 1 + 3 + 7 = 11, and index then
        // moves to 8, where the step is 16.
        const int32_t step = kStepTable[index];
        int32_t difference = step >> 3;
        if (nibble & 1) difference += step >> 2;
        if (nibble & 2) difference += step >> 1;
        if (nibble & 4) difference += step;
        predictor = Clamp(nibble & 8 ? predictor - difference : predictor + difference, INT16_MIN, INT16_MAX);
        index = Clamp(index + kIndexTable[nibble], 0, kLastStepIndex);
        return static_cast<int16_t>(predictor);
    }
};

} // namespace

ZelMSWavSubDecoderIMAADPCM::ZelMSWavSubDecoderIMAADPCM(StreamCursorInterface* cursor, const WavHeader* header)
    : ZelMSWavSubDecoderADPCM(cursor, header) {
    const int32_t channels = header->channels;
    // The channel headers must fit the block.
    if (channels < 1 || channels > kImaMaxChannels ||
        header->blockAlign < kImaHeaderBytesPerChannel * channels)
        return;
    // The channel headers already carry one frame, hence the + 1. A mono block of 256 bytes gives
    // 252 * 2 + 1 = 505 frames, the count DecodeImaBlock returns for it.
    const int32_t samplesPerBlock =
        ((header->blockAlign - kImaHeaderBytesPerChannel * channels) * 2) / channels + 1;
    if (!Start(static_cast<uint32_t>(samplesPerBlock))) format_ = RawSourceParams();
}

int32_t DecodeImaBlock(const uint8_t* block, int32_t bytes, int32_t channels, int16_t* out) {
    if (channels < 1 || channels > kImaMaxChannels || bytes < kImaHeaderBytesPerChannel * channels) return 0;
    ImaChannel state[kImaMaxChannels];
    for (int32_t c = 0; c < channels; ++c) {
        const uint8_t* head = block + kImaHeaderBytesPerChannel * c;
        state[c].predictor = static_cast<int16_t>(ReadLE16(head));
        // The stored index is a whole byte and may lie past 88; unclamped it would read outside
        // the step table.
        state[c].index = Clamp(head[2], 0, kLastStepIndex);
        out[c] = static_cast<int16_t>(state[c].predictor);
    }
    // Bytes at the end that do not fill a group for all channels are dropped. Stereo with 1024
    // bytes has 1016 / 8 = 127 groups, so 1017 frames.
    const int32_t groups = (bytes - kImaHeaderBytesPerChannel * channels) / (kGroupBytes * channels);
    const uint8_t* data = block + kImaHeaderBytesPerChannel * channels;
    for (int32_t group = 0; group < groups; ++group) {
        for (int32_t c = 0; c < channels; ++c) {
            // Channels alternate every four bytes, not every sample, so eight samples of one
            // channel are decoded before the next channel's turn.
            const uint8_t* bytesOfChannel = data + (group * channels + c) * kGroupBytes;
            for (int32_t sample = 0; sample < kSamplesPerGroup; ++sample) {
                const uint8_t byte = bytesOfChannel[sample / 2];
                // The low half of a byte is the earlier sample.
                const uint8_t nibble = sample % 2 == 0 ? byte & 0x0F : byte >> 4;
                const int32_t frame = 1 + group * kSamplesPerGroup + sample;
                out[frame * channels + c] = state[c].Next(nibble);
            }
        }
    }
    return 1 + groups * kSamplesPerGroup;
}

int32_t ZelMSWavSubDecoderIMAADPCM::DecodeBlock(const uint8_t* block, int32_t bytes, int16_t* out) {
    return DecodeImaBlock(block, bytes, format_.channels, out);
}

} // namespace zel
