#include "MovieFixture.h"

#include "plume/movie/SpriteDefinition.h"
#include "plume/script/ClassIds.h"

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

} // namespace
