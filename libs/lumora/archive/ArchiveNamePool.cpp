#include "lumora/archive/ArchiveNamePool.h"

#include <algorithm>

namespace lumora {
namespace io {

char* CArchiveNamePool::allocate(size_t length) {
    const size_t bytes = length + 1;
    if (blocks_.empty() || capacity_ - used_ < bytes) {
        capacity_ = std::max(kBlockBytes, bytes);
        blocks_.emplace_back(new char[capacity_]);
        used_ = 0;
    }
    char* const name = blocks_.back().get() + used_;
    name[length] = '\0';
    used_ += bytes;
    return name;
}

} // namespace io
} // namespace lumora
