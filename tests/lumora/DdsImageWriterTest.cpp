/*
 * Writes images and textures as DDS into a memory file, reads the header back and compares its
 * fields and the pixel bytes after it. The expected numbers are worked out by hand from format and
 * size, so a change in the layout shows up as a field that differs. The last test limits the
 * file's capacity to make writes fail at chosen points.
 */
#include "lumora/video/ImageWriterDDS.h"

#include "MemoryWriteFile.h"
#include "support/DdsHeader.h"
#include "support/EngineDoubles.h"
#include "support/PvrWriter.h"
#include "support/RecordingVideoDriver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace lumora;
using namespace lumora::video;
using testsupport::DdsHeader;

class DdsImageWriterTest : public ::testing::Test {
protected:
    CImageWriterDDS writer;
    testsupport::RecordingVideoDriver driver;

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
    // write the caller still gets whatever bytes arrived.
    std::string write(const boost::intrusive_ptr<CImage>& image) {
        lumoratest::MemoryWriteFile out;
        EXPECT_TRUE(writer.writeImage(&out, image, 0));
        return out.bytes;
    }
};

TEST_F(DdsImageWriterTest, CompressedImageWithMipmapsUsesItsFourCC) {
    // 256 x 256 DXT5 levels: 65536, 16384, 4096, 1024, 256, 64, then 16 bytes for each of 3 levels.
    const uint32_t total = 65536 + 16384 + 4096 + 1024 + 256 + 64 + 3 * 16;
    std::string pixels = testsupport::patternBytes(total, 9);
    // The 8 counts the levels below the base, so the header must say 9. DXT5 takes 16 bytes for
    // each 4 x 4 block: 64 x 64 blocks make 65536 bytes for the base level.
    const boost::intrusive_ptr<CImage> image =
        new CImage(EPF_COMPRESSED_RGBA_S3TC_DXT5, core::dimension2d<uint32_t>(256, 256), &pixels[0], total, 8,
                   false, false);
    const std::string bytes = write(image);
    DdsHeader header;
    ASSERT_TRUE(readDdsHeader(bytes, header));
    EXPECT_EQ(header.magic, "DDS ");
    EXPECT_EQ(header.size, 124u);
    EXPECT_EQ(header.flags, 0xA1007u);
    // The linear size covers the base level only, not the whole chain of levels.
    EXPECT_EQ(header.pitchOrLinearSize, 65536u);
    EXPECT_EQ(header.mipMapCount, 9u);
    EXPECT_EQ(header.pixelFormatSize, 32u);
    EXPECT_EQ(header.pixelFormatFlags, 0x4u);
    EXPECT_EQ(header.fourCC, "DXT5");
    EXPECT_EQ(header.bitCount, 0u);
    EXPECT_EQ(header.caps, 0x401000u);
    EXPECT_EQ(header.caps2, 0u);
    EXPECT_EQ(bytes.substr(testsupport::kDdsDataOffset), pixels);
}

