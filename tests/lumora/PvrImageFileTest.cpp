#include "lumora/io/MemoryReadFile.h"
#include "lumora/video/ImageLoaderPVR.h"

#include "MemoryWriteFile.h"
#include "support/CapturingLogger.h"
#include "support/EngineDoubles.h"
#include "support/PvrWriter.h"
#include "support/RecordingVideoDriver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace lumora;
using namespace lumora::video;
using testsupport::patternBytes;
using testsupport::PvrFile;

boost::intrusive_ptr<io::IReadFile> fileOf(const std::string& bytes, const char* name = "t.pvr") {
    char* copy = new char[bytes.size() + 1];
    std::copy(bytes.begin(), bytes.end(), copy);
    return new io::CMemoryReadFile(copy, static_cast<int32_t>(bytes.size()), name, true);
}

// 256 x 256 PVRTC 4 bits per pixel with its 8 mip levels: 32768 + 8192 + ... + 32 x 5 bytes (a level
// is at least 32 bytes).
PvrFile pvrtcChain() {
    PvrFile pvr;
    pvr.width = pvr.height = 256;
    pvr.mipLevelCount = 8;
    pvr.flags = 0x0D | 0x100;
    pvr.bitsPerPixel = 4;
    pvr.dataSize = 32768 + 8192 + 2048 + 512 + 128 + 32 * 4;
    pvr.data = patternBytes(pvr.dataSize, 1);
    return pvr;
}

// 2 x 2 R8G8B8A8 without mip levels.
PvrFile smallRgba(uint32_t flags = 0x12) {
    PvrFile pvr;
    pvr.width = pvr.height = 2;
    pvr.flags = flags;
    pvr.bitsPerPixel = 32;
    pvr.dataSize = 16;
    pvr.data = patternBytes(16, 2);
    return pvr;
}

class PvrImageFileTest : public ::testing::Test {
protected:
    CImageLoaderPVR loader;
    CImageWriterPVR writer;
    testsupport::RecordingVideoDriver driver;
    testsupport::CapturingLogger log;

    bool header(const std::string& bytes, STextureDesc& desc) {
        return loader.readTextureHeader(fileOf(bytes).get(), desc);
    }
};

TEST_F(PvrImageFileTest, ASmallerTextureReceivesTheFilesSmallerLevels) {
    const PvrFile pvr = pvrtcChain();
    const std::string bytes = encodePvr(pvr);
    STextureDesc desc;
    ASSERT_TRUE(header(bytes, desc));
    EXPECT_EQ(desc.PixelFormat, EPF_COMPRESSED_RGB_PVRTC_4BPP);
    EXPECT_EQ(desc.Type, ETT_2D);
    EXPECT_EQ(desc.Layout, ETL_LINEAR);
    EXPECT_TRUE(desc.HasMipmaps);

    desc.Width = desc.Height = 64;
    const boost::intrusive_ptr<testsupport::TextureDouble> texture =
        new testsupport::TextureDouble("t", desc, &driver);
    ASSERT_TRUE(loader.loadTexture(fileOf(bytes).get(), texture.get(), desc));
    // Levels 256 and 128 take 256 x 256 x 4 / 8 + 128 x 128 x 4 / 8 bytes.
    const size_t skip = 40960;
    const auto* level0 = static_cast<const char*>(texture->getFaceLevelData(0, 0));
    EXPECT_EQ(std::string(level0, 2048), pvr.data.substr(skip, 2048));
    const auto* level1 = static_cast<const char*>(texture->getFaceLevelData(0, 1));
    EXPECT_EQ(std::string(level1, 512), pvr.data.substr(skip + 2048, 512));

    // No level has the size asked for.
    desc.Width = desc.Height = 48;
    EXPECT_FALSE(loader.loadTexture(fileOf(bytes).get(), texture.get(), desc));
}

