#pragma once

#include "lumora/video/Buffer.h"

#include <cstdint>
#include <vector>

namespace testsupport {

// A buffer whose data lives in client memory only. It counts binds, usage changes and open mappings.
class ClientMemoryBuffer : public lumora::video::IBuffer {
public:
    // With takeOver the buffer frees the caller's array (made with new[]) after copying it.
    ClientMemoryBuffer(lumora::video::E_BUFFER_TYPE type, uint32_t usage, uint32_t size, void* data,
                       bool takeOver);

    void setUsage(uint32_t usage) override;
    void bind(uint32_t flags, uint32_t timeOut) override;
    // Null when the buffer holds no bytes.
    void* map(uint32_t access, uint32_t offset, uint32_t size, uint32_t flags) override;
    void unmap() override { --mapDepth; }
    void resetClientData(uint32_t size, void* data, bool takeOver) override;

    std::vector<uint8_t> bytes;
    int bindCount = 0;
    uint32_t lastBindFlags = 0;
    int usageChanges = 0;
    int mapDepth = 0;

private:
    void takeData(uint32_t size, void* data, bool takeOver);
};

} // namespace testsupport
