/*
 * Tests how glyph bitmaps are packed into one atlas texture and how font files are found, opened
 * and shared. The texture cache hands out regions in cells of 16 pixels, the glyph cache on top
 * keys them by code, face, size and effect, and evicts or resets when the atlas is full. The
 * provider turns font names into faces and reports failures to the host's log, which the tests
 * count. Rects from the glyph cache stay valid only until their region is given to another glyph.
 */
#include "RenderFixture.h"

#include "plume/base/HostInterface.h"
#include "plume/base/Rect.h"
#include "plume/base/String.h"
#include "plume/text/FreeTypeGlyphProvider.h"
#include "plume/text/GlyphTextureCache.h"
#include "support/PlumeCountingHooks.h"
#include "support/PlumeRecordingHost.h"
#include "support/TrueTypeWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

using plume::GlyphEffect;
using plume::GlyphTextureCache;
using plume::Rect;
using plume::TextureCache;

// A font installed on the system, not part of the tests' own data; without it the fixture stops in
// SetUp with this path as the message.
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TEST(TextureCacheTest, AllocationSplitsTheRestRightAndBelow) {
    TextureCache cache(1024, 512, 1);
    ASSERT_EQ(cache.freeBlocks().size(), 1u);
    // Sizes are counted in cells: 1024 / 16 = 64 and 512 / 16 = 32.
    EXPECT_EQ(cache.freeBlocks()[0]->width, 64);
    EXPECT_EQ(cache.freeBlocks()[0]->height, 32);
    // Wider than the atlas, so it fails, and the failed request must leave the free list as it
    // was.
    EXPECT_EQ(cache.allocate(2048, 16), nullptr);
    EXPECT_EQ(cache.freeBlocks().size(), 1u);
    TextureCache::region* block = cache.allocate(32, 16);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(cache.cellIndex(block), 0);
    ASSERT_EQ(cache.freeBlocks().size(), 2u);
    // The 2 x 1 cells taken from the top left leave 62 x 1 to their right and 64 x 31 below. That
    // is 62 + 1984 = 2046 cells, all of the 2048 but the two in use.
    EXPECT_EQ(cache.freeBlocks()[0]->width, 62);
    EXPECT_EQ(cache.freeBlocks()[0]->height, 1);
    EXPECT_EQ(cache.freeBlocks()[1]->width, 64);
    EXPECT_EQ(cache.freeBlocks()[1]->height, 31);
}

class GlyphCacheTest : public plumetest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        handler();
        face.reset(plume::face_entity::open(kFont));
        ASSERT_TRUE(face) << kFont;
    }
    Rect rect(GlyphTextureCache& cache, uint32_t code, int size, GlyphEffect effect = GlyphEffect()) {
        Rect r;
        // -1 is no atlas position, so a rect the cache fails to fill stands out.
        r.xMin = r.xMax = r.yMin = r.yMax = -1;
        cache.getGlyphRect(code, face.get(), size, effect, &r);
        return r;
    }
    std::unique_ptr<plume::face_entity> face;
};

TEST_F(GlyphCacheTest, AGlyphTakesOneCellAndABlurWidensItsRegion) {
    GlyphTextureCache cache(256, 256, 1);
    const Rect plain = rect(cache, 'A', 12);
    EXPECT_EQ(plain.xMax - plain.xMin, 16);
    EXPECT_EQ(plain.yMax - plain.yMin, 16);
    GlyphEffect blur;
    blur.blurX = 3;
    const Rect blurred = rect(cache, 'A', 12, blur);
    // The blur spreads sideways only: the glyph no longer fits 16 pixels across and takes two
    // cells, while its height stays at one.
    EXPECT_EQ(blurred.xMax - blurred.xMin, 32);
    EXPECT_EQ(blurred.yMax - blurred.yMin, 16);
    EXPECT_NE(blurred.xMin, plain.xMin) << "its own key and region";
}

