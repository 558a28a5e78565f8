/*
 * Builds small bitmap fonts in memory with FntWriter, serves them through a recording host, and
 * checks the provider that turns them into glyph images, metrics and atlas blocks. A test
 * registers the file and the face first, then asks the provider for an entity, then asks that
 * entity or the provider for a glyph. The order matters because a provider remembers each answer
 * for a face, a miss included. Tests that change the font between cases therefore make a new
 * provider for each one.
 */
#include "RenderFixture.h"

#include "plume/base/Rect.h"
#include "plume/render/BitmapInfo.h"
#include "plume/text/BitmapGlyphProvider.h"
#include "plume/text/FntFontEntity.h"
#include "plume/text/Glyph.h"
#include "plume/text/TextureCache.h"
#include "support/FntWriter.h"
#include "support/PlumeRecordingHost.h"

#include <gtest/gtest.h>

#include <climits>

#include <cstring>
#include <memory>
#include <string>

namespace {

using plume::BitmapGlyphImage;
using plume::BitmapGlyphMetrics;
using plume::Rect;
using testsupport::FntFont;
using testsupport::FntGlyph;

// Red is the top byte and alpha the lowest, which matches the byte order R, G, B, A that the tests
// compare in memory.
constexpr uint32_t kRed = 0xFF0000FF;
constexpr uint32_t kGreen = 0x00FF00FF;

// A font of `count` glyphs from code 'A', each a cell of one colour with a green top-left pixel.
FntFont font(uint32_t width, uint32_t height, int count = 1) {
    FntFont f;
    f.cellWidth = width;
    f.cellHeight = height;
    f.baseline = height - 3;
    f.spacing = 1;
    f.firstCode = 'A';
    for (int i = 0; i < count; ++i) {
        FntGlyph g;
        // Both edges count, so the glyph is 10 - 2 + 1 = 9 pixels wide whatever the cell's size;
        // the advances below rest on this.
        g.left = 2;
        g.right = 10;
        g.pixels.assign(size_t(width) * height, kRed);
        // The one odd pixel shows where a glyph starts, so a shifted or flipped copy is noticed.
        g.pixels[0] = kGreen;
        f.glyphs.push_back(g);
    }
    return f;
}

// The host is declared before the provider and is therefore destroyed after it. The render handler
// is made in SetUp, before the provider.
class BitmapFontTest : public plumetest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        handler();
        // After the render handler, which makes its atlas.
        provider.reset(new plume::default_bitmap_glyph_provider(256, 256));
    }
    // Registers the font before asking for it; asking first would leave a remembered miss. A
    // second call within one test would get the first font again, whatever bytes it passes.
    plume::bitmap_font_entity* entity(const std::string& bytes, bool preload = true) {
        host.addFile("fonts/face.fnt", bytes);
        host.addFont("Face", "fonts/face.fnt", preload);
        return provider->get_font_entity("Face", false, false);
    }
    // -1 marks a missing entity, which keeps it apart from the 0 that get_char_image gives for a
    // glyph it cannot read.
    int imageOf(plume::bitmap_font_entity* e, uint32_t code, int size = 16) {
        return e ? e->get_char_image(&image, code, size, &metrics) : -1;
    }
    int errors(const std::string& text) const { return host.count(plume::HostInterface::LOG_ERROR, text); }

    testsupport::PlumeRecordingHost host;
    std::unique_ptr<plume::default_bitmap_glyph_provider> provider;
    BitmapGlyphImage image;
    BitmapGlyphMetrics metrics;
};

