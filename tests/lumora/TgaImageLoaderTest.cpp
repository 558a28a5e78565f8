/*
 * Builds small TGA files in memory and sends them down the loader's two paths. loadImage gives a
 * finished image, while readTextureHeader fills a description from which a texture is made and
 * loadTexture then fills that texture. Both paths put the top row first, but a 24-bit image is
 * turned into R, G, B while a texture keeps the file's B, G, R. The later tests feed in cut,
 * overlong or oversized files, which must give a failure and, for images, a log entry.
 */
#include "lumora/io/MemoryReadFile.h"
#include "lumora/video/ImageLoaderTGA.h"

#include "support/CapturingLogger.h"
#include "support/EngineDoubles.h"
#include "support/RecordingVideoDriver.h"
#include "support/TgaWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::video;
using testsupport::TgaFile;
using Bytes = std::vector<uint8_t>;

// Copies the bytes into a heap buffer that goes to the read file with the final true; nothing here
// frees it. The extra byte is not counted in the size passed on, so it is not part of the file.
boost::intrusive_ptr<io::IReadFile> fileOf(const std::string& bytes, const char* name = "picture.tga") {
    char* copy = new char[bytes.size() + 1];
    std::copy(bytes.begin(), bytes.end(), copy);
    return new io::CMemoryReadFile(copy, static_cast<int32_t>(bytes.size()), name, true);
}

// Takes ints so that bytes above 127, such as 0x83, can be listed without a cast at each one;
// zeros are kept like other values.
std::string bytesOf(std::initializer_list<int> values) {
    std::string out;
    for (int value : values)
        out.push_back(static_cast<char>(value));
    return out;
}

// The pitch serves as both the stride and the length, so padding at the end of a row would show up
// in the result. The expected rows therefore also check that rows are packed: 2 pixels of 3 bytes
// give 6.
Bytes row(const CImage& image, uint32_t y) {
    const uint8_t* start = image.getData() + y * image.getPitch();
    return Bytes(start, start + image.getPitch());
}

// 2 x 2, 24 bits, bottom row first: B, G, R per pixel.
TgaFile bottomUpRgb() {
    TgaFile tga;
    tga.width = 2;
    tga.height = 2;
    // Read as R, G, B, the bottom row counts 1 to 6 and the top row 7 to 12, so a swapped row or
    // channel shows directly in the numbers.
    tga.pixels = bytesOf({3, 2, 1, 6, 5, 4, /* top row: */ 9, 8, 7, 12, 11, 10});
    return tga;
}

class TgaImageLoaderTest : public ::testing::Test {
protected:
    CImageLoaderTGA loader;
    testsupport::RecordingVideoDriver driver;
    testsupport::CapturingLogger log;

    boost::intrusive_ptr<CImage> load(const TgaFile& tga) {
        // The temporary file pointer lives until the whole expression ends, so the raw pointer
        // stays valid for the call.
        return loader.loadImage(fileOf(encodeTga(tga)).get());
    }

    // The file's header description, and a texture the driver would make from it.
    boost::intrusive_ptr<testsupport::TextureDouble> textureFor(const std::string& bytes,
                                                                STextureDesc& desc) {
        // A refused header gives a null pointer, so callers assert the result before using it.
        // desc is kept by the caller because loadTexture needs it again.
        if (!loader.readTextureHeader(fileOf(bytes).get(), desc)) return nullptr;
        return new testsupport::TextureDouble("t", desc, &driver);
    }
};