TEST_F(PvrImageFileTest, HeadersAreCheckedBeforeAnyData) {
    PvrFile incomplete = pvrtcChain();
    incomplete.mipLevelCount = 7;
    STextureDesc desc;
    EXPECT_FALSE(header(encodePvr(incomplete), desc));
    EXPECT_TRUE(log.contains("loading t.pvr: incomplete mipmap chain not supported"));

    PvrFile cube = smallRgba();
    cube.flags |= 0x1000;
    cube.surfaceCount = 6;
    cube.data = patternBytes(6 * 16, 3);
    ASSERT_TRUE(header(encodePvr(cube), desc));
    EXPECT_EQ(desc.Type, ETT_CUBE_MAP);
    cube.surfaceCount = 5;
    log.entries.clear();
    EXPECT_FALSE(header(encodePvr(cube), desc));
    EXPECT_TRUE(log.entries.empty());

    PvrFile twiddled = smallRgba(0x12 | 0x200);
    EXPECT_FALSE(header(encodePvr(twiddled), desc));
    EXPECT_TRUE(log.contains("loading t.pvr: twiddled format not supported"));
    PvrFile twiddledPvrtc;
    twiddledPvrtc.width = twiddledPvrtc.height = 8;
    twiddledPvrtc.flags = 0x19 | 0x200 | 0x8000;
    twiddledPvrtc.dataSize = 32;
    twiddledPvrtc.data = patternBytes(32, 4);
    ASSERT_TRUE(header(encodePvr(twiddledPvrtc), desc));
    EXPECT_EQ(desc.Layout, ETL_SWIZZLED);
    EXPECT_EQ(desc.PixelFormat, EPF_COMPRESSED_RGBA_PVRTC_4BPP);

    PvrFile oversized = smallRgba();
    oversized.data += "x";
    EXPECT_FALSE(header(encodePvr(oversized), desc));
    EXPECT_TRUE(log.contains("loading t.pvr: file size mismatches header info"));

    // Two gigabytes of pixels in a file of none: no texture of that size is described.
    PvrFile vast = smallRgba();
    vast.width = vast.height = 65536;
    vast.dataSize = 0;
    vast.data.clear();
    EXPECT_FALSE(header(encodePvr(vast), desc));
    EXPECT_TRUE(log.contains("loading t.pvr: 65536 x 65536 pixels exceed the data size in the header"));
}

TEST_F(PvrImageFileTest, PixelTypesChooseFormats) {
    struct Case {
        uint32_t flags;
        E_PIXEL_FORMAT format;
    };
    const Case cases[] = {{0x21, EPF_COMPRESSED_RGBA_S3TC_DXT3}, {0x22, EPF_COMPRESSED_RGBA_S3TC_DXT3},
                          {0x23, EPF_COMPRESSED_RGBA_S3TC_DXT5}, {0x24, EPF_COMPRESSED_RGBA_S3TC_DXT5},
                          {0x60, EPF_COMPRESSED_RGB8_A0_ETC},    {0x8060, EPF_COMPRESSED_RGB8_A4_ETC},
                          {0x20, EPF_COMPRESSED_RGB_S3TC_DXT1},  {0x8020, EPF_COMPRESSED_RGBA_S3TC_DXT1}};
    for (const Case& c : cases) {
        PvrFile pvr = smallRgba(c.flags);
        STextureDesc desc;
        ASSERT_TRUE(header(encodePvr(pvr), desc)) << std::hex << c.flags;
        EXPECT_EQ(desc.PixelFormat, c.format) << std::hex << c.flags;
    }
    STextureDesc desc;
    EXPECT_FALSE(header(encodePvr(smallRgba(0x77)), desc));
    EXPECT_EQ(log.entries.back().level, ELL_ERROR);

    // DXT3 is written with one code, whichever it was read from.
    lumoratest::MemoryWriteFile out;
    const boost::intrusive_ptr<CImage> dxt3 =
        new CImage(EPF_COMPRESSED_RGBA_S3TC_DXT3, core::dimension2d<uint32_t>(4, 4));
    ASSERT_TRUE(writer.writeImage(&out, dxt3, 0));
    EXPECT_EQ(out.bytes.substr(16, 4), std::string("\x21\x80\0\0", 4));
}

TEST_F(PvrImageFileTest, AnImageWithMipLevelsIsWrittenAndReadBackAlike) {
    // 64 x 32 RGBA8 levels: 8192, 2048, 512, 128, 32, 8 and 4 bytes.
    const uint32_t total = 8192 + 2048 + 512 + 128 + 32 + 8 + 4;
    std::string pixels = patternBytes(total, 5);
    const boost::intrusive_ptr<CImage> image =
        new CImage(EPF_R8G8B8A8, core::dimension2d<uint32_t>(64, 32), &pixels[0], total, 6, false, false);
    lumoratest::MemoryWriteFile out;
    ASSERT_TRUE(writer.writeImage(&out, image, 0));
    ASSERT_EQ(out.bytes.size(), 52u + total);
    const PvrFile expected{64, 32, 6, 0x8112, total, 32, 1, pixels};
    std::string expectedBytes = encodePvr(expected);
    // The writer also stores the format's channel masks.
    const char masks[] = "\xFF\0\0\0\0\xFF\0\0\0\0\xFF\0\0\0\0\xFF";
    expectedBytes.replace(28, 16, masks, 16);
    EXPECT_EQ(out.bytes, expectedBytes);

    STextureDesc desc;
    ASSERT_TRUE(header(out.bytes, desc));
    EXPECT_EQ(desc.PixelFormat, EPF_R8G8B8A8);
    EXPECT_EQ(desc.Width, 64u);
    EXPECT_EQ(desc.Height, 32u);
    EXPECT_TRUE(desc.HasMipmaps);
    const auto back = loader.loadImage(fileOf(out.bytes).get());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getMipLevelCount(), 6u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(back->getData()), total), pixels);

    // The texture made from it writes the same file.
    const boost::intrusive_ptr<testsupport::TextureDouble> texture =
        new testsupport::TextureDouble("t", desc, &driver);
    ASSERT_TRUE(loader.loadTexture(fileOf(out.bytes).get(), texture.get(), desc));
    lumoratest::MemoryWriteFile again;
    ASSERT_TRUE(writer.writeTexture(&again, texture.get()));
    EXPECT_EQ(again.bytes, out.bytes);
}

