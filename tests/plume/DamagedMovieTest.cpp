#include "MovieFixture.h"

#include "plume/movie/ExecuteTag.h"
#include "swf/SampleMovies.h"

namespace {

class PlumeDamagedMovieTest : public plumetest::MovieTest {};

TEST_F(PlumeDamagedMovieTest, EveryTruncationOfAMovieReadsWhatItHolds) {
    for (bool compressed : {false, true}) {
        const std::string whole = swf::everyTagMovie(compressed);
        for (size_t cut = 0; cut < whole.size(); ++cut) {
            SCOPED_TRACE(std::to_string(cut) + (compressed ? " compressed" : ""));
            const std::string path = std::to_string(cut) + (compressed ? "c.swf" : ".swf");
            plume::MovieDefImpl* movie = load(whole.substr(0, cut), path);
            ASSERT_TRUE(movie);
            EXPECT_LE(movie->getLoadingFrame(), 2);
        }
        plume::MovieDefImpl* full = load(whole, compressed ? "fullc.swf" : "full.swf");
        EXPECT_EQ(full->getLoadingFrame(), 2);
        EXPECT_EQ(full->getPlaylist(1)->size(), 2);
    }
}

TEST_F(PlumeDamagedMovieTest, ATagRunningPastTheEndIsLogged) {
    swf::SwfWriter writer;
    writer.tags.frameLabel("first");
    writer.tags.tagWithLength(43, 100000, std::string("x", 2));
    const std::string bytes = writer.write();
    plume::MovieDefImpl* movie = load(bytes);
    EXPECT_TRUE(loggedStart("error: tag 43 ends at")) << "past the end of the movie";
    int frame = -1;
    EXPECT_TRUE(movie->getLabeledFrame(plume::StringI(plume::String("first")), &frame));
}

TEST_F(PlumeDamagedMovieTest, CorruptCompressedDataEndsTheMovie) {
    std::string bytes = swf::everyTagMovie(true);
    for (size_t i = 20; i < bytes.size(); i += 7)
        bytes[i] = char(bytes[i] ^ 0x55);
    plume::MovieDefImpl* movie = load(bytes);
    EXPECT_LT(movie->getLoadingFrame(), 2);
}

TEST_F(PlumeDamagedMovieTest, AHundredThousandNestedSpritesAreRefusedPastTheLimit) {
    swf::SwfWriter writer;
    writer.tags.nestedSprites(1, 100000);
    plume::MovieDefImpl* movie = load(writer.write());
    EXPECT_NE(movie->getCharacterDef(1), nullptr);
    EXPECT_EQ(countLines("error: DefineSprite 33 lies more than 32 sprites deep; skipped\n"), 1);
}

TEST_F(PlumeDamagedMovieTest, AMovieImportingItselfImportsNothing) {
    swf::SwfWriter writer;
    writer.tags.importAssets("movie.swf", {{1, "itself"}});
    plume::MovieDefImpl* movie = load(writer.write());
    EXPECT_EQ(movie->getCharacterDef(1), nullptr);
    EXPECT_TRUE(logged("can't import movie from url movie.swf\n"));
}

} // namespace
