// ZelMSWavSubDecoder, part: Microsoft ADPCM blocks.
#include "zel/decoder/wav/ZelMSWavSubDecoder.h"

#include "zel/core/LittleEndian.h"
#include "zel/decoder/wav/AdpcmBlocks.h"
#include "zel/stream/StreamInterface.h"

#include <cstdint>

namespace zel {
namespace {

// 12 bytes of RIFF header, 8 of chunk header and the 16 common format fields come before the
// extension.
constexpr int32_t kExtensionPosition = 36; // "fmt " right behind the RIFF header
constexpr uint32_t kAdpcmFmtFieldsSize = 16;
constexpr int32_t kExtensionFixedBytes = 6;
constexpr int32_t kCoefficientBytes = 4;
constexpr int32_t kMaxExtensionBytes =
    kExtensionFixedBytes + ZelMSWavSubDecoderMSADPCM::kMaxCoefficients * kCoefficientBytes;
constexpr int32_t kLeastDelta = 16;
constexpr int32_t kLargestAdaptation = 768;
const int32_t kAdaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614, kLargestAdaptation,
                                 614, 512, 409, 307, 230, 230, 230};
// A damaged block can grow the step without end; held here, its next product still fits 32 bits.
constexpr int32_t kMostDelta = INT32_MAX / kLargestAdaptation;

int16_t S16(const uint8_t* bytes) {
    return static_cast<int16_t>(ReadLE16(bytes));
}

// Predictor state of one channel: sample1 is the latest output and sample2 the one before it.
// DecodeMsBlock loads all five fields from the block's header and the coefficient table.
struct MsChannel {
    int32_t coefficient1;
    int32_t coefficient2;
    int32_t delta;
    int32_t sample1;
    int32_t sample2;

    // Predicts from the last two samples with coefficients in 1/256 units, then corrects by the
    // signed nibble times delta. With coefficients 256 and 0, sample1 100, delta 16 and nibble 15,
    // the result is 100 - 16 = 84.
    int16_t Next(uint8_t nibble) {
        // Two products of int16 values may together pass 32 bits.
        const int32_t prediction = static_cast<int32_t>(
            (static_cast<int64_t>(sample1) * coefficient1 + static_cast<int64_t>(sample2) * coefficient2) >>
            8);
        // Nibbles 8 to 15 stand for -8 to -1. The adaptation table below is still indexed by the
        // unsigned nibble.
        const int32_t signedNibble = nibble & 8 ? static_cast<int32_t>(nibble) - 16 : nibble;
        int32_t sample = prediction + signedNibble * delta;
        sample = sample < INT16_MIN ? INT16_MIN : (sample > INT16_MAX ? INT16_MAX : sample);
        // The older sample must be taken over before sample1 is replaced. Both keep the clamped
        // value, so later predictions start from what was really output.
        sample2 = sample1;
        sample1 = sample;
        // Small nibbles shrink the step and large ones grow it: 16 * 230 >> 8 is 14, which the
        // floor lifts back to 16, while nibble 4 gives 16 * 307 >> 8 = 19.
        delta = (delta * kAdaptation[nibble]) >> 8;
        if (delta < kLeastDelta) delta = kLeastDelta;
        if (delta > kMostDelta) delta = kMostDelta;
        return static_cast<int16_t>(sample);
    }
};

} // namespace