TEST_F(GlyphCacheTest, TheGlyphScaleRendersLarger) {
    GlyphTextureCache cache(256, 256, 2);
    const Rect r = rect(cache, 'A', 12);
    // 12 at scale 2 is rendered as 24 pixels, which needs two cells each way.
    EXPECT_EQ(r.xMax - r.xMin, 32);
    EXPECT_EQ(r.yMax - r.yMin, 32);
}

TEST(GlyphGlowTest, AGlowOfOneWeighsItsOffsets) {
    EXPECT_EQ(GlyphTextureCache::glowWeight(1, 1, 1), 255);
    EXPECT_EQ(GlyphTextureCache::glowWeight(1, 0, 1), 213);
    EXPECT_EQ(GlyphTextureCache::glowWeight(1, 0, 0), 0);
}

TEST_F(GlyphCacheTest, KeysHoldTheWholeCodeAndSize) {
    GlyphTextureCache cache(512, 512, 1);
    const Rect a = rect(cache, 'A', 12);
    // Same low 16 bits of the code, same low 8 bits of the size: other glyphs all the same.
    const Rect wide = rect(cache, 0x10000 + 'A', 12);
    // 268 is 256 + 12, so a key that kept the size in a byte would return the small glyph.
    const Rect large = rect(cache, 'A', 268);
    EXPECT_EQ(cache.usedCount(), 3u);
    EXPECT_NE(wide.xMin, a.xMin);
    EXPECT_GT(large.xMax - large.xMin, 16);
}

TEST_F(GlyphCacheTest, AFullAtlasIsResetAndTheGlyphGoesTopLeft) {
    GlyphTextureCache cache(32, 32, 1);
    // Four glyphs of one 16 x 16 cell each fill the 32 x 32 atlas exactly.
    for (char c : {'A', 'B', 'C', 'D'})
        rect(cache, uint32_t(c), 12);
    ASSERT_EQ(cache.usedCount(), 4u);
    ASSERT_TRUE(cache.freeBlocks().empty());
    // Wider than every region in use, so nothing can be evicted for it.
    GlyphEffect blur;
    blur.blurX = 8;
    const Rect r = rect(cache, 'E', 12, blur);
    EXPECT_EQ(r.xMin, 0);
    EXPECT_EQ(r.yMin, 0);
    EXPECT_EQ(r.xMax, 32);
    // The reset forgets the four earlier glyphs, so their rects no longer show what they were
    // asked for.
    EXPECT_EQ(cache.usedCount(), 1u);
}

TEST_F(GlyphCacheTest, ANonSquareAtlasPlacesGlyphsSideBySide) {
    GlyphTextureCache cache(32, 16, 1);
    ASSERT_NE(cache.texture()->lock(), nullptr) << "the driver makes the 32 x 16 texture";
    cache.texture()->unlock();
    const Rect a = rect(cache, 'A', 12);
    const Rect b = rect(cache, 'B', 12);
    EXPECT_EQ(a.xMin, 0);
    // The atlas is one cell high, so the second glyph has to go to the right; a cache that took it
    // for square would place it below.
    EXPECT_EQ(b.xMin, 16);
    EXPECT_EQ(b.xMax, 32);
    EXPECT_EQ(b.yMax, 16);
}

TEST_F(GlyphCacheTest, AHitKeepsItsStampSoEvictionTakesTheOldest) {
    GlyphTextureCache cache(32, 32, 1);
    const Rect a = rect(cache, 'A', 12);
    for (char c : {'B', 'C', 'D'})
        rect(cache, uint32_t(c), 12);
    // Asking again finds "A" in the cache but does not make it newer, so it is still the first to
    // go when "E" needs a cell.
    rect(cache, 'A', 12);
    ASSERT_EQ(cache.usedCount(), 4u);
    const Rect e = rect(cache, 'E', 12);
    EXPECT_EQ(cache.usedCount(), 4u);
    EXPECT_EQ(e.xMin, a.xMin);
    EXPECT_EQ(e.yMin, a.yMin);
    EXPECT_EQ(cache.find(GlyphTextureCache::makeKey('A', face.get(), 12, GlyphEffect())), nullptr);
    // "B" came second and survives: one region was enough, so just the oldest entry is dropped.
    EXPECT_NE(cache.find(GlyphTextureCache::makeKey('B', face.get(), 12, GlyphEffect())), nullptr);
}

