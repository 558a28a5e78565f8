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

namespace {

class PlumeSwfTextTest : public plumetest::MovieTest {};

TEST_F(PlumeSwfTextTest, BadLinesAreNamedWithTheirNumber) {
    std::string swf, error;
    EXPECT_FALSE(swf::compileSwfText("showframe\nplace one\n", &swf, &error));
    EXPECT_EQ(error, "line 2: cannot read 'place one'");
    EXPECT_FALSE(swf::compileSwfText("sprite 1 1\nshowframe\n", &swf, &error));
    EXPECT_EQ(error, "a sprite is not closed");
    EXPECT_FALSE(swf::compileSwfText("end\nmovie version=6\n", &swf, &error)) << "the header comes first";
    EXPECT_FALSE(swf::compileSwfText("action 0\n", &swf, &error)) << "hex comes in pairs";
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
    EXPECT_EQ(movie->getPlaylist(0)->size(), 3) << "background, place, action";
    EXPECT_EQ(movie->getPlaylist(1)->size(), 2) << "move, remove";
    EXPECT_TRUE(movie->getBitmapCharacter(2));
    EXPECT_TRUE(movie->getBitmapCharacter(3));
    ASSERT_TRUE(movie->getCharacterDef(4) && movie->getCharacterDef(4)->is(plume::CLASS_SPRITE_DEFINITION));
    EXPECT_EQ(static_cast<plume::SpriteDefinition*>(movie->getCharacterDef(4))->getPlaylist(0)->size(), 1);
    plume::String name;
    EXPECT_TRUE(movie->getSymbolClasses().get(1, &name));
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
    auto* shape = static_cast<plume::ShapeCharacterDef*>(movie->getCharacterDef(1));
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(shape->fillStyles().size(), 1u);
    EXPECT_EQ(shape->fillStyles()[0].color.r, 255);
    auto* font = static_cast<plume::Font*>(movie->getCharacterDef(2));
    ASSERT_TRUE(font && font->is(plume::CLASS_FONT));
    EXPECT_EQ(font->getName(), "Info");
    EXPECT_TRUE(font->hasZones());
    plume::Glyph glyph;
    ASSERT_TRUE(font->getGlyph(glyph, 'B', 12));
    EXPECT_EQ(glyph.glyphIndex, 1);
    EXPECT_EQ(glyph.advance, 600);
    auto* text = static_cast<plume::TextCharacterDef*>(movie->getCharacterDef(3));
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->records().size(), 1u);
    EXPECT_EQ(text->records()[0].textHeight, 12);
    EXPECT_EQ(text->records()[0].color.g, 255);
    EXPECT_EQ(text->records()[0].color.a, 128);
    ASSERT_EQ(text->records()[0].glyphs.size(), 2u);
    EXPECT_EQ(text->records()[0].glyphs[1].advance, 12);
    EXPECT_TRUE(text->usesFlashType());
    EXPECT_EQ(text->getThickness(), 1.5f);
    const plume::MovieDefinition::FrameList* frame = movie->getPlaylist(0);
    ASSERT_TRUE(frame && frame->size() == 1);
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
    auto* morph = dynamic_cast<plume::MorphShapeCharacterDef*>(movie->getCharacterDef(1));
    ASSERT_NE(morph, nullptr);
    plume::Rect end;
    morph->endShape().getBound(&end);
    EXPECT_EQ(end.xMax, 30);
    EXPECT_EQ(end.yMax, 20);
    ASSERT_EQ(morph->endShape().lineStyles().size(), 1u);
    EXPECT_EQ(morph->endShape().lineStyles()[0].width, 80);
    EXPECT_EQ(morph->endShape().fillStyles()[0].color.b, 255);
    auto* video = static_cast<plume::VideoStreamDefinition*>(movie->getCharacterDef(2));
    ASSERT_TRUE(video && video->is(plume::VideoStreamDefinition::kClassId));
    EXPECT_EQ(video->frameSlotCount(), 5);
    EXPECT_EQ(video->height(), 48);
    EXPECT_EQ(movie->getPlaylist(0)->size(), 2) << "place, and the move to the ratio";
    EXPECT_TRUE(host.lines.empty());
}

} // namespace
