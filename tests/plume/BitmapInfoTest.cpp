/*
 * Checks the bitmaps that the factories make and the textures they turn into. A bitmap starts with
 * only its nominal size; layout() creates the texture, and from then on the internal size and the
 * pixels come from that. The factories work through the global render handler, which the fixture
 * sets up and the first test takes away. Other tests cover what happens when layout fails and
 * after a texture has been released.
 */
#include "RenderFixture.h"

#include "plume/base/Image.h"
#include "plume/base/MemBuffer.h"
#include "plume/render/BitmapInfoImpl.h"
#include "support/LogCapture.h"
#include "support/PngWriter.h"

#include "lumora/video/ITexture.h"

#include <gtest/gtest.h>

namespace {

using plume::BitmapInfo;
using plume::smart_ptr;

class BitmapInfoTest : public plumetest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        handler();
    }
    // The first four bytes of a bitmap's level 0 after layout.
    static std::vector<int> firstTexel(BitmapInfo& bitmap) {
        // Callers need not lay the bitmap out first: the colour test below calls this on new
        // bitmaps and still expects pixels.
        bitmap.setWritable();
        const uint8_t* pixels = bitmap.lock();
        std::vector<int> bytes;
        // Without pixels the result stays empty, so the comparison fails instead of reading
        // through null.
        if (pixels) bytes.assign(pixels, pixels + 4);
        bitmap.unlock();
        return bytes;
    }
};

TEST(BitmapInfoWithoutHandlerTest, TheFactoriesGiveADummyOfNoSize) {
    // The handler is global and another test may have left one, so it is cleared here; this test
    // has no fixture to make a new one.
    plume::setRenderHandler(nullptr);
    smart_ptr<BitmapInfo> placeholder(plume::createPlaceholderBitmapInfo(4, 4));
    EXPECT_EQ(placeholder->getKind(), BitmapInfo::KIND_DUMMY);
    EXPECT_EQ(placeholder->getWidth(), 0);
    EXPECT_EQ(placeholder->getInternalWidth(), 0);
    EXPECT_EQ(placeholder->lock(), nullptr);
}

TEST_F(BitmapInfoTest, RgbAndRgbaPixelsAreStoredAlphaFirst) {
    plume::ImageRGB rgb(1, 1);
    rgb.data()[0] = 10;
    rgb.data()[1] = 20;
    rgb.data()[2] = 30;
    smart_ptr<BitmapInfo> opaque(plume::createRGBBitmapInfo(&rgb));
    EXPECT_EQ(opaque->getKind(), BitmapInfo::KIND_RGB);
    // Three-channel pixels have no alpha of their own and are stored with 255, fully opaque.
    EXPECT_EQ(firstTexel(*opaque), (std::vector<int>{255, 10, 20, 30}));

    plume::ImageRGBA rgba(1, 1);
    rgba.setPixel(0, 0, 10, 20, 30, 40);
    smart_ptr<BitmapInfo> translucent(plume::createRGBABitmapInfo(&rgba));
    EXPECT_EQ(firstTexel(*translucent), (std::vector<int>{40, 10, 20, 30}));
    EXPECT_EQ(translucent->getTexture()->getPixelFormat(), lumora::video::EPF_A8R8G8B8);
}

TEST_F(BitmapInfoTest, APlaceholderMeasuresItsNominalSizeAndEightOnceLaidOut) {
    smart_ptr<BitmapInfo> placeholder(plume::createPlaceholderBitmapInfo(1, 1));
    EXPECT_EQ(placeholder->getWidth(), 1);
    EXPECT_EQ(placeholder->getHeight(), 1);
    EXPECT_FALSE(placeholder->isLayout());
    placeholder->layout();
    ASSERT_TRUE(placeholder->isLayout());
    // The nominal 1 x 1 is what the bitmap reports as its size, while the texture behind it is 8 x
    // 8.
    EXPECT_EQ(placeholder->getInternalWidth(), 8);
    EXPECT_EQ(placeholder->getInternalHeight(), 8);
    EXPECT_EQ(placeholder->getTexture()->getPixelFormat(), lumora::video::EPF_A8);
    // The format has one byte a texel, so these four bytes are four texels: the first is opaque
    // and the next three are clear.
    EXPECT_EQ(firstTexel(*placeholder), (std::vector<int>{255, 0, 0, 0}));
}

