/*
 * Builds small SWF movies in memory from font, text and settings tags, loads them through the
 * player and checks what the definitions hold and what displaying a text sends to the recording
 * renderer. The free helpers describe tag contents, the fixture writes them into a movie and looks
 * the definitions up again by id. Text records name glyphs by their position in the font's list,
 * while lookups and kerning go by character code, so the order of the glyphs in the sample font
 * matters to the expected numbers.
 */
#include "MovieFixture.h"

#include "plume/display/GenericCharacter.h"
#include "plume/shapes/ShapeCharacterDef.h"
#include "plume/text/BitmapGlyphProvider.h"
#include "plume/text/Font.h"
#include "plume/text/Glyph.h"
#include "plume/text/GlyphProviders.h"
#include "plume/text/TextCharacterDef.h"
#include "plume/text/TextureCache.h"
#include "support/FntWriter.h"
#include "support/PlumeRecordingRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using plume::Font;
using plume::TextCharacterDef;

// Both ids are looked up through the same getCharacterDef of one movie, so they must differ.
constexpr uint16_t kFontId = 1;
constexpr uint16_t kTextId = 2;
constexpr int kDefineFont = 10;
constexpr int kDefineFont2 = 48;
constexpr int kDefineFont3 = 75;

// The outline is the same 512 unit square for each code, standing on the baseline because y runs
// downwards from -512 to 0. Tests therefore tell glyphs apart by index, advance or position, not
// by shape.
swf::FontGlyph glyph(uint16_t code, int16_t advance) {
    swf::FontGlyph g;
    g.code = code;
    g.advance = advance;
    g.records = swf::rectangleRecords(swf::Rect{0, 512, -512, 0});
    return g;
}

// "A" advancing 600 and "B" 700, kerned by -50.
swf::Font font(int code = kDefineFont2, bool layout = true) {
    // Advances and kerning are filled in even when layout is false; the flag alone makes the
    // difference. The DefineFont3 test passes false and reads back 512 for "A" instead of the 600
    // set here.
    swf::Font f;
    f.code = code;
    f.id = kFontId;
    f.name = "Face";
    f.hasLayout = layout;
    f.ascent = 800;
    f.descent = 200;
    f.glyphs = {glyph('A', 600), glyph('B', 700)};
    // The pair holds character codes, not glyph indices, so a test that changes a glyph's code has
    // to change it here too.
    f.kerning.push_back({'A', 'B', -50});
    return f;
}

// Positions, height and advances are in twips, 20 to a pixel: x 100 is 5 px and y 300 is 15 px.
// Each glyph is a pair of index and advance.
swf::TextRecord run(std::vector<std::pair<uint32_t, int32_t>> glyphs) {
    swf::TextRecord r;
    r.fontId = kFontId;
    r.height = 400; // 20 px
    r.hasColor = true;
    r.rgba[0] = 200;
    // Half transparent on purpose: it shows which text tag carries alpha and which does not.
    r.rgba[3] = 128;
    r.hasX = r.hasY = true;
    r.x = 100;
    r.y = 300;
    r.glyphs = std::move(glyphs);
    return r;
}

