#pragma once

#include "lumora/io/MemoryReadFile.h"
#include "lumora/video/ITextureDataInfo.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <utility>
#include <vector>

namespace testsupport {

// Pixel data of a file that loads straight into textures, with the data info a loader would give for
// it. The data size is the byte count unless set.
class MemoryTextureData : public lumora::video::ITextureDataInfo {
public:
    explicit MemoryTextureData(std::vector<uint8_t> bytes) : bytes(std::move(bytes)) {}

    // A memory file over the bytes, named name, at its start; it refers to the bytes, which must stay.
    boost::intrusive_ptr<lumora::io::IReadFile> open(const char* name) const {
        return new lumora::io::CMemoryReadFile(bytes.data(), static_cast<int32_t>(bytes.size()), name, false);
    }

    uint32_t getDataSize() const override {
        return dataSize != kUnset ? dataSize : static_cast<uint32_t>(bytes.size());
    }
    uint32_t getPitch(uint32_t level) const override { return level == 0 ? pitch : 0; }
    uint32_t getSkipSize() const override { return skipSize; }
    bool isNativeByteOrder() const override { return nativeByteOrder; }
    bool needsVerticalFlip() const override { return verticalFlip; }

    static constexpr uint32_t kUnset = 0xFFFFFFFF;

    std::vector<uint8_t> bytes;
    uint32_t dataSize = kUnset;
    uint32_t pitch = 0; // of level 0; the others are left to the format
    uint32_t skipSize = 0;
    bool nativeByteOrder = true;
    bool verticalFlip = false;
};

} // namespace testsupport
