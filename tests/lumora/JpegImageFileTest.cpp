/*
 * Runs the JPEG loader and writer on files held in memory. Test images are encoded to a string,
 * sometimes cut short or given a false header, wrapped as a read file by fileOf and handed to the
 * loader; written files are collected in memory and partly read back. As JPEG is lossy, colours
 * are compared within a tolerance by isFlat. Failures are checked twice, by the returned value and
 * by what the captured log holds.
 */
#include "lumora/io/MemoryReadFile.h"
#include "lumora/video/ImageLoaderJPG.h"
#include "lumora/video/TextureManager.h"

#include "MemoryWriteFile.h"
#include "support/CapturingLogger.h"
#include "support/JpegWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using namespace lumora;
using namespace lumora::video;
using testsupport::JpegImage;
using testsupport::makeFlatJpeg;

// Copies the bytes, so the file does not depend on the string passed in, which is often a
// temporary. The name matters too: the texture manager goes by its extension, and the loader puts
// it in messages.
boost::intrusive_ptr<io::IReadFile> fileOf(const std::string& bytes, const char* name = "photo.jpg") {
    char* copy = new char[bytes.size() + 1];
    std::copy(bytes.begin(), bytes.end(), copy);
    // The size leaves out the extra byte of the buffer, so the file ends where the string does.
    return new io::CMemoryReadFile(copy, static_cast<int32_t>(bytes.size()), name, true);
}

// Whether every pixel of an RGB8 image is within 3 of the colour (JPEG is lossy).
::testing::AssertionResult isFlat(const CImage& image, int red, int green, int blue) {
    // Stops at the first pixel that is off and reports its place and colour. An image without
    // pixels passes, so the caller has to know that there are some.
    for (uint32_t y = 0; y < image.getSize().Height; ++y)
        for (uint32_t x = 0; x < image.getSize().Width; ++x) {
            const SColor c = image.getPixel(x, y);
            if (std::abs(c.r - red) > 3 || std::abs(c.g - green) > 3 || std::abs(c.b - blue) > 3)
                return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is " << int(c.r) << ", "
                                                     << int(c.g) << ", " << int(c.b);
        }
    return ::testing::AssertionSuccess();
}

// The test framework builds a new fixture for each test, so the log starts without the entries of
// earlier tests.
class JpegImageFileTest : public ::testing::Test {
protected:
    CImageLoaderJPG loader;
    CImageWriterJPG writer;
    testsupport::CapturingLogger log;
};

TEST_F(JpegImageFileTest, ColourAndGreyFilesDecodeToRgb) {
    // The file is a temporary that dies with this statement, while the image is used after it.
    auto image = loader.loadImage(fileOf(encodeJpeg(makeFlatJpeg(16, 8, {200, 100, 50}))).get());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getPixelFormat(), EPF_R8G8B8);
    EXPECT_EQ(image->getSize(), core::dimension2d<uint32_t>(16, 8));
    EXPECT_TRUE(isFlat(*image, 200, 100, 50));

    image = loader.loadImage(fileOf(encodeJpeg(makeFlatJpeg(8, 8, {90}))).get());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getPixelFormat(), EPF_R8G8B8);
    const SColor grey = image->getPixel(3, 3);
    // Exact equality, unlike the check with a tolerance: the three channels come from the one grey
    // sample.
    EXPECT_EQ(grey.r, grey.g);
    EXPECT_EQ(grey.r, grey.b);
    EXPECT_TRUE(isFlat(*image, 90, 90, 90));
}

TEST_F(JpegImageFileTest, ContentIsRecognisedByTheJfifTagNamesByExtension) {
    const std::string jfif = encodeJpeg(makeFlatJpeg(8, 8, {1, 2, 3}));
    EXPECT_TRUE(loader.isALoadableFileFormat(fileOf(jfif).get()));
    // The tag starts at byte 6, after the start marker, the segment marker and the segment length,
    // so five bytes cannot show it.
    EXPECT_FALSE(loader.isALoadableFileFormat(fileOf(jfif.substr(0, 5)).get()));
    EXPECT_FALSE(loader.isALoadableFileFormat(nullptr));

    JpegImage exifImage = makeFlatJpeg(8, 8, {40, 80, 120});
    exifImage.exif = true;
    const std::string exif = encodeJpeg(exifImage);
    // Makes sure that the tag really differs; otherwise the refusal below would prove nothing.
    ASSERT_EQ(exif.substr(6, 4), "Exif");
    EXPECT_FALSE(loader.isALoadableFileFormat(fileOf(exif).get()));
    // The manager still picks it by its name, and it decodes.
    CTextureManager manager(nullptr);
    const auto image = manager.createImageFromFile(fileOf(exif, "photo.jpg").get());
    ASSERT_TRUE(image);
    EXPECT_TRUE(isFlat(*image, 40, 80, 120));
    // The same bytes under another extension match neither by content nor by name, so there is no
    // image.
    EXPECT_FALSE(manager.createImageFromFile(fileOf(exif, "photo.bin").get()));

    // The loader accepts its extension in capitals and with more text after it, but not the longer
    // spelling. The writer goes by the end of the name.
    EXPECT_TRUE(loader.isALoadableFileExtension("a.JPG.old"));
    EXPECT_FALSE(loader.isALoadableFileExtension("a.jpeg"));
    EXPECT_TRUE(writer.isAWriteableFileExtension("a.b.jpeg"));
    EXPECT_TRUE(writer.isAWriteableFileExtension("a.JPEG"));
    EXPECT_FALSE(writer.isAWriteableFileExtension("a.jpg.old"));
}

