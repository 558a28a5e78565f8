/*
 * Checks the images and measures the glyph provider gives for characters of a real font against
 * what FreeType reports directly. The fixture serves the font's bytes through the recording host
 * under the name Sans, and image() asks for one glyph and keeps its bounds and advance for the
 * test to compare. Some tests use a shared atlas, one gives each glyph its own texture, and the
 * last two read files from the sandbox's bundle directory instead.
 */
#include "RenderFixture.h"

#include "plume/base/Rect.h"
#include "plume/base/String.h"
#include "plume/player/Init.h"
#include "plume/render/BitmapInfo.h"
#include "plume/text/FreeTypeGlyphProvider.h"
#include "plume/text/GlyphTextureCache.h"
#include "support/PlumeRecordingHost.h"
#include "twf/fs/Stream.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

using plume::FreeTypeGlyphProvider;
using plume::Rect;

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A font that cannot be opened yields an empty string, which SetUp turns into a failure that names
// the path.
std::string fontBytes() {
    std::ifstream in(kFont, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What FreeType itself reports for a glyph, read apart from the provider.
struct Reference {
    FT_Glyph_Metrics metrics{};
    FT_Bitmap bitmap{};
    std::string pixels;
};

Reference reference(uint32_t code, int size) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    Reference out;
    if (FT_Init_FreeType(&library) != 0) return out;
    if (FT_New_Face(library, kFont, 0, &face) == 0 && FT_Set_Pixel_Sizes(face, 0, FT_UInt(size)) == 0 &&
        FT_Load_Char(face, code, FT_LOAD_RENDER) == 0) {
        // The glyph slot belongs to the face, so its values are copied before the face is
        // released. The pixel pointer would dangle after that and is set to null.
        out.metrics = face->glyph->metrics;
        out.bitmap = face->glyph->bitmap;
        out.bitmap.buffer = nullptr;
    }
    // The face goes before the library it was opened from. If a step above failed, the result
    // stays all zero.
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(library);
    return out;
}

// FreeType gives the advance in 64ths of a pixel, and the factor 16 turns it into units of 1024 to
// the em. An advance of 8 pixels at size 12 is 512, and 512 * 16 / 12 is about 682.7, the same as
// 8 / 12 of 1024.
float fontUnits(const Reference& r, int size) {
    return float(r.metrics.horiAdvance) * 16.0f / float(size);
}

class CharImageTest : public plumetest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        handler();
        bytes = fontBytes();
        ASSERT_FALSE(bytes.empty()) << kFont;
        host.addFile("fonts/sans.ttf", bytes);
        host.addFont("Sans", "fonts/sans.ttf");
    }
    plume::BitmapInfo* image(FreeTypeGlyphProvider& provider, uint32_t code, int size) {
        // Both outputs are reset so that a test cannot pass on values left by the glyph before; -1
        // stands for an advance that was not written.
        bounds = Rect();
        advance = -1;
        return provider.getCharImage(code, "Sans", false, false, size, &bounds, &advance);
    }
    int errors(const std::string& text) const { return host.count(plume::HostInterface::LOG_ERROR, text); }

    testsupport::PlumeRecordingHost host;
    std::string bytes;
    Rect bounds;
    float advance = -1;
};

TEST_F(CharImageTest, WithAnAtlasTheGlyphIsMeasuredInItsCell) {
    FreeTypeGlyphProvider provider(256, 256, 1);
    EXPECT_EQ(image(provider, 'A', 12), provider.getGlyphCache()->texture());
    const Reference a = reference('A', 12);
    // The glyph plus a pixel each side, in 16-pixel cells.
    const float cellWidth = 16, cellHeight = 16;
    // The 16-pixel cell assumed above holds only if the padded glyph fits into it, so this is
    // checked before the bounds.
    ASSERT_LE(a.metrics.width / 64 + 2, 16);
    // 128 is two pixels in 64ths. A glyph 8 pixels wide gives (512 + 128) / 64 = 10, and 10 / 16 =
    // 0.625 of the cell.
    EXPECT_FLOAT_EQ(bounds.xMax, float((a.metrics.width + 128) / 64) / cellWidth);
    EXPECT_FLOAT_EQ(bounds.yMax, float((a.metrics.height + 128) / 64) / cellHeight);
    // The baseline as a share of the padded height. For a glyph 9 pixels high that stands on it,
    // this is 640 / 704 of yMax, or 10 / 16 when yMax is 11 / 16.
    EXPECT_FLOAT_EQ(bounds.yMin,
                    float(a.metrics.horiBearingY + 64) / float(a.metrics.height + 128) * bounds.yMax);
    EXPECT_FLOAT_EQ(advance, fontUnits(a, 12));
}

