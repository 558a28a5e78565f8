#include "lumora/video/PixelConversion.h"
#include "lumora/video/PixelConversionDetail.h"

#include "support/CapturingLogger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace lumora::video;
using namespace lumora::video::pixel_format;
using Bytes = std::vector<uint8_t>;

Bytes convertPixels(E_PIXEL_FORMAT from, const Bytes& source, E_PIXEL_FORMAT to, uint32_t width,
                    uint32_t height = 1, bool flip = false) {
    Bytes out(computePitch(to, width) * height, 0xEE);
    EXPECT_TRUE(convert(from, source.data(), 0, to, out.data(), 0, width, height, flip));
    return out;
}

Bytes le16(std::initializer_list<uint16_t> values) {
    Bytes bytes;
    for (uint16_t value : values) {
        bytes.push_back(static_cast<uint8_t>(value));
        bytes.push_back(static_cast<uint8_t>(value >> 8));
    }
    return bytes;
}

uint8_t widen(uint32_t value, uint32_t bits) {
    // Repeats the value's bits down to 8 bits.
    uint32_t wide = 0;
    for (int32_t shift = 8 - static_cast<int32_t>(bits); shift > -static_cast<int32_t>(bits);
         shift -= static_cast<int32_t>(bits))
        wide |= shift >= 0 ? value << shift : value >> -shift;
    return static_cast<uint8_t>(wide);
}

TEST(PixelConversionTest, PackedFormatsWidenToBytes) {
    EXPECT_EQ(convertPixels(EPF_R5G6B5, le16({0xFFFF, 0xF800, 0x8000}), EPF_R8G8B8A8, 3),
              (Bytes{255, 255, 255, 255, 255, 0, 0, 255, 132, 0, 0, 255}));
    EXPECT_EQ(convertPixels(EPF_A1R5G5B5, le16({0x7FFF, 0x8000}), EPF_R8G8B8A8, 2),
              (Bytes{255, 255, 255, 0, 0, 0, 0, 255}));
    EXPECT_EQ(convertPixels(EPF_A4R4G4B4, le16({0x9000}), EPF_R8G8B8A8, 1)[3], 153);

    // Every value, against the bit repetition worked out here.
    struct Case {
        E_PIXEL_FORMAT format;
        uint32_t bits[4];
        uint32_t shifts[4];
    };
    const Case cases[] = {{EPF_R5G6B5, {5, 6, 5, 0}, {11, 5, 0, 0}},
                          {EPF_A1R5G5B5, {5, 5, 5, 1}, {10, 5, 0, 15}},
                          {EPF_A4R4G4B4, {4, 4, 4, 4}, {8, 4, 0, 12}},
                          {EPF_R5G5B5A1, {5, 5, 5, 1}, {11, 6, 1, 0}},
                          {EPF_R4G4B4A4, {4, 4, 4, 4}, {12, 8, 4, 0}}};
    for (const Case& c : cases) {
        Bytes source;
        for (uint32_t value = 0; value < 0x10000; ++value) {
            source.push_back(static_cast<uint8_t>(value));
            source.push_back(static_cast<uint8_t>(value >> 8));
        }
        const Bytes out = convertPixels(c.format, source, EPF_R8G8B8A8, 0x10000);
        for (uint32_t value = 0; value < 0x10000; ++value)
            for (uint32_t channel = 0; channel < 4; ++channel) {
                const uint32_t bits = c.bits[channel];
                const uint8_t expected =
                    bits ? widen(value >> c.shifts[channel] & ((1u << bits) - 1), bits) : 255;
                ASSERT_EQ(out[value * 4 + channel], expected)
                    << getName(c.format) << " value " << value << " channel " << channel;
            }
    }
}

TEST(PixelConversionTest, BytesNarrowByTruncation) {
    const Bytes out = convertPixels(EPF_R8G8B8A8, {200, 100, 50, 128}, EPF_R5G6B5, 1);
    const uint32_t pixel = out[0] | out[1] << 8;
    EXPECT_EQ(pixel >> 11, 25u);
    EXPECT_EQ(pixel >> 5 & 0x3F, 25u);
    EXPECT_EQ(pixel & 0x1F, 6u);
    const Bytes quarter = convertPixels(EPF_R8G8B8A8, {0xFF, 0x10, 0x80, 0x7F}, EPF_A4R4G4B4, 1);
    EXPECT_EQ(quarter[0] | quarter[1] << 8, 0x7F18);
}

