#include "MovieFixture.h"

#include "plume/base/Rect.h"
#include "plume/display/DisplayDepth.h"
#include "plume/display/DisplayList.h"
#include "plume/display/SpriteInstance.h"
#include "plume/movie/ExecuteTag.h"
#include "plume/movie/SpriteDefinition.h"
#include "plume/player/Root.h"
#include "support/ElapsedMs.h"
#include "support/PlumeCountingHooks.h"
#include "support/PlumeNullRenderer.h"
#include "swf/DamagedMovies.h"
#include "swf/SampleMovies.h"

#include <zlib.h>

#include <cstdint>
#include <string>

namespace {

constexpr size_t kFileHeader = 8; // signature, version and file length, never compressed
constexpr uint16_t kShowFrame = 1;
constexpr uint16_t kEnd = 0;
constexpr uint16_t kLongLength = 0x3f;

uint32_t littleEndian(const std::string& bytes, size_t at, size_t count) {
    uint32_t value = 0;
    for (size_t i = count; i-- > 0;)
        value = value << 8 | uint8_t(bytes[at + i]);
    return value;
}

// The frames whose ShowFrame tag lies wholly in a movie's body (what follows the file header): its
// frame rectangle, rate and count, then its tags.
int completeFrames(const std::string& body) {
    if (body.empty()) return 0;
    const size_t rectangleBits = 5 + 4 * (uint8_t(body[0]) >> 3);
    size_t at = (rectangleBits + 7) / 8 + 4;
    int frames = 0;
    while (at + 2 <= body.size()) {
        const uint32_t header = littleEndian(body, at, 2);
        size_t length = header & kLongLength, head = 2;
        if (length == kLongLength) {
            if (at + 6 > body.size()) break;
            length = littleEndian(body, at + 2, 4);
            head = 6;
        }
        if (at + head + length > body.size() || (header >> 6) == kEnd) break;
        frames += (header >> 6) == kShowFrame;
        at += head + length;
    }
    return frames;
}

// What zlib inflates from the compressed body before its input ends or turns out damaged.
std::string inflatedPrefix(const std::string& compressed) {
    z_stream stream{};
    inflateInit(&stream);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = uInt(compressed.size());
    std::string out;
    char chunk[4096];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk, sizeof chunk - stream.avail_out);
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) break;
    }
    inflateEnd(&stream);
    return out;
}

// The frames a movie file holds whole, compressed or not.
int framesHeld(const std::string& file, bool compressed) {
    if (file.size() <= kFileHeader) return 0;
    const std::string body = file.substr(kFileHeader);
    return completeFrames(compressed ? inflatedPrefix(body) : body);
}

// What a bound keeps to milliseconds takes seconds under a sanitizer on a busy machine; unbounded, it
// would take minutes.
constexpr int64_t kPromptMs = 10000;

class PlumeDamagedMovieTest : public plumetest::MovieTest {};