class FontTextTest : public plumetest::MovieTest {
protected:
    // The providers are global state and one test points them at a provider on its own stack, so
    // they are put back to empty before the next test can reach a dead pointer.
    void TearDown() override { plume::glyphProviders() = plume::GlyphProviders(); }
    // Each movie under a name of its own: the Player keeps movies by name.
    plume::MovieDefImpl* movie(const swf::TagList& tags) {
        // The closing frame and end tags are added here, so the lists the tests pass hold
        // definitions alone and can be copied and extended.
        swf::SwfWriter out;
        out.tags.append(tags.bytes());
        out.tags.showFrame();
        out.tags.end();
        return load(out.write(), "movie" + std::to_string(++movies_) + ".swf");
    }
    // Gives null for a movie that did not load, an unknown id or a character of another type. The
    // type check has to come before the static_cast, which checks nothing itself.
    Font* fontOf(plume::MovieDefImpl* def) {
        plume::CharacterDef* c = def ? def->getCharacterDef(kFontId) : nullptr;
        return c && c->is(23) ? static_cast<Font*>(c) : nullptr;
    }
    // Casts without asking for the type, so kTextId must be given to text tags and nothing else.
    TextCharacterDef* textOf(plume::MovieDefImpl* def) {
        return def ? static_cast<TextCharacterDef*>(def->getCharacterDef(kTextId)) : nullptr;
    }
    TextCharacterDef* readText(const swf::Text& text, const swf::Font& f = font()) {
        swf::TagList tags;
        // The font goes ahead of the text, so it is already defined when the text that names it is
        // read.
        tags.tag(f.code, swf::fontBody(f));
        tags.tag(text.code, swf::textBody(text));
        def_ = movie(tags);
        return textOf(def_);
    }
    void show(TextCharacterDef* text) {
        // The smart pointer keeps the character alive through display(). It has no parent, so the
        // text is placed by its own matrix alone.
        plume::smart_ptr<plume::Character> shown(player->createGenericCharacter(text, nullptr, kTextId));
        shown->display();
    }
    static swf::Text text(int code, std::vector<swf::TextRecord> records) {
        swf::Text t;
        t.code = code;
        t.id = kTextId;
        t.bounds = swf::Rect{0, 2000, 0, 400};
        t.records = std::move(records);
        return t;
    }

    testsupport::PlumeRecordingRenderer renderer;
    plume::MovieDefImpl* def_ = nullptr;
    int movies_ = 0;
};

TEST_F(FontTextTest, AFontWithLayoutReadsItsCodesAdvancesAndKerning) {
    swf::TagList tags;
    tags.tag(kDefineFont2, swf::fontBody(font()));
    Font* f = fontOf(movie(tags));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getName(), "Face");
    EXPECT_EQ(f->getAscent(), 800);
    plume::Glyph g;
    ASSERT_TRUE(f->getGlyph(g, 'B', 12));
    EXPECT_EQ(g.glyphIndex, 1);
    EXPECT_EQ(g.advance, 700);
    EXPECT_EQ(f->getKerningAdjustment('A', 'B'), -50);
    EXPECT_EQ(f->getKerningAdjustment('B', 'A'), 0);
    ASSERT_NE(f->getGlyphShape(0), nullptr);
    EXPECT_EQ(f->getGlyphShape(0)->geometry().paths.size(), 1u);
    // Two glyphs make 0 and 1 the valid indices; 2 is one past the end and gives null.
    EXPECT_EQ(f->getGlyphShape(2), nullptr);
}

TEST_F(FontTextTest, WithoutAdvancesAGlyphTakes512OrWithAlignZones10240) {
    swf::TagList tags;
    tags.tag(kDefineFont3, swf::fontBody(font(kDefineFont3, false)));
    plume::MovieDefImpl* def = movie(tags);
    Font* f = fontOf(def);
    ASSERT_NE(f, nullptr);
    plume::Glyph g;
    ASSERT_TRUE(f->getGlyph(g, 'A', 12));
    EXPECT_EQ(g.advance, 512);
    EXPECT_FALSE(f->hasZones()) << "DefineFont3 alone is scaled as 1024";

    swf::TagList zoned = tags;
    // The numbers are exact even in a 16 bit float, which lets the checks below compare with
    // equality.
    zoned.tag(73, swf::alignZonesBody(kFontId, 1, {{{0.5f, 2.0f}, {-1.0f, 4.0f}}, {}}));
    // No font has id 9. The tag must be logged and passed over without touching the zones font 1
    // has just received.
    zoned.tag(73, swf::alignZonesBody(9, 0, {}));
    Font* withZones = fontOf(movie(zoned));
    ASSERT_NE(withZones, nullptr);
    ASSERT_TRUE(withZones->hasZones());
    ASSERT_EQ(withZones->getZones()[0].zones.size(), 2u);
    EXPECT_EQ(withZones->getZones()[0].zones[0].alignment, 0.5f);
    EXPECT_EQ(withZones->getZones()[0].zones[1].range, 4.0f);
    EXPECT_TRUE(withZones->getZones()[0].maskY);
    ASSERT_TRUE(withZones->getGlyph(g, 'A', 12));
    // 10240 is 512 x 20, the same default advance in the finer units of a font with zones.
    EXPECT_EQ(g.advance, 10240);
    EXPECT_TRUE(logged("define_font_alignzones: can't find font w/ id 9\n"));
}