TEST_F(BitmapInfoTest, TwoBitmapsOfOneImageHaveTwoTexturesOfTheirOwnNames) {
    plume::ImageRGBA image(2, 2);
    smart_ptr<BitmapInfo> first(plume::createRGBABitmapInfo(&image));
    smart_ptr<BitmapInfo> second(plume::createRGBABitmapInfo(&image));
    first->layout();
    second->layout();
    ASSERT_TRUE(first->getTexture() && second->getTexture());
    EXPECT_NE(first->getTexture(), second->getTexture());
    EXPECT_NE(first->getTexture()->getName(), second->getTexture()->getName());
    // rfind with position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(first->getTexture()->getName().rfind("bitmap_info_ogl_0x", 0), 0u)
        << first->getTexture()->getName();
}

TEST_F(BitmapInfoTest, AnEncodedPngLoadsAndATruncatedOneLeavesNoTexture) {
    testsupport::PngImage image;
    image.width = 4;
    image.height = 4;
    // In PNG, colour type 6 is RGBA, hence the 4 x 4 x 4 bytes of rows.
    image.colorType = 6;
    image.rows.assign(size_t(4) * 4 * 4, 0x80);
    const std::string bytes = testsupport::encodePng(image);
    plume::MemBuffer whole(bytes.data(), int32_t(bytes.size()));
    smart_ptr<BitmapInfo> loaded(plume::createBitmapInfoFromData(4, 4, &whole));
    EXPECT_EQ(loaded->getKind(), BitmapInfo::KIND_ENCODED);
    // Collects what layout logs, so that a failed load prints its reason in the assertion below.
    testsupport::LogCapture log;
    loaded->layout();
    std::string lines;
    for (const auto& line : log.lines())
        lines += line.text;
    ASSERT_TRUE(loaded->isLayout()) << lines;
    EXPECT_EQ(loaded->getInternalWidth(), 4);

    plume::MemBuffer cut(bytes.data(), int32_t(bytes.size() / 2));
    // The nominal 5 x 5 differs on purpose from the image's 4 x 4; otherwise the last check could
    // not tell the fallback from a decoded size.
    smart_ptr<BitmapInfo> truncated(plume::createBitmapInfoFromData(5, 5, &cut));
    truncated->layout();
    EXPECT_FALSE(truncated->isLayout());
    EXPECT_EQ(truncated->getInternalWidth(), 5) << "the nominal size stands in";
}

TEST_F(BitmapInfoTest, FiltersSetBeforeLayoutReachTheTexture) {
    const uint8_t bytes[4] = {1, 2, 3, 4};
    smart_ptr<BitmapInfo> alpha(plume::createAlphaBitmapInfo(2, 2, bytes));
    // There is no texture yet, so the bitmap has to keep the filter and apply it in layout(). The
    // magnifying filter below is set on a texture that already exists.
    alpha->setMinFilter(BitmapInfo::FILTER_NEAREST);
    alpha->layout();
    ASSERT_TRUE(alpha->isLayout());
    EXPECT_EQ(alpha->getTexture()->getMinFilter(), uint32_t(BitmapInfo::FILTER_NEAREST));
    alpha->setMagFilter(BitmapInfo::FILTER_NEAREST);
    EXPECT_EQ(alpha->getTexture()->getMagFilter(), uint32_t(BitmapInfo::FILTER_NEAREST));
    alpha->unlayout();
    alpha->layout();
    EXPECT_FALSE(alpha->isLayout()) << "a released bitmap is not laid out again";
}

TEST_F(BitmapInfoTest, AnExistingTextureIsTakenWithItsSize) {
    smart_ptr<BitmapInfo> base(plume::createPlaceholderBitmapInfo(1, 1));
    base->layout();
    const BitmapInfo::Params params = handler().createBitmapInfoParams(base->getTexture());
    EXPECT_EQ(params.kind, BitmapInfo::KIND_TEXTURE);
    // 8 is the texture's real size, not the placeholder's nominal 1.
    EXPECT_EQ(params.width, 8);
    smart_ptr<BitmapInfo> wrapped(handler().createBitmapInfo(params));
    EXPECT_EQ(wrapped->getTexture(), base->getTexture());
    EXPECT_EQ(handler().createBitmapInfoParams(nullptr).kind, BitmapInfo::KIND_DUMMY);
}

} // namespace
