#include "lumora/video/Image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::video;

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
    EXPECT_EQ(image->getPixel(2, 0), SColor(0, 0, 0, 0));
    EXPECT_EQ(image->getPixel(0, 3), SColor(0, 0, 0, 0));
}

} // namespace
