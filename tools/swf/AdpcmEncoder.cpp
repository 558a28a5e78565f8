#include "swf/AdpcmEncoder.h"

#include "swf/SwfWriter.h"

#include <cstdlib>

namespace swf {

namespace {

constexpr int kBlockSamples = 4096;

const int kSteps[] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767,
};
constexpr int kMaxIndex = int(sizeof kSteps / sizeof kSteps[0]) - 1;

const std::vector<std::vector<int>> kIndexMoves = {
    {-1, 2},
    {-1, -1, 2, 4},
    {-1, -1, -1, -1, 2, 4, 6, 8},
    {-1, -1, -1, -1, -1, -1, -1, -1, 1, 2, 4, 6, 8, 10, 13, 16},
};

struct Predictor {
    int sample = 0;
    int index = 0;

    // What decoding `code` gives from this state.
    int decoded(uint32_t code, int bits) const {
        const uint32_t sign = 1u << (bits - 1);
        const uint32_t magnitude = code & (sign - 1);
        const int difference = int(((magnitude * 2 + 1) * uint32_t(kSteps[index])) >> (bits - 1));
        int next = sample + ((code & sign) ? -difference : difference);
        if (next > 32767) next = 32767;
        if (next < -32767) next = -32768;
        return next;
    }
    void apply(uint32_t code, int bits) {
        sample = decoded(code, bits);
        const uint32_t magnitude = code & ((1u << (bits - 1)) - 1);
        index += kIndexMoves[bits - 2][magnitude];
        index = index < 0 ? 0 : index > kMaxIndex ? kMaxIndex : index;
    }
};

} // namespace

std::string encodeAdpcm(const std::vector<int16_t>& samples, bool stereo, int codeBits) {
    const int channels = stereo ? 2 : 1;
    const size_t frames = samples.size() / channels;
    BitWriter out;
    out.bits(uint32_t(codeBits - 2), 2);
    Predictor state[2];
    for (size_t frame = 0; frame < frames; ++frame) {
        for (int c = 0; c < channels; ++c) {
            const int target = samples[frame * channels + c];
            if (frame % kBlockSamples == 0) {
                state[c].sample = target;
                out.bits(uint32_t(uint16_t(int16_t(target))), 16);
                out.bits(uint32_t(state[c].index), 6);
                continue;
            }
            uint32_t best = 0;
            for (uint32_t code = 1; code < (1u << codeBits); ++code)
                if (std::abs(state[c].decoded(code, codeBits) - target) <
                    std::abs(state[c].decoded(best, codeBits) - target))
                    best = code;
            state[c].apply(best, codeBits);
            out.bits(best, codeBits);
        }
    }
    out.align();
    return out.data();
}

} // namespace swf
