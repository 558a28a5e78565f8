/*
 * Writes movies with bitmap tags, loads them and checks what the loader hands to the render
 * handler. CapturingHandler stands in for the usual handler: it copies the kind, size and pixels
 * of each request and then lets the real one build the bitmap. Tests therefore see decoded pixels
 * as they were before any texture was made. Requests are numbered in the order of the tags, so
 * made(0) belongs to the first bitmap in the movie.
 */
#include "MovieFixture.h"
#include "RenderFixture.h"

#include "plume/base/Image.h"
#include "plume/base/MemBuffer.h"
#include "plume/movie/BitmapCharacter.h"

#include "lumora/video/ITexture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using plume::BitmapInfo;

// The engine's render handler, remembering what each bitmap was made from.
class CapturingHandler : public plume::render_handler_lumora {
public:
    using render_handler_lumora::render_handler_lumora;

    struct Made {
        int kind;
        int width;
        int height;
        std::vector<int> pixels; // the image's bytes, or the prepared data
    };

    // The pixels are copied before the call is passed on, so the record does not depend on how
    // long the loader keeps its image.
    BitmapInfo* createBitmapInfo(const BitmapInfo::Params& params) override {
        Made made{params.kind, params.width, params.height, {}};
        // The cast gives both branches one type, Image*. It loses the channel count, which is why
        // that is worked out again from params.rgba.
        const plume::Image* image = params.rgba ? static_cast<plume::Image*>(params.rgba) : params.rgb;
        if (image) {
            auto* source = const_cast<plume::Image*>(image);
            const int channels = params.rgba ? 4 : 3;
            // Going row by row and taking only width x channels bytes leaves any padding between
            // rows out of the record.
            for (int y = 0; y < source->height(); ++y)
                made.pixels.insert(made.pixels.end(), source->scanline(y),
                                   source->scanline(y) + source->width() * channels);
        }
        if (params.data) made.pixels.assign(params.data->data(), params.data->data() + params.data->size());
        made_.push_back(made);
        return render_handler_lumora::createBitmapInfo(params);
    }

    std::vector<Made> made_;
};

class PlumeBitmapTagsTest : public plumetest::RenderTest, public plumetest::MovieReader {
protected:
    // The base class comes first because the handler needs its driver; the capturing handler then
    // becomes the global one.
    void SetUp() override {
        RenderTest::SetUp();
        plume::InitializationParameters params;
        params.driver = driver();
        capturing_.reset(new CapturingHandler(params, kEffectsName));
        plume::setRenderHandler(capturing_.get());
    }
    // The player goes first, while the handler its bitmaps came from still exists. The global
    // pointer is cleared before the handler is destroyed, and the base class is torn down last.
    void TearDown() override {
        player = nullptr;
        plume::setRenderHandler(nullptr);
        capturing_.reset();
        RenderTest::TearDown();
    }
    // Adds the closing End tag itself, so a test must not, and can use a writer only once.
    plume::MovieDefImpl* read(swf::SwfWriter& writer) {
        writer.tags.end();
        return load(writer.write());
    }
    // at() throws on an index that was never recorded, so a missing bitmap fails the test instead
    // of reading past the list.
    const CapturingHandler::Made& made(size_t index) const { return capturing_->made_.at(index); }
    size_t madeCount() const { return capturing_->made_.size(); }

    std::unique_ptr<CapturingHandler> capturing_;
};

TEST_F(PlumeBitmapTagsTest, Lossless2FormatFiveTurnsPremultipliedPixelsStraight) {
    swf::SwfWriter writer;
    writer.tags.defineBitsLossless(36, 1, 5, 2, 1, std::string{char(128), 64, 32, 0, 0, 10, 20, 30});
    plume::MovieDefImpl* movie = read(writer);
    ASSERT_EQ(madeCount(), 1u);
    EXPECT_EQ(made(0).kind, BitmapInfo::KIND_RGBA);
    // The tag stores alpha first and colours multiplied by it; the image wants plain colours with
    // alpha last. 64 x 255 / 128 = 127.5 gives 127, and 32 x 255 / 128 = 63.75 gives 63. At alpha
    // 0 there is nothing to divide by, and the pixel becomes all zeros.
    EXPECT_EQ(made(0).pixels, (std::vector<int>{127, 63, 0, 128, 0, 0, 0, 0}));
    ASSERT_TRUE(movie->getBitmapCharacter(1));
    EXPECT_EQ(movie->getBitmapInfoCount(), 1) << "the bitmap's info joins the movie's list";
    plume::Rect bound;
    movie->getBitmapCharacter(1)->getBound(&bound);
    EXPECT_EQ(bound.xMax, 2);
    EXPECT_EQ(bound.yMax, 1);
}

