/*
 * Puts a File in front of another File and serves small reads from a 4096-byte window of it. Reads
 * drain the window and refill it from the source, and seeks that land inside it only move an
 * offset. Both layers share the source's position, which sits at the end of the window while the
 * window holds bytes, so nothing else may move the source in between.
 */
#include "plume/base/Allocation.h"
#include "plume/base/File.h"

#include <cstring>

namespace plume {

namespace {

constexpr int32_t kBufferSize = 4096;

// A window of the source: the bytes at [start, start + filled), read up to `offset`.
struct BufferedSource {
    File* source;
    int32_t start;
    int32_t filled;
    int32_t offset;
    uint8_t bytes[kBufferSize];
};

BufferedSource* bufferOf(void* handle) {
    return static_cast<BufferedSource*>(handle);
}

// Takes the start from the source itself, so the window matches where the source really is, even
// after a failed seek.
void empty(BufferedSource* b) {
    b->start = b->source->tell();
    b->filled = b->offset = 0;
}

int32_t bufferedRead(void* destination, int32_t bytes, void* handle) {
    BufferedSource* b = bufferOf(handle);
    int32_t done = 0;
    // With an empty window and a source that fills each request, 5000 bytes take two rounds: 4096,
    // then 904 from a second fill.
    while (done < bytes) {
        if (b->offset == b->filled) {
            empty(b);
            b->filled = b->source->read(b->bytes, kBufferSize);
            if (b->filled <= 0) {
                // A negative result must not stay as the fill count; at 0 it equals the offset, so
                // the next read tries the source again.
                b->filled = 0;
                break;
            }
        }
        const int32_t take = b->filled - b->offset < bytes - done ? b->filled - b->offset : bytes - done;
        std::memcpy(static_cast<uint8_t*>(destination) + done, b->bytes + b->offset, size_t(take));
        b->offset += take;
        done += take;
    }
    return done;
}

int32_t bufferedWrite(const void*, int32_t, void*) {
    return 0;
}

int32_t bufferedSeek(int32_t position, void* handle) {
    BufferedSource* b = bufferOf(handle);
    // The end of the window counts as inside: the next read finds it drained and refills from the
    // source, which already stands there.
    if (b->filled > 0 && position >= b->start && position <= b->start + b->filled) {
        b->offset = position - b->start;
        return 0;
    }
    const int32_t result = b->source->seek(position);
    empty(b);
    return result;
}

int32_t bufferedSeekToEnd(void* handle) {
    BufferedSource* b = bufferOf(handle);
    b->source->seekToEnd();
    empty(b);
    return 0;
}

int32_t bufferedTell(void* handle) {
    return bufferOf(handle)->start + bufferOf(handle)->offset;
}

bool bufferedEof(void* handle) {
    BufferedSource* b = bufferOf(handle);
    // The source reaches its end as soon as the last window is filled, so unread bytes in the
    // window must be ruled out first.
    return b->offset == b->filled && b->source->eof();
}

int32_t bufferedClose(void* handle) {
    deallocate(handle, sizeof(BufferedSource));
    return 0;
}

constexpr File::Callbacks kBufferedCallbacks = {&bufferedRead,      &bufferedWrite, &bufferedSeek,
                                                &bufferedSeekToEnd, &bufferedTell,  &bufferedEof,
                                                &bufferedClose};

} // namespace

File* createBufferedFile(File* source) {
    auto* b = static_cast<BufferedSource*>(allocate(sizeof(BufferedSource)));
    b->source = source;
    empty(b);
    return new File(b, kBufferedCallbacks);
}

} // namespace plume
