#pragma once

#include "zel/core/ZelAlloc.h"
#include "zel/decoder/DecoderInterface.h"
#include "zel/decoder/wav/WavHeader.h"

namespace zel {

// Decodes one WAV format into 16-bit PCM (PCM passes its stored bytes through), chunk by chunk.
class ZelMSWavSubDecoder : public ZelAllocated {
public:
    ZelMSWavSubDecoder(StreamCursorInterface* cursor, const WavHeader* header)
        : cursor_(cursor), header_(header) {}
    virtual ~ZelMSWavSubDecoder() = default;
    ZelMSWavSubDecoder(const ZelMSWavSubDecoder&) = delete;
    ZelMSWavSubDecoder& operator=(const ZelMSWavSubDecoder&) = delete;

    virtual int32_t Decode(void* buffer, int32_t bytes) = 0;
    virtual int32_t Seek(uint32_t sample) = 0;
    virtual bool HasData() = 0;

    // Zero fields when the file's values cannot be played.
    RawSourceParams Format() const { return format_; }
    void SetLoop(bool loop) { loop_ = loop; }

protected:
    // Moves to the next "data" chunk (the first one when none is current); false when there is none.
    bool GoToNextDataChunk();
    // Target frame of a seek: past the end it wraps when looping, else stops at the end.
    uint32_t SeekTarget(uint32_t sample) const;
    bool AtChunkEnd() const { return consumed_ >= chunkSize_; }

    StreamCursorInterface* cursor_;
    const WavHeader* header_;
    int32_t node_ = -1; // index of the current data chunk, -1 before the first and after the last
    uint32_t chunkSize_ = 0;
    uint32_t consumed_ = 0;
    RawSourceParams format_;
    uint32_t delivered_ = 0; // frames
    bool loop_ = false;
    bool ended_ = false;
};

// Linear PCM over every "data" chunk in file order.
class ZelMSWavSubDecoderPCM : public ZelMSWavSubDecoder {
public:
    ZelMSWavSubDecoderPCM(StreamCursorInterface* cursor, const WavHeader* header);
    int32_t Decode(void* buffer, int32_t bytes) override;
    int32_t Seek(uint32_t sample) override;
    bool HasData() override;

private:
    uint32_t blockAlign_ = 0;
    uint32_t bytesDelivered_ = 0; // of the frame in progress
};

// Block-coded ADPCM of the first "data" chunk; the block decoding is the format's.
class ZelMSWavSubDecoderADPCM : public ZelMSWavSubDecoder {
public:
    ~ZelMSWavSubDecoderADPCM() override;
    int32_t Decode(void* buffer, int32_t bytes) override;
    int32_t Seek(uint32_t sample) override;
    bool HasData() override;

protected:
    ZelMSWavSubDecoderADPCM(StreamCursorInterface* cursor, const WavHeader* header);
    // Sets the format once the format's own checks passed; false when buffers cannot be had.
    bool Start(uint32_t samplesPerBlock);
    // Frames decoded from one block of the given bytes into the decoded buffer.
    virtual int32_t DecodeBlock(const uint8_t* block, int32_t bytes, int16_t* out) = 0;

    uint32_t samplesPerBlock_ = 0;

private:
    int32_t NextBlock();
    bool BlockUsedUp() const { return framesConsumed_ >= framesAvailable_; }

    int32_t firstDataByte_ = 0;
    uint8_t* block_ = nullptr;
    int16_t* decoded_ = nullptr;
    int32_t framesAvailable_ = 0;
    int32_t framesConsumed_ = 0;
};

class ZelMSWavSubDecoderIMAADPCM : public ZelMSWavSubDecoderADPCM {
public:
    ZelMSWavSubDecoderIMAADPCM(StreamCursorInterface* cursor, const WavHeader* header);

private:
    int32_t DecodeBlock(const uint8_t* block, int32_t bytes, int16_t* out) override;
};

class ZelMSWavSubDecoderMSADPCM : public ZelMSWavSubDecoderADPCM {
public:
    static constexpr int32_t kMaxCoefficients = 256;
    ZelMSWavSubDecoderMSADPCM(StreamCursorInterface* cursor, const WavHeader* header);
    int32_t Seek(uint32_t sample) override;

private:
    int32_t DecodeBlock(const uint8_t* block, int32_t bytes, int16_t* out) override;

    int32_t coefficientCount_ = 0;
    int16_t coefficients_[kMaxCoefficients][2] = {};
};

} // namespace zel
