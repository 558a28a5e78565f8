#include "lumora/io/LimitReadFile.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace lumora {
namespace io {
namespace {

// The position count bytes after start, at most the largest position a read file has.
int32_t positionAfter(int32_t start, int32_t count) {
    const int64_t end = static_cast<int64_t>(start) + std::max(count, 0);
    return static_cast<int32_t>(std::min<int64_t>(end, std::numeric_limits<int32_t>::max()));
}

} // namespace

CLimitReadFile::CLimitReadFile(const ReadFilePtr& parent, int32_t size, const char* name,
                               const char* fullPath, bool ownHandle)
    : name_(name ? name : ""), start_(parent->getPos()), end_(positionAfter(start_, size)),
      parent_(ownHandle ? parent->reopen(true) : parent), position_(start_) {
    fullPath_ = fullPath ? fullPath : std::string(parent->getFullPath()) + "/" + name_;
}

CLimitReadFile::CLimitReadFile(const ReadFilePtr& parent, Window window, const std::string& name,
                               const std::string& fullPath)
    : name_(name), fullPath_(fullPath), start_(window.start), end_(window.end), parent_(parent),
      position_(window.start) {}

int32_t CLimitReadFile::read(void* buffer, int32_t count) {
    if (parent_->getPos() != position_) parent_->seek(position_);
    if (position_ >= end_ || count <= 0) return 0;
    const int32_t bytes = parent_->read(buffer, std::min(count, end_ - position_));
    if (bytes > 0) position_ += bytes;
    return bytes;
}

bool CLimitReadFile::readAsync(void* buffer, int32_t count, AsyncCallback callback, void* userData) {
    return readAsyncAt(buffer, count, position_ - start_, callback, userData);
}

bool CLimitReadFile::readAsyncAt(void* buffer, int32_t count, int32_t offset, AsyncCallback callback,
                                 void* userData) {
    if (offset < 0) return false;
    position_ = positionAfter(start_, offset);
    if (position_ >= end_) return false;
    const int32_t cut = std::min(std::max(count, 0), end_ - position_);
    const bool started = parent_->readAsyncAt(buffer, cut, position_, callback, userData);
    position_ += cut;
    return started;
}

bool CLimitReadFile::seek(int32_t position, bool relative) {
    int64_t target;
    if (relative) {
        target = std::min<int64_t>(static_cast<int64_t>(position_) + position, end_);
    } else {
        target = static_cast<int64_t>(start_) + position;
        if (target > end_) return false;
    }
    if (target < start_) return false;
    if (!parent_->seek(static_cast<int32_t>(target))) return false;
    position_ = static_cast<int32_t>(target);
    return true;
}

ReadFilePtr CLimitReadFile::reopen(bool keepPosition) {
    auto* copy = new CLimitReadFile(parent_->reopen(false), Window{start_, end_}, name_, fullPath_);
    if (keepPosition) copy->position_ = position_;
    return ReadFilePtr(copy);
}

ReadFilePtr createLimitReadFile(const ReadFilePtr& parent, int32_t size, const char* name) {
    return ReadFilePtr(new CLimitReadFile(parent, size, name, nullptr, true));
}

} // namespace io
} // namespace lumora