TEST_F(CharImageTest, WithoutAnAtlasTheGlyphHasATextureOfItsOwn) {
    FreeTypeGlyphProvider provider(0, 0, 1);
    plume::BitmapInfo* texture = image(provider, 'W', 20);
    ASSERT_NE(texture, nullptr);
    const Reference w = reference('W', 20);
    // Sides double until the bitmap fits: a pitch of 19 needs a width of 32. The texture is sized
    // by the pitch, the bounds by the width of the glyph.
    int width = 4, height = 1;
    while (width < w.bitmap.pitch)
        width *= 2;
    while (height < int(w.bitmap.rows))
        height *= 2;
    EXPECT_EQ(texture->getWidth(), width);
    EXPECT_EQ(texture->getHeight(), height);
    EXPECT_FLOAT_EQ(bounds.xMax, float(w.bitmap.width) / float(width));
    EXPECT_FLOAT_EQ(bounds.yMax, float(w.bitmap.rows) / float(height));
    EXPECT_EQ(image(provider, 'W', 20), texture) << "kept with the face";
}

TEST_F(CharImageTest, GlyphsAreKeyedOnTheWholeCodeAndSize) {
    FreeTypeGlyphProvider provider(256, 256, 1);
    // A 32-bit key of the code plus the size above bit 16 makes U+10041 at 12 'A' at 13; a code cut to
    // 16 bits makes it 'A' at 12.
    const float wide = fontUnits(reference(0x10041, 12), 12);
    // The final check can only tell the glyphs apart if their advances differ in this font, so
    // that is made sure of first.
    ASSERT_NE(wide, fontUnits(reference('A', 13), 13));
    ASSERT_NE(wide, fontUnits(reference('A', 12), 12));
    // The two glyphs that could be mistaken for the wide one are cached first; a clashing key
    // would then return one of their advances.
    image(provider, 'A', 13);
    image(provider, 'A', 12);
    image(provider, 0x10041, 12);
    EXPECT_FLOAT_EQ(advance, wide);
}

TEST_F(CharImageTest, AnUnknownFontGivesNoImage) {
    FreeTypeGlyphProvider provider(256, 256, 1);
    EXPECT_EQ(provider.getCharImage('A', "Nowhere", false, false, 12, &bounds, &advance), nullptr);
    EXPECT_EQ(errors("can't find font file 'Nowhere'\n"), 1);
}

TEST_F(CharImageTest, AFontTheHostLeavesOnDiskIsOpenedThroughTheFileSystem) {
    sandbox_.makeDirectory("bundle/fonts");
    sandbox_.write("bundle/fonts/disk.ttf", bytes);
    // With false the host knows the path but does not serve the bytes, which sends the provider to
    // the file system.
    host.addFont("Disk", "fonts/disk.ttf", false);
    host.addFont("Gone", "fonts/gone.ttf", false);
    FreeTypeGlyphProvider provider(256, 256, 1);
    plume::face_entity* face = provider.getFaceEntity("Disk", false, false);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->path, "fonts/disk.ttf");
    EXPECT_TRUE(host.opened.empty()) << "not read through the host";
    // No file was written for this font, so opening it fails with one logged error and no face.
    EXPECT_EQ(provider.getFaceEntity("Gone", false, false), nullptr);
    EXPECT_EQ(errors("some error opening font 'fonts/gone.ttf'\n"), 1);
}

TEST_F(CharImageTest, OpenFileStreamReadsFromTheBundle) {
    sandbox_.write("bundle/menu.swf", "FWS!");
    std::unique_ptr<twf::IOStream> stream(plume::openFileStream("menu.swf"));
    ASSERT_NE(stream, nullptr);
    ASSERT_TRUE(stream->isOpened());
    // Zero-filled and longer than the four bytes of the file, so the text compared below is
    // terminated.
    char read[8] = {};
    EXPECT_EQ(stream->read(read, sizeof read), 4);
    EXPECT_EQ(std::string(read), "FWS!");
    std::unique_ptr<twf::IOStream> missing(plume::openFileStream("none.swf"));
    // A missing file may give either no stream or one that is not open, and both are accepted.
    EXPECT_TRUE(!missing || !missing->isOpened());
}

} // namespace
