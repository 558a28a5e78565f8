/*
 * Checks how an image decodes pixels, lays out its mip levels, and owns or borrows its memory.
 * Most tests build an image on known bytes, then compare colours, pointers and sizes. The flags
 * passed to the constructors decide who frees the block, and several checks depend on that being
 * right. The last test uses sizes that do not fit 32 bits, for which the image stays without data.
 */
#include "lumora/video/Image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::video;

// The bytes are copied without a check, so there must be no more of them than one pixel of the
// format takes.
boost::intrusive_ptr<CImage> onePixel(E_PIXEL_FORMAT format, const std::vector<uint8_t>& bytes) {
    boost::intrusive_ptr<CImage> image(new CImage(format, core::dimension2d<uint32_t>(1, 1)));
    std::memcpy(image->getData(), bytes.data(), bytes.size());
    return image;
}

TEST(ImageTest, PixelsOfEachFormat) {
    struct Case {
        E_PIXEL_FORMAT format;
        std::vector<uint8_t> bytes;
        SColor expected;
    };
    // 16-bit formats are stored low byte first: 41 08 is 0x0841, which in 5:6:5 is red 1, green 2,
    // blue 1, and each widens to 8. The full values 31 and 63 widen to 255. Formats without alpha
    // read as opaque, except L8, which reads as all zero.
    const Case cases[] = {
        {EPF_R5G6B5, {0xFF, 0xFF}, SColor(255, 255, 255, 255)},
        {EPF_R5G6B5, {0xE0, 0x07}, SColor(0, 255, 0, 255)},
        {EPF_R5G6B5, {0x41, 0x08}, SColor(8, 8, 8, 255)},
        {EPF_A1R5G5B5, {0xFF, 0x7F}, SColor(255, 255, 255, 0)},
        {EPF_A1R5G5B5, {0x00, 0x80}, SColor(0, 0, 0, 255)},
        {EPF_A1R5G5B5, {0x21, 0x04}, SColor(8, 8, 8, 0)},
        {EPF_B8G8R8A8, {10, 20, 30, 40}, SColor(30, 20, 10, 40)},
        {EPF_A8R8G8B8, {10, 20, 30, 40}, SColor(20, 30, 40, 10)},
        {EPF_R8G8B8A8, {10, 20, 30, 40}, SColor(10, 20, 30, 40)},
        {EPF_R8G8B8, {10, 20, 30}, SColor(10, 20, 30, 255)},
        {EPF_A8, {77}, SColor(0, 0, 0, 77)},
        {EPF_L8, {77}, SColor(0, 0, 0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(onePixel(c.format, c.bytes)->getPixel(0, 0), c.expected) << c.format;
}

TEST(ImageTest, OutsideTheImageReadsZero) {
    boost::intrusive_ptr<CImage> image(new CImage(EPF_R8G8B8, core::dimension2d<uint32_t>(2, 3)));
    std::memset(image->getData(), 200, 2 * 3 * 3);
    EXPECT_EQ(image->getPitch(), 6u);
    EXPECT_EQ(image->getPixel(1, 2), SColor(200, 200, 200, 255));
    // x = 2 and y = 3 are the first column and row outside.
    EXPECT_EQ(image->getPixel(2, 0), SColor(0, 0, 0, 0));
    EXPECT_EQ(image->getPixel(0, 3), SColor(0, 0, 0, 0));
}

} // namespace

namespace {

using namespace lumora;
using namespace lumora::video;

TEST(ImageTest, MipLevelsLieBackToBackInTheBlock) {
    // 4 x 4, 2 x 2 and 1 x 1 pixels of 4 bytes: 64 + 16 + 4 = 84.
    std::vector<uint8_t> data(84);
    boost::intrusive_ptr<CImage> image(
        new CImage(EPF_R8G8B8A8, core::dimension2d<uint32_t>(4, 4), data.data(), 84, 2, true, false));
    ASSERT_EQ(image->getData(), data.data());
    EXPECT_TRUE(image->hasMipMaps());
    // The count leaves out the full-size image, and so does the list of levels, which ends with a
    // null.
    EXPECT_EQ(image->getMipLevelCount(), 2u);
    EXPECT_EQ(image->getDataSize(), 84u);
    EXPECT_EQ(image->getPitch(), 16u);
    uint8_t* const* levels = image->getMipLevels();
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels[0], data.data() + 64);
    EXPECT_EQ(levels[1], data.data() + 80);
    EXPECT_EQ(levels[2], nullptr);
    image.reset(); // the caller's block stays the caller's
    // Writing here shows that the block outlived the image; under a memory checker, a freed block
    // would be reported.
    data[83] = 1;

    // Copied, the levels point into the image's own block.
    std::vector<uint8_t> source(84, 7);
    boost::intrusive_ptr<CImage> copy(
        new CImage(EPF_R8G8B8A8, core::dimension2d<uint32_t>(4, 4), source.data(), 84, 2, false, false));
    ASSERT_NE(copy->getData(), nullptr);
    EXPECT_NE(copy->getData(), source.data());
    EXPECT_TRUE(copy->ownsData());
    EXPECT_EQ(copy->getMipLevels()[1], copy->getData() + 80);
    // Byte 80 + 3 = 83 is the last of the block, so the copy reached its end.
    EXPECT_EQ(copy->getMipLevels()[1][3], 7);
}

TEST(ImageTest, ConstructorsTakeCopyOrBorrowTheData) {
    std::vector<uint8_t> pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    boost::intrusive_ptr<CImage> copy(
        new CImage(EPF_R8G8B8, core::dimension2d<uint32_t>(2, 2), pixels.data(), false, false));
    ASSERT_NE(copy->getData(), nullptr);
    EXPECT_NE(copy->getData(), pixels.data());
    EXPECT_EQ(copy->getDataSize(), 12u);
    // Row 1 starts at byte 6 and pixel 1 three bytes later, which gives the values 10, 11 and 12.
    EXPECT_EQ(copy->getPixel(1, 1), SColor(10, 11, 12, 255));
    EXPECT_FALSE(copy->hasMipMaps());
    EXPECT_EQ(copy->getMipLevels(), nullptr);

    // Of the two flags, the first makes the image use the block in place and the second hands it
    // over. In place without ownership, the vector still frees its memory.
    boost::intrusive_ptr<CImage> borrowed(
        new CImage(EPF_R8G8B8, core::dimension2d<uint32_t>(2, 2), pixels.data(), true, false));
    EXPECT_EQ(borrowed->getData(), pixels.data());
    EXPECT_FALSE(borrowed->ownsData());
    borrowed.reset();
    EXPECT_EQ(pixels[11], 12);

    // Not deleted here, as the image takes it over; it comes from new[] because it could not be
    // freed if it belonged to a vector.
    auto* handedOver = new uint8_t[12]();
    boost::intrusive_ptr<CImage> owner(
        new CImage(EPF_R8G8B8, core::dimension2d<uint32_t>(2, 2), handedOver, true, true));
    EXPECT_EQ(owner->getData(), handedOver);
    EXPECT_TRUE(owner->ownsData());
}

TEST(ImageTest, ImagesTooLargeForTheirSizeHaveNoData) {
    // 70000 * 70000 * 4 is 19.6 billion bytes, far past 32 bits. A wrapped product would give a
    // small block behind a huge size.
    boost::intrusive_ptr<CImage> huge(new CImage(EPF_R8G8B8A8, core::dimension2d<uint32_t>(70000, 70000)));
    EXPECT_EQ(huge->getData(), nullptr);
    EXPECT_EQ(huge->getDataSize(), 0u);
    // The coordinates are inside the stated size, so it is the null data that makes this read
    // zero.
    EXPECT_EQ(huge->getPixel(0, 0), SColor(0, 0, 0, 0));

    // A row alone past 32 bits.
    boost::intrusive_ptr<CImage> wide(new CImage(EPF_RGBA32F, core::dimension2d<uint32_t>(0x20000000, 1)));
    // 0x20000000 pixels of 16 bytes are 2^33 bytes, although the image has a single row.
    EXPECT_EQ(wide->getData(), nullptr);

    // Handed over in place, the block is freed at once (a leak checker sees it).
    auto* block = new uint8_t[16];
    boost::intrusive_ptr<CImage> given(
        new CImage(EPF_R8G8B8A8, core::dimension2d<uint32_t>(70000, 70000), block, true, true));
    EXPECT_EQ(given->getData(), nullptr);

    // This block is lent, not given, so the image must leave it to the vector even when it refuses
    // the size.
    std::vector<uint8_t> lent(16);
    boost::intrusive_ptr<CImage> withLevels(
        new CImage(EPF_R8G8B8A8, core::dimension2d<uint32_t>(70000, 70000), lent.data(), 0, 3, true, false));
    EXPECT_EQ(withLevels->getData(), nullptr);
    // No level pointers are set up either, as they would point past the 16 bytes.
    EXPECT_EQ(withLevels->getMipLevels(), nullptr);
    EXPECT_FALSE(withLevels->hasMipMaps());
}

} // namespace
