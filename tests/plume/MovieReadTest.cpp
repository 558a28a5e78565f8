/*
 * Runs small SWF movies, written from text lines or tag by tag, through the plume reader and
 * checks the definition that comes out and the lines the host logged. Frames count from 0 and move
 * on with ShowFrame, which decides where labels and playlist entries land. The import tests put
 * library files into the host first, because imports are resolved while the importing movie is
 * read.
 */
#include "MovieFixture.h"

#include "plume/base/String.h"
#include "plume/movie/BitmapCharacter.h"
#include "plume/movie/ExecuteTag.h"
#include "plume/movie/SpriteDefinition.h"
#include "plume/movie/TagLoaders.h"
#include "plume/script/ClassIds.h"

namespace {

using plumetest::MovieTest;

class PlumeMovieReadTest : public MovieTest {};

// The first label lies on frame 0 and the second, after one ShowFrame, on frame 1. Labels and
// export names are looked up without case, so GO finds the second label.
TEST_F(PlumeMovieReadTest, ACompressedMovieFromTextReadsItsHeaderLabelsAndExports) {
    plume::MovieDefImpl* movie =
        loadText("movie version=8 width=100 height=50 rate=30 frames=0 compressed=1\n"
                 "shape 1 0 0 10 10\n"
                 "export 1 box\n"
                 "label Go\n"
                 "showframe\n"
                 "label go\n"
                 "tag 87 0100\n"
                 "end\n");
    ASSERT_TRUE(movie);
    EXPECT_EQ(movie->getVersion(), 8);
    EXPECT_EQ(movie->getFrameCount(), 1) << "a frame count of 0 counts as 1";
    EXPECT_EQ(movie->getFrameRate(), 30.0f) << "0x1E00 in 8.8 fixed point";
    EXPECT_EQ(movie->getWidthPixels(), 100);
    EXPECT_EQ(movie->getHeightPixels(), 50);
    int frame = -1;
    EXPECT_TRUE(movie->getLabeledFrame(plume::StringI(plume::String("GO")), &frame));
    EXPECT_EQ(frame, 1) << "the later of two labels that differ in case";
    EXPECT_EQ(movie->getExportedResource(plume::String("BOX")), movie->getCharacterDef(1));
    // Without this check the comparison above would also pass when the export and the character
    // were both null.
    EXPECT_NE(movie->getCharacterDef(1), nullptr);
    EXPECT_EQ(countLines("*** no tag loader for type 87\n"), 1);
    EXPECT_EQ(movie->getLoadingFrame(), 1);
    EXPECT_EQ(movie->getLoadedBytes(), movie->getFileBytes());
}

// The stated length counts the 8 header bytes, which stay uncompressed, so the unpacked tags end
// at that length less 8. It is measured on a file with label a alone; label b and the End tag lie
// beyond it.
TEST_F(PlumeMovieReadTest, ACompressedMovieEndsItsTagsAtTheStatedLengthLessTheHeader) {
    swf::SwfWriter first;
    first.tags.frameLabel("a");
    const size_t stated = first.write().size();
    swf::SwfWriter movie = first;
    movie.tags.frameLabel("b");
    movie.tags.end();
    movie.compressed = true;
    movie.declaredLength = int64_t(stated);
    plume::MovieDefImpl* read = load(movie.write());
    int frame = -1;
    EXPECT_TRUE(read->getLabeledFrame(plume::StringI(plume::String("a")), &frame));
    EXPECT_FALSE(read->getLabeledFrame(plume::StringI(plume::String("b")), &frame)) << "past L - 8";
    EXPECT_TRUE(host.lines.empty());
}

// The End tag stops the reader even though bytes remain, but the label and the one finished frame
// can still be used.
TEST_F(PlumeMovieReadTest, BytesAfterTheEndTagAreReportedAndWhatWasReadStays) {
    swf::SwfWriter writer;
    writer.tags.frameLabel("kept");
    writer.tags.showFrame();
    writer.tags.end();
    writer.tags.append("trailing");
    plume::MovieDefImpl* movie = load(writer.write());
    EXPECT_EQ(
        countLines("warning: hit stream-end tag, but not at the end of the file yet; stopping for safety\n"),
        1);
    EXPECT_EQ(movie->getLoadingFrame(), 1);
    int frame = -1;
    EXPECT_TRUE(movie->getLabeledFrame(plume::StringI(plume::String("kept")), &frame));
}

// A wrong signature gives a definition with no frames loaded rather than a null one, so a caller
// has to expect null from getPlaylist(0).
TEST_F(PlumeMovieReadTest, AFileWithoutASignatureStaysEmpty) {
    plume::MovieDefImpl* movie = load("GIF89a, not a movie");
    EXPECT_TRUE(logged("MovieDefImpl::read() -- file does not start with a SWF header!\n"));
    EXPECT_EQ(movie->getLoadingFrame(), 0);
    EXPECT_EQ(movie->getPlaylist(0), nullptr);
}

// The first ShowFrame moves the reader to frame 1, beyond the one declared frame. The place and
// the remove after it are dropped with a single warning, yet the second ShowFrame still counts,
// giving loading frame 2.
TEST_F(PlumeMovieReadTest, ControlTagsPastTheDeclaredFramesAreDroppedAndLoggedOnce) {
    plume::MovieDefImpl* movie = loadText("movie frames=1\n"
                                          "place 1 5\n"
                                          "showframe\n"
                                          "place 2 5\n"
                                          "remove 2\n"
                                          "showframe\n"
                                          "end\n");
    ASSERT_EQ(movie->getPlaylist(0)->size(), 1);
    EXPECT_EQ(movie->getPlaylist(1), nullptr);
    EXPECT_EQ(countLines("warning: control tags after the 1 declared frames are dropped\n"), 1);
    EXPECT_EQ(movie->getLoadingFrame(), 2);
}

// Shape 9 is refused inside the sprite, yet the place tag that names it stays in the playlist, so
// an entry may refer to a character that does not exist. The declared frame count of 0 becomes 1,
// and the rate is the movie's 24.
TEST_F(PlumeMovieReadTest, ASpriteKeepsItsFramesAndRefusesDefinitions) {
    plume::MovieDefImpl* movie = loadText("movie rate=24\n"
                                          "sprite 3 0\n"
                                          "shape 9 0 0 1 1\n"
                                          "place 1 9\n"
                                          "showframe\n"
                                          "endsprite\n"
                                          "end\n");
    plume::CharacterDef* definition = movie->getCharacterDef(3);
    ASSERT_TRUE(definition && definition->is(plume::CLASS_SPRITE_DEFINITION));
    auto* sprite = static_cast<plume::SpriteDefinition*>(definition);
    EXPECT_TRUE(sprite->is(plume::CLASS_MOVIE_DEFINITION));
    EXPECT_EQ(sprite->getFrameCount(), 1);
    EXPECT_EQ(sprite->getPlaylist(0)->size(), 1);
    EXPECT_EQ(sprite->getFrameRate(), 24.0f);
    EXPECT_EQ(sprite->getWidthPixels(), 1.0f);
    EXPECT_EQ(countLines("addCharacter tag appears in sprite tags!\n"), 1);
    EXPECT_EQ(movie->getCharacterDef(9), nullptr) << "the shape stays undefined in the movie";
}

// Two ShowFrames come before label a, giving frame 2; three more come before label A, giving frame
// 5. The names match without case, so the second replaces the first.
TEST_F(PlumeMovieReadTest, ASpriteLabelGivenTwiceIsLoggedAndTheLaterFrameWins) {
    plume::MovieDefImpl* movie = loadText("sprite 4 6\n"
                                          "showframe\nshowframe\nlabel a\nshowframe\nshowframe\nshowframe\n"
                                          "label A\nshowframe\n"
                                          "endsprite\n"
                                          "end\n");
    auto* sprite = static_cast<plume::SpriteDefinition*>(movie->getCharacterDef(4));
    ASSERT_TRUE(sprite);
    int frame = -1;
    EXPECT_TRUE(sprite->getLabeledFrame(plume::StringI(plume::String("a")), &frame));
    EXPECT_EQ(frame, 5);
    EXPECT_TRUE(logged("addFrameName(5, 'A') -- frame name already assigned to frame 2; overriding\n"));
}

// With null as the second constructor argument the sprite has no movie behind it, so its rate is 0
// and it finds no characters. Its one frame already counts as loaded and holds an entry that is no
// place tag.
TEST_F(PlumeMovieReadTest, ARunTimeClipDefinitionPlaysOneEmptyFrame) {
    plume::smart_ptr<plume::SpriteDefinition> sprite(new plume::SpriteDefinition(player.get(), nullptr));
    EXPECT_EQ(sprite->getFrameCount(), 1);
    EXPECT_EQ(sprite->getLoadingFrame(), 1);
    ASSERT_EQ(sprite->getPlaylist(0)->size(), 1);
    EXPECT_FALSE((*sprite->getPlaylist(0))[0]->isPlaceTag());
    EXPECT_EQ(sprite->getFrameRate(), 0.0f);
    EXPECT_EQ(sprite->getCharacterDef(1), nullptr);
}

// Sprite 33 is the first beyond the limit. Skipping it skips everything nested in it, so sprites
// 34 to 40 add no lines of their own.
TEST_F(PlumeMovieReadTest, SpritesNestedTooDeepAreRefused) {
    swf::SwfWriter writer;
    writer.tags.nestedSprites(1, 40);
    writer.tags.end();
    plume::MovieDefImpl* movie = load(writer.write());
    EXPECT_TRUE(movie->getCharacterDef(1));
    EXPECT_EQ(countLines("error: DefineSprite 33 lies more than 32 sprites deep; skipped\n"), 1);
    EXPECT_EQ(countLines("addCharacter tag appears in sprite tags!\n"), 31)
        << "sprites 2 to 32 inside sprites";
}

// An exported bitmap gives the same object as getBitmapCharacter. An id that is neither character
// nor bitmap, such as 99, costs one log line.
TEST_F(PlumeMovieReadTest, ExportsResolveCharactersAndBitmapsAndLogTheRest) {
    plume::MovieDefImpl* movie = loadText("shape 1 0 0 4 4\n"
                                          "lossless2 2 1 1 FF000000\n"
                                          "export 1 square\n"
                                          "export 2 image\n"
                                          "export 99 ghost\n"
                                          "end\n");
    EXPECT_EQ(movie->getExportedResource(plume::String("square")), movie->getCharacterDef(1));
    EXPECT_EQ(movie->getExportedResource(plume::String("image")),
              static_cast<plume::CharacterDef*>(movie->getBitmapCharacter(2)));
    EXPECT_TRUE(logged("export error: don't know how to export resource 'ghost'\n"));
    EXPECT_EQ(host.textureRequests, (std::vector<std::string>{"image"})) << "only the bitmap asks the host";
}

// The plain URL is tried first, and its failure is logged even though the second attempt, ui/ +
// lib.swf, succeeds. An import whose name the library lacks leaves its id undefined but is still
// listed by getImports, hence 2 entries.
TEST_F(PlumeMovieReadTest, ImportsComeFromTheWorkDirectoryOnTheSecondAttempt) {
    std::string library, error;
    ASSERT_TRUE(swf::compileSwfText("shape 1 0 0 8 8\nexport 1 button\nend\n", &library, &error));
    host.addFile("ui/lib.swf", library);
    player->setWorkdir("ui/");
    plume::MovieDefImpl* movie = loadText("import lib.swf 7 button\nimport lib.swf 8 missing\nend\n");
    ASSERT_NE(movie->getCharacterDef(7), nullptr);
    plume::Rect bound;
    movie->getCharacterDef(7)->getBound(&bound);
    EXPECT_EQ(bound.xMax, 8);
    EXPECT_EQ(movie->getCharacterDef(8), nullptr) << "unknown names are skipped";
    EXPECT_TRUE(logged("error: file opener can't open 'lib.swf'\n"));
    ASSERT_EQ(movie->getImports().size(), 2);
    EXPECT_STREQ(movie->getImports()[0].url.c_str(), "lib.swf");
}

// Reading a opens b, and b asks for a while a is still being read. That inner request is refused,
// which breaks the recursion: b finishes without its character 2, and a then gets its import from
// b.
TEST_F(PlumeMovieReadTest, MoviesThatImportEachOtherLogTheCycleAndImportNothingOfIt) {
    std::string a, b, error;
    ASSERT_TRUE(
        swf::compileSwfText("shape 1 0 0 1 1\nexport 1 fromA\nimport b.swf 2 fromB\nend\n", &a, &error));
    ASSERT_TRUE(
        swf::compileSwfText("shape 1 0 0 2 2\nexport 1 fromB\nimport a.swf 2 fromA\nend\n", &b, &error));
    host.addFile("b.swf", b);
    plume::MovieDefImpl* movieA = load(a, "a.swf");
    EXPECT_NE(movieA->getCharacterDef(2), nullptr) << "a gets b's export";
    EXPECT_TRUE(logged("error: movie 'a.swf' is still loading; its import cycle imports nothing\n"));
    EXPECT_TRUE(logged("can't import movie from url a.swf\n"));
    plume::MovieDefinition* movieB = player->createMovie("b.swf");
    ASSERT_TRUE(movieB);
    EXPECT_EQ(movieB->getCharacterDef(2), nullptr);
}

TEST_F(PlumeMovieReadTest, SymbolClassesScenesAndAttributesAreKept) {
    swf::SwfWriter writer;
    // 0x18 is 0x08 + 0x10, the ActionScript 3 and metadata flags of the FileAttributes tag.
    writer.tags.fileAttributes(0x18);
    writer.tags.symbolClass({{0, "Main"}, {5, "ui.Button"}});
    // An EncodedU32 holds 7 bits a byte, so 200 takes two: 0xC8, 0x01. A reader taking a single
    // byte would leave the 0x01 in front of the name outro.
    writer.tags.sceneAndFrameLabels({{0, "Scene 1"}}, {{0, "intro"}, {200, "outro"}});
    writer.tags.end();
    plume::MovieDefImpl* movie = load(writer.write());
    EXPECT_TRUE(movie->isAS3());
    EXPECT_TRUE(movie->hasMetadata());
    plume::String name;
    EXPECT_TRUE(movie->getSymbolClasses().get(5, &name));
    EXPECT_STREQ(name.c_str(), "ui.Button");
    EXPECT_TRUE(movie->getScenes().get(0, &name));
    EXPECT_STREQ(name.c_str(), "Scene 1");
    EXPECT_TRUE(movie->getFrameLabels().get(200, &name)) << "frame 200 is read as an EncodedU32";
    EXPECT_STREQ(name.c_str(), "outro");
}

// Unlike labels and exports, these names respect case. A name bound to a shape also gives null, so
// null does not mean that the name is unknown.
TEST_F(PlumeMovieReadTest, SymbolClassesFindOnlySpritesByTheirExactName) {
    plume::MovieDefImpl* movie = loadText("shape 1 0 0 1 1\nsprite 2 1\nshowframe\nendsprite\n"
                                          "symbol 1 ui.Shape\nsymbol 2 ui.Panel\nend\n");
    int id = -1;
    EXPECT_EQ(movie->getMovieDefinition(plume::String("ui.Panel"), &id), movie->getCharacterDef(2));
    EXPECT_EQ(id, 2);
    EXPECT_EQ(movie->getMovieDefinition(plume::String("ui.Shape"), &id), nullptr) << "a shape is no movie";
    EXPECT_EQ(movie->getMovieDefinition(plume::String("ui.panel"), &id), nullptr) << "names compare exactly";
}

namespace {

class CollectingVisitor : public plume::MovieDefinition::ImportVisitor {
public:
    void visit(const plume::String& url) override { urls.push_back(url.c_str()); }
    std::vector<std::string> urls;
};

} // namespace

TEST_F(PlumeMovieReadTest, EachImportSourceIsVisitedOnce) {
    std::string library, error;
    ASSERT_TRUE(swf::compileSwfText("shape 1 0 0 1 1\nexport 1 a\nend\n", &library, &error));
    host.addFile("lib.swf", library);
    // The host has the file under both spellings, so the import from LIB.swf cannot fail to open;
    // it is left out of the visits only because it equals lib.swf without case.
    host.addFile("LIB.swf", library);
    plume::MovieDefImpl* movie =
        loadText("import lib.swf 5 a\nimport LIB.swf 6 a\nimport other.swf 7 a\nimport lib.swf 8 a\nend\n");
    CollectingVisitor visitor;
    movie->visitImportedMovies(&visitor);
    EXPECT_EQ(visitor.urls, (std::vector<std::string>{"lib.swf"}))
        << "URLs compare without case; a failed one is not kept";
}

// A second registration must leave the table as it was, which the equal loader pointers show for
// type 26.
TEST_F(PlumeMovieReadTest, TheLoaderTableIsFilledOnce) {
    plume::registerStandardLoaders();
    plume::TagLoader before = nullptr;
    ASSERT_TRUE(plume::getTagLoader(26, &before));
    plume::registerStandardLoaders();
    plume::TagLoader after = nullptr;
    EXPECT_TRUE(plume::getTagLoader(26, &after));
    EXPECT_EQ(before, after);
    EXPECT_FALSE(plume::getTagLoader(87, &after));
    EXPECT_FALSE(plume::getTagLoader(1, &after)) << "ShowFrame is the reader's own";
}

} // namespace
