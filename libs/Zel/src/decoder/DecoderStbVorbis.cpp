#include "zel/decoder/DecoderStbVorbis.h"

#include "zel/decoder/vorbis/VorbisHeaders.h"
#include "zel/stream/StreamInterface.h"

#include <cstdio>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace zel {
namespace {

// The library takes all its memory from this block, so that a damaged header that asks for more fails
// to open instead of allocating what it names. The encoder's files need at most 400 KB (8 channels, at
// its lowest and highest quality).
constexpr int32_t kArenaBytes = 1 << 20;

StreamCursorInterface* AsCursor(void* cookie) {
    return static_cast<StreamCursorInterface*>(cookie);
}

ssize_t CookieRead(void* cookie, char* buffer, size_t size) {
    const int32_t wanted = size > static_cast<size_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(size);
    return AsCursor(cookie)->Read(buffer, wanted);
}

int CookieSeek(void* cookie, off64_t* offset, int whence) {
    StreamCursorInterface* cursor = AsCursor(cookie);
    int64_t target = *offset;
    if (whence == SEEK_CUR) target += cursor->Tell();
    if (whence == SEEK_END && cursor->GetStream()) target += cursor->GetStream()->Size();
    if (target < 0 || target > INT32_MAX || cursor->Seek(static_cast<int32_t>(target), kSeekStart) != 0)
        return -1;
    *offset = cursor->Tell();
    return 0;
}

// The stream cursor stays with its owner.
int CookieClose(void*) {
    return 0;
}

// A C stream over the cursor, which is how the library takes its input.
FILE* OpenCursorFile(StreamCursorInterface* cursor) {
    cookie_io_functions_t functions{};
    functions.read = &CookieRead;
    functions.seek = &CookieSeek;
    functions.close = &CookieClose;
    return fopencookie(cursor, "rb", functions);
}

} // namespace

DecoderCursorInterface* DecoderStbVorbis::CreateNewCursor(StreamCursorInterface* streamCursor) {
    return new DecoderStbVorbisCursor(this, streamCursor);
}

DecoderStbVorbisCursor::DecoderStbVorbisCursor(DecoderStbVorbis* decoder, StreamCursorInterface* streamCursor)
    : DecoderCursorInterface(decoder, streamCursor) {
    arena_ = static_cast<char*>(Alloc(kArenaBytes));
    if (!streamCursor || !arena_) return;
    const int32_t start = streamCursor->Tell();
    streamCursor->Seek(0, kSeekEnd);
    const int32_t length = streamCursor->Tell() - start;
    if (start < 0 || length <= 0 || streamCursor->Seek(start, kSeekStart) != 0) return;
    // The library sizes its tables from the headers unchecked.
    if (!VorbisHeadersFit(streamCursor, kArenaBytes)) return;
    FILE* file = OpenCursorFile(streamCursor);
    if (!file) return;
    int error = 0;
    const stb_vorbis_alloc arena{arena_, kArenaBytes};
    // The library owns the C stream from here, and closes it also when the opening fails.
    vorbis_ = stb_vorbis_open_file_section(file, 1, &error, &arena, static_cast<unsigned>(length));
    if (!vorbis_) return;
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis_);
    const unsigned samples = stb_vorbis_stream_length_in_samples(vorbis_);
    if (info.channels < 1 || samples == 0 || samples > static_cast<unsigned>(INT32_MAX) ||
        !IsPlayableSampleRate(info.sample_rate)) {
        stb_vorbis_close(vorbis_);
        vorbis_ = nullptr;
        return;
    }
    format.channels = info.channels;
    format.sampleRate = static_cast<int32_t>(info.sample_rate);
    format.bitsPerSample = 16;
    format.sampleCount = static_cast<int32_t>(samples);
}

DecoderStbVorbisCursor::~DecoderStbVorbisCursor() {
    if (vorbis_) stb_vorbis_close(vorbis_);
    Free(arena_);
}

int32_t DecoderStbVorbisCursor::Decode(void* buffer, int32_t bytes) {
    if (!vorbis_ || !buffer || bytes < 2 * format.channels) return 0;
    const int frames = stb_vorbis_get_samples_short_interleaved(vorbis_, format.channels,
                                                                static_cast<short*>(buffer), bytes / 2);
    delivered_ += static_cast<uint32_t>(frames);
    if (frames == 0 || delivered_ >= static_cast<uint32_t>(format.sampleCount)) {
        if (loop)
            Seek(0);
        else if (frames == 0)
            ended_ = true;
    }
    return frames * format.channels * 2;
}

bool DecoderStbVorbisCursor::HasData() {
    if (!streamCursor || !vorbis_ || ended_) return false;
    if (delivered_ < static_cast<uint32_t>(format.sampleCount)) return true;
    return loop && Seek(0) == 0 && delivered_ < static_cast<uint32_t>(format.sampleCount);
}

int32_t DecoderStbVorbisCursor::Seek(uint32_t sample) {
    if (sample != 0 || !vorbis_) return -1;
    stb_vorbis_seek_start(vorbis_);
    delivered_ = 0;
    return 0;
}

DecoderInterface* CreateDecoderStbVorbis(const void*) {
    return new DecoderStbVorbis();
}

} // namespace zel
