/*
 * Compiles movies written as lines of text into SWF bytes, loads them through plume's reader and
 * inspects the definitions and playlists that result, so these tests cover the writer and the
 * reader together. Mistakes in the source are checked at the compile step, by the error text it
 * returns. The macro tests work one step earlier, where define, use and include are expanded into
 * plain lines, and compare text with text. Character ids tie the two sides together: a test casts
 * a definition to the type its source line created, so changing an id or a line kind means
 * changing the cast too.
 */
#include "MovieFixture.h"

#include "plume/movie/ControlTags.h"
#include "plume/movie/SpriteDefinition.h"
#include "plume/script/ClassIds.h"
#include "plume/shapes/MorphShapeCharacterDef.h"
#include "plume/shapes/ShapeCharacterDef.h"
#include "plume/shapes/VideoStream.h"
#include "plume/text/Font.h"
#include "plume/text/Glyph.h"
#include "plume/text/TextCharacterDef.h"
#include "support/TempDir.h"
#include "swf/SwfMacros.h"

#include <fstream>

namespace {

class PlumeSwfTextTest : public plumetest::MovieTest {};

TEST_F(PlumeSwfTextTest, BadLinesAreNamedWithTheirNumber) {
    std::string swf, error;
    EXPECT_FALSE(swf::compileSwfText("showframe\nplace one\n", &swf, &error));
    EXPECT_EQ(error, "line 2: cannot read 'place one'");
    // A missing endsprite shows only when the text ends, so this message has no line number.
    EXPECT_FALSE(swf::compileSwfText("sprite 1 1\nshowframe\n", &swf, &error));
    EXPECT_EQ(error, "a sprite is not closed");
    EXPECT_FALSE(swf::compileSwfText("end\nmovie version=6\n", &swf, &error)) << "the header comes first";
    EXPECT_FALSE(swf::compileSwfText("action 0\n", &swf, &error)) << "hex comes in pairs";
    // All kinds of character share one set of ids: the font cannot take 3 after the rect has.
    EXPECT_FALSE(swf::compileSwfText("rect 2 3 0 0 4 4 FF0000FF\nfont 48 3 Latin - 0\n", &swf, &error));
    EXPECT_EQ(error, "line 2: character 3 is defined twice");
    EXPECT_FALSE(swf::compileSwfText(
        "sprite 4 1\nshowframe\nendsprite\nedittext 4 -1 10 0 0 9 9 FFFFFFFF - -\n", &swf, &error));
    EXPECT_EQ(error, "line 4: character 4 is defined twice");
}

TEST_F(PlumeSwfTextTest, EveryLineKindReachesTheReader) {
    plume::MovieDefImpl* movie = loadText("movie version=7 width=64 height=32 rate=12 frames=2\n"
                                          "# a comment and a blank line\n"
                                          "\n"
                                          "background 1 2 3\n"
                                          "shape 1 0 0 5 5\n"
                                          "symbol 1 Box\n"
                                          "lossless2 2 1 1 80402000\n"
                                          "bitmap 3 1 1 01020304\n"
                                          "sprite 4 1\n"
                                          "place 1 1 2 3\n"
                                          "showframe\n"
                                          "endsprite\n"
                                          "place 1 4\n"
                                          "action 0700\n"
                                          "showframe\n"
                                          "move 1 10 10\n"
                                          "remove 1\n"
                                          "tag 24\n"
                                          "showframe\n"
                                          "end\n");
    EXPECT_EQ(movie->getVersion(), 7);
    EXPECT_EQ(movie->getFrameRate(), 12);
    EXPECT_EQ(movie->getFrameCount(), 2);
    // Lines that define characters leave nothing in a playlist. Only what acts on a frame is
    // counted, and the place inside the sprite belongs to the sprite's own playlist.
    EXPECT_EQ(movie->getPlaylist(0)->size(), 3) << "background, place, action";
    // The empty tag 24 adds no entry here.
    EXPECT_EQ(movie->getPlaylist(1)->size(), 2) << "move, remove";
    EXPECT_TRUE(movie->getBitmapCharacter(2));
    EXPECT_TRUE(movie->getBitmapCharacter(3));
    // The kind is asserted before the static_cast in the next check, which would not notice a
    // wrong one.
    ASSERT_TRUE(movie->getCharacterDef(4) && movie->getCharacterDef(4)->is(plume::CLASS_SPRITE_DEFINITION));
    EXPECT_EQ(static_cast<plume::SpriteDefinition*>(movie->getCharacterDef(4))->getPlaylist(0)->size(), 1);
    plume::String name;
    EXPECT_TRUE(movie->getSymbolClasses().get(1, &name));
    // Nothing was logged, so the reader accepted every line, tag 24 included.
    EXPECT_TRUE(host.lines.empty());
}

TEST_F(PlumeSwfTextTest, ShapeFontAndTextLinesReachTheReader) {
    plume::MovieDefImpl* movie = loadText("rect 32 1 20 20 60 60 FF0000FF\n"
                                          "mask 1 1 3\n"
                                          "font 48 2 Face AB 600\n"
                                          "fontinfo 62 2 Info AB\n"
                                          "zones 2 2\n"
                                          "fontname 2 Face\n"
                                          "text 33 3 2 12 5 10 00FF0080 0:10 1:12\n"
                                          "csm 3 1 2 1.5 -1\n"
                                          "showframe\n"
                                          "end\n");
    ASSERT_NE(movie, nullptr);
    // The cast is unchecked and rests on id 1 being the rect line above.
    auto* shape = static_cast<plume::ShapeCharacterDef*>(movie->getCharacterDef(1));
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(shape->fillStyles().size(), 1u);
    // Colours are written as red, green, blue, alpha: FF0000FF is opaque red.
    EXPECT_EQ(shape->fillStyles()[0].color.r, 255);
    auto* font = static_cast<plume::Font*>(movie->getCharacterDef(2));
    ASSERT_TRUE(font && font->is(plume::CLASS_FONT));
    // The font and fontname lines both say Face. The name from the fontinfo line is the one that
    // holds, even though fontname comes later.
    EXPECT_EQ(font->getName(), "Info");
    EXPECT_TRUE(font->hasZones());
    plume::Glyph glyph;
    ASSERT_TRUE(font->getGlyph(glyph, 'B', 12));
    // Glyphs are numbered in the order of the letters in "AB", so B is 1. The advance of 600 is
    // the last number of the font line.
    EXPECT_EQ(glyph.glyphIndex, 1);
    EXPECT_EQ(glyph.advance, 600);
    auto* text = static_cast<plume::TextCharacterDef*>(movie->getCharacterDef(3));
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->records().size(), 1u);
    EXPECT_EQ(text->records()[0].textHeight, 12);
    EXPECT_EQ(text->records()[0].color.g, 255);
    // The last byte of 00FF0080 is 0x80 = 128, and the FF in second place is the green checked
    // before it.
    EXPECT_EQ(text->records()[0].color.a, 128);
    ASSERT_EQ(text->records()[0].glyphs.size(), 2u);
    // Each pair in the text line is a glyph index and its advance: 1:12 is glyph 1, advancing by
    // 12.
    EXPECT_EQ(text->records()[0].glyphs[1].advance, 12);
    EXPECT_TRUE(text->usesFlashType());
    // Comes from the 1.5 in the csm line, which also makes the text use FlashType.
    EXPECT_EQ(text->getThickness(), 1.5f);
    const plume::MovieDefinition::FrameList* frame = movie->getPlaylist(0);
    // Only the mask line acts on the frame. The definitions and the lines that add to them leave
    // no entry, so element 0 is the placement.
    ASSERT_TRUE(frame && frame->size() == 1);
    // The last number of the mask line is the depth up to which the shape clips.
    EXPECT_EQ(static_cast<plume::PlaceObject2*>((*frame)[0])->getClipDepth(), 3);
}

} // namespace

