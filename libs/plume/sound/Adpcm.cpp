/*
 * Unpacks ADPCM codes into 16-bit samples. The decoder reads the code width once, then for each
 * block loads a fresh state per channel from the header and lets step advance that state by one
 * code at a time. The bits left are counted down before each read, so a short tag ends the output
 * early and what was decoded stays.
 */
#include "plume/sound/Adpcm.h"

#include "plume/base/Stream.h"

namespace plume {

namespace {

constexpr int kBlockSamples = 4096;
constexpr int kHeaderSampleBits = 16;
constexpr int kHeaderIndexBits = 6;
constexpr int kCodeSizeBits = 2;
constexpr int kMinCodeBits = 2;
constexpr int kMaxStepIndex = 88;
constexpr int32_t kMaxSample = 32767;
constexpr int32_t kMinSample = -32768;

const int kSteps[kMaxStepIndex + 1] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767,
};

// Index moves by code magnitude, for 2- to 5-bit codes.
const int kIndex2[] = {-1, 2};
// The tables are indexed by the code without its sign bit, so a table for n bits has 2^(n-1)
// entries: 4 for 3-bit codes.
const int kIndex3[] = {-1, -1, 2, 4};
const int kIndex4[] = {-1, -1, -1, -1, 2, 4, 6, 8};
const int kIndex5[] = {-1, -1, -1, -1, -1, -1, -1, -1, 1, 2, 4, 6, 8, 10, 13, 16};
const int* const kIndexTables[] = {kIndex2, kIndex3, kIndex4, kIndex5};

struct Channel {
    int32_t sample = 0;
    int index = 0;
};

// Moves the channel by a share of the current step, then picks the next step. With 4 bits, index 0
// and code 7, the difference is (7 * 2 + 1) * 7 >> 3 = 13 and the index goes to 8; code 15 has the
// sign bit set and gives -13.
void step(Channel& channel, uint32_t code, int bits) {
    const uint32_t sign = 1u << (bits - 1);
    const uint32_t magnitude = code & (sign - 1);
    const int32_t difference = int32_t(((magnitude * 2 + 1) * uint32_t(kSteps[channel.index])) >> (bits - 1));
    int32_t sample = channel.sample + ((code & sign) ? -difference : difference);
    if (sample > kMaxSample) sample = kMaxSample;
    if (sample < -kMaxSample) sample = kMinSample;
    channel.sample = sample;
    int index = channel.index + kIndexTables[bits - kMinCodeBits][magnitude];
    // The index must stay within 0 to 88, as the next call looks up kSteps with it unchecked.
    channel.index = index < 0 ? 0 : index > kMaxStepIndex ? kMaxStepIndex : index;
}

} // namespace

void decodeAdpcm(Stream* in, int64_t bitsLeft, uint32_t sampleCount, bool stereo, array<int16_t>* out) {
    out->resize(0);
    if (bitsLeft < kCodeSizeBits) return;
    const int bits = int(in->readUInt(kCodeSizeBits)) + kMinCodeBits;
    bitsLeft -= kCodeSizeBits;
    const int channels = stereo ? 2 : 1;
    // Every sample takes at least one code of each channel: the count cannot be above what the bits hold.
    const int64_t most = bitsLeft / (int64_t(bits) * channels);
    // With 1000 bits left, 4-bit codes and stereo, at most 125 samples a channel fit. This bounds
    // the reserve below, whatever count the file claims.
    const int64_t samples = int64_t(sampleCount) < most ? int64_t(sampleCount) : most;
    out->reserve(int(samples * channels));
    Channel state[2];
    for (int64_t done = 0; done < samples;) {
        const int64_t header = int64_t(kHeaderSampleBits + kHeaderIndexBits) * channels;
        if (bitsLeft < header) break;
        bitsLeft -= header;
        for (int c = 0; c < channels; ++c) {
            state[c].sample = int16_t(in->readUInt(kHeaderSampleBits));
            // Six bits give at most 63, which is inside the step table without a clamp.
            state[c].index = int(in->readUInt(kHeaderIndexBits));
            out->push_back(int16_t(state[c].sample));
        }
        // The header's whole sample is the block's first output, so the code loop starts at 1 and
        // adds at most 4095 more.
        ++done;
        for (int i = 1; i < kBlockSamples && done < samples; ++i, ++done) {
            if (bitsLeft < int64_t(bits) * channels) return;
            bitsLeft -= int64_t(bits) * channels;
            for (int c = 0; c < channels; ++c) {
                step(state[c], in->readUInt(bits), bits);
                out->push_back(int16_t(state[c].sample));
            }
        }
    }
}

} // namespace plume