TEST_F(DdsImageWriterTest, UncompressedFormatsAreDescribedByTheirMasks) {
    struct Case {
        E_PIXEL_FORMAT format;
        uint32_t flags, pitch, pixelFormatFlags, bitCount, dataSize;
        uint32_t masks[4];
    };
    // For the uncompressed formats the pitch is 64 pixels times the bytes per pixel, such as 64 x
    // 2 = 128 for EPF_R5G6B5, and 64 rows of that make 8192 bytes. At 4 bits per pixel the
    // compressed image takes 64 x 64 / 2 = 2048 bytes.
    const Case cases[] = {
        {EPF_R8G8B8A8, 0x100F, 256, 0x43, 32, 16384, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}},
        {EPF_L8, 0x100F, 64, 0x20000, 8, 4096, {0, 0, 0, 0}},
        {EPF_R5G6B5, 0x100F, 128, 0x40, 16, 8192, {0xF800, 0x7E0, 0x1F, 0}},
        // A compressed format without a code: its zero masks, and the whole image as linear size.
        {EPF_COMPRESSED_RGB_PVRTC_4BPP, 0x1007 | 0x8, 2048, 0x40, 4, 2048, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(pixel_format::getName(c.format));
        const boost::intrusive_ptr<CImage> image = new CImage(c.format, core::dimension2d<uint32_t>(64, 64));
        const std::string bytes = write(image);
        DdsHeader header;
        ASSERT_TRUE(readDdsHeader(bytes, header));
        EXPECT_EQ(header.flags, c.flags);
        EXPECT_EQ(header.pitchOrLinearSize, c.pitch);
        // An image without further levels is written with a count of 0, not 1.
        EXPECT_EQ(header.mipMapCount, 0u);
        EXPECT_EQ(header.depth, 1u);
        EXPECT_EQ(header.pixelFormatFlags, c.pixelFormatFlags);
        EXPECT_EQ(header.fourCC, std::string(4, '\0'));
        EXPECT_EQ(header.bitCount, c.bitCount);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(header.masks[i], c.masks[i]) << i;
        EXPECT_EQ(header.caps, 0x1000u);
        EXPECT_EQ(bytes.size(), testsupport::kDdsDataOffset + c.dataSize);
    }
}

TEST_F(DdsImageWriterTest, CubeMapTexturesWriteSixFaces) {
    STextureDesc desc;
    desc.Type = ETT_CUBE_MAP;
    desc.PixelFormat = EPF_R8G8B8A8;
    desc.Width = desc.Height = 4;
    const boost::intrusive_ptr<testsupport::TextureDouble> texture =
        new testsupport::TextureDouble("t", desc, &driver);
    // The client data has to exist before the faces can be filled and written.
    ASSERT_TRUE(texture->ensureClientData());
    // Each face gets a letter of its own, so the comparison below also proves the order of the
    // faces. A 4 x 4 face at 4 bytes per pixel takes 64 bytes.
    for (uint32_t face = 0; face < 6; ++face)
        std::memset(texture->getFaceLevelData(face, 0), int('a' + face), 64);
    lumoratest::MemoryWriteFile out;
    ASSERT_TRUE(writer.writeTexture(&out, texture.get()));
    DdsHeader header;
    ASSERT_TRUE(readDdsHeader(out.bytes, header));
    EXPECT_EQ(header.caps, 0x1008u);
    // The cube map bit 0x200 together with the six face bits, 0x400 to 0x8000.
    EXPECT_EQ(header.caps2, 0xFE00u);
    std::string faces;
    for (char face = 'a'; face < 'g'; ++face)
        faces += std::string(64, face);
    EXPECT_EQ(out.bytes.substr(testsupport::kDdsDataOffset), faces);
}

TEST_F(DdsImageWriterTest, FailsOnAFileRefusingBytesOrATextureWithoutData) {
    const boost::intrusive_ptr<CImage> image = new CImage(EPF_R8G8B8A8, core::dimension2d<uint32_t>(8, 8));
    // The whole file would take 128 + 256 = 384 bytes. The limits stop it before the first byte,
    // right after the magic, one byte short of the full header and one byte short of the last
    // pixel.
    for (size_t capacity : {size_t(0), size_t(4), size_t(127), size_t(128 + 255)}) {
        lumoratest::MemoryWriteFile full;
        full.capacity = capacity;
        EXPECT_FALSE(writer.writeImage(&full, image, 0)) << capacity;
    }
    STextureDesc desc;
    // Has no driver and never gets client data, so there is nothing to write; the failure must
    // come before the header reaches the file.
    const boost::intrusive_ptr<testsupport::TextureDouble> withoutData =
        new testsupport::TextureDouble("t", desc, nullptr);
    lumoratest::MemoryWriteFile out;
    EXPECT_FALSE(writer.writeTexture(&out, withoutData.get()));
    EXPECT_TRUE(out.bytes.empty());
    // The extension is matched without regard to case.
    EXPECT_TRUE(writer.isAWriteableFileExtension("shot.DDS"));
    EXPECT_FALSE(writer.isAWriteableFileExtension("shot.png"));
}

} // namespace
