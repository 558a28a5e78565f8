#include "lumora/archive/ZipHeaderWindow.h"

#include "lumora/io/TwfReadFile.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace lumora {
namespace io {
namespace {

constexpr auto kLargestOffset = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());

} // namespace

CZipHeaderWindow::CZipHeaderWindow(IReadFile& file)
    : file_(file), fileSize_(static_cast<size_t>(std::max<int32_t>(file.getSize(), 0))) {
    if (const void* memory = file.getMemoryPointer()) {
        view_ = static_cast<const unsigned char*>(memory);
        return;
    }
    if (fileSize_ > 0 && mapFile()) return;
    capacity_ = std::min(kWindowBytes, fileSize_);
    bytes_.reset(new unsigned char[capacity_]);
}

CZipHeaderWindow::~CZipHeaderWindow() {
    if (mapping_) munmap(mapping_, fileSize_);
}

// Only a regular file of the size the reader knows is mapped: a mapping past the end of a file that
// shrank would fault instead of reading short.
bool CZipHeaderWindow::mapFile() {
    const auto* twfFile = dynamic_cast<const CTwfReadFile*>(&file_);
    const int descriptor = twfFile ? twfFile->getDescriptor() : -1;
    struct stat info {};
    if (descriptor < 0 || fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<uint64_t>(info.st_size) != fileSize_)
        return false;
    void* mapping = mmap(nullptr, fileSize_, PROT_READ, MAP_PRIVATE, descriptor, 0);
    if (mapping == MAP_FAILED) return false;
    mapping_ = mapping;
    view_ = static_cast<const unsigned char*>(mapping);
    return true;
}

bool CZipHeaderWindow::read(uint64_t offset, void* out, size_t count) {
    if (!view_) return readThroughWindow(offset, out, count);
    if (offset > fileSize_ || count > fileSize_ - offset) return false;
    std::memcpy(out, view_ + offset, count);
    return true;
}

bool CZipHeaderWindow::readThroughWindow(uint64_t offset, void* out, size_t count) {
    if (count > capacity_) { // larger than the window: read straight through, the window stays
        return offset <= kLargestOffset && file_.seek(static_cast<int32_t>(offset)) &&
               file_.read(out, static_cast<int32_t>(count)) == static_cast<int32_t>(count);
    }
    const unsigned char* bytes = windowBytesAt(offset, count);
    if (!bytes) return false;
    std::memcpy(out, bytes, count);
    return true;
}

const unsigned char* CZipHeaderWindow::windowBytesAt(uint64_t offset, size_t count) {
    if (offset >= start_ && offset + count <= start_ + filled_) return bytes_.get() + (offset - start_);
    if (count > capacity_ || offset > kLargestOffset || !file_.seek(static_cast<int32_t>(offset)))
        return nullptr;
    const int32_t read = file_.read(bytes_.get(), static_cast<int32_t>(capacity_));
    start_ = offset;
    filled_ = read > 0 ? static_cast<size_t>(read) : 0;
    return filled_ < count ? nullptr : bytes_.get();
}

} // namespace io
} // namespace lumora
