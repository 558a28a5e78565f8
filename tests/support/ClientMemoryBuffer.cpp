#include "support/ClientMemoryBuffer.h"

namespace testsupport {

ClientMemoryBuffer::ClientMemoryBuffer(lumora::video::E_BUFFER_TYPE type, uint32_t usage, uint32_t size,
                                       void* data, bool takeOver)
    : IBuffer(type, usage, size) {
    takeData(size, data, takeOver);
}

void ClientMemoryBuffer::resetClientData(uint32_t size, void* data, bool takeOver) {
    setSize(size);
    takeData(size, data, takeOver);
}

void ClientMemoryBuffer::takeData(uint32_t size, void* data, bool takeOver) {
    const auto* source = static_cast<const uint8_t*>(data);
    if (source)
        bytes.assign(source, source + size);
    else
        bytes.clear();
    if (takeOver) delete[] static_cast<uint8_t*>(data);
}

void ClientMemoryBuffer::setUsage(uint32_t usage) {
    IBuffer::setUsage(usage);
    ++usageChanges;
}

void ClientMemoryBuffer::bind(uint32_t flags, uint32_t timeOut) {
    ++bindCount;
    lastBindFlags = flags;
}

void* ClientMemoryBuffer::map(uint32_t access, uint32_t offset, uint32_t size, uint32_t flags) {
    if (bytes.empty() || offset >= bytes.size()) return nullptr;
    ++mapDepth;
    return bytes.data() + offset;
}

} // namespace testsupport