namespace {

TEST_F(PlumeSwfTextTest, MorphVideoAndRatioLinesReachTheReader) {
    plume::MovieDefImpl* movie = loadText("morph 84 1 0 0 10 10 0 0 30 20 FF0000FF 0000FFFF 40 80\n"
                                          "video 2 5 64 48\n"
                                          "videoframe 2 0 0102\n"
                                          "place 1 1\n"
                                          "ratio 1 32768\n"
                                          "showframe\n"
                                          "end\n");
    ASSERT_NE(movie, nullptr);
    // dynamic_cast gives null for a character of another kind, so the assertion after it checks
    // the type as well as the presence.
    auto* morph = dynamic_cast<plume::MorphShapeCharacterDef*>(movie->getCharacterDef(1));
    ASSERT_NE(morph, nullptr);
    plume::Rect end;
    morph->endShape().getBound(&end);
    // The end shape's bounds are exactly the second rectangle, 30 by 20, and are not widened by
    // its line.
    EXPECT_EQ(end.xMax, 30);
    EXPECT_EQ(end.yMax, 20);
    ASSERT_EQ(morph->endShape().lineStyles().size(), 1u);
    // The last number of the morph line is the end width. The 40 before it belongs to the start
    // shape.
    EXPECT_EQ(morph->endShape().lineStyles()[0].width, 80);
    // The second colour, 0000FFFF, is the end fill: opaque blue.
    EXPECT_EQ(morph->endShape().fillStyles()[0].color.b, 255);
    auto* video = static_cast<plume::VideoStreamDefinition*>(movie->getCharacterDef(2));
    ASSERT_TRUE(video && video->is(plume::VideoStreamDefinition::kClassId));
    // The video line sets the number of slots. Only one videoframe line follows, and the other
    // slots still count.
    EXPECT_EQ(video->frameSlotCount(), 5);
    EXPECT_EQ(video->height(), 48);
    EXPECT_EQ(movie->getPlaylist(0)->size(), 2) << "place, and the move to the ratio";
    EXPECT_TRUE(host.lines.empty());
}

} // namespace