TEST_F(JpegImageFileTest, DamagedFilesNeverReadPastTheirBytes) {
    JpegImage noisy = makeFlatJpeg(64, 64, {10, 20, 30});
    for (size_t i = 0; i < noisy.samples.size(); ++i)
        noisy.samples[i] = static_cast<uint8_t>(i * 7919 >> 3); // so that the scan outweighs the tables
    const std::string whole = encodeJpeg(noisy);
    // The cuts fall in the scan, in the headers, right after the start marker, and before any
    // byte. The fourth case opens a frame header whose length field is made of ordinary text; its
    // count of 13 takes in the closing zero of the literal.
    const std::string cases[] = {whole.substr(0, whole.size() / 2), whole.substr(0, 20), whole.substr(0, 2),
                                 std::string("\xFF\xD8\xFF\xC0 garbage", 13), std::string()};
    for (const std::string& bytes : cases) {
        // Cleared for each case, so that one failure's entry cannot stand for the next.
        log.entries.clear();
        EXPECT_FALSE(loader.loadImage(fileOf(bytes).get())) << bytes.size();
        EXPECT_FALSE(log.entries.empty());
    }
}

// A few hundred bytes whose header claims a large image: refused by its size, or failed where its
// data ends, never a grey image of the claimed size.
TEST_F(JpegImageFileTest, HeadersClaimingMoreThanTheFileHoldsFail) {
    struct Case {
        uint16_t side;
        const char* message;
        const char* detail;
    };
    // The first side is refused before decoding. The second passes that check, and its decoding
    // has to fail when the few bytes run out before 4096 * 4096 pixels are filled.
    const Case cases[] = {
        {12000, "loading photo.jpg: image larger than the largest texture (12000x12000)", ""},
        {4096, "JPEG FATAL ERROR", "Corrupt JPEG data: premature end of data segment"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        JpegImage lying = makeFlatJpeg(16, 16, {90, 120, 150});
        lying.claimedWidth = c.side;
        lying.claimedHeight = c.side;
        const std::string bytes = encodeJpeg(lying);
        ASSERT_LT(bytes.size(), 1024u);
        log.entries.clear();
        EXPECT_FALSE(loader.loadImage(fileOf(bytes).get()));
        EXPECT_TRUE(log.contains(c.message));
        bool detailed = false;
        // The detail must be the whole hint of an entry, though not necessarily of the entry that
        // holds the message.
        for (const auto& entry : log.entries)
            detailed = detailed || entry.hint == c.detail;
        EXPECT_TRUE(detailed);
    }
}

TEST_F(JpegImageFileTest, WritesReorderRowsAndTakeQualityZeroAs75) {
    // B, G, R, A bytes: red 230, green 20, blue 10.
    std::string pixels;
    for (int i = 0; i < 16 * 16; ++i)
        pixels += std::string("\x0A\x14\xE6\xFF", 4);
    const boost::intrusive_ptr<CImage> image =
        new CImage(EPF_B8G8R8A8, core::dimension2d<uint32_t>(16, 16), &pixels[0], false, false);
    lumoratest::MemoryWriteFile byDefault, at75, at10;
    ASSERT_TRUE(writer.writeImage(&byDefault, image, 0));
    ASSERT_TRUE(writer.writeImage(&at75, image, 75));
    ASSERT_TRUE(writer.writeImage(&at10, image, 10));
    EXPECT_EQ(byDefault.bytes, at75.bytes);
    // Shows that the quality is used at all; if it were ignored, the equality above would hold for
    // any default.
    EXPECT_NE(at10.bytes, at75.bytes);
    const auto back = loader.loadImage(fileOf(byDefault.bytes).get());
    ASSERT_TRUE(back);
    // Red and blue differ by 220, so a swapped channel order falls far outside the tolerance of 3.
    EXPECT_TRUE(isFlat(*back, 230, 20, 10));
}

TEST_F(JpegImageFileTest, WritesFailOnCompressedImagesAndFilesRefusingBytes) {
    lumoratest::MemoryWriteFile out;
    const boost::intrusive_ptr<CImage> pvrtc =
        new CImage(EPF_COMPRESSED_RGB_PVRTC_4BPP, core::dimension2d<uint32_t>(8, 8));
    EXPECT_FALSE(writer.writeImage(&out, pvrtc, 0));
    // The format has to be refused before the first byte goes out.
    EXPECT_TRUE(out.bytes.empty());

    const boost::intrusive_ptr<CImage> rgb = new CImage(EPF_R8G8B8, core::dimension2d<uint32_t>(128, 128));
    for (uint32_t i = 0; i < rgb->getDataSize(); ++i)
        rgb->getData()[i] = static_cast<uint8_t>(i * 7919 >> 3); // noise, so the file passes 4096 bytes
    lumoratest::MemoryWriteFile whole;
    ASSERT_TRUE(writer.writeImage(&whole, rgb, 90));
    ASSERT_GT(whole.bytes.size(), 8192u);
    // The file accepts nothing, one byte less than 4096, exactly 4096, or all but the last byte.
    // The final case fails only at the very end of the writing, and that must be reported as well.
    for (size_t capacity : {size_t(0), size_t(4095), size_t(4096), whole.bytes.size() - 1}) {
        lumoratest::MemoryWriteFile full;
        full.capacity = capacity;
        log.entries.clear();
        EXPECT_FALSE(writer.writeImage(&full, rgb, 90)) << capacity;
        EXPECT_TRUE(log.contains("JPEG FATAL ERROR")) << capacity;
    }
}

} // namespace
