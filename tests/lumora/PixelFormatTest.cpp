/*
 * Checks size arithmetic, names, descriptors and byte swapping of the pixel format functions,
 * mostly against values worked out by hand. The size tests go from one row to a mip level, an
 * image, a volume and a whole chain, then to results that leave the 32-bit range. The descriptor
 * test walks the whole table and derives some fields from others, so an inconsistent row shows up
 * without a second copy of the table. The tests share no state and can run in any order.
 */
#include "lumora/video/PixelFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace lumora::video;
using namespace lumora::video::pixel_format;

TEST(PixelFormatTest, SizesOfRowsAndLevels) {
    EXPECT_EQ(computePitch(EPF_R8G8B8, 5), 15u);
    EXPECT_EQ(computePitch(EPF_COMPRESSED_RGB_PVRTC_2BPP, 9), 16u); // two blocks of 8 bytes
    EXPECT_EQ(computePitch(EPF_COMPRESSED_RGB_S3TC_DXT1, 1), 8u);
    // Three pixels of 4 bits are 12 bits; the 4 bits left over are dropped, not rounded up to a
    // second byte.
    EXPECT_EQ(computePitch(EPF_STENCIL4, 3), 1u); // whole bytes only

    // Raised to the smallest level of the format.
    EXPECT_EQ(computeMipLevelSize(EPF_COMPRESSED_RGBA_PVRTC_4BPP, 1, 1, 0, false), 32u);
    EXPECT_EQ(computeMipLevelSize(EPF_COMPRESSED_RGB8_ETC, 1, 1, 0, false), 8u);
    EXPECT_EQ(computeMipLevelSize(EPF_COMPRESSED_RGBA_S3TC_DXT5, 1, 1, 0, false), 16u);

    EXPECT_EQ(computeMipLevelSize(EPF_R8G8B8A8, 256, 64, 7, false), 8u); // 2 x 1
    EXPECT_EQ(computeMipLevelSize(EPF_R8G8B8A8, 256, 64, 8, false), 4u);
    // Shifting a 32-bit size by 40 is undefined in C++, so the level has to be bounded first; the
    // result stays that of a 1 x 1 level.
    EXPECT_EQ(computeMipLevelSize(EPF_R8G8B8A8, 256, 64, 40, false), 4u);
    // With the last argument true the level keeps the row length of level 0: 256 pixels of 4 bytes
    // are 1024 bytes, times 64 >> 2 = 16 rows. With false the row shrinks too: 64 x 16 x 4 = 4096.
    EXPECT_EQ(computeMipLevelSize(EPF_R8G8B8A8, 256, 64, 2, true), 16384u); // 1024 x 16
    EXPECT_EQ(computeMipLevelSize(EPF_R8G8B8A8, 256, 64, 2, false), 4096u);
}

TEST(PixelFormatTest, ImagesVolumesAndChains) {
    EXPECT_EQ(computeMipChainSize2D(EPF_L8, 4, 4, 3, false), 16u + 4u + 1u);
    EXPECT_EQ(computeMipChainSize(EPF_L8, 4, 4, 1, 0, false), 0u);
    // A plain image of depth 0 is empty, unlike a mip level, where depth 0 is taken as 1.
    EXPECT_EQ(computeImageSize(EPF_L8, 4, 4, 0), 0u);
    EXPECT_EQ(computeImageSize(EPF_R5G6B5, 4, 4, 3), 96u);
    // A depth of 0 counts as 1 per level; the depth halves with the level.
    EXPECT_EQ(computeMipLevelVolumeSize(EPF_L8, 4, 4, 0, 0, false), 16u);
    EXPECT_EQ(computeMipLevelVolumeSize(EPF_L8, 8, 8, 8, 1, false), 16u * 4u);
    EXPECT_EQ(computeMipChainSize(EPF_L8, 4, 4, 0, 2, false), 16u + 4u);
    EXPECT_EQ(computeMipChainSize(EPF_L8, 4, 4, 4, 3, false), 64u + 8u + 1u);
}

TEST(PixelFormatTest, SizesTooLargeForThirtyTwoBitsSaturate) {
    EXPECT_EQ(computePitch64(EPF_RGBA32F, 0xFFFFFFFFu), 0xFFFFFFFFull * 16);
    EXPECT_EQ(computePitch(EPF_RGBA32F, 0xFFFFFFFFu), 0xFFFFFFFFu);
    EXPECT_EQ(computeMipLevelSize64(EPF_R8G8B8A8, 70000, 70000, 0, false), 70000ull * 70000 * 4);
    EXPECT_EQ(computeMipLevelSize(EPF_R8G8B8A8, 70000, 70000, 0, false), 0xFFFFFFFFu);
    // Level 0 alone takes 19,600,000,000 bytes, so the sum over the chain has to clamp as well
    // instead of wrapping.
    EXPECT_EQ(computeMipChainSize2D(EPF_R8G8B8A8, 70000, 70000, 5, false), 0xFFFFFFFFu);
}

