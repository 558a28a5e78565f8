/*
 * Writes images to files in memory and checks the stored PNG by decoding it with the test support
 * code. The cases cover byte order and widening per pixel format, refused formats, and files that
 * stop accepting bytes. The fixture supplies a writer and a log that lasts through the test, so
 * loops that inspect the log clear it on each pass. A separate test covers how the texture manager
 * picks a writer from a file name.
 */
#include "lumora/io/MemoryReadFile.h"
#include "lumora/video/ImageWriterPNG.h"
#include "lumora/video/TextureManager.h"

#include "MemoryWriteFile.h"
#include "support/CapturingLogger.h"
#include "support/PngWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::video;
using testsupport::PngImage;
using Bytes = std::vector<uint8_t>;

class PngImageWriterTest : public ::testing::Test {
protected:
    CImageWriterPNG writer;
    testsupport::CapturingLogger log;

    // The image of the given bytes, 1 pixel high.
    static boost::intrusive_ptr<CImage> imageOf(E_PIXEL_FORMAT format, uint32_t width, Bytes bytes) {
        // The vector is a parameter that ends with this call, so the image needs its own copy of
        // the pixels to be usable afterwards.
        return new CImage(format, core::dimension2d<uint32_t>(width, 1), bytes.data(), false, false);
    }
};

