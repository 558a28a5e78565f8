/*
 * Feeds PNG files built in memory to the PNG loader and checks the format and pixels of the image,
 * or the null result and the logged message. Tests of valid pictures go through the texture
 * manager by way of load, so they also cover the choice of the loader. Tests of failures call the
 * loader directly under a capturing logger, which has to exist before the call whose messages it
 * collects.
 */
#include "lumora/io/MemoryReadFile.h"
#include "lumora/video/ImageLoaderPNG.h"
#include "lumora/video/TextureManager.h"
#include "support/CapturingLogger.h"
#include "support/PngWriter.h"

#include <gtest/gtest.h>

namespace {

using namespace lumora;
using namespace lumora::video;
using testsupport::PngImage;

// The bytes go into an array of their own, so the file does not depend on the lifetime of the
// string, often a temporary. Nothing here deletes that array; the file object receives it together
// with the flag true.
boost::intrusive_ptr<io::IReadFile> fileOf(const std::string& bytes, const char* name = "picture.png") {
    char* copy = new char[bytes.size()];
    std::copy(bytes.begin(), bytes.end(), copy);
    return new io::CMemoryReadFile(copy, static_cast<int32_t>(bytes.size()), name, true);
}

boost::intrusive_ptr<CImage> load(const PngImage& png) {
    CTextureManager manager(nullptr);
    // The temporary file lives until the end of this statement, which covers the whole call that
    // uses its raw pointer. The returned image outlives the local manager.
    return manager.createImageFromFile(fileOf(testsupport::encodePng(png)).get());
}

TEST(PngImageLoaderTest, GreyBecomesRgb) {
    const PngImage png =
        testsupport::makeGreyPng(3, 2, [](uint32_t x, uint32_t y) { return 10 * x + 100 * y; });
    auto image = load(png);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getPixelFormat(), EPF_R8G8B8);
    EXPECT_EQ(image->getSize(), core::dimension2d<uint32_t>(3, 2));
    // The grey value is 10 x 2 + 100 x 1 = 120, repeated in all three channels; a picture without
    // transparency reads as alpha 255.
    EXPECT_EQ(image->getPixel(2, 1), SColor(120, 120, 120, 255));
}

TEST(PngImageLoaderTest, TransparencyBecomesAlpha) {
    PngImage grey;
    grey.width = 8;
    grey.height = 1;
    grey.bitDepth = 1;
    grey.rows = {0xF0}; // four white pixels, then four black
    // Marks the sample value 0, black, as transparent. This alone moves the result from three
    // channels to four, and the 1-bit samples are widened to 0 and 255.
    grey.transparentGrey = 0;
    auto image = load(grey);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getPixelFormat(), EPF_R8G8B8A8);
    EXPECT_EQ(image->getPixel(0, 0), SColor(255, 255, 255, 255));
    EXPECT_EQ(image->getPixel(7, 0), SColor(0, 0, 0, 0));

    PngImage palette;
    palette.width = 2;
    palette.height = 1;
    palette.colorType = 3;
    palette.rows = {0, 1};
    palette.palette = {1, 2, 3, 4, 5, 6};
    // The alpha list may be shorter than the palette: entry 0 gets alpha 0, and entry 1, which has
    // none, is opaque.
    palette.paletteAlpha = {0};
    image = load(palette);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getPixelFormat(), EPF_R8G8B8A8);
    EXPECT_EQ(image->getPixel(0, 0), SColor(1, 2, 3, 0));
    EXPECT_EQ(image->getPixel(1, 0), SColor(4, 5, 6, 255));
}

TEST(PngImageLoaderTest, SixteenBitSamplesKeepTheirHighByte) {
    PngImage rgb;
    rgb.width = 1;
    rgb.height = 1;
    rgb.colorType = 2;
    rgb.bitDepth = 16;
    // PNG stores samples with the high byte first, so these are 0x1234, 0x5678 and 0x9ABC, and
    // dropping the low bytes leaves 0x12, 0x56 and 0x9A.
    rgb.rows = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};
    auto image = load(rgb);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getPixelFormat(), EPF_R8G8B8);
    EXPECT_EQ(image->getPixel(0, 0), SColor(0x12, 0x56, 0x9A, 255));
}

