/*
 * Gives the player one file interface over a handle and a table of callbacks, with a ready table
 * for streams the host opens. The methods forward to the table and fall back to fixed results
 * where a callback is null, so a File that failed to open can still be called: it reads 0 bytes,
 * fails to seek and reports its end.
 */
#include "plume/base/File.h"

#include "plume/base/Allocation.h"
#include "plume/base/HostInterface.h"
#include "plume/base/MemBuffer.h"
#include "twf/fs/Stream.h"

namespace plume {

namespace {

constexpr int32_t kFromStart = 0;
constexpr int32_t kFromEnd = 2;

twf::IOStream* streamOf(void* handle) {
    return static_cast<twf::IOStream*>(handle);
}

int32_t streamRead(void* buffer, int32_t bytes, void* handle) {
    return streamOf(handle)->read(buffer, bytes);
}

int32_t streamWrite(const void*, int32_t, void*) {
    return 0; // the player only reads
}

int32_t streamSeek(int32_t position, void* handle) {
    streamOf(handle)->seek(position, kFromStart);
    // Success is judged by where the stream ends up, not by what its seek reports.
    return streamOf(handle)->tell() == position ? 0 : File::kSeekError;
}

int32_t streamSeekToEnd(void* handle) {
    streamOf(handle)->seek(0, kFromEnd);
    return 0;
}

int32_t streamTell(void* handle) {
    return streamOf(handle)->tell();
}

bool streamEof(void* handle) {
    return streamOf(handle)->tell() >= streamOf(handle)->getSize();
}

int32_t streamClose(void* handle) {
    // The File owns the host's stream, and closing is what frees it.
    delete streamOf(handle);
    return 0;
}

constexpr File::Callbacks kStreamCallbacks = {&streamRead, &streamWrite, &streamSeek, &streamSeekToEnd,
                                              &streamTell, &streamEof,   &streamClose};

} // namespace

File::File(const char* path, const char* mode) {
    HostInterface* host = getHostInterface();
    twf::IOStream* stream = host ? host->openFile(path, mode) : nullptr;
    if (!stream || !stream->isOpened()) {
        // Covers both failures, since deleting null does nothing; the members keep their defaults,
        // with the error flag at 1.
        delete stream;
        return;
    }
    handle_ = stream;
    callbacks_ = kStreamCallbacks;
    error_ = 0;
}

File::File(void* handle, const Callbacks& callbacks) : handle_(handle), callbacks_(callbacks), error_(0) {}

File::~File() {
    if (callbacks_.close) callbacks_.close(handle_);
    handle_ = nullptr;
    callbacks_ = {};
}

int32_t File::read(void* buffer, int32_t bytes) {
    return callbacks_.read ? callbacks_.read(buffer, bytes, handle_) : 0;
}

int32_t File::read(MemBuffer* buffer, int32_t bytes) {
    if (bytes < 0) bytes = buffer->size();
    // The buffer grows but never shrinks here, so the returned count, not the buffer's size, tells
    // how many bytes are valid.
    if (bytes > buffer->size()) buffer->resize(bytes);
    int32_t done = 0;
    while (done < bytes && error_ == 0 && callbacks_.read && !eof()) {
        const int32_t got = callbacks_.read(buffer->data() + done, bytes - done, handle_);
        // A callback may deliver less than asked, so the loop goes on until one delivers nothing;
        // without this exit a stalled source would spin forever.
        if (got <= 0) break;
        done += got;
    }
    return done;
}

int32_t File::seek(int32_t position) {
    return callbacks_.seek ? callbacks_.seek(position, handle_) : kSeekError;
}

int32_t File::seekToEnd() {
    return callbacks_.seekToEnd ? callbacks_.seekToEnd(handle_) : kSeekError;
}

int32_t File::tell() {
    return callbacks_.tell ? callbacks_.tell(handle_) : 0;
}

bool File::eof() {
    return callbacks_.eof ? callbacks_.eof(handle_) : true;
}

} // namespace plume
