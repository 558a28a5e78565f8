#include "lumora/archive/ZipHeaderWindow.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace lumora {
namespace io {

CZipHeaderWindow::CZipHeaderWindow(IReadFile& file)
    : file_(file),
      capacity_(std::min(kWindowBytes, static_cast<size_t>(std::max<int32_t>(file.getSize(), 0)))),
      bytes_(new unsigned char[capacity_]) {}

bool CZipHeaderWindow::read(uint64_t offset, void* out, size_t count) {
    constexpr auto kLargestOffset = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    if (offset >= start_ && offset + count <= start_ + filled_) {
        std::memcpy(out, bytes_.get() + (offset - start_), count);
        return true;
    }
    if (offset > kLargestOffset || !file_.seek(static_cast<int32_t>(offset))) return false;
    if (count > capacity_) // larger than the window: read straight through, the window stays
        return file_.read(out, static_cast<int32_t>(count)) == static_cast<int32_t>(count);
    const int32_t read = file_.read(bytes_.get(), static_cast<int32_t>(capacity_));
    start_ = offset;
    filled_ = read > 0 ? static_cast<size_t>(read) : 0;
    if (filled_ < count) return false;
    std::memcpy(out, bytes_.get(), count);
    return true;
}

} // namespace io
} // namespace lumora
