/*
 * Decodes Musepack SV8 into 16-bit interleaved PCM, with libmpcdec pulling its bytes from the
 * stream cursor through the reader callbacks. The constructor opens the demuxer and fills in the
 * format. Decode has the library fill frame_ one frame at a time, and Deliver converts and copies
 * from it; what a call does not take stays there for the next. delivered_ is the position measured
 * against total_, and status_ keeps the last library result; a successful Seek updates both.
 */
#include "zel/decoder/DecoderMPC8.h"

#include "zel/stream/StreamInterface.h"

namespace zel {
namespace {

constexpr float kScale = 32768.0f;

StreamCursorInterface* CursorOf(mpc_reader* reader) {
    return static_cast<StreamCursorInterface*>(reader->data);
}

mpc_int32_t ReaderRead(mpc_reader* reader, void* buffer, mpc_int32_t size) {
    return CursorOf(reader)->Read(buffer, size);
}

// As with a file, a seek past the end succeeds and the reads after it find nothing: the library then
// still opens a cut stream, whose index lies beyond its end.
mpc_bool_t ReaderSeek(mpc_reader* reader, mpc_int32_t offset) {
    StreamCursorInterface* cursor = CursorOf(reader);
    if (cursor->Seek(offset, kSeekStart) == 0) return 1;
    return offset > 0 && cursor->Seek(0, kSeekEnd) == 0;
}

mpc_int32_t ReaderTell(mpc_reader* reader) {
    return CursorOf(reader)->Tell();
}

mpc_int32_t ReaderSize(mpc_reader* reader) {
    StreamInterface* stream = CursorOf(reader)->GetStream();
    return stream ? stream->Size() : 0;
}

mpc_bool_t ReaderCanSeek(mpc_reader*) {
    return 1;
}

} // namespace

DecoderCursorInterface* DecoderMPC8::CreateNewCursor(StreamCursorInterface* streamCursor) {
    return new DecoderMPC8Cursor(this, streamCursor);
}

DecoderMPC8Cursor::DecoderMPC8Cursor(DecoderMPC8* decoder, StreamCursorInterface* streamCursor)
    : DecoderCursorInterface(decoder, streamCursor) {
    frame_ = static_cast<float*>(Alloc(MPC_DECODER_BUFFER_LENGTH * sizeof(float)));
    if (!frame_ || !streamCursor) return;
    reader_.read = &ReaderRead;
    reader_.seek = &ReaderSeek;
    reader_.tell = &ReaderTell;
    reader_.get_size = &ReaderSize;
    reader_.canseek = &ReaderCanSeek;
    reader_.data = streamCursor;
    demux_ = mpc_demux_init(&reader_);
    if (!demux_) return;
    mpc_streaminfo info{};
    mpc_demux_get_info(demux_, &info);
    // The leading silence is not counted: 1000 samples with 100 of silence give 900. The
    // comparison keeps a longer silence from wrapping the unsigned difference.
    const uint64_t total = info.samples > info.beg_silence ? info.samples - info.beg_silence : 0;
    // Returning here leaves demux_ open but the format all zero, so the other methods test the
    // channel count as well as demux_.
    if (info.channels < 1 || total == 0 || total > static_cast<uint64_t>(INT32_MAX)) return;
    total_ = total;
    format.channels = static_cast<int32_t>(info.channels);
    format.bitsPerSample = 16;
    format.sampleRate = decoder->GetReportedSampleRate() > 0 ? decoder->GetReportedSampleRate()
                                                             : static_cast<int32_t>(info.sample_freq);
    format.sampleCount = static_cast<int32_t>(total);
}

DecoderMPC8Cursor::~DecoderMPC8Cursor() {
    if (demux_) mpc_demux_exit(demux_);
    Free(frame_);
}

int16_t DecoderMPC8Cursor::ToPcm16(float sample) {
    const float scaled = sample * kScale;
    // The limits are tested before the cast, since converting an out-of-range float to int16_t is
    // undefined. 0.5 gives 16384, while 1.0 scales to 32768 and is held at 32767.
    if (scaled >= 32767.0f) return INT16_MAX;
    if (scaled <= -32768.0f) return INT16_MIN;
    return static_cast<int16_t>(scaled);
}

// The smallest of three counts wins: frames left in frame_, frames wanted, and frames left before
// total_. With 1152 decoded, 1000 consumed, 500 wanted and 100 left before total_, 100 are copied.
int32_t DecoderMPC8Cursor::Deliver(int16_t* out, int32_t wanted) {
    int32_t frames = frameSamples_ - frameConsumed_;
    if (frames > wanted) frames = wanted;
    const uint64_t left = total_ - delivered_;
    if (static_cast<uint64_t>(frames) > left) frames = static_cast<int32_t>(left);
    const int32_t channels = format.channels;
    const float* from = frame_ + frameConsumed_ * channels;
    for (int32_t n = 0; n < frames * channels; ++n)
        out[n] = ToPcm16(from[n]);
    frameConsumed_ += frames;
    delivered_ += static_cast<uint64_t>(frames);
    return frames;
}

bool DecoderMPC8Cursor::ContinueAtEnd() {
    if (delivered_ < total_) return true;
    // The rewind also empties frame_'s counters, so the caller's loop goes on by decoding the
    // first frame again.
    return loop && Seek(0) == 0;
}

int32_t DecoderMPC8Cursor::Decode(void* buffer, int32_t bytes) {
    // After a library error nothing more is decoded until a Seek succeeds and sets status_ back.
    if (!demux_ || format.channels == 0 || !buffer || status_ != MPC_STATUS_OK) return 0;
    const int32_t channels = format.channels;
    // The division drops a partial frame: 4099 bytes of stereo hold 1024 frames, and at most 4096
    // bytes are returned.
    const int32_t wanted = bytes / (channels * 2);
    auto* out = static_cast<int16_t*>(buffer);
    int32_t copied = Deliver(out, wanted);
    if (!ContinueAtEnd()) return copied * channels * 2;
    while (copied < wanted) {
        mpc_frame_info info{};
        info.buffer = frame_;
        status_ = mpc_demux_decode(demux_, &info);
        // Cleared before the result is checked, so that a failed decode leaves no old samples for
        // the next Deliver.
        frameConsumed_ = 0;
        frameSamples_ = 0;
        // A frame of no samples ends a stream shorter than it announced.
        if (status_ != MPC_STATUS_OK || info.bits == -1 || info.samples == 0) break;
        frameSamples_ = static_cast<int32_t>(info.samples);
        copied += Deliver(out + copied * channels, wanted - copied);
        if (!ContinueAtEnd()) break;
    }
    return copied * channels * 2;
}

int32_t DecoderMPC8Cursor::Seek(uint32_t sample) {
    if (!demux_ || format.channels == 0) return -1;
    uint64_t target = sample;
    // With total_ at 1000, sample 1250 becomes 250 when looping and 1000, the end, otherwise.
    if (target > total_) target = loop && total_ != 0 ? target % total_ : total_;
    // A fresh cursor is at the start already: a cut stream, whose seek index is lost, still decodes.
    if (target == 0 && delivered_ == 0 && frameSamples_ == 0 && status_ == MPC_STATUS_OK) return 0;
    status_ = mpc_demux_seek_sample(demux_, target);
    if (status_ != MPC_STATUS_OK) return -1;
    delivered_ = target;
    frameSamples_ = 0;
    frameConsumed_ = 0;
    return 0;
}

bool DecoderMPC8Cursor::HasData() {
    if (!streamCursor || !demux_ || format.channels == 0 || status_ != MPC_STATUS_OK) return false;
    if (delivered_ < total_) return true;
    // Asking can move the cursor: a looping one at its end is rewound here.
    return loop && Seek(0) == 0 && delivered_ < total_;
}

DecoderInterface* CreateDecoderMPC8(const void* params) {
    return new DecoderMPC8(static_cast<const MPC8Params*>(params));
}

} // namespace zel
