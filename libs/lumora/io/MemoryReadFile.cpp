#include "lumora/io/MemoryReadFile.h"

#include <boost/checked_delete.hpp>

#include <cstring>

namespace lumora {
namespace io {

CMemoryReadFile::CMemoryReadFile(const void* memory, int32_t size, const char* name,
                                 bool deleteMemoryWhenDropped)
    : data_(static_cast<const char*>(memory)), size_(size < 0 ? 0 : size), name_(name ? name : "") {
    if (deleteMemoryWhenDropped) sharedData_.reset(data_, boost::checked_array_deleter<const char>());
}

CMemoryReadFile::CMemoryReadFile(boost::shared_ptr<const char> sharedMemory, int32_t size, const char* name)
    : data_(sharedMemory.get()), sharedData_(std::move(sharedMemory)), size_(size < 0 ? 0 : size),
      name_(name ? name : "") {}

int32_t CMemoryReadFile::read(void* buffer, int32_t count) {
    const int64_t available = static_cast<int64_t>(size_) - position_;
    const int32_t n = count > available ? static_cast<int32_t>(available) : count;
    if (n < 1) return 0;
    std::memcpy(buffer, data_ + position_, static_cast<size_t>(n));
    position_ += n;
    return n;
}

bool CMemoryReadFile::readAsync(void* buffer, int32_t count, AsyncCallback callback, void* userData) {
    const int32_t n = read(buffer, count);
    if (callback) callback(n, n == 0, this, userData);
    return true;
}

bool CMemoryReadFile::readAsyncAt(void* buffer, int32_t count, int32_t offset, AsyncCallback callback,
                                  void* userData) {
    // An offset outside the data delivers nothing rather than bytes from the old position.
    if (!seek(offset)) {
        if (callback) callback(0, true, this, userData);
        return true;
    }
    return readAsync(buffer, count, callback, userData);
}

bool CMemoryReadFile::seek(int32_t position, bool relative) {
    const int64_t target = static_cast<int64_t>(position) + (relative ? position_ : 0);
    if (target < 0 || target > size_) return false;
    position_ = static_cast<int32_t>(target);
    return true;
}

ReadFilePtr CMemoryReadFile::reopen(bool keepPosition) {
    CMemoryReadFile* copy = sharedData_ ? new CMemoryReadFile(sharedData_, size_, name_.c_str())
                                        : new CMemoryReadFile(data_, size_, name_.c_str(), false);
    if (keepPosition) copy->position_ = position_;
    return ReadFilePtr(copy);
}

const void* CMemoryReadFile::getMemoryPointer(int32_t* position) const {
    if (position) *position = position_;
    return data_;
}

ReadFilePtr createMemoryReadFile(const void* memory, int32_t size, const char* name,
                                 bool deleteMemoryWhenDropped) {
    return ReadFilePtr(new CMemoryReadFile(memory, size, name, deleteMemoryWhenDropped));
}

} // namespace io
} // namespace lumora