TEST(PixelConversionTest, LuminanceWidensNarrowsAndFeedsColour) {
    Bytes all;
    for (uint32_t value = 0; value < 256; ++value)
        all.push_back(static_cast<uint8_t>(value));
    const Bytes wide = convertPixels(EPF_L8, all, EPF_L16, 256);
    for (uint32_t value = 0; value < 256; ++value)
        ASSERT_EQ(wide[2 * value] | wide[2 * value + 1] << 8, value * 257) << value;
    EXPECT_EQ(convertPixels(EPF_L16, le16({0x12FF, 0xAB01}), EPF_L8, 2), (Bytes{0x12, 0xAB}));
    EXPECT_EQ(convertPixels(EPF_L8, {77}, EPF_R8G8B8A8, 1), (Bytes{77, 77, 77, 255}));
    EXPECT_EQ(convertPixels(EPF_L8, {77}, EPF_R8G8B8, 1), (Bytes{77, 77, 77}));
    EXPECT_EQ(convertPixels(EPF_L8, {77}, EPF_A8L8, 1), (Bytes{255, 77}));
    EXPECT_EQ(convertPixels(EPF_L8A8, {77, 9}, EPF_A8L8, 1), (Bytes{9, 77}));
    // The luminance of a two-component source reaches every colour channel.
    const Bytes packed = convertPixels(EPF_A8L8, {9, 200}, EPF_R5G6B5, 1);
    EXPECT_EQ(packed[0] | packed[1] << 8, 25 << 11 | 50 << 5 | 25);
}

TEST(PixelConversionTest, ColourToLuminanceByWeights) {
    const Bytes colours = {255, 255, 255, 255, 255, 0,   0,   255, 0,   255,
                           0,   255, 0,   0,   255, 255, 128, 128, 128, 255};
    EXPECT_EQ(convertPixels(EPF_R8G8B8A8, colours, EPF_L8, 5), (Bytes{255, 76, 150, 28, 127}));
    const Bytes wide = convertPixels(EPF_R8G8B8A8, {255, 255, 255, 255}, EPF_L16, 1);
    EXPECT_EQ(wide[0] | wide[1] << 8, 65535);
    EXPECT_EQ(convertPixels(EPF_R8G8B8A8, {255, 255, 255, 64}, EPF_L8A8, 1), (Bytes{255, 64}));
    const Bytes alpha = convertPixels(EPF_R5G6B5, le16({0xFFFF}), EPF_A8L8, 1);
    EXPECT_EQ(alpha[0], 255);
    EXPECT_EQ(alpha[1], 255);
}

TEST(PixelConversionTest, ComponentsAreReorderedUnchanged) {
    const Bytes rgba = {1, 2, 3, 4, 5, 6, 7, 8};
    const Bytes argb = convertPixels(EPF_R8G8B8A8, rgba, EPF_A8R8G8B8, 2);
    EXPECT_EQ(argb, (Bytes{4, 1, 2, 3, 8, 5, 6, 7}));
    EXPECT_EQ(convertPixels(EPF_A8R8G8B8, argb, EPF_R8G8B8A8, 2), rgba);
    EXPECT_EQ(convertPixels(EPF_R8G8B8A8, rgba, EPF_B8G8R8, 2), (Bytes{3, 2, 1, 7, 6, 5}));
    EXPECT_EQ(convertPixels(EPF_B8G8R8, {3, 2, 1}, EPF_R8G8B8, 1), (Bytes{1, 2, 3}));
    const Bytes halves = le16({0x3C00, 0x4000, 0x4200, 0x4400});
    EXPECT_EQ(convertPixels(EPF_RGBA16F, halves, EPF_RGB16F, 1), le16({0x3C00, 0x4000, 0x4200}));
}