TEST_F(BitmapFontTest, ARepeatPacketWritesItsPixelSixTimes) {
    FntFont f = font(7, 1);
    // In 0x85 the high bit marks a repeat and the low seven bits hold the count less one: 5 + 1 =
    // 6 pixels. 0x00 is a plain run of one pixel, and 6 + 1 fills the cell of 7. The explicit
    // length of 1 keeps the zero byte, which would otherwise end the string at once.
    f.glyphs[0].packets = std::string("\x85", 1) + testsupport::fntPixel(kRed) + std::string("\x00", 1) +
                          testsupport::fntPixel(kGreen);
    ASSERT_EQ(imageOf(entity(testsupport::writeFnt(f)), 'A'), 1);
    ASSERT_EQ(image.width, 7);
    EXPECT_EQ(image.pitch, 28);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(std::memcmp(image.pixels + 4 * i, "\xFF\x00\x00\xFF", 4), 0) << i;
    EXPECT_EQ(std::memcmp(image.pixels + 24, "\x00\xFF\x00\xFF", 4), 0);
}

TEST_F(BitmapFontTest, AGlyphIsMeasuredInItsPaddedCell) {
    plume::bitmap_font_entity* e = entity(testsupport::writeFnt(font(15, 15)));
    ASSERT_NE(e, nullptr);
    EXPECT_FLOAT_EQ(e->getHeight(), 1024);
    Rect bounds;
    plume::Glyph glyph;
    EXPECT_EQ(e->get_char_info('A', 16, bounds, glyph), provider->getTextureCache()->texture());
    // (1024 / 16) x (spacing 1 + right 10 - left 2 + 1); 15 + 1 pixels make one 16-pixel cell.
    EXPECT_FLOAT_EQ(glyph.advance, 640);
    EXPECT_FLOAT_EQ(bounds.xMin, 2.0f / 16);
    EXPECT_FLOAT_EQ(bounds.xMax, 15.0f / 16);
    EXPECT_FLOAT_EQ(bounds.yMin, 12.0f / 16);
    EXPECT_FLOAT_EQ(bounds.yMax, 15.0f / 16);
    // The font has one glyph, so the codes on both sides of 'A' test both ends of the range.
    EXPECT_EQ(e->get_char_info('B', 16, bounds, glyph), nullptr) << "past the last code";
    EXPECT_EQ(e->get_char_info('@', 16, bounds, glyph), nullptr) << "before the first code";
}

TEST_F(BitmapFontTest, AnAdvancePastTheIntRangeSaturates) {
    struct Case {
        uint32_t spacing;
        int advance;
    };
    // (1024 / 16) x (spacing + right 10 - left 2 + 1), worked by hand.
    const Case cases[] = {
        {0x7FFFFFFF, INT_MAX},           // the sum itself passes the int range
        {40000000, INT_MAX},             // 64 x 40000009 = 2560000576
        {0x80000000, INT_MIN},           // spacing -2147483648
        {uint32_t(-20), 64 * (-20 + 9)}, // a negative spacing within range
        {uint32_t(-9), 0},               // a spacing that cancels the glyph's width
    };
    for (const Case& c : cases) {
        FntFont f = font(4, 4);
        f.spacing = c.spacing;
        // Every case reuses the name "Wide", so a shared provider would keep answering with the
        // first case's font.
        plume::default_bitmap_glyph_provider own(64, 64);
        host.addFile("fonts/wide.fnt", testsupport::writeFnt(f));
        host.addFont("Wide", "fonts/wide.fnt");
        ASSERT_EQ(own.get_font_entity("Wide", false, false)->get_char_image(&image, 'A', 16, &metrics), 1);
        EXPECT_EQ(metrics.advance, c.advance) << c.spacing;
    }
}

TEST_F(BitmapFontTest, OnePixelMoreOnEachAxisDecidesTheBlock) {
    struct Case {
        uint32_t cell;
        float block;
    };
    // The cell grows by one pixel before its block is chosen: 15 + 1 = 16 still fits a block of
    // 16, while 16 + 1 = 17 needs the one of 32.
    for (const Case& c : {Case{15, 16}, Case{16, 32}}) {
        plume::default_bitmap_glyph_provider own(256, 256);
        host.addFile("fonts/c.fnt", testsupport::writeFnt(font(c.cell, c.cell)));
        host.addFont("C", "fonts/c.fnt");
        Rect r;
        ASSERT_TRUE(own.getGlyphRect('A', own.get_font_entity("C", false, false), 16, &r)) << c.cell;
        EXPECT_EQ(r.xMax - r.xMin, c.block) << c.cell;
        EXPECT_EQ(r.yMax - r.yMin, c.block) << c.cell;
    }
}

