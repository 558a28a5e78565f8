/*
 * Checks the reading of filter lists from a movie and the blur that works on 8-bit images. The
 * list tests write filter records as bytes, read them with readFilterList and look at both the
 * filters kept and where the stream stopped. The image tests wrap plain vectors in a FilterJob,
 * run the blur and compare the pixels with Gaussian weights worked out in the test. Results are
 * truncated to whole numbers at each pass, so the expected values are truncated in the same
 * places.
 */
#include "plume/base/File.h"
#include "plume/base/Stream.h"
#include "plume/render/Effect.h"
#include "plume/render/FilterList.h"
#include "plume/render/ImageFilter.h"
#include "support/PlumeRecordingHost.h"
#include "swf/SwfWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// One in 16.16 fixed point; a radius of 3 is written as 3 * 0x10000 = 0x30000.
constexpr uint32_t kFixedOne = 0x10000;
constexpr uint32_t kFloat255 = 0x437F0000; // 255.0f
// Two colours, four 16.16 values, a strength byte, the flag bits and one byte.
constexpr int kBevelBody = 27;

class FilterListTest : public ::testing::Test {
protected:
    plume::Stream& over(const std::string& bytes) {
        host.addFile("filters", bytes);
        file.reset(new plume::File("filters", "rb"));
        stream.reset(new plume::Stream(file.get(), false));
        return *stream;
    }
    // Writes one blur record: its kind, two fixed-point radii, then the passes in the upper five
    // bits of a byte whose other three are padding.
    static void blur(swf::BitWriter& out, int x, int y, int passes) {
        out.u8(1);
        out.u32(x * kFixedOne);
        out.u32(y * kFixedOne);
        out.bits(passes, 5);
        out.bits(0, 3);
    }
    // Outlives the file and the stream, which are declared after it and so destroyed before it.
    testsupport::PlumeRecordingHost host;
    std::unique_ptr<plume::File> file;
    std::unique_ptr<plume::Stream> stream;
    plume::array<plume::Filter> filters;
};

TEST_F(FilterListTest, ACountOfZeroReadsNothingMore) {
    // The 7 after the zero count belongs to whatever follows, and must still be there to read.
    plume::Stream& in = over(std::string("\x00\x07", 2));
    plume::readFilterList(&in, &filters);
    EXPECT_TRUE(filters.empty());
    EXPECT_EQ(in.readU8(), 7);
}

TEST_F(FilterListTest, ColourMatrixOffsetsOf255StoreJustUnderOne) {
    swf::BitWriter out;
    out.u8(1);
    out.u8(6);
    // Writes four rows of five floats: an identity matrix, with 255 in the fifth column as each
    // row's offset.
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            out.u32(row == column ? 0x3F800000 : 0);
        out.u32(kFloat255);
    }
    plume::readFilterList(&over(out.data()), &filters);
    ASSERT_EQ(filters.size(), 1);
    EXPECT_EQ(filters[0].kind, plume::Filter::COLOR_MATRIX);
    // The offsets are read from places 16 to 19, after the sixteen factors, though the record has
    // one at the end of each row. 255 is scaled by 1/256, giving 0.99609375.
    for (int i = 16; i < 20; ++i)
        EXPECT_EQ(filters[0].colorMatrix[i], 0.99609375f);
    EXPECT_EQ(filters[0].colorMatrix[0], 1.0f);
    EXPECT_EQ(filters[0].colorMatrix[1], 0.0f);
}

TEST_F(FilterListTest, AFilterAfterASkippedBevelReadsRight) {
    swf::BitWriter out;
    out.u8(2);
    out.u8(3);
    // The bevel's content is irrelevant but its length is not: 8 + 16 + 1 + 1 + 1 = 27 bytes must
    // be passed over for the blur to start in the right place.
    out.bytes(std::string(kBevelBody, '\x11'));
    blur(out, 3, 4, 2);
    plume::readFilterList(&over(out.data()), &filters);
    // The count in the record was 2, but the bevel is not kept, so the blur comes first.
    ASSERT_EQ(filters.size(), 1);
    EXPECT_EQ(filters[0].kind, plume::Filter::BLUR);
    EXPECT_EQ(filters[0].blurX, 3);
    EXPECT_EQ(filters[0].blurY, 4);
    EXPECT_EQ(filters[0].blurPasses, 2);
}

TEST_F(FilterListTest, AListCutInARecordReadsNothingPastItsTag) {
    // The tag holds a count of 2, one blur and half of another; a byte of the next tag follows.
    swf::BitWriter body;
    body.u8(2);
    blur(body, 1, 1, 1);
    body.u8(1);
    // The second blur ends after its x radius; the y radius and the passes are not in the tag.
    body.u32(kFixedOne);
    swf::TagList tags;
    tags.tag(26, body.data());
    // A reader that trusts the count alone would run into this byte.
    tags.append(std::string("\x5A", 1));
    plume::Stream& in = over(tags.bytes());
    in.openTag();
    // Taken before reading, while the tag has just been opened. The list may stop short of this
    // position but must not pass it.
    const int32_t end = in.getTagEndPosition();
    plume::readFilterList(&in, &filters);
    EXPECT_EQ(filters.size(), 1);
    EXPECT_LE(in.getPosition(), end);
}