TEST_F(PngImageWriterTest, BytesGoInTheFilesOrder) {
    // The pixel is given as it lies in memory, the stored bytes as they appear in the decoded PNG
    // row. Colour type 0 is grey, 2 is RGB, 4 is grey with alpha and 6 is RGBA.
    struct Case {
        E_PIXEL_FORMAT format;
        Bytes pixel;
        int colorType, bitDepth;
        Bytes stored;
    };
    // The two-byte pixels are little-endian words. {0x00, 0xF8} is 0xF800, whose five red bits,
    // all set, widen to 0xFF. {0x00, 0xF0} is 0xF000, alpha only, and alpha moves from the front
    // of the name to the last stored byte.
    const Case cases[] = {
        {EPF_R8G8B8A8, {1, 2, 3, 4}, 6, 8, {1, 2, 3, 4}},
        {EPF_R8G8B8, {1, 2, 3}, 2, 8, {1, 2, 3}},
        {EPF_B8G8R8, {3, 2, 1}, 2, 8, {1, 2, 3}},
        {EPF_B8G8R8A8, {3, 2, 1, 4}, 6, 8, {1, 2, 3, 4}},
        {EPF_A8R8G8B8, {4, 1, 2, 3}, 6, 8, {1, 2, 3, 4}},
        {EPF_A8B8G8R8, {4, 3, 2, 1}, 6, 8, {1, 2, 3, 4}},
        {EPF_L8, {9}, 0, 8, {9}},
        {EPF_L8A8, {9, 7}, 4, 8, {9, 7}},
        {EPF_A8L8, {7, 9}, 4, 8, {9, 7}},
        // 16-bit samples are stored most significant byte first.
        {EPF_L16, {0x34, 0x12}, 0, 16, {0x12, 0x34}},
        // Packed formats are widened to 8 bits per sample: 0xF800 is pure red.
        {EPF_R5G6B5, {0x00, 0xF8}, 2, 8, {0xFF, 0, 0}},
        {EPF_A4R4G4B4, {0x00, 0xF0}, 6, 8, {0, 0, 0, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(pixel_format::getName(c.format));
        lumoratest::MemoryWriteFile out;
        ASSERT_TRUE(writer.writeImage(&out, imageOf(c.format, 1, c.pixel), 0));
        PngImage png;
        // Decoding with the support code keeps colour type and bit depth visible. The engine's own
        // loader would turn grey into RGB and cut 16-bit samples to 8, hiding what is tested here.
        ASSERT_TRUE(testsupport::decodePng(out.bytes, png));
        EXPECT_EQ(png.width, 1u);
        EXPECT_EQ(png.colorType, c.colorType);
        EXPECT_EQ(png.bitDepth, c.bitDepth);
        EXPECT_EQ(png.rows, c.stored);
    }
}

TEST_F(PngImageWriterTest, SixteenBitGreyIsReadBackEqual) {
    Bytes pixels;
    // Values such as 0x00FF and 0x0100 differ in which byte is set, so a missing or doubled swap
    // is noticed; 0 and 0xFFFF read the same either way.
    std::vector<uint16_t> values = {0, 1, 0x00FF, 0x0100, 0x8000, 0xFFFF, 0x1234, 0xABCD};
    Bytes expected;
    for (uint16_t value : values) {
        pixels.insert(pixels.end(), {uint8_t(value), uint8_t(value >> 8)});
        expected.insert(expected.end(), {uint8_t(value >> 8), uint8_t(value)});
    }
    // Eight values in two rows of four, so the step from one row to the next is tested along with
    // the byte order.
    const boost::intrusive_ptr<CImage> image =
        new CImage(EPF_L16, core::dimension2d<uint32_t>(4, 2), pixels.data(), false, false);
    lumoratest::MemoryWriteFile out;
    ASSERT_TRUE(writer.writeImage(&out, image, 0));
    PngImage png;
    ASSERT_TRUE(testsupport::decodePng(out.bytes, png));
    EXPECT_EQ(png.width, 4u);
    EXPECT_EQ(png.height, 2u);
    EXPECT_EQ(png.colorType, 0);
    EXPECT_EQ(png.bitDepth, 16);
    EXPECT_EQ(png.rows, expected);
}

TEST_F(PngImageWriterTest, RefusesFormatsWithoutAFixedWidthLayout) {
    for (E_PIXEL_FORMAT format : {EPF_RGBA16F, EPF_A8, EPF_COMPRESSED_RGBA_S3TC_DXT1, EPF_DEPTH16}) {
        SCOPED_TRACE(pixel_format::getName(format));
        lumoratest::MemoryWriteFile out;
        log.entries.clear();
        const boost::intrusive_ptr<CImage> image = new CImage(format, core::dimension2d<uint32_t>(4, 4));
        EXPECT_FALSE(writer.writeImage(&out, image, 0));
        // The format is refused before the first byte goes out, so not even a signature is left in
        // the file.
        EXPECT_TRUE(out.bytes.empty());
        EXPECT_EQ(log.entries,
                  (std::vector<testsupport::CapturingLogger::Entry>{
                      {ELL_ERROR, "PGNWriter: can only handle fixed bit width RGB/L+A formats", ""}}));
    }
}

TEST_F(PngImageWriterTest, AFileRefusingBytesFailsTheWrite) {
    const boost::intrusive_ptr<CImage> image = new CImage(EPF_R8G8B8, core::dimension2d<uint32_t>(32, 32));
    std::fill(image->getData(), image->getData() + image->getDataSize(), 0x33);
    // A write without a limit comes first, to learn the full size from which the last capacity
    // below is derived.
    lumoratest::MemoryWriteFile whole;
    ASSERT_TRUE(writer.writeImage(&whole, image, 0));
    // The limits stop the write at the first byte, right after the 8-byte signature, shortly after
    // the header chunk, which ends at byte 33, and one byte before the end. The last one shows
    // that a failure in the closing chunk counts as well.
    for (size_t capacity : {size_t(0), size_t(8), size_t(40), whole.bytes.size() - 1}) {
        lumoratest::MemoryWriteFile full;
        full.capacity = capacity;
        log.entries.clear();
        EXPECT_FALSE(writer.writeImage(&full, image, 0)) << capacity;
        ASSERT_FALSE(log.entries.empty());
        EXPECT_EQ(log.entries.back().hint, "Write Error");
    }
    EXPECT_FALSE(writer.writeImage(nullptr, image, 0));
    // The extension is matched in any letter case and need not end the name.
    EXPECT_TRUE(writer.isAWriteableFileExtension("shot.PNG.tmp"));
}

TEST(ImageWriterListTest, TheManagerPicksWritersByName) {
    CTextureManager manager(nullptr);
    // The cast gives null for any other writer class, so this checks which writer was chosen and
    // not merely that one was found.
    EXPECT_TRUE(dynamic_cast<CImageWriterPNG*>(manager.getImageWriter("shot.png")));
    const char* names[] = {"a.jpg", "a.png", "a.dds", "a.pvr"};
    for (const char* name : names)
        EXPECT_TRUE(manager.getImageWriter(name)) << name;
    EXPECT_FALSE(manager.getImageWriter("a.tga"));
    // JPEG first: a name that two writers take goes to the earlier one.
    EXPECT_FALSE(dynamic_cast<CImageWriterPNG*>(manager.getImageWriter("a.png.jpg")));
}

} // namespace
