/*
 * Runs readTextureData on hand-made file bytes and checks what arrives in the texture. The bytes
 * are wrapped in a MemoryTextureData, which carries skip, data size, flip and byte order. File and
 * texture are described separately, so a difference between the two descriptions selects the
 * conversion under test. The texture's bytes are then compared with values computed here. Where
 * messages matter, the exact log entries are compared too, with a logger per case in the tables.
 */
#include "lumora/video/ITextureDataInfo.h"

#include "support/CapturingLogger.h"
#include "support/CompressedBlockWriter.h"
#include "support/EngineDoubles.h"
#include "support/MemoryTextureData.h"
#include "support/RecordingVideoDriver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::video;
using testsupport::describeTexture;
using testsupport::MemoryTextureData;
using testsupport::TextureDouble;
using Bytes = std::vector<uint8_t>;
using Entry = testsupport::CapturingLogger::Entry;

constexpr const char* kSuperfluous =
    "loading data: superfluous texture data (texture file has mipmaps but texture requests none)";

// Bytes that differ from their neighbours and between calls with other seeds.
Bytes pattern(size_t count, uint32_t seed) {
    Bytes bytes(count);
    // The odd step 13 runs through all 256 byte values before it repeats, and i >> 8 shifts the
    // next run by one, so data read 256 bytes too far on still differs. Seed 3 starts 111, 124,
    // 137.
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>(seed * 37 + i * 13 + (i >> 8));
    return bytes;
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes faceLevel(ITexture& texture, uint32_t face, uint32_t level) {
    const auto* data = static_cast<const uint8_t*>(texture.getFaceLevelData(face, level));
    // A missing level gives an empty result, which shows as a failed comparison instead of a read
    // through null.
    return data ? Bytes(data, data + texture.getLevelSize(level)) : Bytes();
}

// R5G6B5 of red, green and blue bytes, little-endian.
Bytes to565(const Bytes& rgba) {
    Bytes out;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        // Low bits are cut off, not rounded, and alpha is dropped. Red 255, 0, 0 gives 31 << 11 =
        // 0xF800, stored as 0x00, 0xF8.
        const uint32_t value = (rgba[i] >> 3) << 11 | (rgba[i + 1] >> 2) << 5 | rgba[i + 2] >> 3;
        out.push_back(static_cast<uint8_t>(value));
        out.push_back(static_cast<uint8_t>(value >> 8));
    }
    return out;
}

// A memory file that notes where each read went and how much it asked for.
class ReadNotingFile : public io::CMemoryReadFile {
public:
    explicit ReadNotingFile(const Bytes& bytes)
        : CMemoryReadFile(bytes.data(), static_cast<int32_t>(bytes.size()), "data", false) {}
    int32_t read(void* buffer, int32_t count) override {
        reads.emplace_back(buffer, count);
        return CMemoryReadFile::read(buffer, count);
    }
    std::vector<std::pair<void*, int32_t>> reads;
};

class TextureDataReadingTest : public ::testing::Test {
protected:
    // make() hands each texture a pointer to this driver. The tests keep their textures in locals,
    // which are destroyed before the fixture's members.
    testsupport::RecordingVideoDriver driver;
    testsupport::CapturingLogger log;

    boost::intrusive_ptr<TextureDouble> make(const STextureDesc& desc) {
        return new TextureDouble("t", desc, &driver);
    }
    bool read(const MemoryTextureData& data, const STextureDesc& fileDesc, ITexture* texture) {
        const boost::intrusive_ptr<io::IReadFile> file = data.open("data");
        return readTextureData(file.get(), data, fileDesc, texture);
    }
};

TEST_F(TextureDataReadingTest, BottomUpBgrGoesStraightIntoAnRgbTextureTurnedOver) {
    constexpr uint32_t kWidth = 4, kHeight = 3;
    // Pixel (x, y), top row 0: red 10x + y, green 100 + x, blue 200 + y.
    Bytes file, expected;
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x)
            expected.insert(expected.end(), {uint8_t(10 * x + y), uint8_t(100 + x), uint8_t(200 + y)});
    // Testing before the decrement lets an unsigned row count down to 0: the body sees 2, 1, 0.
    // The file thus starts with pixel (0, 2), blue first, as 202, 100, 2; the texture must hold it
    // as 2, 100, 202 at the start of its last row.
    for (uint32_t row = kHeight; row-- > 0;)
        for (uint32_t x = 0; x < kWidth; ++x)
            file.insert(file.end(), {uint8_t(200 + row), uint8_t(100 + x), uint8_t(10 * x + row)});

    MemoryTextureData data(file);
    data.verticalFlip = true;
    const auto texture = make(describeTexture(ETT_2D, EPF_R8G8B8, kWidth, kHeight, false));
    ReadNotingFile source(data.bytes);
    testsupport::CapturingLogger captured; // after the texture, which cannot repeat at these sizes
    ASSERT_TRUE(readTextureData(&source, data, describeTexture(ETT_2D, EPF_B8G8R8, kWidth, kHeight, false),
                                texture.get()));
    // One read, into the texture itself: no buffer in between.
    EXPECT_EQ(source.reads, (std::vector<std::pair<void*, int32_t>>{{texture->getData(), 36}}));
    // Both formats take three bytes a pixel, so the channels and rows can be reordered inside the
    // texture's own 36 bytes.
    EXPECT_EQ(faceLevel(*texture, 0, 0), expected);
    EXPECT_TRUE(captured.entries.empty());
}

