#pragma once

#include "zel/decoder/DecoderInterface.h"

#include <mpc/mpcdec.h>

namespace zel {

struct MPC8Params {
    int32_t sampleRate = -1; // reported instead of the stream's when above 0
};

// Musepack SV8 through libmpcdec, fed from the cursor's stream. The reported rate is only what the
// mixer plays the samples at: nothing is resampled.
class DecoderMPC8 : public DecoderInterface {
public:
    explicit DecoderMPC8(const MPC8Params* params) : sampleRate_(params ? params->sampleRate : -1) {}
    DecoderCursorInterface* CreateNewCursor(StreamCursorInterface* streamCursor) override;
    int32_t GetType() override { return kDecoderMPC8; }
    int32_t GetReportedSampleRate() const { return sampleRate_; }

private:
    int32_t sampleRate_;
};

class DecoderMPC8Cursor : public DecoderCursorInterface {
public:
    DecoderMPC8Cursor(DecoderMPC8* decoder, StreamCursorInterface* streamCursor);
    ~DecoderMPC8Cursor() override;
    int32_t Decode(void* buffer, int32_t bytes) override;
    bool HasData() override;
    int32_t Seek(uint32_t sample) override;

    // A library sample as 16 bits: scaled, truncated toward zero, saturated.
    static int16_t ToPcm16(float sample);

private:
    // Copies up to the frames wanted from the current library frame; returns the frames copied.
    int32_t Deliver(int16_t* out, int32_t wanted);
    // At the sample count: false to stop the call (no loop, or the rewind failed).
    bool ContinueAtEnd();

    mpc_reader reader_{};
    mpc_demux* demux_ = nullptr;
    float* frame_ = nullptr;
    uint64_t total_ = 0;
    uint64_t delivered_ = 0;
    int32_t frameSamples_ = 0;
    int32_t frameConsumed_ = 0;
    mpc_status status_ = MPC_STATUS_OK;
};

DecoderInterface* CreateDecoderMPC8(const void* params);

} // namespace zel