TEST_F(BitmapFontTest, TheGlyphsPixelsGoToItsBlocksTopLeft) {
    // The second glyph is the one examined, as its block lies away from the first and a copy that
    // ignored the block's position would show.
    plume::bitmap_font_entity* e = entity(testsupport::writeFnt(font(4, 3, 2)));
    Rect first, second;
    ASSERT_TRUE(provider->getGlyphRect('A', e, 16, &first));
    ASSERT_TRUE(provider->getGlyphRect('B', e, 16, &second));
    EXPECT_NE(first.xMin, second.xMin);
    // Ends the cache's own lock on the atlas before the test takes one to read the pixels.
    provider->getTextureCache()->unlock();
    plume::BitmapInfo* atlas = provider->getTextureCache()->texture();
    const uint8_t* pixels = atlas->lock();
    ASSERT_NE(pixels, nullptr);
    // Four bytes a pixel and 256 pixels a row, the atlas width given in SetUp; another width there
    // needs the same change here.
    auto at = [&](float x, float y) { return pixels + (size_t(y) * 256 + size_t(x)) * 4; };
    EXPECT_EQ(std::memcmp(at(second.xMin, second.yMin), "\x00\xFF\x00\xFF", 4), 0);
    // (3, 2) is the last pixel of the 4 x 3 cell, and x = 4 below is the first one beyond it.
    EXPECT_EQ(std::memcmp(at(second.xMin + 3, second.yMin + 2), "\xFF\x00\x00\xFF", 4), 0);
    EXPECT_EQ(std::memcmp(at(second.xMin + 4, second.yMin), "\x00\x00\x00\x00", 4), 0) << "outside the cell";
    atlas->unlock();
}

TEST_F(BitmapFontTest, SizesAboveEightBitsAreBlocksOfTheirOwn) {
    plume::bitmap_font_entity* e = entity(testsupport::writeFnt(font(4, 4)));
    Rect small, large;
    ASSERT_TRUE(provider->getGlyphRect('A', e, 12, &small));
    // 268 and 12 have the same low eight bits, so a key that kept only those would hand out one
    // block for both sizes.
    ASSERT_TRUE(provider->getGlyphRect('A', e, 12 + 256, &large));
    EXPECT_NE(small.xMin, large.xMin);
    EXPECT_EQ(provider->getTextureCache()->usedCount(), 2u);
}

TEST_F(BitmapFontTest, FacesAreAskedOnceAndShareTheirFile) {
    host.addFile("fonts/face.fnt", testsupport::writeFnt(font(4, 4)));
    host.addFont("Face", "fonts/face.fnt");
    host.addFont("Outline", "fonts/outline.ttf");
    plume::bitmap_font_entity* plain = provider->get_font_entity("Face", false, false);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(provider->get_font_entity("Face", true, true), plain) << "another key, the same file";
    EXPECT_EQ(provider->get_font_entity("FACE", false, false), plain) << "keys ignore case";
    EXPECT_EQ(provider->get_font_entity("Outline", false, false), nullptr) << "not a bitmap font";
    EXPECT_EQ(provider->get_font_entity("Later", false, false), nullptr);
    // Registering the face after the failed request changes nothing, since the provider does not
    // ask the host for it again.
    host.addFont("Later", "fonts/face.fnt");
    EXPECT_EQ(provider->get_font_entity("Later", false, false), nullptr) << "the miss is remembered";
    EXPECT_EQ(host.opened.size(), 1u);
}