TEST_F(TextureDataReadingTest, AFullChainIntoATextureWithoutMipmapsKeepsLevelZeroOfEachFace) {
    // 4 x 4 RGBA8 faces with levels of 64, 16 and 4 bytes.
    struct Case {
        const char* what;
        E_PIXEL_FORMAT textureFormat;
        uint32_t skip;
    };
    // A 64-byte RGBA8 face fits an RGBA8 level exactly, while a 565 level has room for only 32
    // bytes, so those cases need a buffer.
    const Case cases[] = {
        {"straight in", EPF_R8G8B8A8, 0},
        {"straight in, skipping", EPF_R8G8B8A8, 8},
        {"through a buffer", EPF_R5G6B5, 0},
        {"through a buffer, skipping", EPF_R5G6B5, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes file;
        std::vector<Bytes> levelZero;
        for (uint32_t face = 0; face < 6; ++face) {
            levelZero.push_back(pattern(64, face));
            // A face takes skip + 84 bytes: filler, the 64 wanted, and 20 of smaller levels. If
            // the reader did not step over those 20, face 1 would be read from byte 64 instead of
            // 84 when nothing is skipped.
            file = concat({file, Bytes(c.skip, 0xEE), levelZero.back(), pattern(20, 50 + face)});
        }
        MemoryTextureData data(file);
        data.skipSize = c.skip;
        // Leaves out the first skip only; those between faces count. For a skip of 8 that is 6 *
        // 92 - 8 = 544.
        data.dataSize = static_cast<uint32_t>(file.size() - c.skip);
        testsupport::CapturingLogger captured;
        const auto texture = make(describeTexture(ETT_CUBE_MAP, c.textureFormat, 4, 4, false));
        ASSERT_TRUE(read(data, describeTexture(ETT_CUBE_MAP, EPF_R8G8B8A8, 4, 4, true), texture.get()));
        // One warning for the whole cube map, not one per face.
        EXPECT_EQ(captured.entries, (std::vector<Entry>{{ELL_WARNING, kSuperfluous, ""}}));
        for (uint32_t face = 0; face < 6; ++face)
            EXPECT_EQ(faceLevel(*texture, face, 0),
                      c.textureFormat == EPF_R8G8B8A8 ? levelZero[face] : to565(levelZero[face]))
                << face;
    }
}

TEST_F(TextureDataReadingTest, ALevelTheFileLacksIsLeftToTheTexture) {
    // A file without mipmaps into a texture with them: only level 0 comes from the file.
    const Bytes file = pattern(64, 3);
    const auto texture = make(describeTexture(ETT_2D, EPF_R8G8B8A8, 4, 4, true));
    ASSERT_EQ(texture->getLevelCount(), 3u);
    ASSERT_TRUE(
        read(MemoryTextureData(file), describeTexture(ETT_2D, EPF_R8G8B8A8, 4, 4, false), texture.get()));
    EXPECT_EQ(faceLevel(*texture, 0, 0), file);
    // Level 1 is 2 x 2 pixels of 4 bytes and still all zero, so the reader neither filled it nor
    // built it from level 0.
    EXPECT_EQ(faceLevel(*texture, 0, 1), Bytes(16, 0));
    // Lacking levels pass without a message, whereas superfluous ones are reported.
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(TextureDataReadingTest, DataShortOfTheTextureIsAReadError) {
    struct Case {
        const char* what;
        uint32_t type;
        E_PIXEL_FORMAT textureFormat;
        uint32_t size;
        size_t fileBytes;
        uint32_t dataSize; // MemoryTextureData::kUnset: the file's size
        uint32_t skip;
    };
    // The first case ends inside a face, at 352 of 384 bytes. The second ends exactly after the
    // fifth, at 360 of 432, where the sixth lacks even its skip.
    const Case cases[] = {
        {"cube map of five and a half faces", ETT_CUBE_MAP, EPF_R8G8B8A8, 4, 64 * 5 + 32,
         MemoryTextureData::kUnset, 0},
        {"skipping cube map of five faces", ETT_CUBE_MAP, EPF_R8G8B8A8, 4, (8 + 64) * 5,
         MemoryTextureData::kUnset, 8},
        // The buffer holds all the data there is, which ends inside the level.
        {"RGBA8 100 bytes short into 565", ETT_2D, EPF_R5G6B5, 16, 1024 - 100, MemoryTextureData::kUnset, 0},
        {"RGBA8 100 bytes short of its data size into 565", ETT_2D, EPF_R5G6B5, 16, 1024 - 100, 1024, 0},
        {"RGBA8 cube map short into 565", ETT_CUBE_MAP, EPF_R5G6B5, 4, 64 * 5, MemoryTextureData::kUnset, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryTextureData data(pattern(c.fileBytes, 7));
        data.dataSize = c.dataSize;
        data.skipSize = c.skip;
        testsupport::CapturingLogger captured;
        const auto texture = make(describeTexture(c.type, c.textureFormat, c.size, c.size, false));
        EXPECT_FALSE(read(data, describeTexture(c.type, EPF_R8G8B8A8, c.size, c.size, false), texture.get()));
        EXPECT_EQ(captured.entries, (std::vector<Entry>{{ELL_ERROR, "loading data: read error", ""}}));
        // The failing path has to unmap as well, or the flag would stay set on a texture the
        // caller still holds.
        EXPECT_EQ(texture->getFlags() & ETF_FIRST_LEVEL_MAPPED, 0) << "left mapped";
    }
}

TEST_F(TextureDataReadingTest, APvrtcCubeMapWithASkipPerFaceFillsSixFaces) {
    // Every block of face f holds A = B = one opaque colour: 5-bit red 4 + 4f, green 30 - 3f, blue
    // 2 + 2f of 4 bits in A (the same blue widened to 5 bits in B).
    auto widen = [](uint32_t five) { return uint8_t(five << 3 | five >> 2); };
    constexpr uint32_t kSkip = 24;
    Bytes file;
    std::vector<Bytes> expected;
    for (uint32_t face = 0; face < 6; ++face) {
        const uint8_t blue = static_cast<uint8_t>(2 + 2 * face);
        const uint8_t a[3] = {uint8_t(4 + 4 * face), uint8_t(30 - 3 * face), blue};
        // Repeating the top bit turns 4 bits into 5: blue 12 of face 5 becomes 24 | 1 = 25. With A
        // and B equal the modulation has no influence, and identical blocks leave nothing for
        // interpolation to change.
        const uint8_t b[3] = {a[0], a[1], uint8_t(blue << 1 | blue >> 3)};
        const Bytes blocks =
            testsupport::writeUniformPvrtc(16, 16, 0x6C3A91E4, testsupport::pvrtcOpaqueColours(a, b, false));
        ASSERT_EQ(blocks.size(), 128u);
        file = concat({file, Bytes(kSkip, 0xEE), blocks});
        Bytes pixels;
        for (uint32_t i = 0; i < 16 * 16; ++i)
            pixels.insert(pixels.end(), {widen(a[0]), widen(a[1]), widen(b[2]), 255});
        expected.push_back(pixels);
    }
    MemoryTextureData data(file);
    data.skipSize = kSkip;
    data.dataSize = static_cast<uint32_t>(file.size() - kSkip); // as the PVR loader counts it
    const auto texture = make(describeTexture(ETT_CUBE_MAP, EPF_R8G8B8A8, 16, 16, false));
    ASSERT_TRUE(read(data, describeTexture(ETT_CUBE_MAP, EPF_COMPRESSED_RGBA_PVRTC_4BPP, 16, 16, false),
                     texture.get()));
    for (uint32_t face = 0; face < 6; ++face)
        EXPECT_EQ(faceLevel(*texture, face, 0), expected[face]) << face;
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(TextureDataReadingTest, ByteOrderIsSwappedForWiderComponentsOnly) {
    struct Case {
        E_PIXEL_FORMAT format;
        // When set, bytes go in as they are. Otherwise the two bytes of an L16 component change
        // places, while RGBA8's single-byte components have nothing to swap.
        bool native;
        Bytes texture;
    };
    const Bytes file = {1, 2, 3, 4, 5, 6, 7, 8};
    const Case cases[] = {
        {EPF_L16, false, {2, 1, 4, 3, 6, 5, 8, 7}},
        {EPF_L16, true, file},
        {EPF_R8G8B8A8, false, file},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(pixel_format::getName(c.format)) + (c.native ? " native" : " swapped"));
        MemoryTextureData data(file);
        data.nativeByteOrder = c.native;
        // Either way the row uses all 8 bytes: 4 pixels of 2 or 2 pixels of 4.
        const uint32_t width = c.format == EPF_L16 ? 4 : 2;
        const auto texture = make(describeTexture(ETT_2D, c.format, width, 1, false));
        ASSERT_TRUE(read(data, describeTexture(ETT_2D, c.format, width, 1, false), texture.get()));
        EXPECT_EQ(faceLevel(*texture, 0, 0), c.texture);
    }
}

} // namespace
