#pragma once

#include "zel/native/ZelNativeSubDecoder.h"

namespace zel {

constexpr int32_t kNativeMaxChannels = 8;

// 16-bit PCM read straight from the stream.
class ZelNativeSubDecoderPCM : public ZelNativeSubDecoder {
public:
    ZelNativeSubDecoderPCM(StreamCursorInterface* cursor, const NativeTables* tables, PlaylistSet* playlists);

protected:
    int32_t FetchFrames(SegmentState& slot, int16_t* out, int32_t frames) override;
    int32_t SampleToByteOffset(int32_t frame) const override;
    int32_t SeekSegment(int32_t frame, SegmentState& slot) override;

private:
    int32_t blockAlign_ = 0;
};

// Block-coded ADPCM: each slot decodes a block into one of three buffers.
class ZelNativeSubDecoderADPCM : public ZelNativeSubDecoder {
public:
    ~ZelNativeSubDecoderADPCM() override;
    void Reset() override;

protected:
    ZelNativeSubDecoderADPCM(StreamCursorInterface* cursor, const NativeTables* tables,
                             PlaylistSet* playlists);
    // Sets the format once the kind's own checks passed; nothing when the buffers cannot be had.
    void Start(int32_t samplesPerBlock);
    virtual int32_t DecodeBlock(const uint8_t* block, int32_t bytes, int16_t* out) = 0;

    int32_t FetchFrames(SegmentState& slot, int16_t* out, int32_t frames) override;
    int32_t SampleToByteOffset(int32_t frame) const override;
    int32_t SeekSegment(int32_t frame, SegmentState& slot) override;
    int32_t GetDecodingBuffer() override;
    void ReleaseDecodingBuffer(int32_t index) override;
    void SetDecodingBufferToSegmentPosition(SegmentState& slot) override;
    void MarkRepositions() override;

private:
    struct DecodingBuffer {
        int16_t* samples = nullptr;
        int32_t available = 0; // frames
        int32_t consumed = 0;
    };
    // Frames the slot's next block gives its buffer; 0 when its data has ended.
    int32_t ReadBlock(SegmentState& slot);

    int32_t blockAlign_ = 0;
    int32_t samplesPerBlock_ = 0;
    uint8_t* block_ = nullptr;
    DecodingBuffer buffers_[kAdpcmBuffers];
};

class ZelNativeSubDecoderIMAADPCM : public ZelNativeSubDecoderADPCM {
public:
    ZelNativeSubDecoderIMAADPCM(StreamCursorInterface* cursor, const NativeTables* tables,
                                PlaylistSet* playlists);

private:
    int32_t DecodeBlock(const uint8_t* block, int32_t bytes, int16_t* out) override;
};

class ZelNativeSubDecoderMSADPCM : public ZelNativeSubDecoderADPCM {
public:
    ZelNativeSubDecoderMSADPCM(StreamCursorInterface* cursor, const NativeTables* tables,
                               PlaylistSet* playlists);

private:
    int32_t DecodeBlock(const uint8_t* block, int32_t bytes, int16_t* out) override;
};

} // namespace zel
