/*
 * Checks how fill and line styles are read from shape records, turned into gradient images and
 * handed to the render handler. The gradient tests call makeGradientImage and sampleGradient
 * directly and compare single texels. The FillStyleTest cases write a style's bytes with
 * BitWriter, read them back through a recording host's file, and in some cases apply the style.
 * What apply() did is then seen in the mode the handler holds for that fill.
 */
#include "RenderFixture.h"

#include "plume/base/File.h"
#include "plume/base/Image.h"
#include "plume/base/Stream.h"
#include "plume/movie/BitmapCharacter.h"
#include "plume/render/FillStyle.h"
#include "plume/render/GradientImage.h"
#include "support/PlumeRecordingHost.h"
#include "swf/SwfWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using plume::FillStyle;
using plume::gradientRecord;
using Handler = plume::render_handler_lumora;

// Tag codes passed to read(), which decide the layout: DefineShape colours are three bytes, while
// DefineShape3 and DefineShape4 colours have a fourth for alpha.
constexpr int kDefineShape = 2;
constexpr int kDefineShape3 = 32;
constexpr int kDefineShape4 = 83;

gradientRecord record(int ratio, uint8_t r, uint8_t g, uint8_t b) {
    gradientRecord out;
    out.ratio = uint8_t(ratio);
    out.color = plume::Color{r, g, b, 255};
    return out;
}

std::vector<int> texel(plume::ImageRGBA& image, int x, int y) {
    // Pixels are four bytes each, in the order red, green, blue, alpha.
    const uint8_t* p = image.scanline(y) + 4 * x;
    return {p[0], p[1], p[2], p[3]};
}

// The ratio a radial texel samples: each record's colour names its ratio in red.
int radialRatio(plume::ImageRGBA& image, int x, int y) {
    return image.scanline(y)[4 * x];
}

TEST(GradientImageTest, ALinearGradientRunsFromItsFirstToItsLastColour) {
    plume::array<gradientRecord> records;
    records.push_back(record(0, 255, 0, 0));
    records.push_back(record(255, 0, 0, 255));
    // The caller owns the returned image; false asks for a linear gradient and true for a radial
    // one.
    std::unique_ptr<plume::ImageRGBA> image(plume::makeGradientImage(false, records));
    ASSERT_EQ(image->width(), 256);
    ASSERT_EQ(image->height(), 8);
    EXPECT_EQ(texel(*image, 0, 0), (std::vector<int>{255, 0, 0, 255}));
    // 128/255 of the way: 255 - 128 = 127 red, 128 blue.
    EXPECT_EQ(texel(*image, 128, 7), (std::vector<int>{127, 0, 128, 255}));
    // The three texels come from rows 0, 7 and 3, as a linear gradient varies along x and not from
    // row to row.
    EXPECT_EQ(texel(*image, 255, 3), (std::vector<int>{0, 0, 255, 255}));
}

TEST(GradientImageTest, ColumnsBelowTheFirstRatioTakeTheFirstColour) {
    plume::array<gradientRecord> records;
    records.push_back(record(40, 0, 255, 0));
    records.push_back(record(255, 0, 0, 255));
    std::unique_ptr<plume::ImageRGBA> image(plume::makeGradientImage(false, records));
    for (int x = 0; x <= 40; ++x)
        EXPECT_EQ(texel(*image, x, 0), (std::vector<int>{0, 255, 0, 255})) << x;
    // Blending starts right after the first ratio: column 41 is 1/215 of the way to blue, so green
    // has already dropped by about 1 from 255.
    EXPECT_NE(texel(*image, 41, 0), (std::vector<int>{0, 255, 0, 255}));
}

TEST(GradientImageTest, TwoRecordsOfOneRatioGiveTheEarlierColourThere) {
    plume::array<gradientRecord> records;
    records.push_back(record(0, 0, 0, 0));
    records.push_back(record(100, 10, 20, 30));
    records.push_back(record(100, 200, 200, 200));
    // At the shared ratio the earlier record wins; one step on, the later record has taken over,
    // and past the last ratio its colour simply continues.
    EXPECT_EQ(plume::sampleGradient(records, 100).r, 10);
    EXPECT_EQ(plume::sampleGradient(records, 101).r, 200);
}