TEST_F(GlyphCacheTest, AGlyphIsWrittenOnePixelInsideItsRegion) {
    GlyphTextureCache cache(64, 64, 1);
    const Rect r = rect(cache, 'A', 12);
    // The cache lets go of the texture before the test locks it for reading.
    cache.unlock();
    plume::BitmapInfo* atlas = cache.texture();
    ASSERT_NE(atlas, nullptr);
    const uint8_t* pixels = atlas->lock();
    ASSERT_NE(pixels, nullptr);
    int inked = 0, edge = 0;
    for (int y = int(r.yMin); y < int(r.yMax); ++y)
        for (int x = int(r.xMin); x < int(r.xMax); ++x) {
            // One byte per pixel in rows of 64, the width of the atlas.
            const int value = pixels[y * 64 + x];
            inked += value > 0;
            // Looks at the left column and top row of the region, which stay blank so that the
            // glyph begins one pixel in.
            if (x == int(r.xMin) || y == int(r.yMin)) edge += value > 0;
        }
    // Guards the next check: a glyph that was never drawn would leave the edge blank too.
    EXPECT_GT(inked, 10);
    EXPECT_EQ(edge, 0);
    atlas->unlock();
}

class FreeTypeProviderTest : public plumetest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        handler();
    }
    // Counts errors with exactly this text, so a test can tell a failure logged once from one
    // logged at each try.
    int errors(const std::string& text) const { return host.count(plume::HostInterface::LOG_ERROR, text); }
    testsupport::PlumeRecordingHost host;
};

TEST_F(FreeTypeProviderTest, AnUnknownFontIsLoggedOnceAndRemembered) {
    plume::FreeTypeGlyphProvider provider(64, 64, 1);
    EXPECT_EQ(provider.getFaceEntity("Nowhere", false, false), nullptr);
    // The second request must be answered from memory; the count of 1 below would otherwise be 2.
    EXPECT_EQ(provider.getFaceEntity("Nowhere", false, false), nullptr);
    EXPECT_EQ(errors("can't find font file 'Nowhere'\n"), 1);
}