TEST(PixelConversionTest, NarrowDestinationsWriteOnlyTheirRows) {
    const uint32_t width = 3, height = 2, pitch = 16;
    const Bytes source = le16({0xFFFF, 0xF800, 0x001F, 0x07E0, 0x0000, 0xFFFF});
    Bytes out(pitch * height, 0xEE);
    ASSERT_TRUE(convert(EPF_R5G6B5, source.data(), 0, EPF_R8G8B8, out.data(), pitch, width, height, false));
    const Bytes expected = {255, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 255, 255};
    for (uint32_t row = 0; row < height; ++row) {
        EXPECT_EQ(Bytes(out.begin() + row * pitch, out.begin() + row * pitch + 9),
                  Bytes(expected.begin() + row * 9, expected.begin() + row * 9 + 9));
        EXPECT_EQ(Bytes(out.begin() + row * pitch + 9, out.begin() + (row + 1) * pitch), Bytes(7, 0xEE))
            << row;
    }
}

TEST(PixelConversionTest, FlipsInto_AnotherBufferAndInPlace) {
    // Separate buffers, in place, same format and different formats give the same rows.
    const Bytes rows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const Bytes reversed = {9, 10, 11, 12, 5, 6, 7, 8, 1, 2, 3, 4};
    EXPECT_EQ(convertPixels(EPF_R8G8B8A8, rows, EPF_R8G8B8A8, 1, 3, true), reversed);
    Bytes inPlace = rows;
    ASSERT_TRUE(convert(EPF_R8G8B8A8, inPlace.data(), 0, EPF_R8G8B8A8, inPlace.data(), 0, 1, 3, true));
    EXPECT_EQ(inPlace, reversed); // the middle row stays
    Bytes two = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_TRUE(convert(EPF_R8G8B8A8, two.data(), 0, EPF_R8G8B8A8, two.data(), 0, 1, 2, true));
    EXPECT_EQ(two, (Bytes{5, 6, 7, 8, 1, 2, 3, 4}));

    const Bytes swapped = {11, 10, 9, 12, 7, 6, 5, 8, 3, 2, 1, 4};
    EXPECT_EQ(convertPixels(EPF_R8G8B8A8, rows, EPF_B8G8R8A8, 1, 3, true), swapped);
    inPlace = rows;
    ASSERT_TRUE(convert(EPF_R8G8B8A8, inPlace.data(), 0, EPF_B8G8R8A8, inPlace.data(), 0, 1, 3, true));
    EXPECT_EQ(inPlace, swapped);
    inPlace = rows;
    ASSERT_TRUE(convert(EPF_R8G8B8A8, inPlace.data(), 0, EPF_B8G8R8A8, inPlace.data(), 0, 1, 3, false));
    EXPECT_EQ(inPlace, (Bytes{3, 2, 1, 4, 7, 6, 5, 8, 11, 10, 9, 12}));
}

TEST(PixelConversionTest, CompressedCopiesRowsOfBlocks) {
    Bytes blocks(32);
    for (size_t i = 0; i < blocks.size(); ++i)
        blocks[i] = static_cast<uint8_t>(i);
    Bytes out(32, 0xEE);
    ASSERT_TRUE(convert(EPF_COMPRESSED_RGBA_S3TC_DXT5, blocks.data(), 0, EPF_COMPRESSED_RGBA_S3TC_DXT5,
                        out.data(), 0, 4, 2, false));
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 16), Bytes(blocks.begin(), blocks.begin() + 16));
    EXPECT_EQ(Bytes(out.begin() + 16, out.end()), Bytes(16, 0xEE));
}