TEST(GradientImageTest, RadialCentreTexelsSampleRatioFiveAndCornersTheLast) {
    // Red = ratio, so each texel shows the ratio it sampled.
    plume::array<gradientRecord> records;
    records.push_back(record(0, 0, 0, 0));
    records.push_back(record(255, 255, 0, 0));
    std::unique_ptr<plume::ImageRGBA> image(plume::makeGradientImage(true, records));
    ASSERT_EQ(image->width(), 64);
    // sqrt(2) * 0.5 / 31.5 * 255.5 = 5.7.
    for (int x : {31, 32})
        for (int y : {31, 32})
            EXPECT_EQ(radialRatio(*image, x, y), 5) << x << "," << y;
    // A corner lies sqrt(2) * 31.5, about 44.5 texels, from the centre, beyond the 31.5 that reach
    // the last ratio, so it is held at 255.
    EXPECT_EQ(radialRatio(*image, 0, 0), 255);
    EXPECT_EQ(radialRatio(*image, 63, 63), 255);
}

class FillStyleTest : public plumetest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // Called for its effect alone: styles are applied without being given a handler, so one
        // has to be there first.
        handler();
    }
    // Serves the bytes as a file and opens a stream on it. Both are kept in the fixture because
    // the returned reference must stay readable after this call; the next call replaces them.
    plume::Stream& over(const std::string& bytes) {
        host.addFile("styles", bytes);
        file.reset(new plume::File("styles", "rb"));
        stream.reset(new plume::Stream(file.get(), false));
        return *stream;
    }
    // With withBitmap false the style has a bitmap type but no bitmap.
    FillStyle bitmapFill(int type, bool withBitmap) {
        FillStyle style;
        style.type = type;
        if (withBitmap) {
            plume::ImageRGBA image(2, 2);
            style.bitmapCharacter = new plume::BitmapCharacter(nullptr, plume::createRGBABitmapInfo(&image));
        }
        return style;
    }
    // Declared before file and stream, so it is destroyed after them.
    testsupport::PlumeRecordingHost host;
    std::unique_ptr<plume::File> file;
    std::unique_ptr<plume::Stream> stream;
};

TEST_F(FillStyleTest, RepeatingBitmapTypesRepeatAndClippedOnesClamp) {
    // The lowest bit of the type decides the mode: 0x40 and 0x42 repeat, 0x41 and 0x43 clamp.
    const struct {
        int type;
        int mode;
    } cases[] = {{0x40, Handler::FILL_BITMAP_REPEAT},
                 {0x41, Handler::FILL_BITMAP_CLAMP},
                 {0x42, Handler::FILL_BITMAP_REPEAT},
                 {0x43, Handler::FILL_BITMAP_CLAMP}};
    for (const auto& c : cases) {
        bitmapFill(c.type, true).apply(0, 0);
        EXPECT_EQ(handler().getFillStyle(0).mode, c.mode) << c.type;
    }
}

TEST_F(FillStyleTest, ABitmapFillWithoutItsBitmapDrawsNothingRatherThanTheFillBefore) {
    FillStyle solid;
    // Puts a solid fill in place first, so that FILL_NONE below has to come from the bitmap style
    // and can't be what was there from the start.
    solid.apply(1, 0);
    ASSERT_EQ(handler().getFillStyle(1).mode, Handler::FILL_COLOR);
    bitmapFill(0x41, false).apply(1, 0);
    EXPECT_EQ(handler().getFillStyle(1).mode, Handler::FILL_NONE);
}

TEST_F(FillStyleTest, ASolidFillOfDefineShapeIsOpaqueWhateverFollows) {
    swf::BitWriter out;
    out.u8(0x00);
    // Red 10, green 20, blue 30, then a 5 that is not part of the style. Taken for alpha, it would
    // give 5 instead of 255, and the readU8 below would not find it.
    out.bytes("\x0A\x14\x1E\x05");
    FillStyle style;
    style.read(&over(out.data()), kDefineShape, nullptr);
    EXPECT_EQ(style.color.r, 10);
    EXPECT_EQ(style.color.b, 30);
    EXPECT_EQ(style.color.a, 255);
    EXPECT_EQ(stream->readU8(), 5);
}

