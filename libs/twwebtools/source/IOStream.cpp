/*
 * Wraps a framework file stream with its own flags, origins and return values. Open translates the
 * flags and may try the search paths; the other calls work only while the open flag is set. Read
 * and Write report a failure as 0 bytes, so callers can't tell it from the end of the file.
 */
#include "twwebtools/IOStream.h"

#include "twf/fs/FileStream.h"
#include "twf/fs/Fs.h"

#include <string>

namespace twwt {
namespace {

// The framework's origins: 0 the start, 1 the current position, 2 the end.
constexpr int32_t kFrameworkOrigin[] = {1, 2, 0};

uint32_t frameworkMode(uint32_t flags) {
    uint32_t mode = 0;
    if (flags & IOStream::READ) mode |= twf::FILE_MODE_READ;
    // Writing always includes truncation: opening an existing file for it discards the old
    // contents.
    if (flags & IOStream::WRITE)
        mode |= twf::FILE_MODE_WRITE | twf::FILE_MODE_TRUNCATE | twf::FILE_MODE_CREATE;
    if (flags & IOStream::DOCUMENTS) mode |= twf::FS_LOCATION_DOCUMENTS;
    return mode;
}

} // namespace

IOStream::IOStream() : stream_(std::make_unique<twf::FileStream>()) {}

IOStream::~IOStream() {
    Close();
}

bool IOStream::Open(const char* path, uint32_t flags) {
    if (!path) return false;
    // The previous file is closed before the new one is tried, so a failed Open leaves the stream
    // closed.
    Close();
    const uint32_t mode = frameworkMode(flags);
    if (flags & SEARCH_PATHS) {
        for (int32_t slot = 0; slot < twf::Fs::getSearchPathCount() && !open_; ++slot) {
            const std::string directory = twf::Fs::getSearchPath(slot);
            // Slots are tried in order and the first that opens wins. The directory already says
            // where the file is, so the location bits are removed; the plain path tried last keeps
            // them.
            if (!directory.empty())
                open_ = stream_->open((directory + "/" + path).c_str(), mode & ~twf::FS_LOCATION_MASK);
        }
        if (open_) return true;
    }
    open_ = stream_->open(path, mode);
    return open_;
}

bool IOStream::Close() {
    if (!open_) return false;
    stream_->close();
    open_ = false;
    return true;
}

bool IOStream::IsOpen() const {
    return open_;
}

int32_t IOStream::Read(void* buffer, int32_t count) {
    if (!open_ || !buffer || count <= 0) return 0;
    const int32_t read = stream_->read(buffer, count);
    return read < 0 ? 0 : read;
}

int32_t IOStream::Write(const void* buffer, int32_t count) {
    if (!open_ || !buffer || count <= 0) return 0;
    const int32_t written = stream_->write(buffer, count);
    return written < 0 ? 0 : written;
}

int32_t IOStream::Seek(int32_t offset, int32_t origin) {
    if (!open_ || origin < FROM_CURRENT || origin > FROM_START) return -1;
    // The origin is the index into the table, whose entries stand for the current position, the
    // end and the start, in that order.
    return stream_->seek(offset, kFrameworkOrigin[origin]) ? 0 : -1;
}

int32_t IOStream::Tell() const {
    return open_ ? stream_->tell() : -1;
}

int32_t IOStream::GetSize() const {
    return open_ ? stream_->getSize() : 0;
}

} // namespace twwt