TEST_F(FontTextTest, WideCodesReachPastAByte) {
    swf::Font f = font();
    f.wideCodes = true;
    // Cut to a byte this code would be 0x3A, so a narrow read would find neither the glyph nor its
    // kerning pair.
    f.glyphs[1].code = 0x263A;
    f.kerning[0].second = 0x263A;
    swf::TagList tags;
    tags.tag(kDefineFont2, swf::fontBody(f));
    Font* read = fontOf(movie(tags));
    ASSERT_NE(read, nullptr);
    plume::Glyph g;
    ASSERT_TRUE(read->getGlyph(g, 0x263A, 12));
    EXPECT_EQ(g.glyphIndex, 1);
    EXPECT_EQ(read->getKerningAdjustment('A', 0x263A), -50);
}

TEST_F(FontTextTest, ADefineFontTakesItsCodesFromItsFontInfo) {
    swf::Font f = font(kDefineFont);
    f.name = "Info";
    swf::TagList tags;
    // A DefineFont tag holds outlines but no character codes; until the info tag after it is read,
    // 'B' could not be found.
    tags.tag(kDefineFont, swf::fontBody(f));
    tags.tag(62, swf::fontInfoBody(62, f));
    swf::Font other = f;
    other.id = 7;
    tags.tag(13, swf::fontInfoBody(13, other));
    Font* read = fontOf(movie(tags));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getGlyphCount(), 2);
    EXPECT_EQ(read->getName(), "Info");
    plume::Glyph g;
    ASSERT_TRUE(read->getGlyph(g, 'B', 12));
    EXPECT_EQ(g.glyphIndex, 1);
    EXPECT_TRUE(logged("define_font_info_loader: can't find font w/ id 7\n"));
}

TEST_F(FontTextTest, ACodeTheFontLacksComesFromTheBitmapFontOfItsFace) {
    testsupport::FntFont fnt;
    fnt.cellWidth = fnt.cellHeight = 8;
    // One glyph starting at 'Z' makes 'Z' the single code this bitmap font knows; 'Q' is in
    // neither font and must fail.
    fnt.firstCode = 'Z';
    testsupport::FntGlyph z;
    z.right = 6;
    z.pixels.assign(64, 0xFFFFFFFF);
    fnt.glyphs.push_back(z);
    host.addFile("fonts/face.fnt", testsupport::writeFnt(fnt));
    host.addFont("Face", "fonts/face.fnt");
    plume::default_bitmap_glyph_provider bitmaps(64, 64);
    plume::glyphProviders().bitmap = &bitmaps;
    swf::TagList tags;
    tags.tag(kDefineFont2, swf::fontBody(font()));
    Font* f = fontOf(movie(tags));
    ASSERT_NE(f, nullptr);
    plume::Glyph g;
    ASSERT_TRUE(f->getGlyph(g, 'Z', 16));
    // -1 says that the glyph has no outline in the font and has to be drawn from the texture.
    EXPECT_EQ(g.glyphIndex, -1);
    EXPECT_EQ(g.texture.get(), bitmaps.getTextureCache()->texture());
    EXPECT_EQ(g.advance, 64 * 7) << "(1024 / 16) x (right 6 - left 0 + 1)";
    EXPECT_FALSE(f->getGlyph(g, 'Q', 16));
}

