/*
 * Seeks before every read, so a result never depends on where an earlier read stopped.
 */
#include "lumora/io/ReadFileAccessor.h"

namespace lumora {
namespace io {

int32_t CReadFileAccessor::read(int32_t count, int32_t offset, void* buffer) {
    file_->seek(offset);
    return file_->read(buffer, count);
}

} // namespace io
} // namespace lumora
