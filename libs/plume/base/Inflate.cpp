#include "plume/base/Inflate.h"

#include "plume/base/Allocation.h"
#include "plume/base/File.h"
#include "plume/base/Log.h"
#include "plume/base/MemBuffer.h"

#include <cstring>
#include <new>
#include <zlib.h>

namespace plume {

namespace {

constexpr int32_t kInputBufferSize = 4096;
constexpr int32_t kOutputBufferSize = 4096;
constexpr int32_t kCloseFailed = 5;
// The zlib interface version the player asks for; later zlib versions accept it.
constexpr const char* kZlibVersion = "1.2.3";

// `position` counts the bytes handed out; the bytes inflated ahead of it wait in `output` from
// `outputStart` to `outputEnd`, so that the many small reads of a tag loop need not call zlib each.
struct InflatingState {
    File* source;
    z_stream zstream;
    int32_t start;
    int32_t position = 0;
    bool atEnd = false;
    bool error = false;
    bool sourceEnded = false; // the compressed data stopped before the stream's end
    int32_t outputStart = 0;
    int32_t outputEnd = 0;
    uint8_t input[kInputBufferSize];
    uint8_t output[kOutputBufferSize];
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
            if (got <= 0) {
                s->sourceEnded = true;
                break;
            }
            s->zstream.next_in = s->input;
            s->zstream.avail_in = uInt(got);
        }
        const int result = inflate(&s->zstream, Z_SYNC_FLUSH);
        if (result == Z_STREAM_END) {
            s->atEnd = true;
        } else if (result != Z_OK) {
            s->error = true;
            logError("error: compressed movie data is damaged (zlib error %d) after %d bytes; the movie "
                     "ends there\n",
                     result, int(s->zstream.total_out));
            break;
        }
    }
    return bytes - int32_t(s->zstream.avail_out);
}

int32_t buffered(const InflatingState* s) {
    return s->outputEnd - s->outputStart;
}

// Hands out up to `bytes` of what is inflated ahead, or inflates into `destination` (null: skips).
int32_t take(InflatingState* s, uint8_t* destination, int32_t bytes) {
    int32_t done = 0;
    while (done < bytes) {
        if (buffered(s) == 0) {
            if (bytes - done >= kOutputBufferSize && destination) {
                const int32_t got = inflateInto(s, destination + done, bytes - done);
                done += got;
                s->position += got;
                break;
            }
            s->outputStart = 0;
            s->outputEnd = inflateInto(s, s->output, kOutputBufferSize);
            if (s->outputEnd == 0) break;
        }
        const int32_t n = bytes - done < buffered(s) ? bytes - done : buffered(s);
        if (destination) std::memcpy(destination + done, s->output + s->outputStart, size_t(n));
        s->outputStart += n;
        s->position += n;
        done += n;
    }
    return done;
}

int32_t inflatingRead(void* buffer, int32_t bytes, void* handle) {
    return take(stateOf(handle), static_cast<uint8_t*>(buffer), bytes);
}

int32_t inflatingWrite(const void*, int32_t, void*) {
    return 0;
}

int32_t inflatingSeek(int32_t position, void* handle) {
    InflatingState* s = stateOf(handle);
    if (s->error) return File::kSeekError;
    if (position < s->position) {
        if (s->position - position <= s->outputStart) {
            // Still in what was inflated ahead.
            s->outputStart -= s->position - position;
            s->position = position;
            return 0;
        }
        if (inflateReset(&s->zstream) != Z_OK) {
            s->error = true;
            return File::kSeekError;
        }
        s->source->seek(s->start);
        s->zstream.avail_in = 0;
        s->position = 0;
        s->outputStart = s->outputEnd = 0;
        s->atEnd = false;
        s->sourceEnded = false;
    }
    while (s->position < position && !s->error) {
        if (take(s, nullptr, position - s->position) == 0) break;
    }
    return s->position == position ? 0 : File::kSeekError;
}

int32_t inflatingSeekToEnd(void* handle) {
    InflatingState* s = stateOf(handle);
    while (!s->error && take(s, nullptr, INT32_MAX - s->position) > 0) {
    }
    return s->position;
}

int32_t inflatingTell(void* handle) {
    return stateOf(handle)->position;
}

// Also at the end: data cut short and data that failed to inflate.
bool inflatingEof(void* handle) {
    const InflatingState* s = stateOf(handle);
    return (s->atEnd || s->error || s->sourceEnded) && buffered(s) == 0;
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

namespace {

// The inflating loop of inflate_wrapper; `moreRoom` may give zlib more output space once it has
// filled what it had.
template <class MoreRoom>
int32_t inflateBlock(File* source, z_stream* zstream, int32_t inputLimit, MoreRoom moreRoom) {
    int result = inflateInit_(zstream, kZlibVersion, int(sizeof(z_stream)));
    if (result != Z_OK) {
        logError("error: inflate_wrapper() inflateInit() returned %d\n", result);
        return 0;
    }
    uint8_t chunk[kInputBufferSize];
    int32_t left = inputLimit;
    for (;;) {
        const int32_t want = inputLimit < 0 ? 1 : left < kInputBufferSize ? left : kInputBufferSize;
        const int32_t got = want > 0 ? source->read(chunk, want) : 0;
        if (got <= 0) {
            // The data ended inside the block.
            logError("error: inflate_wrapper() inflate() returned %d\n", Z_BUF_ERROR);
            break;
        }
        left -= got;
        zstream->next_in = chunk;
        zstream->avail_in = uInt(got);
        // Until the chunk is used up; zlib answers Z_BUF_ERROR when it can make no progress.
        for (;;) {
            if (zstream->avail_out == 0) moreRoom(zstream);
            result = inflate(zstream, Z_SYNC_FLUSH);
            if (result != Z_OK || zstream->avail_in == 0) break;
        }
        if (result == Z_STREAM_END) break;
        if (result != Z_OK) {
            logError("error: inflate_wrapper() inflate() returned %d\n", result);
            break;
        }
    }
    const int32_t produced = int32_t(zstream->total_out);
    result = inflateEnd(zstream);
    if (result != Z_OK) logError("error: inflate_wrapper() inflateEnd() return %d\n", result);
    return produced;
}

constexpr int32_t kFirstGrowingSize = 64 * 1024;

} // namespace

int32_t inflate_wrapper(File* source, void* buffer, int32_t size, int32_t inputLimit) {
    z_stream zstream = {};
    zstream.next_out = static_cast<Bytef*>(buffer);
    zstream.avail_out = uInt(size > 0 ? size : 0);
    return inflateBlock(source, &zstream, inputLimit, [](z_stream*) { return false; });
}

int32_t inflateGrowing(File* source, MemBuffer* out, int32_t size, int32_t inputLimit) {
    z_stream zstream = {};
    out->resize(0);
    // Grows the buffer by doubling, never past `size`; false once it is there.
    auto moreRoom = [out, size](z_stream* z) {
        const int32_t produced = int32_t(z->total_out);
        if (produced >= size) return false;
        const int64_t doubled = produced < kFirstGrowingSize ? kFirstGrowingSize : int64_t(produced) * 2;
        const int32_t next = doubled < size ? int32_t(doubled) : size;
        out->resize(next);
        z->next_out = out->data() + produced;
        z->avail_out = uInt(next - produced);
        return true;
    };
    const int32_t produced = inflateBlock(source, &zstream, inputLimit, moreRoom);
    out->resize(produced);
    return produced;
}

} // namespace plume
