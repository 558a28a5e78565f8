/*
 * Feeds hand-made compressed blocks to the decoders and compares the pixels with worked-out values
 * or with a second decode. The block writers let a test choose colours, modulation and table
 * indices, so that one effect can be seen at a time. Most tests go through convert, which takes
 * pitches in bytes, 0 meaning packed rows, and reports through the log; others call
 * decompressPVRTC directly. Destinations are prefilled with 0xEE where bytes must be shown to stay
 * untouched.
 */
#include "lumora/video/TextureDecompression.h"
#include "lumora/video/PixelConversion.h"

#include "support/CapturingLogger.h"
#include "support/CompressedBlockWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using namespace lumora::video;
using namespace lumora::video::pixel_format;
using testsupport::Block8;
using Bytes = std::vector<uint8_t>;

void append(Bytes& bytes, const Block8& block) {
    bytes.insert(bytes.end(), block.begin(), block.end());
}

// A: red 20, green 10, blue 10 of 4 bits (21 of 5); B: 20, 10, 21. Both widen to 165, 82, 173.
const uint8_t kColourA[3] = {20, 10, 10};
const uint8_t kColourB[3] = {20, 10, 21};
// Five bits widen by repeating their top bits, v << 3 | v >> 2: 20 gives 160 + 5 = 165.
const Bytes kWidened = {165, 82, 173, 255};
const uint8_t kBlack[3] = {0, 0, 0};
// Fits colour B only, whose blue has five bits; A's blue has four and ends at 15.
const uint8_t kWhite[3] = {31, 31, 31};

Bytes pixelAt(const Bytes& image, uint32_t pitch, uint32_t x, uint32_t y) {
    // The pitch is in bytes: (3, 2) at a pitch of 64 starts at 2 * 64 + 12 = 140. The position
    // must lie inside the image, as nothing is checked here.
    const size_t at = static_cast<size_t>(y) * pitch + x * 4;
    return Bytes(image.begin() + at, image.begin() + at + 4);
}

TEST(TextureDecompressionTest, OneColourPvrtcDecodesToThatColour) {
    const Bytes source = testsupport::writeUniformPvrtc(
        16, 16, 0x6C3A91E4, testsupport::pvrtcOpaqueColours(kColourA, kColourB, false));
    {
        testsupport::CapturingLogger log;
        Bytes out(16 * 16 * 4, 0xEE);
        ASSERT_TRUE(convert(EPF_COMPRESSED_RGBA_PVRTC_4BPP, source.data(), 0, EPF_R8G8B8A8, out.data(), 0, 16,
                            16, false));
        EXPECT_TRUE(log.entries.empty());
        for (uint32_t y = 0; y < 16; ++y)
            for (uint32_t x = 0; x < 16; ++x)
                ASSERT_EQ(pixelAt(out, 64, x, y), kWidened) << x << "," << y;
    }
    // The first logger has gone with its scope, so this one sees just the second conversion. Rows
    // are now 68 bytes apart, 64 of pixels and 4 of padding, which is enough to cause the slow
    // path.
    testsupport::CapturingLogger log;
    Bytes out(16 * 68, 0xEE);
    ASSERT_TRUE(convert(EPF_COMPRESSED_RGBA_PVRTC_4BPP, source.data(), 0, EPF_R8G8B8A8, out.data(), 68, 16,
                        16, false));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].text, "slow path decompression");
    EXPECT_EQ(log.entries[0].hint,
              "destination is not R8G8B8A8 or does not have the \"natural\" pitch of that format");
    EXPECT_EQ(log.entries[0].level, 2);
    for (uint32_t y = 0; y < 16; ++y) {
        for (uint32_t x = 0; x < 16; ++x)
            ASSERT_EQ(pixelAt(out, 68, x, y), kWidened) << x << "," << y;
        EXPECT_EQ(Bytes(out.begin() + y * 68 + 64, out.begin() + y * 68 + 68), Bytes(4, 0xEE));
    }
    // Two bits per pixel: 8 x 4 blocks, sums out of 32.
    const Bytes twoBit = testsupport::writeUniformPvrtc(
        16, 8, 0x12345678, testsupport::pvrtcOpaqueColours(kColourA, kColourB, false), true);
    Bytes out2(16 * 8 * 4);
    ASSERT_TRUE(
        convert(EPF_COMPRESSED_RGB_PVRTC_2BPP, twoBit.data(), 0, EPF_R8G8B8A8, out2.data(), 0, 16, 8, false));
    for (uint32_t i = 0; i < 16 * 8; ++i)
        ASSERT_EQ(pixelAt(out2, 64, i % 16, i / 16), kWidened) << i;
}