TEST_F(PlumeBitmapTagsTest, FormatFourIsFiveSixFiveInPaddedRows) {
    swf::SwfWriter writer;
    // One pixel a row: 2 bytes and 2 of padding; v = 0xF81F, then v = 0x07E0.
    writer.tags.defineBitsLossless(20, 1, 4, 1, 2,
                                   std::string{0x1F, char(0xF8), 0, 0, char(0xE0), 0x07, 0, 0});
    read(writer);
    ASSERT_EQ(madeCount(), 1u);
    EXPECT_EQ(made(0).kind, BitmapInfo::KIND_RGB);
    // 0xF81F has red 31, green 0 and blue 31, and 31 x 8 = 0xF8. 0x07E0 has green 63, and 63 x 4 =
    // 0xFC. The low bits stay zero, so a full channel does not reach 0xFF.
    EXPECT_EQ(made(0).pixels, (std::vector<int>{0xF8, 0, 0xF8, 0, 0xFC, 0}));
}

TEST_F(PlumeBitmapTagsTest, FormatThreeLooksUpItsTableAndAnIndexPastItGivesZeros) {
    swf::SwfWriter writer;
    std::string data;
    for (int entry = 0; entry < 4; ++entry)
        data += std::string{char(entry * 10), char(entry * 10 + 1), char(entry * 10 + 2), char(200)};
    data += std::string{2, char(200), 0, 0}; // one row of two indices, padded
    // The final 3 is the table's size less one, for four entries.
    writer.tags.defineBitsLossless(36, 1, 3, 2, 1, data, 3);
    read(writer);
    ASSERT_EQ(madeCount(), 1u);
    // Index 2 gives 20, 21, 22, 200 just as stored: table colours are not divided by their alpha,
    // unlike the pixels of format 5. Index 200 lies past the four entries.
    EXPECT_EQ(made(0).pixels, (std::vector<int>{20, 21, 22, 200, 0, 0, 0, 0}));
}

TEST_F(PlumeBitmapTagsTest, JpegDataBecomesAOnePixelPlaceholder) {
    swf::SwfWriter writer;
    writer.tags.defineBitsJpeg(21, 1, std::string(200, char(0xFF))); // a 200 x 100 image's bytes
    writer.tags.defineBitsJpeg(35, 2, std::string(10, '\0'));
    plume::MovieDefImpl* movie = read(writer);
    ASSERT_EQ(madeCount(), 2u);
    EXPECT_EQ(made(0).width, 1);
    EXPECT_EQ(made(0).height, 1);
    EXPECT_EQ(countLines("plume is not linked to jpeglib -- can't load jpeg image data!\n"), 1);
    EXPECT_EQ(countLines("plume is not linked to jpeglib/zlib -- can't load jpeg/zipped image data!\n"), 1);
    // The character is still defined, so later tags can refer to it although its image was not
    // decoded.
    EXPECT_TRUE(movie->getBitmapCharacter(2));
}

TEST_F(PlumeBitmapTagsTest, TheBitmapTagReadsItsStatedBytes) {
    swf::SwfWriter writer;
    std::string sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen.push_back(char(i + 1));
    // The stated length is 16, so the four bytes of "more" must not reach the bitmap.
    writer.tags.bitmapData(1, 2, 2, false, sixteen + "more", 16);
    writer.tags.bitmapData(2, 2, 2, true, sixteen);
    read(writer);
    ASSERT_EQ(madeCount(), 2u);
    EXPECT_EQ(made(0).kind, BitmapInfo::KIND_ENCODED);
    EXPECT_EQ(made(0).width, 2);
    std::vector<int> expected(sixteen.begin(), sixteen.end());
    EXPECT_EQ(made(0).pixels, expected);
    EXPECT_EQ(made(1).pixels, expected) << "inflated into L bytes";
    EXPECT_FALSE(loggedStart("error: inflate_wrapper")) << "the block ends within its L bytes";
}