namespace {

// A polygon is filled inside whichever way its corners turn; its bounds are its corners'.
TEST_F(PlumeSwfTextTest, APolygonIsFilledInsideWhicheverWayItsCornersTurn) {
    // Both lines name the same four corners of a diamond around (10, 10), once to the right from
    // the top and once to the left.
    plume::MovieDefImpl* movie = loadText("polygon 32 1 00FF00FF 10 0 20 10 10 20 0 10\n"
                                          "polygon 32 2 00FF00FF 10 0 0 10 10 20 20 10\n"
                                          "showframe\nend\n");
    ASSERT_NE(movie, nullptr);
    for (int id : {1, 2}) {
        auto* shape = static_cast<plume::ShapeCharacterDef*>(movie->getCharacterDef(id));
        ASSERT_NE(shape, nullptr) << id;
        plume::Rect bound;
        shape->getBound(&bound);
        EXPECT_FLOAT_EQ(bound.xMin, 0.0f) << id;
        EXPECT_FLOAT_EQ(bound.xMax, 20.0f) << id;
        EXPECT_FLOAT_EQ(bound.yMax, 20.0f) << id;
        EXPECT_TRUE(shape->pointTestLocal(10, 10)) << "the diamond's middle, shape " << id;
        // (2, 2) is inside the bounding box but outside the diamond: its distances from the centre
        // add up to 8 + 8 = 16, more than 10. A test against the bounds alone would wrongly accept
        // it.
        EXPECT_FALSE(shape->pointTestLocal(2, 2)) << "outside the diamond's edge, shape " << id;
    }
    std::string swf, error;
    EXPECT_FALSE(swf::compileSwfText("polygon 32 3 00FF00FF 0 0 5 5\n", &swf, &error)) << "two corners";
    EXPECT_FALSE(swf::compileSwfText("polygon 32 3 00FF00FF 0 0 5 5 9\n", &swf, &error)) << "half a corner";
}

TEST(SwfMacros, AUseWritesTheDefinitionsLinesWithItsArguments) {
    std::string out, error;
    // Expansion is nested: "use two 7" yields "use box 7" with the colour, and that yields the
    // rect line. The id passes through both definitions.
    ASSERT_TRUE(swf::expandSwfMacros("movie width=10\n"
                                     "define box ID COLOUR\n"
                                     "rect 2 $ID 0 0 4 4 $COLOUR\n"
                                     "# the price: $$5\n"
                                     "enddefine\n"
                                     "define two ID\n"
                                     "use box $ID \"FF0000FF\"\n"
                                     "place 1 $ID name=first\n"
                                     "enddefine\n"
                                     "use two 7\n"
                                     "showframe\n",
                                     "", &out, &error))
        << error;
    // The definitions themselves leave no lines. $$ becomes a single $, in a comment line too,
    // since expansion does not skip comments.
    EXPECT_EQ(out, "movie width=10\n"
                   "rect 2 7 0 0 4 4 FF0000FF\n"
                   "# the price: $5\n"
                   "place 1 7 name=first\n"
                   "showframe\n");
}

TEST(SwfMacros, QuotedArgumentsKeepTheirBlanks) {
    std::string out, error;
    // The quotes around an argument group its words and are then removed. The definition has to
    // write its own quotes around $TEXT for the output to have them.
    ASSERT_TRUE(swf::expandSwfMacros("define say TEXT\npush \"$TEXT\"\nenddefine\nuse say \"two words\"\n",
                                     "", &out, &error))
        << error;
    EXPECT_EQ(out, "push \"two words\"\n");
}

TEST(SwfMacros, MistakesAreNamedWithTheirPlace) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"use box 1\n", "the source line 1: box is not defined"},
        {"define box A\nrect $A\nenddefine\nuse box\n", "the source line 4: box takes 1 arguments"},
        {"define box A\nrect $B\nenddefine\nuse box 1\n", "the source line 4: box has no parameter $B"},
        {"define box\nrect\n", "the definition box is not closed"},
        {"enddefine\n", "the source line 1: enddefine without define"},
        {"define a\nenddefine\ndefine a\nenddefine\n", "the source line 3: a is defined twice"},
        {"define a\nuse a\nenddefine\nuse a\n", "a line 1: uses nested too deep"},
        {"include other.inc\n", "the source line 1: include needs the source's folder"},
        {"use \"box\n", "the source line 1: a quoted text is not closed"},
    };
    for (const Case& c : cases) {
        std::string out, error;
        // The empty second argument means that no folder is known, which is what the include case
        // relies on.
        EXPECT_FALSE(swf::expandSwfMacros(c.text, "", &out, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(SwfMacros, AnIncludedFilesDefinitionsServeTheMovieThatIncludesIt) {
    testsupport::TempDir folder;
    {
        // Both streams close at the end of this block, which writes their contents out before the
        // compiler opens the files.
        std::ofstream shared(folder.file("shared.inc"));
        shared << "define box ID\nrect 2 $ID 0 0 4 4 00FF00FF\nenddefine\n";
        std::ofstream movie(folder.file("movie.txt"));
        movie << "movie width=10 height=10\ninclude shared.inc\nuse box 3\nplace 1 3\nshowframe\nend\n";
    }
    std::string swf, error;
    // The movie names shared.inc without a folder. It is found because compiling from a file makes
    // that file's folder known to include.
    ASSERT_TRUE(swf::compileSwfFile(folder.file("movie.txt"), &swf, &error)) << error;
    EXPECT_FALSE(swf.empty());
    EXPECT_FALSE(swf::compileSwfFile(folder.file("none.txt"), &swf, &error));
    EXPECT_EQ(error, "cannot open " + folder.file("none.txt"));
}

} // namespace