TEST_F(PlumeDamagedMovieTest, EveryTruncationOfAMovieReadsWhatItHolds) {
    for (bool compressed : {false, true}) {
        const std::string whole = swf::everyTagMovie(compressed);
        ASSERT_EQ(framesHeld(whole, compressed), 2);
        for (size_t cut = 0; cut < whole.size(); ++cut) {
            SCOPED_TRACE(std::to_string(cut) + (compressed ? " compressed" : ""));
            const std::string path = std::to_string(cut) + (compressed ? "c.swf" : ".swf");
            const std::string truncated = whole.substr(0, cut);
            plume::MovieDefImpl* movie = load(truncated, path);
            ASSERT_TRUE(movie);
            EXPECT_EQ(movie->getLoadingFrame(), framesHeld(truncated, compressed));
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
    const int held = framesHeld(bytes, true);
    ASSERT_LT(held, 2) << "the damage lies before the last frame";
    plume::MovieDefImpl* movie = load(bytes);
    EXPECT_EQ(movie->getLoadingFrame(), held);
}

// The zlib stream's header check fails at its first byte: the movie is empty, and says why.
TEST_F(PlumeDamagedMovieTest, CompressedDataThatFailsToInflateIsLogged) {
    std::string bytes = swf::everyTagMovie(true);
    bytes[8] = 0; // the zlib header's method byte
    plume::MovieDefImpl* movie = load(bytes);
    EXPECT_EQ(movie->getLoadingFrame(), 0);
    EXPECT_EQ(countLines("error: compressed movie data is damaged (zlib error -3) after 0 bytes; the movie "
                         "ends there\n"),
              1);
}

TEST_F(PlumeDamagedMovieTest, AHundredThousandNestedSpritesAreRefusedPastTheLimit) {
    swf::SwfWriter writer;
    writer.tags.nestedSprites(1, 100000);
    plume::MovieDefImpl* movie = load(writer.write());
    EXPECT_NE(movie->getCharacterDef(1), nullptr);
    EXPECT_EQ(countLines("error: DefineSprite 33 lies more than 32 sprites deep; skipped\n"), 1);
}

// 30,000 sprites, each placing the next: the display list is built, played, drawn, picked, measured and
// freed only to the depth limit.
TEST_F(PlumeDamagedMovieTest, SpritesPlacedThirtyThousandDeepStopAtTheDepthLimit) {
    host.addFile("deep.swf", swf::chainedSpritesMovie(30000));
    testsupport::PlumeNullRenderer renderer;
    plume::smart_ptr<plume::Root> root = player->loadFile("deep.swf");
    ASSERT_TRUE(root);
    for (int i = 0; i < 3; ++i) {
        root->advance(1.0f / 30, false);
        root->display();
    }
    root->pick(10, 10, nullptr);
    plume::Rect bound;
    root->getRootMovie()->getBound(&bound);
    int levels = 0;
    for (plume::Character* c = root->getRootMovie(); c; ++levels) {
        plume::DisplayList& list = static_cast<plume::SpriteInstance*>(c)->getDisplayList();
        c = list.entries.empty() ? nullptr : list.entries[0].get();
    }
    EXPECT_EQ(levels, plume::kMaxDisplayDepth);
    EXPECT_TRUE(logged("error: a display object would lie more than 256 levels deep; character 256 is not "
                       "placed\n"));
}

// One fill of 100,000 straight edges, a star whose edges nearly all cross each other: its first display
// refuses it at once.
TEST_F(PlumeDamagedMovieTest, ASelfIntersectingFillOfAHundredThousandEdgesIsRefusedAtOnce) {
    host.addFile("star.swf", swf::starFillMovie(100000));
    testsupport::PlumeNullRenderer renderer;
    plume::smart_ptr<plume::Root> root = player->loadFile("star.swf");
    ASSERT_TRUE(root);
    const int64_t start = twf::getMicroseconds();
    root->display();
    EXPECT_LT(testsupport::elapsedMs(start), kPromptMs);
    EXPECT_EQ(countLines("error: a fill of 100000 points is not drawn: too many of its edges overlap\n"), 1);
}

// A sprite placing itself twice would build twice as many clips at every level: the Player stops at its
// display objects' bound.
TEST_F(PlumeDamagedMovieTest, ASpritePlacingItselfTwiceStopsAtTheDisplayObjectsBound) {
    host.addFile("twice.swf", swf::selfPlacingSpriteMovie());
    testsupport::PlumeNullRenderer renderer;
    const int64_t start = twf::getMicroseconds();
    plume::smart_ptr<plume::Root> root = player->loadFile("twice.swf");
    ASSERT_TRUE(root);
    root->advance(1.0f / 30, false);
    root->display();
    EXPECT_LT(testsupport::elapsedMs(start), kPromptMs);
    EXPECT_LE(player->getDisplayObjectCount(), plume::kMaxDisplayObjects + 2);
    EXPECT_EQ(countLines("error: a movie shows more than 16384 display objects; no more are placed\n"), 1);
    root = nullptr;
}

// A button whose up state shows the button itself makes its states only down to the depth limit.
TEST_F(PlumeDamagedMovieTest, AButtonShowingItselfStopsAtTheDepthLimit) {
    host.addFile("button.swf", swf::selfShowingButtonMovie());
    testsupport::PlumeNullRenderer renderer;
    plume::smart_ptr<plume::Root> root = player->loadFile("button.swf");
    ASSERT_TRUE(root);
    root->advance(1.0f / 30, false);
    root->display();
    root->pick(10, 10, nullptr);
    EXPECT_EQ(
        countLines("error: a display object would lie more than 256 levels deep; button 1 shows nothing\n"),
        1);
}

TEST_F(PlumeDamagedMovieTest, SpritesClaimingManyFramesCostOnlyWhatTheyHold) {
    swf::SwfWriter writer;
    swf::TagList oneTag;
    oneTag.removeObject2(1);
    for (int id = 1; id <= 200; ++id)
        writer.tags.defineSprite(uint16_t(id), 65535, oneTag);
    const std::string bytes = writer.write();
    host.addFile("many.swf", bytes);
    size_t taken = 0;
    {
        testsupport::PlumeCountingHooks counting;
        ASSERT_TRUE(player->createMovie("many.swf"));
        taken = counting.allocatedBytes();
    }
    EXPECT_LT(taken, size_t(4) << 20) << "200 sprites of 65535 stated frames";
    auto* sprite =
        static_cast<plume::SpriteDefinition*>(player->createMovie("many.swf")->getCharacterDef(200));
    EXPECT_EQ(sprite->getFrameCount(), 65535);
    EXPECT_EQ(sprite->getPlaylist(0)->size(), 1);
    EXPECT_EQ(sprite->getPlaylist(65534)->size(), 0);
    EXPECT_EQ(sprite->getPlaylist(65535), nullptr);
}

TEST_F(PlumeDamagedMovieTest, TagsClaimingMoreThanTheFileHoldsCostOnlyWhatItHolds) {
    const std::string pixels = swf::deflateBytes(std::string(64, '\x11'));
    swf::BitWriter lossless; // 4000 x 4000 in a tag that claims 100 MB
    lossless.u16(1);
    lossless.u8(5);
    lossless.u16(4000);
    lossless.u16(4000);
    lossless.bytes(pixels);
    swf::BitWriter data; // 1.5 GB of compressed data in the same kind of tag
    data.u16(2);
    data.u16(8);
    data.u16(8);
    data.u8(1);
    data.u32(0x60000000);
    data.bytes(pixels);
    swf::SwfWriter first, second;
    first.tags.tagWithLength(36, 100000000, lossless.data());
    second.tags.tagWithLength(200, 100000000, data.data());
    swf::SwfWriter third;
    third.tags.tagWithLength(12, 100000000, std::string{0x07, 0x00}); // action code in the same kind of tag
    host.addFile("lossless.swf", first.write());
    host.addFile("data.swf", second.write());
    host.addFile("action.swf", third.write());
    size_t taken = 0;
    {
        testsupport::PlumeCountingHooks counting;
        ASSERT_TRUE(player->createMovie("lossless.swf"));
        ASSERT_TRUE(player->createMovie("data.swf"));
        ASSERT_TRUE(player->createMovie("action.swf"));
        taken = counting.allocatedBytes();
    }
    EXPECT_LT(taken, size_t(4) << 20);
    EXPECT_TRUE(
        logged("error: bitmap 1: its pixel data ends after 64 of 64000000 bytes; placeholder used\n"));
    EXPECT_TRUE(logged("error: bitmap 2: its data ends after 64 of 1610612736 bytes; placeholder used\n"));
    EXPECT_TRUE(player->createMovie("data.swf")->getBitmapCharacter(2));
}

// A DefineFont of 67 glyphs that all start at one outline, whose new-styles record claims 65,535 line
// styles with no byte left in the tag: 169 bytes that would otherwise read 4.4 million line styles.
TEST_F(PlumeDamagedMovieTest, StyleCountsAreBoundByTheBytesLeftInTheTag) {
    constexpr int kGlyphs = 67;
    const std::string bytes = swf::fontClaimingStylesMovie(kGlyphs);
    const int64_t start = twf::getMicroseconds();
    size_t taken = 0;
    {
        testsupport::PlumeCountingHooks counting;
        load(bytes);
        taken = counting.allocatedBytes();
    }
    EXPECT_LT(testsupport::elapsedMs(start), kPromptMs);
    EXPECT_LT(taken, size_t(1) << 20);
    EXPECT_EQ(countLines("error: 65535 line styles claimed in the 0 bytes left of the tag; 0 are read\n"),
              kGlyphs);
}

// The data ends inside a tag that claims 4,294,967,295 scenes: reading stops with the data.
TEST_F(PlumeDamagedMovieTest, ATagsLoopEndsWhereTheDataEnds) {
    const int64_t start = twf::getMicroseconds();
    plume::MovieDefImpl* movie = load(swf::scenesPastTheFileMovie());
    EXPECT_LT(testsupport::elapsedMs(start), kPromptMs);
    EXPECT_TRUE(loggedStart("error: tag 86 ends at"));
    EXPECT_EQ(movie->getScenes().size(), 0);
}

TEST_F(PlumeDamagedMovieTest, AMovieImportingItselfImportsNothing) {
    swf::SwfWriter writer;
    writer.tags.importAssets("movie.swf", {{1, "itself"}});
    plume::MovieDefImpl* movie = load(writer.write());
    EXPECT_EQ(movie->getCharacterDef(1), nullptr);
    EXPECT_TRUE(logged("can't import movie from url movie.swf\n"));
}

} // namespace
