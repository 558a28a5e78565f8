#include "support/PvrWriter.h"

#include "support/ByteWriter.h"

namespace testsupport {

std::string encodePvr(const PvrFile& pvr) {
    std::string out;
    ByteWriter writer(out);
    for (uint32_t field : {52u, pvr.height, pvr.width, pvr.mipLevelCount, pvr.flags, pvr.dataSize,
                           pvr.bitsPerPixel, 0u, 0u, 0u, 0u})
        writer.u32(field);
    writer.bytes("PVR!");
    writer.u32(pvr.surfaceCount);
    writer.bytes(pvr.data);
    return out;
}

std::string patternBytes(size_t count, uint32_t seed) {
    std::string bytes(count, '\0');
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<char>(seed * 37 + i * 13 + (i >> 8));
    return bytes;
}

} // namespace testsupport