TEST_F(FontTextTest, TextRecordsKeepTheirStyleAndContinueThePen) {
    // Sets no font, height, colour or position, so whatever the reader reports for it is inherited
    // from the record before.
    swf::TextRecord second;
    second.glyphs = {{0, 300}};
    TextCharacterDef* t = readText(text(33, {run({{0, 200}, {1, 250}}), second}));
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->records().size(), 2u);
    const plume::TextGlyphRecord& first = t->records()[0];
    EXPECT_EQ(first.fontId, kFontId);
    EXPECT_EQ(first.textHeight, 20);
    EXPECT_EQ(first.xOffset, 5);
    EXPECT_EQ(first.yOffset, 15);
    EXPECT_EQ(first.color.a, 128) << "DefineText2 keeps alpha";
    ASSERT_EQ(first.glyphs.size(), 2u);
    EXPECT_EQ(first.glyphs[1].advance, 12.5f);
    EXPECT_FALSE(t->records()[1].hasXOffset);
    EXPECT_EQ(t->records()[1].color.r, 200) << "the style carries on";

    show(t);
    // Glyphs at x 5, 15 and then 27.5: the second record goes on from the first.
    ASSERT_EQ(renderer.matrices.size(), 3u);
    EXPECT_FLOAT_EQ(renderer.matrices[0].tx, 5);
    EXPECT_FLOAT_EQ(renderer.matrices[1].tx, 15);
    // The pen adds each advance in pixels: 5 + 200 / 20 = 15, then 15 + 250 / 20 = 27.5.
    EXPECT_FLOAT_EQ(renderer.matrices[2].tx, 27.5f);
    // Glyphs are drawn in units of 1024 to the em, so a height of 20 px scales them by 20 / 1024.
    EXPECT_FLOAT_EQ(renderer.matrices[0].a, 20.0f / 1024);
    EXPECT_EQ(renderer.linesStartingWith("fillStyleColor 0 200,0,0,128").size(), 3u);
}

TEST_F(FontTextTest, DefineTextColoursAreOpaqueAndAnEmptyTextHasNoRecords) {
    TextCharacterDef* t = readText(text(11, {run({{0, 200}})}));
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->records().size(), 1u);
    // The record was given alpha 128, but DefineText stores colours without alpha and they read as
    // 255.
    EXPECT_EQ(t->records()[0].color.a, 255);
    TextCharacterDef* empty = readText(text(11, {}));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->records().empty());
    show(empty);
    EXPECT_TRUE(renderer.lines.empty());
}

TEST_F(FontTextTest, AMissingGlyphDrawsItsOutlinedBox) {
    swf::Text missing = text(33, {run({{0xFFFF, 200}})});
    missing.glyphBits = 16; // index 0xFFFF reads as -1
    TextCharacterDef* t = readText(missing);
    ASSERT_NE(t, nullptr);
    show(t);
    // The strip names its first point again at the end to close the box, and the text's colour
    // becomes the line colour, with no fill.
    EXPECT_EQ(renderer.lines,
              (std::vector<std::string>{"lineStyleColor 200,0,0,128",
                                        "drawLineStrip (32, 32) (480, 32) (480, -656) (32, -656) (32, 32)"}));
}

TEST_F(FontTextTest, ATextOfAnUndefinedFontIsLoggedAndNotDrawn) {
    swf::TextRecord r = run({{0, 200}});
    // An unknown font does not keep the text from loading; the definition is there, but displaying
    // it draws nothing.
    r.fontId = 9;
    TextCharacterDef* t = readText(text(11, {r}));
    ASSERT_NE(t, nullptr);
    show(t);
    EXPECT_TRUE(renderer.lines.empty());
    EXPECT_TRUE(logged("error: text style with undefined font; font_id = 9\n"));
}

TEST_F(FontTextTest, CsmTextSettingsReachTheirText) {
    swf::TagList tags;
    tags.tag(kDefineFont2, swf::fontBody(font()));
    tags.tag(11, swf::textBody(text(11, {run({{0, 200}})})));
    // The settings name their text by id and follow it in the movie. Thickness and sharpness are
    // 16.16 fixed point: 0x18000 / 0x10000 = 1.5 and -0x10000 / 0x10000 = -1.
    tags.tag(74, swf::csmTextSettingsBody(kTextId, 1, 2, 0x18000, -0x10000));
    TextCharacterDef* t = textOf(movie(tags));
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->usesFlashType());
    EXPECT_EQ(t->getGridFit(), 2);
    EXPECT_EQ(t->getThickness(), 1.5f);
    EXPECT_EQ(t->getSharpness(), -1.0f);
}

} // namespace