TEST(PixelConversionTest, RefusalsAndWhatTheyLog) {
    struct Case {
        const char* what;
        E_PIXEL_FORMAT from;
        E_PIXEL_FORMAT to;
        bool inPlace;
        uint32_t sourcePitch;
        uint32_t destinationPitch;
        bool flip;
        std::string message; // empty: nothing is logged
        std::string hint;
    };
    const Case cases[] = {
        {"flipped compressed copy", EPF_COMPRESSED_RGB8_ETC, EPF_COMPRESSED_RGB8_ETC, false, 0, 0, true,
         "flipping compressed pixel format not supported", ""},
        {"same format in place, other pitch", EPF_L8, EPF_L8, true, 4, 8, false, "Bad conversion parameters",
         "in-place conversion with different pitch"},
        {"in place, other natural pitch", EPF_L8, EPF_A8L8, true, 0, 0, false,
         "in place conversion with different format pitches not supported", ""},
        {"compressed destination", EPF_R8G8B8A8, EPF_COMPRESSED_RGB8_ETC, false, 0, 0, false,
         "Compressed destination format not supported", "COMPRESSED_RGB8_ETC"},
        {"unknown destination", EPF_R8G8B8A8, EPF_COUNT, false, 0, 0, false, "Bad conversion parameters",
         "no pixel format"},
        {"alpha to luminance", EPF_A8, EPF_L8, false, 0, 0, false,
         "conversion to luminance from float format not implemented yet", ""},
        {"float to luminance", EPF_RGBA32F, EPF_L8, false, 0, 0, false,
         "conversion to luminance from float format not implemented yet", ""},
        {"depth to luminance", EPF_DEPTH16, EPF_L8, false, 0, 0, false,
         "conversion to luminance from float format not implemented yet", ""},
        {"colour to float luminance", EPF_R8G8B8A8, EPF_LF, false, 0, 0, false,
         "conversion to luminance from float format not implemented yet", ""},
        {"float gaining alpha", EPF_RGB32F, EPF_RGBA32F, false, 0, 0, false,
         "handling floating point conversion (except swizzle from RGBA to RGB with same component type) not "
         "implemented yet",
         ""},
        {"float luminance to bytes", EPF_LF, EPF_L8, false, 0, 0, false,
         "handling floating point conversion (except swizzle from RGBA to RGB with same component type) not "
         "implemented yet",
         ""},
        {"to one component", EPF_A8L8, EPF_L8, false, 0, 0, false, "", ""},
        {"to a stencil of bits", EPF_L8, EPF_STENCIL1, false, 0, 0, false, "", ""},
        {"from bits of stencil", EPF_STENCIL4, EPF_R8G8B8A8, false, 0, 0, false, "", ""},
        {"from three bytes to halves", EPF_R8G8B8, EPF_RGB16F, false, 0, 0, false,
         "handling floating point conversion (except swizzle from RGBA to RGB with same component type) not "
         "implemented yet",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::CapturingLogger log;
        Bytes source(64, 0x5A), destination(64, 0xEE);
        uint8_t* to = c.inPlace ? source.data() : destination.data();
        const Bytes before = c.inPlace ? source : destination;
        EXPECT_FALSE(
            convert(c.from, source.data(), c.sourcePitch, c.to, to, c.destinationPitch, 4, 2, c.flip));
        EXPECT_EQ(c.inPlace ? source : destination, before);
        if (c.message.empty()) {
            EXPECT_TRUE(log.entries.empty());
            continue;
        }
        EXPECT_EQ(log.entries, (std::vector<testsupport::CapturingLogger::Entry>{{3, c.message, c.hint}}));
    }
}

TEST(PixelConversionTest, EmptyImagesConvertToNothing) {
    testsupport::CapturingLogger log;
    Bytes out(8, 0xEE);
    const Bytes source(8, 1);
    EXPECT_TRUE(convert(EPF_R5G6B5, source.data(), 0, EPF_R8G8B8A8, out.data(), 0, 0, 2, false));
    EXPECT_TRUE(convert(EPF_R5G6B5, source.data(), 0, EPF_R8G8B8A8, out.data(), 0, 2, 0, true));
    EXPECT_EQ(out, Bytes(8, 0xEE));
    EXPECT_TRUE(log.entries.empty());
}

TEST(PixelConversionTest, PlansOfTheShiftAndReplicationRules) {
    SChannelConversion plan;
    initShiftConversion(plan, EPF_R5G6B5, EPF_R8G8B8A8);
    EXPECT_EQ(plan.alphaFill, 0xFF000000u);
    EXPECT_EQ(plan.dstMask[EPC_RED], 0xFFu);
    EXPECT_EQ(plan.dstShift[EPC_RED], 3); // five bits placed three above the byte's start
    EXPECT_EQ(plan.extraMask[EPC_RED], 0u);
    initReplicatingConversion(plan, EPF_R5G6B5, EPF_R8G8B8A8);
    EXPECT_EQ(plan.extraMask[EPC_GREEN], 0x7E0u);
    EXPECT_EQ(plan.extraShift[EPC_GREEN], 5 + 4); // the top two bits fill the low two
    EXPECT_EQ(plan.rawDstShift[EPC_GREEN], 8);
    initShiftConversion(plan, EPF_R8G8B8A8, EPF_R5G6B5);
    EXPECT_EQ(plan.srcShift[EPC_BLUE], 16 + 3);
    EXPECT_EQ(plan.alphaFill, 0u);
    EXPECT_EQ(plan.dstMask[EPC_ALPHA], 0u);
}

// The row loops of the common pairs give what the mask route gives, byte for byte, on random pixels:
// into another buffer with padded pitches, flipped, and in place where the pixel sizes match.
TEST(PixelConversionTest, CommonPairsMatchTheMaskRoute) {
    constexpr uint32_t kWidth = 37; // not a multiple of any vector width
    constexpr uint32_t kHeight = 5;
    constexpr uint32_t kPadding = 3;
    std::mt19937 random(11);
    uint32_t pairs = 0;
    for (uint32_t from = EPF_L8; from <= EPF_A2B10G10R10; ++from) {
        for (uint32_t to = EPF_L8; to <= EPF_A2B10G10R10; ++to) {
            const auto source = static_cast<E_PIXEL_FORMAT>(from);
            const auto destination = static_cast<E_PIXEL_FORMAT>(to);
            if (!lumora::video::pixel_format::detail::commonPairRow(source, destination)) continue;
            ++pairs;
            SCOPED_TRACE(std::string(getName(source)) + " to " + getName(destination));
            const uint32_t sourcePitch = computePitch(source, kWidth) + kPadding;
            const uint32_t destinationPitch = computePitch(destination, kWidth) + kPadding;
            Bytes pixels(static_cast<size_t>(sourcePitch) * kHeight);
            for (uint8_t& byte : pixels)
                byte = static_cast<uint8_t>(random());
            for (const bool flip : {false, true}) {
                Bytes expected(static_cast<size_t>(destinationPitch) * kHeight, 0xEE);
                Bytes converted = expected;
                ASSERT_TRUE(convertByMasks(source, pixels.data(), sourcePitch, destination, expected.data(),
                                           destinationPitch, kWidth, kHeight, flip));
                ASSERT_TRUE(convert(source, pixels.data(), sourcePitch, destination, converted.data(),
                                    destinationPitch, kWidth, kHeight, flip));
                EXPECT_EQ(converted, expected) << (flip ? "flipped" : "upright");
                if (sourcePitch != destinationPitch) continue;
                Bytes inPlace = pixels;
                ASSERT_TRUE(convert(source, inPlace.data(), sourcePitch, destination, inPlace.data(),
                                    sourcePitch, kWidth, kHeight, flip));
                for (uint32_t y = 0; y < kHeight; ++y)
                    EXPECT_TRUE(std::equal(expected.begin() + y * destinationPitch,
                                           expected.begin() + y * destinationPitch +
                                               computePitch(destination, kWidth),
                                           inPlace.begin() + y * destinationPitch))
                        << "in place, row " << y << (flip ? ", flipped" : "");
            }
        }
    }
    // Every pair the loaders and writers convert has a loop of its own.
    for (const auto& [source, destination] :
         {std::pair{EPF_R8G8B8A8, EPF_R5G6B5}, std::pair{EPF_R5G6B5, EPF_R8G8B8A8},
          std::pair{EPF_B8G8R8, EPF_R8G8B8}, std::pair{EPF_R8G8B8, EPF_R8G8B8A8},
          std::pair{EPF_R8G8B8A8, EPF_R4G4B4A4}, std::pair{EPF_B8G8R8A8, EPF_R8G8B8A8}})
        EXPECT_NE(lumora::video::pixel_format::detail::commonPairRow(source, destination), nullptr)
            << getName(source) << " to " << getName(destination);
    EXPECT_EQ(pairs, 32u);
}

} // namespace