TEST(PngImageLoaderTest, BadFilesLogAndAnswerNull) {
    testsupport::CapturingLogger logger;
    CImageLoaderPNG loader;
    // Seven bytes, one fewer than the PNG signature, so the read itself fails. The GIF below is
    // long enough to be read and fails on the comparison instead.
    EXPECT_FALSE(loader.loadImage(fileOf("\x89PNG\r\n\x1A", "short.png").get()));
    EXPECT_TRUE(logger.contains("LOAD PNG: can't read file\n"));
    EXPECT_FALSE(loader.loadImage(fileOf("GIF89a..........", "picture.gif").get()));
    EXPECT_TRUE(logger.contains("LOAD PNG: not really a png\n"));

    const std::string whole =
        testsupport::encodePng(testsupport::makeGreyPng(16, 16, [](uint32_t, uint32_t) { return 7; }));
    // Without the messages of the two earlier files, the last entry can come only from the cut
    // file.
    logger.entries.clear();
    EXPECT_FALSE(loader.loadImage(fileOf(whole.substr(0, whole.size() / 2), "cut.png").get()));
    ASSERT_FALSE(logger.entries.empty());
    EXPECT_EQ(logger.entries.back().text, "PNG FATAL ERROR");
    EXPECT_EQ(logger.entries.back().hint, "Read Error");
}

TEST(PngImageLoaderTest, HeadersPastTheLargestTextureAreRefusedBeforeAnyPixel) {
    testsupport::CapturingLogger logger;
    CImageLoaderPNG loader;
    // 60000 x 60000 pixels still fit a 32-bit count, but not once multiplied by 3 bytes; 100000 x
    // 100000 exceed it already as a count. The last two pass the limit of 4096 by one on a single
    // side.
    const struct {
        uint32_t width, height;
    } sizes[] = {{100000, 100000}, {60000, 60000}, {4097, 1}, {1, 4097}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        logger.entries.clear();
        EXPECT_FALSE(
            loader.loadImage(fileOf(testsupport::encodePngHeaderOnly(size.width, size.height)).get()));
        EXPECT_TRUE(logger.contains("LOAD PNG: image larger than the largest texture\n"));
    }
    // At the largest side the header passes; the missing pixels end the load.
    logger.entries.clear();
    // The load fails here too, so the result alone would not tell the two cases apart; the absence
    // of the size message does.
    EXPECT_FALSE(loader.loadImage(fileOf(testsupport::encodePngHeaderOnly(4096, 1)).get()));
    EXPECT_FALSE(logger.contains("LOAD PNG: image larger than the largest texture\n"));
}

TEST(PngImageLoaderTest, PngFilesBecomeImagesNeverTexturesDirectly) {
    const CImageLoaderPNG loader;
    const std::string whole =
        testsupport::encodePng(testsupport::makeGreyPng(4, 4, [](uint32_t, uint32_t) { return 7; }));
    STextureDesc desc;
    EXPECT_TRUE(loader.loadsImages());
    EXPECT_FALSE(loader.loadsTexturesDirectly());
    EXPECT_FALSE(loader.readTextureHeader(fileOf(whole).get(), desc));
    EXPECT_EQ(desc.Width, 0u); // left as it was
}

TEST(PngImageLoaderTest, TheManagerChoosesByContentThenByName) {
    CTextureManager manager(nullptr);
    const std::string png =
        testsupport::encodePng(testsupport::makeGreyPng(1, 1, [](uint32_t, uint32_t) { return 1; }));
    // The name gives no hint, so the loader has to be found by the content of the file.
    EXPECT_TRUE(manager.createImageFromFile(fileOf(png, "no-extension").get()));
    // Neither the content nor the name: no loader.
    EXPECT_FALSE(manager.createImageFromFile(fileOf("plain text", "notes.txt").get()));
    EXPECT_FALSE(manager.createImageFromFile(nullptr));
}

} // namespace