TEST_F(TgaImageLoaderTest, BottomUpTrueColourBecomesRgbTopRowFirst) {
    const auto image = load(bottomUpRgb());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getPixelFormat(), EPF_R8G8B8);
    EXPECT_EQ(image->getSize(), core::dimension2d<uint32_t>(2, 2));
    EXPECT_EQ(row(*image, 0), (Bytes{7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(row(*image, 1), (Bytes{1, 2, 3, 4, 5, 6}));
}

TEST_F(TgaImageLoaderTest, TopDownThirtyTwoBitsStayAsStored) {
    TgaFile tga;
    tga.width = 1;
    tga.height = 2;
    tga.pixelDepth = 32;
    // Bit 0x20 says the first stored row is the top one, and the low four bits give 8 bits of
    // alpha.
    tga.imageDescriptor = 0x28;
    tga.pixels = bytesOf({1, 2, 3, 4, 5, 6, 7, 8});
    const auto image = load(tga);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getPixelFormat(), EPF_B8G8R8A8);
    EXPECT_EQ(row(*image, 0), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(row(*image, 1), (Bytes{5, 6, 7, 8}));
}

TEST_F(TgaImageLoaderTest, RunLengthPacketsRepeatOrCopyPixels) {
    TgaFile tga;
    // Type 10 is run-length true colour. The high bit of a packet's first byte marks a run and the
    // low seven bits hold the pixel count less one: 0x83 is a run of 4 and 0x02 means 3 raw
    // pixels, together the width of 7.
    tga.imageType = 10;
    tga.width = 7;
    tga.height = 1;
    tga.imageDescriptor = 0x20;
    // A run of 4 of one pixel, then 3 raw pixels.
    tga.pixels = bytesOf({0x83, 30, 20, 10, 0x02, 3, 2, 1, 6, 5, 4, 9, 8, 7});
    const auto image = load(tga);
    ASSERT_TRUE(image);
    EXPECT_EQ(row(*image, 0),
              (Bytes{10, 20, 30, 10, 20, 30, 10, 20, 30, 10, 20, 30, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // The same file straight into a texture: the decoded pixels in the file's own order.
    const std::string bytes = encodeTga(tga);
    STextureDesc desc;
    const auto texture = textureFor(bytes, desc);
    ASSERT_TRUE(texture);
    ASSERT_TRUE(loader.loadTexture(fileOf(bytes).get(), texture.get(), desc));
    const auto* data = static_cast<const uint8_t*>(texture->getData());
    // 7 pixels of 3 bytes make 21; unlike in the image above, 30, 20, 10 is not turned round.
    EXPECT_EQ(Bytes(data, data + 21),
              (Bytes{30, 20, 10, 30, 20, 10, 30, 20, 10, 30, 20, 10, 3, 2, 1, 6, 5, 4, 9, 8, 7}));
}

TEST_F(TgaImageLoaderTest, UnsupportedTypesAndDepthsAreRefused) {
    struct Case {
        uint8_t imageType;
        uint8_t pixelDepth;
        const char* message;
    };
    // The first case fails on its type; the second has a type that loads elsewhere in these tests
    // and fails on its depth, hence the other message.
    const Case cases[] = {{1, 8, "Unsupported TGA file type"}, {2, 15, "Unsupported TGA format"}};
    for (const Case& c : cases) {
        TgaFile tga = bottomUpRgb();
        tga.imageType = c.imageType;
        tga.pixelDepth = c.pixelDepth;
        log.entries.clear();
        EXPECT_FALSE(load(tga));
        STextureDesc desc;
        EXPECT_FALSE(loader.readTextureHeader(fileOf(encodeTga(tga)).get(), desc));
        // loadImage and readTextureHeader each log the refusal once, so two equal entries are
        // expected. The name is the default one from fileOf.
        EXPECT_EQ(log.entries, (std::vector<testsupport::CapturingLogger::Entry>(
                                   2, {ELL_ERROR, c.message, "picture.tga"})));
    }
}

TEST_F(TgaImageLoaderTest, PixelDataFollowsTheImageIdAndColourMap) {
    TgaFile tga = bottomUpRgb();
    tga.imageId = std::string(10, 'i');
    tga.colorMapType = 1;
    tga.colorMapLength = 256;
    tga.colorMapEntrySize = 24;
    // 256 entries of 24 bits take 256 x 3 = 768 bytes.
    tga.colorMap = std::string(768, '\x55');
    const std::string bytes = encodeTga(tga);
    // 18 bytes of header, 10 of image ID and 768 of colour map put the pixels at 796. A loader
    // that skipped too little would take 'i' or 0x55 bytes for pixels.
    ASSERT_EQ(bytes.size(), 796u + 12u);

    STextureDesc desc;
    const auto texture = textureFor(bytes, desc);
    ASSERT_TRUE(texture);
    EXPECT_EQ(desc.PixelFormat, EPF_B8G8R8);
    EXPECT_EQ(desc.Width, 2u);
    EXPECT_EQ(desc.Height, 2u);
    ASSERT_TRUE(loader.loadTexture(fileOf(bytes).get(), texture.get(), desc));
    const auto* data = static_cast<const uint8_t*>(texture->getData());
    EXPECT_EQ(Bytes(data, data + 12), (Bytes{9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4}));

    const auto image = load(tga);
    ASSERT_TRUE(image);
    EXPECT_EQ(row(*image, 0), (Bytes{7, 8, 9, 10, 11, 12}));
}

TEST_F(TgaImageLoaderTest, ContentIsRecognisedByTheFooterOnly) {
    // The explicit length of 18 takes in the literal's closing zero, which is part of the
    // signature; with the 8 bytes before it the footer is 26 long.
    const std::string footer = std::string(8, '\0') + std::string("TRUEVISION-XFILE.", 18);
    ASSERT_EQ(footer.size(), 26u);
    EXPECT_TRUE(loader.isALoadableFileFormat(fileOf(footer).get()));
    // The signature is whole here, but 25 bytes are too few for a footer.
    EXPECT_FALSE(loader.isALoadableFileFormat(fileOf(footer.substr(1)).get()));
    TgaFile tga = bottomUpRgb();
    EXPECT_FALSE(loader.isALoadableFileFormat(fileOf(encodeTga(tga)).get()));
    tga.footer = true;
    EXPECT_TRUE(loader.isALoadableFileFormat(fileOf(encodeTga(tga)).get()));
    EXPECT_FALSE(loader.isALoadableFileFormat(nullptr));

    // The extension counts even in the middle of a name, in all upper or all lower case but not in
    // mixed case.
    EXPECT_TRUE(loader.isALoadableFileExtension("a/b.TGA.bak"));
    EXPECT_TRUE(loader.isALoadableFileExtension("b.tga"));
    EXPECT_FALSE(loader.isALoadableFileExtension("b.Tga"));
}

TEST_F(TgaImageLoaderTest, ATextureSmallerThanTheFileIsRefused) {
    TgaFile tga;
    tga.width = 64;
    tga.height = 64;
    tga.pixels = std::string(64 * 64 * 3, '\x11');
    STextureDesc desc;
    // Filled by hand, because readTextureHeader would describe the file's own 64 x 64 and nothing
    // would be refused.
    desc.PixelFormat = EPF_B8G8R8;
    desc.Width = 32;
    desc.Height = 32;
    const boost::intrusive_ptr<testsupport::TextureDouble> texture =
        new testsupport::TextureDouble("t", desc, &driver);
    EXPECT_FALSE(loader.loadTexture(fileOf(encodeTga(tga)).get(), texture.get(), desc));
    EXPECT_TRUE(log.contains("TGA Format does not support loading of low res mipmap"));
}

TEST_F(TgaImageLoaderTest, DamagedFilesFailWithoutReadingOrWritingPastTheirData) {
    TgaFile runLength;
    runLength.imageType = 10;
    runLength.width = 4;
    runLength.height = 1;
    // One run of 4 pixels fills the 4 x 1 image exactly, so the variants below go wrong by known
    // amounts.
    runLength.pixels = bytesOf({0x83, 1, 2, 3});
    const std::string whole = encodeTga(bottomUpRgb());
    const std::string wholeRunLength = encodeTga(runLength);

    TgaFile overlongRun = runLength;
    overlongRun.pixels = bytesOf({0x84, 1, 2, 3}); // 5 pixels into 4
    TgaFile overlongRaw = runLength;
    // 1 raw pixel, then 4 more into the 3 left.
    overlongRaw.pixels = bytesOf({0x00, 1, 2, 3, 0x03, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    TgaFile huge;
    huge.imageType = 10;
    // 65535 x 65535 pixels of 4 bytes are about 17 GB, more than 32 bits can count, while the only
    // packet yields 128 pixels.
    huge.width = 0xFFFF;
    huge.height = 0xFFFF;
    huge.pixelDepth = 32;
    huge.pixels = bytesOf({0xFF, 1, 2, 3, 4});
    TgaFile idPastTheEnd = bottomUpRgb();
    // The ID would run from byte 18 to 22; the case below cuts the file at 20, halfway through it.
    idPastTheEnd.imageId = std::string(4, 'i');
    TgaFile mapPastTheEnd = bottomUpRgb();
    mapPastTheEnd.colorMapType = 1;
    mapPastTheEnd.colorMapLength = 256;
    // The header claims 768 bytes of map but none are written, so the pixels would start at 786 in
    // a file of 30 bytes.
    mapPastTheEnd.colorMapEntrySize = 24;

    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"header cut", whole.substr(0, 17)},
        {"raw pixels cut", whole.substr(0, whole.size() - 1)},
        {"packets cut", wholeRunLength.substr(0, wholeRunLength.size() - 1)},
        {"run past the image", encodeTga(overlongRun)},
        {"raw packet past the image", encodeTga(overlongRaw)},
        {"huge image from a few bytes", encodeTga(huge)},
        {"image ID past the end", encodeTga(idPastTheEnd).substr(0, 20)},
        {"colour map past the end", encodeTga(mapPastTheEnd)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so that an entry left by an earlier one cannot satisfy the check.
        log.entries.clear();
        EXPECT_FALSE(loader.loadImage(fileOf(c.bytes).get()));
        EXPECT_FALSE(log.entries.empty());
    }

    // Straight into textures made for the whole files.
    for (const std::string& bytes : {whole, wholeRunLength}) {
        // The header comes from the whole file, so the texture fits and the missing last byte is
        // what makes the load fail.
        STextureDesc desc;
        const auto texture = textureFor(bytes, desc);
        ASSERT_TRUE(texture);
        EXPECT_FALSE(
            loader.loadTexture(fileOf(bytes.substr(0, bytes.size() - 1)).get(), texture.get(), desc));
    }
    // The texture holds 4 pixels, 12 bytes, and the run would write 5 pixels, 15 bytes.
    STextureDesc desc;
    desc.PixelFormat = EPF_B8G8R8;
    desc.Width = 4;
    desc.Height = 1;
    const boost::intrusive_ptr<testsupport::TextureDouble> texture =
        new testsupport::TextureDouble("t", desc, &driver);
    EXPECT_FALSE(loader.loadTexture(fileOf(encodeTga(overlongRun)).get(), texture.get(), desc));
}

// An 18-byte header claiming 32768 x 32768 raw pixels: refused from the file's size before any pixel
// or texture memory is set aside.
TEST_F(TgaImageLoaderTest, RawImagesLargerThanTheFileAreRefusedBeforeAllocating) {
    constexpr uint16_t kClaimedSide = 32768;
    // The claimed pixels take 3 GiB, 4 GiB and 1 GiB. The 32-bit case is exactly 2^32 bytes, which
    // becomes 0 in 32-bit arithmetic, so a size check done that way would let it pass.
    for (const auto& [type, depth] : {std::pair<uint8_t, uint8_t>{2, 24}, {2, 32}, {3, 8}}) {
        SCOPED_TRACE(int(type) * 100 + depth);
        TgaFile tga;
        tga.imageType = type;
        tga.pixelDepth = depth;
        tga.width = kClaimedSide;
        tga.height = kClaimedSide;
        const std::string bytes = encodeTga(tga);
        ASSERT_EQ(bytes.size(), 18u);
        log.entries.clear();
        EXPECT_FALSE(loader.loadImage(fileOf(bytes).get()));
        EXPECT_TRUE(log.contains("loading picture.tga: read error"));

        STextureDesc desc;
        const auto texture = textureFor(bytes, desc);
        // The header alone is accepted; the claimed size is held against the file only when pixels
        // are loaded.
        ASSERT_TRUE(texture);
        EXPECT_EQ(desc.Width, kClaimedSide);
        log.entries.clear();
        EXPECT_FALSE(loader.loadTexture(fileOf(bytes).get(), texture.get(), desc));
        EXPECT_TRUE(log.contains("loading picture.tga: read error"));
        EXPECT_FALSE(texture->getData());
    }
}

} // namespace