TEST_F(PvrImageFileTest, WritersRefuseFormatsWithoutCodeAndReportShortWrites) {
    lumoratest::MemoryWriteFile out;
    const boost::intrusive_ptr<CImage> argb = new CImage(EPF_A8R8G8B8, core::dimension2d<uint32_t>(2, 2));
    EXPECT_FALSE(writer.writeImage(&out, argb, 0));
    EXPECT_TRUE(out.bytes.empty());
    EXPECT_EQ(log.entries.back().level, ELL_ERROR);
    EXPECT_EQ(log.entries.back().text.rfind("Pixel format ", 0), 0u);

    const boost::intrusive_ptr<CImage> rgba = new CImage(EPF_R8G8B8A8, core::dimension2d<uint32_t>(8, 8));
    for (size_t capacity : {size_t(0), size_t(51), size_t(52), size_t(52 + 255)}) {
        lumoratest::MemoryWriteFile full;
        full.capacity = capacity;
        EXPECT_FALSE(writer.writeImage(&full, rgba, 0)) << capacity;
    }
    STextureDesc desc;
    const boost::intrusive_ptr<testsupport::TextureDouble> withoutData =
        new testsupport::TextureDouble("t", desc, nullptr);
    EXPECT_FALSE(writer.writeTexture(&out, withoutData.get()));
    EXPECT_TRUE(writer.isAWriteableFileExtension("a.PVR"));
    EXPECT_FALSE(loader.isALoadableFileExtension("a.PVR"));
}

TEST_F(PvrImageFileTest, ImagesTakeLevelsOnlyWithTheMipFlagAndOnlyWithinTheData) {
    PvrFile pvr = smallRgba();
    pvr.mipLevelCount = 1; // no mip flag: not levels
    auto image = loader.loadImage(fileOf(encodePvr(pvr)).get());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getMipLevelCount(), 0u);

    struct Case {
        const char* what;
        std::string bytes;
    };
    PvrFile chainPastData = smallRgba(0x12 | 0x100);
    chainPastData.mipLevelCount = 1; // needs 16 + 4 bytes
    PvrFile hugeData = smallRgba();
    hugeData.dataSize = 0xFFFFFFF0;
    PvrFile unsupported = smallRgba(0x02);
    const std::string whole = encodePvr(pvrtcChain());
    const Case cases[] = {
        {"header cut", whole.substr(0, 51)},
        {"data cut", encodePvr(smallRgba()).substr(0, 60)},
        {"chain past the data", encodePvr(chainPastData)},
        {"data size past the file", encodePvr(hugeData)},
        {"type not for images", encodePvr(unsupported)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.entries.clear();
        EXPECT_FALSE(loader.loadImage(fileOf(c.bytes).get()));
    }
    EXPECT_TRUE(log.contains("PVR loader"));

    // A texture that the whole file was described for, from a cut file.
    STextureDesc desc;
    ASSERT_TRUE(header(whole, desc));
    const boost::intrusive_ptr<testsupport::TextureDouble> texture =
        new testsupport::TextureDouble("t", desc, &driver);
    EXPECT_FALSE(loader.loadTexture(fileOf(whole.substr(0, whole.size() - 10)).get(), texture.get(), desc));
}

TEST_F(PvrImageFileTest, ContentAndNamesAreRecognised) {
    EXPECT_TRUE(loader.isALoadableFileFormat(fileOf(encodePvr(smallRgba())).get()));
    EXPECT_FALSE(loader.isALoadableFileFormat(fileOf(encodePvr(smallRgba()).substr(0, 51)).get()));
    std::string wrongTag = encodePvr(smallRgba());
    wrongTag[47] = '?';
    EXPECT_FALSE(loader.isALoadableFileFormat(fileOf(wrongTag).get()));
    EXPECT_FALSE(loader.isALoadableFileFormat(nullptr));
    EXPECT_TRUE(loader.isALoadableFileExtension("dir/x.pvr.zip"));
}

} // namespace
