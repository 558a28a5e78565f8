/*
 * Carries out a stream's operations on a C FILE. open() turns the mode into fopen calls and fills
 * the owner's size record, which later bounds the reads. read() and write() move the file's own
 * position, and the owner adjusts its record from the counts they return. readAt() goes past the
 * buffer to the descriptor and moves nothing.
 */
#include "twf/fs/FileStreamImpl.h"

#include "twf/log/Log.h"
#include "twf/text/Console.h"

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace twf {
namespace {

// A directory or a device opens for reading too, and a file past the 32-bit size record would read
// as a negative size: both are refused before anyone reads them.
bool fitsSizeRecord(FILE* file, const char* path, int32_t& size) {
    struct stat info {};
    // The check runs on the opened handle, not on the path, so it describes the very file that
    // will be read.
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
        logf(kStandardError, LogSeverity::Error, "Cannot open %s: not a regular file\n", path);
        return false;
    }
    // The largest size accepted is 2147483647 bytes, one less than 2 GiB.
    if (info.st_size > INT32_MAX) {
        logf(kStandardError, LogSeverity::Error, "Cannot open %s: %lld bytes, too large for a file stream\n",
             path, static_cast<long long>(info.st_size));
        return false;
    }
    size = static_cast<int32_t>(info.st_size);
    return true;
}

} // namespace

bool FileStream::Impl::open(const char* path, uint32_t mode) {
    close();
    if (!(mode & (FILE_MODE_READ | FILE_MODE_WRITE))) return false;
    if (mode & FILE_MODE_CREATE) {
        // Creates a missing file without changing an existing one.
        FILE* created = std::fopen(path, "a+b");
        if (!created) return false;
        std::fclose(created);
    }
    // "r+b" keeps the content but fails on a missing file, hence the create step before it. "wb"
    // empties the file or makes a new one.
    const char* how = !(mode & FILE_MODE_WRITE) ? "rb" : (mode & FILE_MODE_TRUNCATE) ? "wb" : "r+b";
    file_ = std::fopen(path, how);
    if (!file_) return false;
    int32_t size = 0;
    if (!fitsSizeRecord(file_, path, size)) {
        close();
        return false;
    }
    // The size was taken after fopen, so a truncated file records 0.
    owner_.record_.size = size;
    owner_.record_.position = 0;
    if (mode & FILE_MODE_AT_END) {
        std::fseek(file_, 0, SEEK_END);
        owner_.record_.position = size;
    }
    return true;
}

void FileStream::Impl::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

bool FileStream::Impl::seek(int32_t offset, int32_t origin) {
    const int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
    return file_ && std::fseek(file_, offset, whence) == 0;
}

int32_t FileStream::Impl::tell() const {
    // The cast loses nothing while the position stays within the 32-bit size that open() accepted.
    return file_ ? static_cast<int32_t>(std::ftell(file_)) : -1;
}

int32_t FileStream::Impl::read(void* buffer, int32_t length) {
    if (!file_ || length <= 0) return 0;
    // With size 100 and position 90, a request for 20 bytes is cut to 10; at the end the result is
    // 0.
    const int32_t remaining = owner_.record_.size - tell();
    const int32_t wanted = length < remaining ? length : remaining;
    if (wanted <= 0) return 0;
    return static_cast<int32_t>(std::fread(buffer, 1, static_cast<size_t>(wanted), file_));
}

int32_t FileStream::Impl::readAt(void* buffer, int32_t length, int32_t offset) {
    if (!file_ || offset < 0) return -1;
    // The offset is not negative here, so the subtraction cannot overflow. Size 100 and offset 120
    // leave -20, which returns 0 rather than an error.
    const int32_t remaining = owner_.record_.size - offset;
    const int32_t wanted = length < remaining ? length : remaining;
    if (wanted <= 0) return 0;
    if (owner_.canWrite()) std::fflush(file_); // the descriptor must see what is still buffered
    // pread takes its own offset and leaves the descriptor's alone, so read() and tell() carry on
    // undisturbed.
    const ssize_t count = pread(fileno(file_), buffer, static_cast<size_t>(wanted), offset);
    if (count < 0) {
        print("ReadWithOffset error: %d\n", errno);
        return -1;
    }
    return static_cast<int32_t>(count);
}

int32_t FileStream::Impl::write(const void* data, int32_t length) {
    if (!file_ || length <= 0) return 0;
    // The count covers bytes taken into the buffer; they may reach the file only at a flush, a
    // seek or the close.
    return static_cast<int32_t>(std::fwrite(data, 1, static_cast<size_t>(length), file_));
}

} // namespace twf
