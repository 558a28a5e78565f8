/*
 * Opens a file by path and mode and keeps the size and position record over the platform part in
 * Impl. open() tries the extra data directories for bundle paths, then the resolved path, and can
 * check the content against the checksum list. Reads and writes go to Impl, and this class then
 * brings the record up to date. Asynchronous reads are handed to the reader thread, and close()
 * waits for them.
 */
#include "twf/fs/FileStream.h"

#include "twf/core/Memory.h"
#include "twf/fs/FileChecksums.h"
#include "twf/fs/FileStreamImpl.h"
#include "twf/fs/Fs.h"
#include "twf/fs/ReadASyncThread.h"
#include "twf/text/Console.h"
#include "twf/thread/Thread.h"
#include "twf/thread/Time.h"

#include <cstring>

namespace twf {
namespace {

constexpr uint32_t kWaitStepMs = 5;

} // namespace

FileStream::FileStream() : impl_(std::make_unique<Impl>(*this)) {}

FileStream::FileStream(const char* path, uint32_t mode) : FileStream() {
    open(path, mode);
}

FileStream::~FileStream() {
    close();
}

bool FileStream::openFirstSearchPathCopy(const char* path, uint32_t mode) {
    for (int32_t slot = 0; slot < Fs::getSearchPathCount(); ++slot) {
        const char* directory = Fs::getSearchPath(slot);
        char candidate[kMaxPath];
        if (!*directory || !joinPath(candidate, sizeof(candidate), {directory, path})) continue;
        // Each candidate gets the whole mode, so with FILE_MODE_CREATE a missing file is made in
        // the first directory that accepts it.
        if (impl_->open(candidate, mode)) {
            // The candidate replaces path_ only on success, so getPath() names the copy really
            // opened.
            std::strcpy(path_, candidate);
            return true;
        }
    }
    return false;
}

bool FileStream::open(const char* path, uint32_t mode) {
    close();
    if (!path) return false;
    mode_ = mode;
    bool opened = (mode & FS_LOCATION_BUNDLE) && openFirstSearchPathCopy(path, mode);
    if (!opened) {
        // Resolving writes path_ before the open is tried, which is why getPath() has an answer
        // after a failure too.
        Fs::resolve(path, mode, path_);
        opened = path_[0] != '\0' && impl_->open(path_, mode);
    }
    error_ = opened ? ERROR_NONE : ERROR_OPEN;
    opened_ = opened;
    if (!opened) return false;
    // The list is searched by the path as the caller gave it, not by the resolved one.
    if ((mode & FILE_MODE_VERIFY) && FileChecksums::instance().isListed(path)) return verify(path);
    return true;
}

bool FileStream::verify(const char* path) {
    // The whole file, read into a block of the framework's allocator.
    const size_t size = static_cast<size_t>(record_.size);
    // An empty file still asks for one byte, so a null block can only mean that the allocation
    // failed.
    std::unique_ptr<void, void (*)(void*)> contents(TwfAlloc(size > 0 ? size : 1), &TwfFree);
    const int32_t count = contents ? readWithOffset(contents.get(), record_.size, 0) : -1;
    // A short read counts as corruption too. The offset read leaves the position alone, so a
    // verified stream starts where open() put it.
    if (count == record_.size && FileChecksums::instance().verify(path, contents.get(), size)) return true;
    print("Corrupted file : %s", path);
    close();
    error_ = ERROR_CHECKSUM;
    return false;
}

void FileStream::close() {
    // A queued read refers to this stream and the caller's buffer, so the file stays open until
    // none is left; -1 waits without a limit.
    if (queuedReads_ != 0) waitForAsyncReads(-1);
    impl_->close();
    opened_ = false;
}

int32_t FileStream::read(void* buffer, int32_t length) {
    const int32_t count = impl_->read(buffer, length);
    record_.position += count;
    error_ = ERROR_NONE;
    return count;
}

int32_t FileStream::readWithOffset(void* buffer, int32_t length, int32_t offset) {
    return impl_->readAt(buffer, length, offset);
}

int32_t FileStream::write(const void* data, int32_t length) {
    const int32_t count = impl_->write(data, length);
    record_.position += count;
    // Impl::read() stops at the recorded size, so growth must be recorded for new bytes to be
    // readable. With size 100 and position 90, writing 20 bytes gives size 110.
    if (record_.position > record_.size) record_.size = record_.position;
    error_ = ERROR_NONE;
    return count;
}

bool FileStream::readAsync(void* buffer, int32_t length, int32_t offset, AsyncReadCallback callback,
                           void* user) {
    ReadASyncThread::instance().enqueue(this, buffer, length, offset, callback, user);
    return true;
}

bool FileStream::seek(int32_t offset, int32_t origin) {
    // Origin 0 counts from the start and 2 from the end: with size 100, seek(-10, 2) records
    // position 90.
    const int32_t base = origin == 0 ? 0 : origin == 2 ? record_.size : record_.position;
    record_.position = base + offset;
    error_ = ERROR_NONE;
    return impl_->seek(offset, origin);
}

int32_t FileStream::tell() const {
    return impl_->tell();
}

int FileStream::getDescriptor() const {
    return impl_->descriptor();
}

int32_t FileStream::peek(void* buffer, int32_t length) {
    const int32_t position = tell();
    const int32_t count = read(buffer, length);
    seek(position, 0);
    return count;
}

const char* FileStream::getPath(uint32_t* location) const {
    if (location) *location = mode_ & FS_LOCATION_MASK;
    return path_;
}

bool FileStream::waitForAsyncReads(int32_t timeoutMs) {
    const int64_t start = getMilliseconds();
    while (ReadASyncThread::instance().hasRequestsOf(this)) {
        Thread::sleep(kWaitStepMs);
        // The time is checked after the sleep, so even a timeout of 0 waits one step while a
        // request is pending.
        if (timeoutMs >= 0 && getMilliseconds() - start >= timeoutMs) return false;
    }
    return true;
}

} // namespace twf