// WavHeader keeps only the common format fields, so the coefficient pairs are read from the stream
// here. That moves the cursor; Start afterwards places it on the first data chunk.
ZelMSWavSubDecoderMSADPCM::ZelMSWavSubDecoderMSADPCM(StreamCursorInterface* cursor, const WavHeader* header)
    : ZelMSWavSubDecoderADPCM(cursor, header) {
    const int32_t channels = header->channels;
    // The channel headers must fit the block.
    if (!cursor || channels < 1 || channels > kMsMaxChannels ||
        header->blockAlign < kMsHeaderBytesPerChannel * channels || header->fmtSize <= kAdpcmFmtFieldsSize)
        return;
    uint8_t extension[kMaxExtensionBytes];
    // Cannot wrap, since sizes up to 16 were turned away above.
    const uint32_t wanted = header->fmtSize - kAdpcmFmtFieldsSize;
    const int32_t length = wanted < static_cast<uint32_t>(kMaxExtensionBytes) ? static_cast<int32_t>(wanted)
                                                                              : kMaxExtensionBytes;
    if (cursor->Seek(kExtensionPosition, kSeekStart) != 0) return;
    const int32_t read = cursor->Read(extension, length);
    if (read < kExtensionFixedBytes) return;
    const int32_t samplesPerBlock = ReadLE16(extension + 2);
    const int32_t declared = ReadLE16(extension + 4);
    // Counts only pairs that were read completely, so a declared count larger than the chunk adds
    // no unread entries. An extension of 34 bytes holds (34 - 6) / 4 = 7 pairs.
    const int32_t present = (read - kExtensionFixedBytes) / kCoefficientBytes;
    coefficientCount_ = declared < present ? declared : present;
    if (coefficientCount_ > kMaxCoefficients) coefficientCount_ = kMaxCoefficients;
    for (int32_t n = 0; n < coefficientCount_; ++n) {
        coefficients_[n][0] = S16(extension + kExtensionFixedBytes + n * kCoefficientBytes);
        coefficients_[n][1] = S16(extension + kExtensionFixedBytes + n * kCoefficientBytes + 2);
    }
    if (samplesPerBlock < 1 || !Start(static_cast<uint32_t>(samplesPerBlock))) format_ = RawSourceParams();
}

// Stricter than the base class: a target equal to the frame count is refused with -1 before
// position or state change, and so is every seek when the count is 0.
int32_t ZelMSWavSubDecoderMSADPCM::Seek(uint32_t sample) {
    if (SeekTarget(sample) >= static_cast<uint32_t>(format_.sampleCount)) return -1;
    return ZelMSWavSubDecoderADPCM::Seek(sample);
}

int32_t DecodeMsBlock(const uint8_t* block, int32_t bytes, int32_t channels, const int16_t (*coefficients)[2],
                      int32_t coefficientCount, int16_t* out) {
    if (channels < 1 || channels > kMsMaxChannels || bytes < kMsHeaderBytesPerChannel * channels) return 0;
    MsChannel state[kMsMaxChannels];
    for (int32_t c = 0; c < channels; ++c) {
        const int32_t predictor = block[c];
        // Returning 0 frames makes NextBlock report no data, which ends the sound in Decode.
        if (predictor >= coefficientCount) return 0; // no pair to predict with
        state[c].coefficient1 = coefficients[predictor][0];
        state[c].coefficient2 = coefficients[predictor][1];
        // Header fields are grouped by kind, not by channel. In stereo the predictor bytes are at
        // 0, the deltas at 2, sample1 at 6, sample2 at 10, and the nibbles start at 14.
        state[c].delta = S16(block + channels + 2 * c);
        state[c].sample1 = S16(block + 3 * channels + 2 * c);
        state[c].sample2 = S16(block + 5 * channels + 2 * c);
        // sample2 is the older of the two header samples, so it becomes frame 0 and sample1 frame
        // 1.
        out[c] = static_cast<int16_t>(state[c].sample2);
        out[channels + c] = static_cast<int16_t>(state[c].sample1);
    }
    const int32_t dataBytes = bytes - kMsHeaderBytesPerChannel * channels;
    const uint8_t* data = block + kMsHeaderBytesPerChannel * channels;
    int16_t* samples = out + 2 * channels;
    for (int32_t n = 0; n < dataBytes; ++n) {
        // The high half comes first. In stereo it belongs to the left channel and the low half to
        // the right; in mono channels - 1 is 0, so both halves advance the same state and must be
        // decoded in this order.
        samples[2 * n] = state[0].Next(data[n] >> 4);
        samples[2 * n + 1] = state[channels - 1].Next(data[n] & 0x0F);
    }
    // Two frames come from the header. A mono block of 256 bytes has 249 data bytes and gives 2 +
    // 498 = 500 frames.
    return 2 + (dataBytes * 2) / channels;
}

int32_t ZelMSWavSubDecoderMSADPCM::DecodeBlock(const uint8_t* block, int32_t bytes, int16_t* out) {
    return DecodeMsBlock(block, bytes, format_.channels, coefficients_, coefficientCount_, out);
}

} // namespace zel