TEST_F(FillStyleTest, AFocalGradientIsReadPastWholeSoTheNextStyleReadsRight) {
    swf::BitWriter out;
    out.u8(0x13);
    swf::writeMatrix(out, swf::Matrix{});
    out.u8(2);
    // Two records of five bytes: a ratio, then red, green, blue and alpha. The length is given
    // because the string holds a zero byte, which would otherwise end it.
    out.bytes(std::string("\x00\x01\x02\x03\x04\xFF\x05\x06\x07\x08", 10));
    // The focal point, a 16-bit value that the plain gradient types do not have, stored low byte
    // first as 00 01.
    out.u16(0x0100);
    out.u8(0x00);
    out.bytes("\x0B\x16\x21\x2C");
    plume::Stream& in = over(out.data());
    FillStyle focal, next;
    focal.read(&in, kDefineShape3, nullptr);
    next.read(&in, kDefineShape3, nullptr);
    EXPECT_EQ(next.type, FillStyle::SOLID);
    // The colour matters more than the type here. If the focal point were left unread, its 00
    // would pass as a solid type too, but red would come out as 1 instead of 11.
    EXPECT_EQ(next.color.r, 11);
    EXPECT_EQ(next.color.a, 44);
}

TEST_F(FillStyleTest, ADefineShape4LineWithAFillDrawsInWhite) {
    swf::BitWriter out;
    // The width is in twips, 20 to a pixel, so 40 reads as 2.
    out.u16(40);
    out.bits(0, 2); // start cap
    out.bits(0, 2); // round join
    out.bits(1, 1); // has fill
    out.bits(0, 3); // scaling and hinting
    out.bits(0, 5); // reserved
    out.bits(0, 1); // no close
    // With these two bits the flags add up to 16, so the fill that follows starts on a whole byte.
    out.bits(0, 2); // end cap
    out.u8(0x00);   // the fill: solid red
    out.bytes(std::string("\xFF\x00\x00\xFF", 4));
    plume::LineStyle line;
    line.read(&over(out.data()), kDefineShape4, nullptr);
    EXPECT_FLOAT_EQ(line.width, 2);
    EXPECT_EQ(line.hasFill, 1);
    EXPECT_EQ(line.fill.color.g, 0);
    // The record holds a fill in place of a line colour, so the line's own colour becomes white;
    // the red of the fill stays in line.fill.
    EXPECT_EQ(line.color.r, 255);
    EXPECT_EQ(line.color.g, 255);
    EXPECT_EQ(line.color.b, 255);
}

TEST_F(FillStyleTest, ALinearGradientMapsItsSquareOntoTheBitmapAndDrawsClamped) {
    swf::BitWriter out;
    out.u8(0x10);
    swf::writeMatrix(out, swf::Matrix{});
    out.u8(2);
    // DefineShape records are four bytes, with no alpha: ratio 0 in red, then ratio 255 in blue.
    out.bytes(std::string("\x00\xFF\x00\x00\xFF\x00\x00\xFF", 8));
    FillStyle style;
    style.read(&over(out.data()), kDefineShape, nullptr);
    ASSERT_TRUE(style.gradientBitmap);
    EXPECT_EQ(style.color.r, 255);
    // An identity MATRIX is one gradient unit per twip: a pixel is 20 units, 20/128 texel.
    EXPECT_FLOAT_EQ(style.gradientMatrix.a, 20.0f / 128);
    // The gradient square is centred on the origin, so the origin falls on column 128, the middle
    // of the 256.
    EXPECT_FLOAT_EQ(style.gradientMatrix.tx, 128);
    style.apply(0, 0);
    EXPECT_EQ(handler().getFillStyle(0).mode, Handler::FILL_BITMAP_CLAMP);
}

// A glyph's outline carries styles that are never drawn: their gradient waits for a first draw.
TEST_F(FillStyleTest, AGradientThatIsNotDrawnMakesItsBitmapOnlyWhenFirstApplied) {
    swf::BitWriter out;
    out.u8(0x12);
    swf::writeMatrix(out, swf::Matrix{});
    out.u8(2);
    out.bytes(std::string("\x00\xFF\x00\x00\xFF\x00\x00\xFF", 8));
    FillStyle style;
    // The last argument says the style is not for drawing, which puts off making the bitmap.
    style.read(&over(out.data()), kDefineShape, nullptr, false);
    EXPECT_FALSE(style.gradientBitmap);
    // The records have to be kept, since the first apply() builds the bitmap from them.
    EXPECT_EQ(style.gradients.size(), 2u);
    style.apply(0, 0);
    EXPECT_TRUE(style.gradientBitmap);
    EXPECT_EQ(handler().getFillStyle(0).mode, Handler::FILL_BITMAP_CLAMP);
}

} // namespace
