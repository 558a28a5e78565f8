/*
 * Forwards file operations to the installed callbacks, and narrows them to a byte range for
 * entries inside an archive. FileLimited keeps its own position relative to the window's start,
 * and its absolute seeks on the real handle keep the two in step.
 */
#include "zel/file/FileInterface.h"

#include "zel/file/FileIOCallbacks.h"

namespace zel {

int32_t FileInterface::Read(void* buffer, int32_t itemSize, int32_t count) {
    const FileIOCallbacks& io = GetFileIOCallbacks();
    if (!handle_ || !buffer || !io.read) return 0;
    return io.read(buffer, itemSize, count, handle_);
}

int32_t FileInterface::Seek(int32_t offset, int32_t origin) {
    const FileIOCallbacks& io = GetFileIOCallbacks();
    if (!handle_ || !io.seek) return -1;
    return io.seek(handle_, offset, origin);
}

int32_t FileInterface::Tell() {
    const FileIOCallbacks& io = GetFileIOCallbacks();
    if (!handle_ || !io.tell) return -1;
    return io.tell(handle_);
}

int32_t FileInterface::Write(const void* buffer, int32_t itemSize, int32_t count) {
    const FileIOCallbacks& io = GetFileIOCallbacks();
    if (!handle_ || !buffer || !io.write) return 0;
    return io.write(buffer, itemSize, count, handle_);
}

// A negative size makes the position negative too, and Read then returns nothing.
FileLimited::FileLimited(const char* path, void* handle, int32_t start, int32_t size)
    : FileInterface(path, handle), start_(start), size_(size) {
    limited_ = 1;
    FileInterface::Seek(start_, 0);
    position_ = size_ < 0 ? size_ : 0;
}

int32_t FileLimited::Read(void* buffer, int32_t itemSize, int32_t count) {
    if (itemSize <= 0 || count <= 0 || position_ < 0 || position_ >= size_) return 0;
    // Only whole items are read: with 10 bytes left and items of 4, at most 2 are read and 2 bytes
    // remain.
    const int32_t itemsLeft = (size_ - position_) / itemSize;
    if (itemsLeft == 0) return 0;
    const int32_t items = FileInterface::Read(buffer, itemSize, count < itemsLeft ? count : itemsLeft);
    position_ += itemSize * items;
    return items;
}

// The position changes only if the handle really moved. Callers have already checked that
// windowPosition lies within 0 to size_.
int32_t FileLimited::SeekHandle(int64_t windowPosition) {
    const int32_t result = FileInterface::Seek(static_cast<int32_t>(start_ + windowPosition), 0);
    if (result == 0) position_ = static_cast<int32_t>(windowPosition);
    return result;
}

// A target outside the window fails without moving the handle, and parks position_ at -1 or at
// size_. Read returns 0 at both, so it can't use the stale handle position; the next successful
// seek is absolute and realigns them.
int32_t FileLimited::Seek(int32_t offset, int32_t origin) {
    int64_t target;
    switch (origin) {
    case 0:
        target = offset;
        break;
    case 1:
        // Added in 64 bits so that a large offset can't overflow before the range checks.
        target = static_cast<int64_t>(position_) + offset;
        break;
    case 2:
        // With a size of 100, an offset of -120 would land before the window, while -100 is its
        // first byte.
        if (static_cast<int64_t>(size_) < -static_cast<int64_t>(offset)) {
            position_ = -1;
            return -1;
        }
        if (offset >= 1) {
            position_ = size_;
            return -1;
        }
        return SeekHandle(static_cast<int64_t>(size_) + offset);
    default:
        return -1;
    }
    if (target > size_) {
        position_ = size_;
        return -1;
    }
    if (target < 0) {
        position_ = -1;
        return -1;
    }
    return SeekHandle(target);
}

} // namespace zel