TEST_F(BitmapFontTest, AFontLeftOnDiskReadsEachGlyphWhenAsked) {
    plume::bitmap_font_entity* e = entity(testsupport::writeFnt(font(4, 4, 3)), false);
    // The last glyph is asked for before the first, so reading has to follow the offsets and
    // cannot rely on moving forward through the file.
    EXPECT_EQ(imageOf(e, 'C'), 1);
    EXPECT_EQ(std::memcmp(image.pixels, "\x00\xFF\x00\xFF", 4), 0);
    EXPECT_EQ(imageOf(e, 'A'), 1);
}

TEST_F(BitmapFontTest, WithoutAnAtlasNoGlyphIsGiven) {
    plume::default_bitmap_glyph_provider bare(0, 0);
    host.addFile("fonts/face.fnt", testsupport::writeFnt(font(4, 4)));
    host.addFont("Face", "fonts/face.fnt");
    Rect bounds;
    plume::Glyph glyph;
    // The entity itself is still given without an atlas; only the glyph fails, with one logged
    // error.
    EXPECT_EQ(bare.get_font_entity("Face", false, false)->get_char_info('A', 16, bounds, glyph), nullptr);
    EXPECT_EQ(errors("bitmap texture cache not initialized\n"), 1);
}

TEST_F(BitmapFontTest, DamagedFontsGiveNoGlyph) {
    const std::string good = testsupport::writeFnt(font(4, 4, 2));
    struct Case {
        const char* what;
        std::string bytes;
        int size;
    };
    std::string offsetPast = good;
    // The offsets start after the 40-byte header, four bytes each and low byte first. Entry 1 ends
    // glyph 0, and 40 + 4 + 3 is its top byte.
    offsetPast[40 + 4 + 3] = char(0xF0); // glyph 0 ends past the file
    std::string packetPast = good;
    // Two glyphs have three offsets, so the first record starts at 40 + 12 = 52, and its first
    // packet comes 4 bytes later. 0xFF is a repeat of 127 + 1 pixels.
    packetPast[52 + 4] = char(0xFF); // a run of 128 pixels in a 16-pixel cell
    FntFont zero = font(4, 4);
    zero.nominalSize = 0;
    FntFont empty = font(4, 4);
    empty.glyphs[0].pixels.clear();
    FntFont huge = font(4, 4);
    huge.cellWidth = 0x7FFFFFFF;
    std::string hugeCount = good;
    // Byte 12 belongs to the header's glyph count, which now asks for more offsets than the file
    // has room for.
    hugeCount[12] = char(0x7F);
    const Case cases[] = {
        {"cut in the header", good.substr(0, 30), 16},
        {"cut in the offsets", good.substr(0, 46), 16},
        {"cut in the record", good.substr(0, 60), 16},
        {"offset past the end", offsetPast, 16},
        {"packet past the cell", packetPast, 16},
        {"nominal size 0", testsupport::writeFnt(zero), 16},
        {"text size 0", good, 0},
        {"empty record", testsupport::writeFnt(empty), 16},
        {"a cell the record cannot fill", testsupport::writeFnt(huge), 16},
        {"a count past the file", hugeCount, 16},
    };
    for (const Case& c : cases) {
        plume::default_bitmap_glyph_provider own(64, 64);
        host.addFile("fonts/bad.fnt", c.bytes);
        host.addFont("Bad", "fonts/bad.fnt");
        plume::bitmap_font_entity* e = own.get_font_entity("Bad", false, false);
        // A damaged file still yields an entity. The damage shows when a glyph is asked for: as 0
        // from get_char_image and as false from getGlyphRect, so no atlas block is given for it.
        ASSERT_NE(e, nullptr) << c.what;
        EXPECT_EQ(e->get_char_image(&image, 'A', c.size, &metrics), 0) << c.what;
        Rect r;
        EXPECT_FALSE(own.getGlyphRect('A', e, c.size, &r)) << c.what;
    }
}

} // namespace