TEST(TextureDecompressionTest, ModulationMixesTheTwoColours) {
    struct Case {
        const char* what;
        // Two bits a pixel, repeated over the block: 0x55555555 gives 1 everywhere, 0xAAAAAAAA
        // gives 2. Without punch-through the values 0 to 3 weigh B by 0, 3, 5 and 8, so value 1
        // yields 255 * 3 / 8 = 95, rounded down.
        uint32_t modulation;
        // Makes values 1 and 2 both weigh 4 of 8, hence 127; value 2 also sets alpha to 0 but
        // keeps the colour.
        bool punchThrough;
        Bytes pixel;
    };
    // A black, B white: the weight w of 8 gives 255 * w / 8.
    const Case cases[] = {
        {"value 0", 0x00000000, false, {0, 0, 0, 255}},
        {"value 1", 0x55555555, false, {95, 95, 95, 255}},
        {"value 2", 0xAAAAAAAA, false, {159, 159, 159, 255}},
        {"value 3", 0xFFFFFFFF, false, {255, 255, 255, 255}},
        {"punch-through 1", 0x55555555, true, {127, 127, 127, 255}},
        {"punch-through 2", 0xAAAAAAAA, true, {127, 127, 127, 0}},
        {"punch-through 3", 0xFFFFFFFF, true, {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes source = testsupport::writeUniformPvrtc(
            8, 8, c.modulation, testsupport::pvrtcOpaqueColours(kBlack, kWhite, c.punchThrough));
        Bytes out(8 * 8 * 4);
        decompressPVRTC(source.data(), false, 8, 8, out.data());
        for (uint32_t i = 0; i < 64; ++i)
            ASSERT_EQ(pixelAt(out, 32, i % 8, i / 8), c.pixel) << i;
    }
    // Two bits per pixel, one bit each: set bits (even columns here) take B.
    const Bytes direct = testsupport::writeUniformPvrtc(
        16, 8, 0x55555555, testsupport::pvrtcOpaqueColours(kBlack, kWhite, false), true);
    Bytes out(16 * 8 * 4);
    decompressPVRTC(direct.data(), true, 16, 8, out.data());
    // A block row takes 8 bits, 0x55 here, with the lowest bit leftmost. Row 3 is the last of the
    // upper blocks and must still start with 255 at x = 0.
    for (uint32_t x = 0; x < 16; ++x)
        EXPECT_EQ(pixelAt(out, 64, x, 3)[0], x % 2 ? 0 : 255) << x;
}

TEST(TextureDecompressionTest, BlocksAreTwiddledAndInterpolated) {
    // 2 x 2 blocks of one red each, stored in twiddled order: (0,0), (0,1), (1,0), (1,1).
    const uint8_t reds[4] = {0, 8, 16, 24};
    Bytes blocks;
    // A equals B in each block and the modulation is 0, so the pixels show the interpolation
    // between blocks and nothing else.
    for (uint8_t red : reds) {
        const uint8_t colourA[3] = {red, 0, 0};
        const uint8_t colourB[3] = {red, 0, 0};
        append(blocks,
               testsupport::writePvrtcBlock(0, testsupport::pvrtcOpaqueColours(colourA, colourB, false)));
    }
    // 8 x 8: at a block's centre the pixel is that block's colour (5 bits widened: 0, 66, 132, 198).
    Bytes out(8 * 8 * 4);
    decompressPVRTC(blocks.data(), false, 8, 8, out.data());
    EXPECT_EQ(pixelAt(out, 32, 2, 2)[0], 0);   // block (0, 0)
    // Storage index 1 is the block below the first: y supplies the low bit of the index and x the
    // next.
    EXPECT_EQ(pixelAt(out, 32, 2, 6)[0], 66);  // block (0, 1), stored second
    EXPECT_EQ(pixelAt(out, 32, 6, 2)[0], 132); // block (1, 0), stored third
    EXPECT_EQ(pixelAt(out, 32, 6, 6)[0], 198);
    // Half way between the centres of (0, 0) and (1, 0), each weighing 8 of 16:
    // 0 x 8 + 16 x 8 = 128 -> (128 >> 6) + (128 >> 1) = 66.
    EXPECT_EQ(pixelAt(out, 32, 4, 2)[0], 66);

    // A 4 x 4 level is read as the same 2 x 2 blocks; its corner pixel lies amid all four centres:
    // 4 x (0 + 8 + 16 + 24) = 192 -> (192 >> 6) + (192 >> 1) = 99.
    Bytes small(4 * 4 * 4);
    // The level uses all 32 bytes although it has only 16 pixels. Pixel (0, 0) lies left of and
    // above the first centre, so its other neighbours are found by wrapping round the edges.
    decompressPVRTC(blocks.data(), false, 4, 4, small.data());
    EXPECT_EQ(pixelAt(small, 16, 2, 2)[0], 0);
    EXPECT_EQ(pixelAt(small, 16, 0, 0)[0], 99);

    SPVRTCCorners corners{};
    // With zero in the other corners P is the only contributor, so its weight shows directly in
    // the result.
    for (int corner = 0; corner < 4; ++corner)
        corners.a[corner] = corners.b[corner] = SPVRTCColor{0, 0, 0, 0};
    corners.a[0] = SPVRTCColor{31, 31, 31, 15};
    SPVRTCColor a, b;
    interpolatePVRTCColors(corners, false, 2, 0, a, b); // P weighs 8 of 16
    EXPECT_EQ(a.red, 127);                              // (248 >> 6) + (248 >> 1)
    // Alpha has 4 bits where colour has 5, hence the other shifts. Full sums are 15 * 16 = 240 and
    // 31 * 16 = 496, and both reach 255, as 15 + 240 and 7 + 248.
    EXPECT_EQ(a.alpha, 127);                            // (120 >> 4) + 120
    EXPECT_EQ(b.red, 0);
}

TEST(TextureDecompressionTest, PvrtcFlipsAndConvertsOn) {
    Bytes blocks;
    // 8 x 16 pixels need eight blocks. Their colours, modulation and mode vary so that a misplaced
    // row shows up. The product below wraps modulo 2^32, which unsigned arithmetic allows, and A's
    // blue of 5 stays within its four bits.
    for (uint32_t i = 0; i < 8; ++i) {
        const uint8_t colourA[3] = {static_cast<uint8_t>(i * 3), static_cast<uint8_t>(31 - i), 5};
        const uint8_t colourB[3] = {static_cast<uint8_t>(i), 7, static_cast<uint8_t>(i * 4)};
        append(blocks, testsupport::writePvrtcBlock(
                           0x9C6B2D17 * (i + 1), testsupport::pvrtcOpaqueColours(colourA, colourB, i & 1)));
    }
    Bytes upright(8 * 16 * 4), flipped(8 * 16 * 4);
    ASSERT_TRUE(convert(EPF_COMPRESSED_RGB_PVRTC_4BPP, blocks.data(), 0, EPF_R8G8B8A8, upright.data(), 0, 8,
                        16, false));
    ASSERT_TRUE(convert(EPF_COMPRESSED_RGB_PVRTC_4BPP, blocks.data(), 0, EPF_R8G8B8A8, flipped.data(), 0, 8,
                        16, true));
    for (uint32_t y = 0; y < 16; ++y)
        EXPECT_EQ(Bytes(flipped.begin() + y * 32, flipped.begin() + y * 32 + 32),
                  Bytes(upright.begin() + (15 - y) * 32, upright.begin() + (16 - y) * 32));
    Bytes rgb(8 * 16 * 3);
    ASSERT_TRUE(
        convert(EPF_COMPRESSED_RGB_PVRTC_4BPP, blocks.data(), 0, EPF_R8G8B8, rgb.data(), 0, 8, 16, false));
    // RGB8 must receive the same colours with alpha left out, so the first three of every four
    // upright bytes reappear unchanged.
    for (uint32_t i = 0; i < 8 * 16; ++i)
        ASSERT_EQ(Bytes(rgb.begin() + i * 3, rgb.begin() + i * 3 + 3),
                  Bytes(upright.begin() + i * 4, upright.begin() + i * 4 + 3));
}

TEST(TextureDecompressionTest, UndecodableSourcesAreRefused) {
    struct Case {
        const char* what;
        E_PIXEL_FORMAT format;
        uint32_t width;
        uint32_t height;
        // 8 pixels at 4 bits make two blocks of 8 bytes across, a natural pitch of 16, so the 24
        // below has to be refused.
        uint32_t pitch;
        std::string message;
        std::string hint;
    };
    const Case cases[] = {
        {"DXT5", EPF_COMPRESSED_RGBA_S3TC_DXT5, 8, 8, 0, "decompression of DXT formats not implemented", ""},
        {"DXT1", EPF_COMPRESSED_RGB_S3TC_DXT1, 8, 8, 0, "decompression of DXT formats not implemented", ""},
        {"PVRTC 12 x 8", EPF_COMPRESSED_RGBA_PVRTC_4BPP, 12, 8, 0,
         "decompressing PVRTC formats with sizes that are not powers of two not supported", ""},
        {"PVRTC 8 x 12", EPF_COMPRESSED_RGBA_PVRTC_2BPP, 8, 12, 0,
         "decompressing PVRTC formats with sizes that are not powers of two not supported", ""},
        {"PVRTC wide rows", EPF_COMPRESSED_RGBA_PVRTC_4BPP, 8, 8, 24,
         "decompressing PVRTC formats with non \"natural\" pitch size not supported", ""},
        {"PVRTC II", EPF_COMPRESSED_RGBA_PVRTCII_4BPP, 8, 8, 0,
         "decompression of this compressed format not implemented", "COMPRESSED_RGBA_PVRTCII_4BPP"},
        {"ETC with alpha", EPF_COMPRESSED_RGB8_A4_ETC, 8, 8, 0,
         "decompression of this compressed format not implemented", "COMPRESSED_RGB8_A4_ETC"},
        {"ETC without alpha", EPF_COMPRESSED_RGB8_A0_ETC, 8, 8, 0,
         "decompression of this compressed format not implemented", "COMPRESSED_RGB8_ETC"},
        {"ATC", EPF_COMPRESSED_ATC_RGB, 8, 8, 0, "decompression of this compressed format not implemented",
         "COMPRESSED_ATC_RGB"},
        {"3DC", EPF_COMPRESSED_3DC_XY, 8, 8, 0, "decompression of this compressed format not implemented",
         "COMPRESSED_3DC_XY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::CapturingLogger log;
        const Bytes source(512, 0x3C);
        Bytes out(16 * 16 * 4, 0xEE);
        EXPECT_FALSE(
            convert(c.format, source.data(), c.pitch, EPF_R8G8B8A8, out.data(), 0, c.width, c.height, false));
        // A refusal has to come before the first write, so that the caller's pixels are left
        // alone.
        EXPECT_EQ(out, Bytes(16 * 16 * 4, 0xEE));
        EXPECT_EQ(log.entries, (std::vector<testsupport::CapturingLogger::Entry>{{3, c.message, c.hint}}));
    }
}

TEST(TextureDecompressionTest, Etc1BlocksDecodeOrientedAndClipped) {
    testsupport::Etc1Block block;
    block.first[0] = 8, block.first[1] = 4, block.first[2] = 12; // 136, 68, 204
    // Equal halves give one colour whichever way the block is split. Four bits widen by a factor
    // of 17, so 8 becomes 136.
    block.second[0] = 8, block.second[1] = 4, block.second[2] = 12;
    const Block8 same = testsupport::writeEtc1Block(block); // table 0, index 0: +2 everywhere
    Bytes rgba(4 * 4 * 4);
    ASSERT_TRUE(convert(EPF_COMPRESSED_RGB8_ETC, same.data(), 0, EPF_R8G8B8A8, rgba.data(), 0, 4, 4, false));
    for (uint32_t i = 0; i < 16; ++i)
        ASSERT_EQ(pixelAt(rgba, 16, i % 4, i / 4), (Bytes{138, 70, 206, 255})) << i;

    // Rows told apart by the sub-blocks: flipped, the lower half (second colour) comes first.
    block.flip = true;
    block.second[0] = 0, block.second[1] = 0, block.second[2] = 0;
    // Table 7 has the widest steps, 47 and 183. Starting from a second colour of 0, index 1
    // reaches 183 and index 3 the lower clamp, while the rest of that half becomes 47.
    block.tables[1] = 7;
    block.indices[3][0] = 3; // -183 clamps to 0
    block.indices[2][1] = 1; // +183
    const Block8 halves = testsupport::writeEtc1Block(block);
    Bytes upright(4 * 4 * 3), flipped(4 * 4 * 3);
    ASSERT_TRUE(
        convert(EPF_COMPRESSED_RGB8_ETC, halves.data(), 0, EPF_R8G8B8, upright.data(), 0, 4, 4, false));
    ASSERT_TRUE(
        convert(EPF_COMPRESSED_RGB8_ETC, halves.data(), 0, EPF_R8G8B8, flipped.data(), 0, 4, 4, true));
    EXPECT_EQ(Bytes(upright.begin(), upright.begin() + 3), (Bytes{138, 70, 206}));
    // Indices go by row, then column: indices[2][1] is pixel (1, 2), which starts 2 * 12 + 3 bytes
    // in.
    EXPECT_EQ(Bytes(upright.begin() + 2 * 12 + 3, upright.begin() + 2 * 12 + 6), (Bytes{183, 183, 183}));
    EXPECT_EQ(Bytes(upright.begin() + 3 * 12, upright.begin() + 3 * 12 + 3), (Bytes{0, 0, 0}));
    for (uint32_t y = 0; y < 4; ++y)
        EXPECT_EQ(Bytes(flipped.begin() + y * 12, flipped.begin() + y * 12 + 12),
                  Bytes(upright.begin() + (3 - y) * 12, upright.begin() + (4 - y) * 12));

    // A 6 x 5 level: four blocks, of which the pixels inside are written and nothing else.
    Bytes level;
    // Two blocks across and two down: the right ones contribute 2 columns and the lower ones a
    // single row.
    for (int i = 0; i < 4; ++i)
        append(level, same);
    const uint32_t pitch = 6 * 3 + 2;
    // Five rows of 20 bytes, 18 of them pixels, plus 4 guard bytes to catch a write beyond the
    // last row.
    Bytes clipped(pitch * 5 + 4, 0xEE);
    ASSERT_TRUE(
        convert(EPF_COMPRESSED_RGB8_ETC, level.data(), 0, EPF_R8G8B8, clipped.data(), pitch, 6, 5, false));
    for (uint32_t y = 0; y < 5; ++y) {
        for (uint32_t x = 0; x < 6; ++x)
            ASSERT_EQ(Bytes(clipped.begin() + y * pitch + x * 3, clipped.begin() + y * pitch + x * 3 + 3),
                      (Bytes{138, 70, 206}));
        EXPECT_EQ(clipped[y * pitch + 18], 0xEE);
        EXPECT_EQ(clipped[y * pitch + 19], 0xEE);
    }
    EXPECT_EQ(Bytes(clipped.end() - 4, clipped.end()), Bytes(4, 0xEE));
}

} // namespace