// A row of bytes with one bright pixel in the middle.
std::vector<uint8_t> spike(int width, uint8_t value) {
    std::vector<uint8_t> row(width, 0);
    // With an odd width the bright pixel is the exact middle, as at index 5 of 11.
    row[width / 2] = value;
    return row;
}

// The view points into the vector without copying it, so the vector must live on and keep its size
// while the view is used. One byte per pixel makes the pitch equal to the width.
plume::ImageView view(std::vector<uint8_t>& pixels, int width, int height) {
    plume::ImageView v;
    v.data = pixels.data();
    v.width = width;
    v.height = height;
    v.pitch = width;
    return v;
}

plume::FilterJob job(const plume::Filter& filter, std::vector<uint8_t>& source,
                     std::vector<uint8_t>& destination, int width, int height) {
    plume::FilterJob out;
    // Stores the filter's address, so the filter has to outlive the job.
    out.filter = &filter;
    out.source = view(source, width, height);
    out.destination = view(destination, width, height);
    return out;
}

TEST(ImageFilterTest, RadiusTwoSpreadsOnePixelOverFiveWithGaussianWeights) {
    constexpr int kWidth = 11;
    std::vector<uint8_t> source = spike(kWidth, 200), destination(kWidth, 0);
    plume::Filter filter;
    filter.blurX = 2;
    plume::blurHorizontal(job(filter, source, destination, kWidth, 1));
    // Weights are exp(-i * i / 2) divided by their sum, about 2.48. A pixel of 200 becomes 80 in
    // the middle, 48 beside it and 10 at distance two.
    double sum = 0;
    for (int i = -2; i <= 2; ++i)
        sum += std::exp(-i * i / 2.0);
    for (int i = -2; i <= 2; ++i)
        EXPECT_EQ(destination[kWidth / 2 + i], int(200 * std::exp(-i * i / 2.0) / sum)) << i;
    // The nearest pixels outside the window on each side must stay untouched.
    EXPECT_EQ(destination[kWidth / 2 - 3], 0);
    EXPECT_EQ(destination[kWidth / 2 + 3], 0);
}

TEST(ImageFilterTest, ABlurOfNothingPassesTheSourceIntoTheDestination) {
    // The destination starts as ones, so a filter that did nothing at all would fail the
    // comparison.
    std::vector<uint8_t> source = spike(5, 90), destination(5, 1);
    plume::Filter filter;
    plume::applyFilter(job(filter, source, destination, 5, 1));
    EXPECT_EQ(destination, source);
}

TEST(ImageFilterTest, BothPassesEndInTheDestination) {
    // A 9 x 9 spike blurred both ways: the centre keeps the product of the two centre weights.
    constexpr int kSide = 9;
    std::vector<uint8_t> source(kSide * kSide, 0), destination(kSide * kSide, 0);
    // Row 4, column 4 is the centre, four pixels from each border, so the window of two never
    // reaches an edge.
    source[4 * kSide + 4] = 255;
    plume::Filter filter;
    filter.blurX = 2;
    filter.blurY = 2;
    plume::applyFilter(job(filter, source, destination, kSide, kSide));
    // Rows first, truncated, then columns: each pixel is int(int(255 w(dx)) w(dy)).
    double sum = 0;
    for (int i = -2; i <= 2; ++i)
        sum += std::exp(-i * i / 2.0);
    // Weights beyond distance two are zero, so the loop can check all 81 pixels, including those
    // that should stay dark.
    auto weight = [sum](int i) { return std::abs(i) > 2 ? 0.0 : std::exp(-i * i / 2.0) / sum; };
    for (int row = 0; row < kSide; ++row)
        for (int column = 0; column < kSide; ++column)
            EXPECT_NEAR(destination[row * kSide + column],
                        int(int(255 * weight(column - 4)) * weight(row - 4)), 1)
                << row << "," << column;
    // Two rows above the centre, a pixel that the pass along rows can't reach. It is int(102 *
    // 0.054) = 5, so the check fails if the column pass is missing or its result ends up
    // elsewhere.
    EXPECT_GT(destination[2 * kSide + 4], 0);
}

TEST(ImageFilterTest, RadiiBeyondTheTableAreClamped) {
    constexpr int kWidth = 600;
    std::vector<uint8_t> source(kWidth, 255), destination(kWidth, 0);
    plume::Filter filter;
    // Far more than the largest usable radius. The row is 600 wide so that the clamped window
    // around the middle pixel, 127 to each side, lies fully inside it.
    filter.blurX = 1000;
    plume::blurHorizontal(job(filter, source, destination, kWidth, 1));
    // 127 taps of a flat row on each side: the middle sums to about all of it.
    EXPECT_GE(destination[kWidth / 2], 253);
    // The first pixel sees only the right half of the window.
    EXPECT_NEAR(destination[0], 128, 2);
}

} // namespace
