// The post effects' two sample pictures read back through the engine's TGA loader: the sphere's
// normals and the stand-in depth.
#include "sampledata/PostTextures.h"

#include "lumora/io/MemoryReadFile.h"
#include "lumora/video/Image.h"
#include "lumora/video/ImageLoaderTGA.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using namespace lumora::video;

constexpr uint16_t kSize = 16;

boost::intrusive_ptr<CImage> load(const std::string& bytes) {
    const boost::intrusive_ptr<lumora::io::IReadFile> file(
        new lumora::io::CMemoryReadFile(bytes.data(), int32_t(bytes.size()), "picture.tga", false));
    return CImageLoaderTGA().loadImage(file.get());
}

// Red, green and blue of the pixel (top row first) of a 32-bit image stored blue first.
std::array<int, 3> colourAt(const CImage& image, uint32_t x, uint32_t y) {
    const uint8_t* p = image.getData() + y * image.getPitch() + x * 4;
    return {p[2], p[1], p[0]};
}

// The normal at a pixel centre, (column + 0.5) / 16 * 2 - 1 across and the same upwards, packed as
// (n + 1) / 2 × 255.
TEST(PostEffectPicturesTest, TheSphereShowsItsNormalsAndTheFlatNormalOutside) {
    const boost::intrusive_ptr<CImage> image = load(sampledata::SphereNormalTga(kSize));
    ASSERT_TRUE(image);
    ASSERT_EQ(image->getPixelFormat(), EPF_B8G8R8A8);
    // Column 10, row 7: x = 0.3125, y = 0.0625, z = sqrt(1 - 0.09766 - 0.00391) = 0.94786.
    EXPECT_EQ(colourAt(*image, 10, 7), (std::array<int, 3>{167, 135, 248}));
    // Column 15, row 7: x = 0.9375, y = 0.0625, z = sqrt(1 - 0.87891 - 0.00391) = 0.34233.
    EXPECT_EQ(colourAt(*image, 15, 7), (std::array<int, 3>{247, 135, 171}));
    // A corner lies outside the sphere.
    EXPECT_EQ(colourAt(*image, 0, 0), (std::array<int, 3>{128, 128, 255}));
}

TEST(PostEffectPicturesTest, TheStandInDepthRisesFromTheTopRowToTheBottomOne) {
    const boost::intrusive_ptr<CImage> image = load(sampledata::FakeDepthTga(kSize));
    ASSERT_TRUE(image);
    ASSERT_EQ(image->getPixelFormat(), EPF_L8);
    const struct {
        uint32_t row;
        int grey;
    } cases[] = {{0, 0}, {1, 17}, {15, 255}}; // row / 15 × 255
    for (const auto& c : cases)
        for (uint32_t column : {0u, 15u})
            EXPECT_EQ(image->getData()[c.row * image->getPitch() + column], c.grey) << c.row;
}

} // namespace
