/*
 * Reads files of the engine's file layer as streams with independent cursors. The stream opens its
 * file briefly to measure it; each cursor then gets a file handle of its own and closes it on
 * shutdown. Cursors go back to their stream for path, size and file system, so the stream must
 * outlive them.
 */
#include "zel/stream/StreamCFile.h"

#include "zel/file/FileIOCallbacks.h"
#include "zel/file/FileInterface.h"
#include "zel/file/FileSystemInterface.h"

namespace zel {

StreamCFile::StreamCFile(const char* path) : path_(path ? path : "") {
    if (path) Init();
}

void StreamCFile::Init() {
    size_ = 0;
    fileSystem_ = zel::GetFileSystem();
    if (path_.empty()) return;
    FileInterface* file = fileSystem_->Open(path_.c_str(), kModeRB);
    if (!file) return;
    if (file->Seek(0, kSeekEnd) == 0) {
        const int32_t end = file->Tell();
        // An empty file or a failed Tell leaves 0, and CreateNewCursor then returns null.
        size_ = end > 0 ? end : 0;
    }
    fileSystem_->Close(file);
}

StreamCursorInterface* StreamCFile::CreateNewCursor() {
    if (size_ <= 0 || !fileSystem_) return nullptr;
    FileInterface* file = fileSystem_->Open(path_.c_str(), kModeRB);
    if (!file) return nullptr;
    StreamCursorInterface* cursor = new StreamCFileCursor(this, file);
    if (!cursor) fileSystem_->Close(file);
    return cursor;
}

void StreamCFile::DestroyCursor(StreamCursorInterface* cursor) {
    delete cursor;
}

FileSystemInterface* StreamCFileCursor::FileSystem() const {
    return stream_ && stream_->GetFileSystem() ? stream_->GetFileSystem() : zel::GetFileSystem();
}

StreamCFileCursor::~StreamCFileCursor() {
    Shutdown();
}

void StreamCFileCursor::Init() {
    if (!file_ && stream_) file_ = FileSystem()->Open(stream_->GetPath(), kModeRB);
    // A file that is already open is not rewound; the next Tell reads its position back.
    position_ = -1;
}

void StreamCFileCursor::Shutdown() {
    if (file_) FileSystem()->Close(file_);
    // Cleared so that the destructor's Shutdown after an explicit one closes nothing, and Init can
    // open the file again.
    file_ = nullptr;
}

int32_t StreamCFileCursor::Seek(int32_t offset, int32_t origin) {
    if (!file_) return -1;
    const int64_t size = stream_ ? stream_->Size() : 0;
    // 64-bit, so adding the offset cannot overflow before the range check. kSeekEnd counts
    // backwards: size 1000 and offset 100 give 900.
    int64_t target;
    if (origin == kSeekStart)
        target = offset;
    else if (origin == kSeekCurrent)
        target = static_cast<int64_t>(Tell()) + offset;
    else if (origin == kSeekEnd)
        target = size - offset;
    else
        target = Tell();
    // The end itself is a valid target. A refused seek does not move the file; it only drops the
    // cached position.
    if (target < 0 || target > size) {
        position_ = -1;
        return -1;
    }
    const int32_t result = file_->Seek(static_cast<int32_t>(target), kSeekStart);
    position_ = result == 0 ? static_cast<int32_t>(target) : -1;
    return result;
}

int32_t StreamCFileCursor::Tell() {
    if (!file_) return -1;
    if (position_ < 0) position_ = file_->Tell();
    return position_;
}

int32_t StreamCFileCursor::Read(void* buffer, int32_t count) {
    if (!file_ || count < 1) return 0;
    const int32_t read = file_->Read(buffer, 1, count);
    // An unknown position stays -1, so the next Tell asks the file.
    if (position_ >= 0) position_ += read;
    return read;
}

bool StreamCFileCursor::EndOfStream() {
    if (!file_) return true;
    const int32_t limit = stream_ ? stream_->Size() - 1 : -1;
    return Tell() >= limit;
}

StreamInterface* CreateStreamCFile(const void* params) {
    return new StreamCFile(static_cast<const char*>(params));
}

} // namespace zel