TEST_F(FreeTypeProviderTest, AFontFileIsOpenedOnceForEveryNameThatUsesIt) {
    std::ifstream in(kFont, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    host.addFile("fonts/sans.ttf", bytes);
    host.addFont("Sans", "fonts/sans.ttf");
    host.addFont("SansB", "fonts/sans.ttf");
    plume::FreeTypeGlyphProvider provider(64, 64, 1);
    plume::face_entity* plain = provider.getFaceEntity("Sans", false, false);
    ASSERT_NE(plain, nullptr);
    // The same pointer, not just an equal face: faces are shared by file, and the host saw a
    // single open.
    EXPECT_EQ(provider.getFaceEntity("SansB", false, false), plain);
    EXPECT_EQ(host.opened.size(), 1u);
    ASSERT_NE(provider.getGlyphCache(), nullptr);
    Rect r;
    provider.getGlyphCache()->getGlyphRect('A', plain, 12, GlyphEffect(), &r);
    EXPECT_EQ(r.xMax - r.xMin, 16);
}

TEST_F(FreeTypeProviderTest, ATruncatedFontIsLoggedAtEveryTry) {
    std::ifstream in(kFont, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The host does find this file, but 100 bytes are too few for a font, so the failure comes
    // from opening it and not from the lookup.
    host.addFile("fonts/cut.ttf", bytes.substr(0, 100));
    host.addFont("Cut", "fonts/cut.ttf");
    // An atlas size of 0 x 0 gives a provider without a glyph cache.
    plume::FreeTypeGlyphProvider provider(0, 0, 1);
    EXPECT_EQ(provider.getGlyphCache(), nullptr);
    EXPECT_EQ(provider.getFaceEntity("Cut", false, false), nullptr);
    EXPECT_EQ(provider.getFaceEntity("Cut", false, false), nullptr);
    // Unlike a name that cannot be found, a file that fails to open is not remembered, so two
    // requests log two errors.
    EXPECT_EQ(errors("some error opening font 'fonts/cut.ttf'\n"), 2);
}

// A glyph of 6,625 pixels a side is not rendered, in its own texture or in the atlas.
TEST_F(FreeTypeProviderTest, AGlyphFarLargerThanItsSizeIsNotRendered) {
    host.addFile("fonts/huge.ttf", testsupport::trueTypeFile(testsupport::hugeGlyphTrueTypeFont()));
    host.addFont("Huge", "fonts/huge.ttf");
    size_t taken = 0;
    {
        // The hooks count for the length of this block, which covers both ways of rendering; the
        // total is read before they go out of scope.
        testsupport::PlumeCountingHooks counting;
        plume::FreeTypeGlyphProvider own(0, 0, 1);
        Rect bounds;
        float advance = 0;
        EXPECT_EQ(own.getCharImage('A', "Huge", false, false, 20, &bounds, &advance), nullptr);
        plume::FreeTypeGlyphProvider atlas(64, 64, 1);
        plume::face_entity* face = atlas.getFaceEntity("Huge", false, false);
        ASSERT_NE(face, nullptr);
        atlas.getGlyphCache()->getGlyphRect('A', face, 20, GlyphEffect(), &bounds);
        taken = counting.allocatedBytes();
    }
    // At one byte a pixel, 6,625 x 6,625 is about 42 MiB, so even one rendering of the glyph would
    // exceed this 16 MiB limit.
    EXPECT_LT(taken, size_t(16) << 20);
}

// The writer's own font: FreeType opens it, reads its metrics and renders its glyphs by their codes.
TEST_F(FreeTypeProviderTest, AWrittenTrueTypeFontOpensWithItsMetricsAndGlyphs) {
    host.addFile("fonts/face.ttf", testsupport::trueTypeFile(testsupport::sampleTrueTypeFont()));
    host.addFont("Face", "fonts/face.ttf");
    plume::FreeTypeGlyphProvider provider(0, 0, 1);
    plume::FaceMetrics metrics;
    ASSERT_TRUE(provider.getFaceMetrics("Face", false, false, &metrics));
    EXPECT_EQ(metrics.unitsPerEm, 1024);
    EXPECT_EQ(metrics.ascender, 800);
    EXPECT_EQ(metrics.descender, -200);
    // Advances of 600 and 700 font units come back in 1024 units per em, to a pixel at 20 pixels.
    // "I" renders to rows of no width.
    for (const auto& glyph : {std::make_pair(uint32_t('A'), 600.0f), std::make_pair(uint32_t('C'), 700.0f),
                              std::make_pair(uint32_t('I'), 200.0f)}) {
        Rect bounds;
        float advance = 0;
        EXPECT_NE(provider.getCharImage(glyph.first, "Face", false, false, 20, &bounds, &advance), nullptr);
        // At 20 pixels an advance is rounded to a whole pixel, which is 1024 / 20 = 51.2 units.
        // 600 units are 11.7 pixels; rounded to 12 they come back as 614.4, within that tolerance.
        EXPECT_NEAR(advance, glyph.second, 1024.0f / 20);
    }
    EXPECT_EQ(errors("some error opening font 'fonts/face.ttf'\n"), 0);
}

} // namespace