TEST_F(PlumeBitmapTagsTest, SizesTheTagCannotHoldGivePlaceholders) {
    swf::SwfWriter writer;
    // 65535 x 65535 x 4 is 17179344900 bytes, more than 32 bits can hold, so a size worked out in
    // 32 bits would wrap to a smaller one.
    writer.tags.defineBitsLossless(36, 1, 5, 65535, 65535, std::string(16, '\0'));
    // 0xFFFFFFFF is 4294967295 unsigned but -1 as a signed 32-bit number; the log lines below
    // expect the unsigned reading. The next tag makes the same claim for compressed data.
    writer.tags.bitmapData(2, 64, 64, false, std::string(8, 'x'), 0xFFFFFFFFll);
    writer.tags.bitmapData(3, 64, 64, true, std::string(8, 'x'), 0xFFFFFFFFll);
    writer.tags.defineBitsLossless(20, 4, 7, 65535, 65535, std::string(16, '\0'));
    plume::MovieDefImpl* movie = read(writer);
    ASSERT_EQ(madeCount(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(made(i).kind, BitmapInfo::KIND_ALPHA) << "a placeholder, " << i;
        EXPECT_TRUE(made(i).pixels.empty());
    }
    EXPECT_EQ(made(0).width, 65535) << "the placeholder keeps the nominal size";
    EXPECT_TRUE(loggedStart("error: bitmap 1 of 65535 x 65535 pixels cannot come from"));
    EXPECT_EQ(
        countLines(
            "error: bitmap 2 claims 4294967295 bytes of data that its tag cannot hold; placeholder used\n"),
        1);
    EXPECT_EQ(
        countLines(
            "error: bitmap 3 claims 4294967295 bytes of data that its tag cannot hold; placeholder used\n"),
        1);
    EXPECT_TRUE(movie->getBitmapCharacter(3));
    EXPECT_EQ(countLines("error: bitmap 4 has the unknown format 7; placeholder used\n"), 1);
}

TEST_F(PlumeBitmapTagsTest, AnExportedBitmapTakesTheHostsTextureAndSize) {
    plume::smart_ptr<BitmapInfo> source(plume::createPlaceholderBitmapInfo(1, 1));
    source->layout();
    lumora::video::ITexture* texture = source->getTexture();
    ASSERT_TRUE(texture);
    // Taken before the host is given the texture, so the check at the end covers every reference
    // still held after loading.
    const int before = texture->getReferenceCount();
    plume::HostInterface::Size size;
    size.width = 64;
    size.height = 32;
    size.textureWidth = 4;
    size.textureHeight = 2;
    // The texture is registered before the movie is read, under the name that the export tag gives
    // to character 5.
    host.addTexture("logo", texture, size);
    swf::SwfWriter writer;
    writer.tags.defineBitsLossless(36, 5, 5, 1, 1, std::string(4, '\0'));
    writer.tags.exportAssets({{5, "logo"}});
    plume::MovieDefImpl* movie = read(writer);
    BitmapInfo* info = movie->getBitmapCharacter(5)->getBitmapInfo();
    // The host's texture replaces the tag's own single pixel, and the size comes from the host
    // too. The scale is the used part of the 8 x 8 texture: 4 / 8 = 0.5 across and 2 / 8 = 0.25
    // down.
    EXPECT_EQ(info->getTexture(), texture);
    EXPECT_EQ(info->getWidth(), 64);
    EXPECT_EQ(info->getHeight(), 32);
    EXPECT_EQ(info->getScaleU(), 0.5f) << "4 of the texture's 8 texels";
    EXPECT_EQ(info->getScaleV(), 0.25f);
    EXPECT_EQ(texture->getReferenceCount(), before + 1) << "the host's reference is given back";
}

} // namespace