TEST(PixelFormatTest, NamesAsPrintedAndStored) {
    const char* const* names = getNameTable();
    EXPECT_STREQ(names[EPF_L8], "L8");
    EXPECT_STREQ(names[EPF_COMPRESSED_RGB8_A0_ETC], "COMPRESSED_RGB8_ETC");
    EXPECT_STREQ(names[EPF_COMPRESSED_ATC_RGBA_INTERPOLATED_ALPHA], "OMPRESSED_ATC_RGBA_INTERPOLATED_ALPHA");
    EXPECT_STREQ(names[EPF_LF], "EPF_LF");
    EXPECT_STREQ(names[EPF_STENCIL8], "STENCIL8");
    // The table holds one entry past the last format, a null that ends it, while getName turns the
    // same value into a printable word.
    EXPECT_EQ(names[EPF_COUNT], nullptr);
    EXPECT_STREQ(getName(EPF_COUNT), "unknown");
    EXPECT_STREQ(getName(EPF_A2B10G10R10), "A2B10G10R10");
    // Strings are compared by content, where the raw pointers would be compared by address. The
    // range stops before the closing null, from which no string can be built.
    std::set<std::string> distinct(names, names + EPF_COUNT);
    EXPECT_EQ(distinct.size(), size_t(EPF_COUNT) - 1); // only 30 repeats 29
}

// The table's rows agree with themselves: whole-byte formats have bitsPerPixel = 8 x bytesPerBlock,
// each colour channel's mask is its bits at its shift, compression is exactly the range 17-36.
TEST(PixelFormatTest, DescriptorsAreConsistent) {
    for (uint32_t value = 0; value < EPF_COUNT; ++value) {
        const auto format = static_cast<E_PIXEL_FORMAT>(value);
        const SPixelFormatDesc& desc = getDesc(format);
        SCOPED_TRACE(getName(format));
        EXPECT_EQ(isCompressed(format), (desc.flags & EPFF_COMPRESSED) != 0);
        if (isCompressed(format)) {
            // For DXT1 this reads 4 bits x 4 x 4 pixels = 64 bits, the 8 bytes of one block.
            EXPECT_EQ(desc.bitsPerPixel * desc.blockWidth * desc.blockHeight, desc.bytesPerBlock * 8u);
            continue;
        }
        EXPECT_EQ(desc.blockWidth * desc.blockHeight * desc.blockDepth, 1);
        if (value != EPF_STENCIL1 && value != EPF_STENCIL4) {
            EXPECT_EQ(desc.bitsPerPixel, desc.bytesPerBlock * 8u);
        }
        if (desc.flags & (EPFF_FLOAT | EPFF_STENCIL | EPFF_DEPTH)) continue;
        for (uint32_t channel = 0; channel < EPC_COUNT; ++channel) {
            const uint32_t bits = desc.channelBits[channel];
            if (bits == 0) continue;
            // A 32-bit value must not be shifted by 32, hence the separate case for a full-width
            // channel. Six bits of green at shift 5 give 0x3F << 5 = 0x7E0.
            const uint32_t mask = (bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1)
                                  << desc.channelShifts[channel];
            EXPECT_EQ(desc.masks[channel], mask) << "channel " << channel;
        }
    }
    const SPixelFormatDesc& none = getDesc(EPF_COUNT);
    EXPECT_EQ(none.bytesPerBlock, 0);
    EXPECT_EQ(none.componentIndex[EPC_ALPHA], kNoComponent);
    EXPECT_EQ(std::memcmp(&getDesc(EPF_COMPRESSED_RGB8_ETC), &getDesc(EPF_COMPRESSED_RGB8_A0_ETC),
                          sizeof(SPixelFormatDesc)),
              0);
}

TEST(PixelFormatTest, ByteSwapsByComponentType) {
    const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5, 6};
    std::vector<uint8_t> out(6, 0xEE);
    EXPECT_FALSE(swapComponentBytes(EPF_R8G8B8A8, bytes.data(), 6, false, out.data()));
    EXPECT_FALSE(swapComponentBytes(EPF_COMPRESSED_RGB8_ETC, bytes.data(), 6, false, out.data()));
    EXPECT_FALSE(swapComponentBytes(EPF_R5G6B5, bytes.data(), 6, true, out.data()));
    // The fill value survives all three refusals: a call that answers false writes nothing to the
    // output.
    EXPECT_EQ(out, std::vector<uint8_t>(6, 0xEE));

    ASSERT_TRUE(swapComponentBytes(EPF_R5G6B5, bytes.data(), 6, false, out.data()));
    EXPECT_EQ(out, (std::vector<uint8_t>{2, 1, 4, 3, 6, 5}));

    std::fill(out.begin(), out.end(), 0xEE);
    ASSERT_TRUE(swapComponentBytes(EPF_A2B10G10R10, bytes.data(), 6, false, out.data()));
    // The format swaps in units of 4 bytes, so 6 bytes hold one unit, and the 2 bytes after it are
    // not copied to the output either.
    EXPECT_EQ(out, (std::vector<uint8_t>{4, 3, 2, 1, 0xEE, 0xEE}));

    std::vector<uint8_t> inPlace = {1, 2, 3, 4, 5, 6, 7};
    // Source and destination may be the same array. Seven bytes hold three 16-bit components; the
    // odd last byte keeps its value.
    ASSERT_TRUE(swapComponentBytes(EPF_RGBA16F, inPlace.data(), 7, false, inPlace.data()));
    EXPECT_EQ(inPlace, (std::vector<uint8_t>{2, 1, 4, 3, 6, 5, 7}));
}

} // namespace
