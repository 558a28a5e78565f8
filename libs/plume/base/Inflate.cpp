#include "plume/base/Inflate.h"

#include "plume/base/Allocation.h"
#include "plume/base/File.h"
#include "plume/base/Log.h"

#include <new>
#include <zlib.h>

namespace plume {

namespace {

constexpr int32_t kInputBufferSize = 4096;
constexpr int32_t kScratchSize = 4096;
constexpr int32_t kCloseFailed = 5;
// The zlib interface version the player asks for; later zlib versions accept it.
constexpr const char* kZlibVersion = "1.2.3";

struct InflatingState {
    File* source;
    z_stream zstream;
    int32_t start;
    int32_t position = 0;
    bool atEnd = false;
    bool error = false;
    uint8_t input[kInputBufferSize];
};

InflatingState* stateOf(void* handle) {
    return static_cast<InflatingState*>(handle);
}

// Inflates up to `bytes` into `destination`; the bytes produced.
int32_t inflateInto(InflatingState* s, uint8_t* destination, int32_t bytes) {
    if (s->error || bytes <= 0) return 0;
    s->zstream.next_out = destination;
    s->zstream.avail_out = uInt(bytes);
    while (s->zstream.avail_out > 0 && !s->atEnd) {
        if (s->zstream.avail_in == 0) {
            const int32_t got = s->source->read(s->input, kInputBufferSize);
            if (got <= 0) break;
            s->zstream.next_in = s->input;
            s->zstream.avail_in = uInt(got);
        }
        const int result = inflate(&s->zstream, Z_SYNC_FLUSH);
        if (result == Z_STREAM_END) {
            s->atEnd = true;
        } else if (result != Z_OK) {
            s->error = true;
            break;
        }
    }
    const int32_t produced = bytes - int32_t(s->zstream.avail_out);
    s->position += produced;
    return produced;
}

int32_t inflatingRead(void* buffer, int32_t bytes, void* handle) {
    return inflateInto(stateOf(handle), static_cast<uint8_t*>(buffer), bytes);
}

int32_t inflatingWrite(const void*, int32_t, void*) {
    return 0;
}

int32_t inflatingSeek(int32_t position, void* handle) {
    InflatingState* s = stateOf(handle);
    if (s->error) return File::kSeekError;
    if (position < s->position) {
        if (inflateReset(&s->zstream) != Z_OK) {
            s->error = true;
            return File::kSeekError;
        }
        s->source->seek(s->start);
        s->zstream.avail_in = 0;
        s->position = 0;
        s->atEnd = false;
    }
    uint8_t scratch[kScratchSize];
    while (s->position < position && !s->error && !s->atEnd) {
        const int32_t want = position - s->position < kScratchSize ? position - s->position : kScratchSize;
        if (inflateInto(s, scratch, want) == 0) break;
    }
    return s->position == position ? 0 : File::kSeekError;
}

int32_t inflatingSeekToEnd(void* handle) {
    InflatingState* s = stateOf(handle);
    uint8_t scratch[kScratchSize];
    while (!s->error && !s->atEnd && inflateInto(s, scratch, kScratchSize) > 0) {
    }
    return s->position;
}

int32_t inflatingTell(void* handle) {
    return stateOf(handle)->position;
}

bool inflatingEof(void* handle) {
    return stateOf(handle)->atEnd;
}

int32_t inflatingClose(void* handle) {
    InflatingState* s = stateOf(handle);
    if (s->zstream.avail_in > 0) s->source->seek(s->source->tell() - int32_t(s->zstream.avail_in));
    const int result = inflateEnd(&s->zstream);
    s->~InflatingState();
    deallocate(s, sizeof(InflatingState));
    return result == Z_OK ? 0 : kCloseFailed;
}

constexpr File::Callbacks kInflatingCallbacks = {inflatingRead,      inflatingWrite, inflatingSeek,
                                                 inflatingSeekToEnd, inflatingTell,  inflatingEof,
                                                 inflatingClose};

} // namespace

File* createInflatingFile(File* source) {
    InflatingState* s = new (allocate(sizeof(InflatingState))) InflatingState();
    s->source = source;
    s->start = source->tell();
    if (inflateInit_(&s->zstream, kZlibVersion, int(sizeof(z_stream))) != Z_OK) s->error = true;
    return new File(s, kInflatingCallbacks);
}

int32_t inflate_wrapper(File* source, void* buffer, int32_t size) {
    z_stream zstream = {};
    zstream.next_out = static_cast<Bytef*>(buffer);
    zstream.avail_out = uInt(size > 0 ? size : 0);
    int result = inflateInit_(&zstream, kZlibVersion, int(sizeof(z_stream)));
    if (result != Z_OK) {
        logError("error: inflate_wrapper() inflateInit() returned %d\n", result);
        return 0;
    }
    for (;;) {
        uint8_t byte = 0;
        if (source->read(&byte, 1) != 1) {
            // The source ended inside the block.
            logError("error: inflate_wrapper() inflate() returned %d\n", Z_BUF_ERROR);
            break;
        }
        zstream.next_in = &byte;
        zstream.avail_in = 1;
        result = inflate(&zstream, Z_SYNC_FLUSH);
        if (result == Z_STREAM_END) break;
        if (result != Z_OK) {
            logError("error: inflate_wrapper() inflate() returned %d\n", result);
            break;
        }
    }
    const int32_t produced = int32_t(zstream.total_out);
    result = inflateEnd(&zstream);
    if (result != Z_OK) logError("error: inflate_wrapper() inflateEnd() return %d\n", result);
    return produced;
}

} // namespace plume
