/*
 * Opens WAV files by parsing their header under a lock and giving each cursor a sub-decoder chosen
 * by the format tag. The cursor copies the sub-decoder's format and forwards decoding, seeking and
 * looping to it. Without a usable sub-decoder it stays in a zero-format state in which Decode
 * returns 0 and Seek fails.
 */
#include "zel/decoder/DecoderMSWav.h"

#include "zel/decoder/wav/ZelMSWavSubDecoder.h"

namespace zel {

const WavHeader* DecoderMSWav::Header(StreamCursorInterface* streamCursor) {
    ZelMutexLock hold(parseMutex_);
    if (needsParsing_) {
        parsed_ = ParseWavHeader(streamCursor, header_);
        // A failed parse leaves this set, so the next cursor's stream is tried. After a success
        // header_ is not written again, and the returned pointer can be read without the lock.
        needsParsing_ = !parsed_;
    }
    return parsed_ ? &header_ : nullptr;
}

DecoderCursorInterface* DecoderMSWav::CreateNewCursor(StreamCursorInterface* streamCursor) {
    return new DecoderMSWavCursor(this, streamCursor, Header(streamCursor));
}

namespace {

ZelMSWavSubDecoder* NewSubDecoder(StreamCursorInterface* streamCursor, const WavHeader* header) {
    if (!header || !header->IsRiffWave()) return nullptr;
    switch (header->formatTag) {
    case kWavPcm:
        return new ZelMSWavSubDecoderPCM(streamCursor, header);
    case kWavMsAdpcm:
        return new ZelMSWavSubDecoderMSADPCM(streamCursor, header);
    case kWavImaAdpcm:
        return new ZelMSWavSubDecoderIMAADPCM(streamCursor, header);
    default:
        return nullptr;
    }
}

} // namespace

DecoderMSWavCursor::DecoderMSWavCursor(DecoderMSWav* decoder, StreamCursorInterface* streamCursor,
                                       const WavHeader* header)
    : DecoderCursorInterface(decoder, streamCursor), sub_(NewSubDecoder(streamCursor, header)) {
    if (sub_) format = sub_->Format();
    // Covers both a missing sub-decoder, where deleting null does nothing, and one that reports no
    // channels.
    if (format.channels == 0) {
        // An unusable file: zero fields, and nothing to decode.
        delete sub_;
        sub_ = nullptr;
        format = RawSourceParams();
    }
}

DecoderMSWavCursor::~DecoderMSWavCursor() {
    delete sub_;
}

int32_t DecoderMSWavCursor::Decode(void* buffer, int32_t bytes) {
    return sub_ ? sub_->Decode(buffer, bytes) : 0;
}

bool DecoderMSWavCursor::HasData() {
    return sub_ && sub_->HasData();
}

int32_t DecoderMSWavCursor::Seek(uint32_t sample) {
    return sub_ ? sub_->Seek(sample) : -1;
}

void DecoderMSWavCursor::SetLoop(bool value) {
    // Both flags must agree: callers see this cursor's loop, but the sub-decoder answers Decode
    // and HasData.
    DecoderCursorInterface::SetLoop(value);
    if (sub_) sub_->SetLoop(value);
}

DecoderInterface* CreateDecoderMSWav(const void*) {
    return new DecoderMSWav();
}

} // namespace zel
