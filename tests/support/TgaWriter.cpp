#include "support/TgaWriter.h"

#include "support/ByteWriter.h"

namespace testsupport {

std::string encodeTga(const TgaFile& tga) {
    std::string out;
    ByteWriter writer(out);
    out.push_back(static_cast<char>(tga.imageId.size()));
    out.push_back(static_cast<char>(tga.colorMapType));
    out.push_back(static_cast<char>(tga.imageType));
    writer.u16(0); // first colour map entry
    writer.u16(tga.colorMapLength);
    out.push_back(static_cast<char>(tga.colorMapEntrySize));
    writer.u16(0); // x origin
    writer.u16(0); // y origin
    writer.u16(tga.width);
    writer.u16(tga.height);
    out.push_back(static_cast<char>(tga.pixelDepth));
    out.push_back(static_cast<char>(tga.imageDescriptor));
    writer.bytes(tga.imageId);
    writer.bytes(tga.colorMap);
    writer.bytes(tga.pixels);
    if (tga.footer) {
        writer.u32(0); // extension area
        writer.u32(0); // developer directory
        writer.bytes(std::string("TRUEVISION-XFILE.", 18));
    }
    return out;
}

} // namespace testsupport
