/*
 * Checks that the bdae writer and its text readers produce what the engine's loader expects. The
 * first tests inspect a finished image word by word, against offsets worked out by hand. Others
 * parse a readable database source, turn it into an image and read it back through
 * CColladaDatabase, or load a sample model from disk. The rest feed malformed text to the database
 * and event readers and check that the error names the line.
 */
#include "ModelFileFixture.h"
#include "bdae/AnimationEvents.h"
#include "bdae/DatabaseSource.h"
#include "lumora/animation/NodeTransformTracks.h"
#include "lumora/collada/ResFileFormat.h"
#include "lumora/core/LittleEndian.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace {

using namespace lumora;
using namespace lumora::collada;
using namespace lumora::collada::dbrecord;
using lumoratest::loadImageInMemory;

// Reads four bytes in little-endian order whatever the host's byte order. The caller must keep
// offset + 4 within the image, as nothing is checked here.
uint32_t word(const std::string& bytes, uint32_t offset) {
    return core::readLE32(reinterpret_cast<const unsigned char*>(bytes.data()) + offset);
}

TEST(BdaeWriterTest, TheHeaderDescribesTheRegions) {
    bdae::CImageWriter image;
    // Eight bytes are reserved but just the first word receives a reference, so the text that
    // follows starts 8 bytes after the root.
    const bdae::SPlace root = image.reserve(8);
    // This reference is written before the one made by setRoot, which fixes the order of the table
    // entries checked below.
    image.setReference(root, image.addText("abc"));
    image.setRoot(root);
    image.addChunk(std::string(12, 'x'));
    image.setStreamedBytes("tail");
    const std::string bytes = image.finish();
    // Entries in the order the references were written: the image itself, the word at the root,
    // the root word in the header.
    const uint32_t dataStart = 60 + 3 * 4;
    // Root (8), text (4), external-file record (4).
    const uint32_t dataLimit = dataStart + 16;
    EXPECT_EQ(bytes.substr(0, 4), "BRES");
    EXPECT_EQ(word(bytes, resimage::kTablePositionField), 60u);
    EXPECT_EQ(word(bytes, resimage::kEntryCountField), 3u);
    EXPECT_EQ(word(bytes, resimage::kTotalSizeField), bytes.size());
    // The data ends at 72 + 16 = 88. A chunk entry of 8 bytes, the chunk's 12 and the streamed 4
    // bring the file to 112.
    EXPECT_EQ(bytes.size(), dataLimit + 8 + 12 + 4);
    // The region counts the 8-byte chunk entry and the 12 bytes of content, but not the streamed
    // tail.
    EXPECT_EQ(word(bytes, resimage::kChunkRegionSizeField), 20u);
    EXPECT_EQ(word(bytes, resimage::kChunkCountField), 1u);
    EXPECT_EQ(word(bytes, resimage::kStreamedSizeField), 4u);
    EXPECT_EQ(word(bytes, resimage::kRootField), dataStart);
    // The external-file record follows the root (8) and the text (4), so it lies at 72 + 12 = 84.
    EXPECT_EQ(word(bytes, resimage::kExternalNameField), dataStart + 12);
    EXPECT_EQ(word(bytes, dataStart + 12), 0u); // no external file
    EXPECT_EQ(word(bytes, 60), 0u);
    // Each entry holds the position of a word that contains a reference, not the reference itself.
    EXPECT_EQ(word(bytes, 64), dataStart);
    EXPECT_EQ(word(bytes, 68), 0x20u);
    EXPECT_EQ(word(bytes, dataStart), dataStart + 8);
    EXPECT_EQ(bytes.substr(dataStart + 8, 3), "abc");
    EXPECT_EQ(word(bytes, dataLimit), 12u);               // chunk size
    // The chunk's bytes begin right after its own entry, at 88 + 8 = 96.
    EXPECT_EQ(word(bytes, dataLimit + 4), dataLimit + 8); // chunk offset
    EXPECT_EQ(bytes.substr(bytes.size() - 4), "tail");
}

TEST(BdaeWriterTest, TheUpperHalfAddsItsBaseToEveryReference) {
    bdae::CImageWriter image(resimage::kHighBase);
    const bdae::SPlace root = image.reserve(4);
    image.setReference(root, image.addText("x"));
    image.setRoot(root);
    const std::string bytes = image.finish();
    EXPECT_EQ(word(bytes, resimage::kBaseField), resimage::kHighBase);
    // There are again three references, so the data starts at 60 + 12 = 72, and the base is added
    // on top.
    EXPECT_EQ(word(bytes, resimage::kRootField), resimage::kHighBase + 60 + 12);
    // The entry for the image itself is 0 without a base, so here it equals the base: table
    // entries are shifted as well as the references.
    EXPECT_EQ(word(bytes, 60), resimage::kHighBase);
    EXPECT_EQ(image.referenceOf(root), resimage::kHighBase + 72);
}

TEST(BdaeWriterTest, TheReadableSourceBecomesADatabase) {
    // The number after "node" is its depth. A node joins the latest node one level above it, so
    // kid2, at depth 1 after grandkid at depth 2, goes back under top.
    std::istringstream text("# a comment\n"
                            "version 0,0,0,850\n"
                            "upaxis 2\n"
                            "image tex t.png\n"
                            "effect fx\n"
                            "material mat 0\n"
                            "material far -1 lib.bdae #fx\n"
                            "camera cam orthographic 12.5 1.5 0.25 99 0 0 1 1 0 0 #top\n"
                            "light sun 255 128 0 255 0.5\n"
                            "scene s Scene\n"
                            "node 0 top Top 1 2 3\n"
                            "node 1 kid Kid 0 0 1\n"
                            "node 2 grandkid Grandkid 0 0 2\n"
                            "node 1 kid2 Kid2 0 0 3\n"
                            "node 0 other Other 0 0 0\n"
                            "animation spin kid 5 1\n");
    bdae::SDatabaseSource source;
    std::string error;
    ASSERT_TRUE(bdae::readDatabaseSource(text, source, error)) << error;
    ASSERT_EQ(source.visualScenes.size(), 1u);
    const auto& nodes = source.visualScenes[0].nodes;
    // Two nodes have depth 0, top and other; the remaining three are reached through top.
    ASSERT_EQ(nodes.size(), 2u);
    ASSERT_EQ(nodes[0].children.size(), 2u);
    EXPECT_EQ(nodes[0].children[0].children[0].id, "grandkid");
    EXPECT_EQ(nodes[0].children[1].id, "kid2");
    EXPECT_EQ(source.materials[1].effectFile, "lib.bdae");

    // From here on the checks go through the loader, so they cover the written image as well as
    // the parser.
    const CColladaDatabase database(loadImageInMemory(bdae::databaseImage(source)));
    EXPECT_EQ(database.getUpAxis(), 2);
    const SResRecord camera = database.getRoot().getCameras()[0];
    EXPECT_EQ(camera.u32(kCameraOrthographic), 1u);
    EXPECT_EQ(camera.f32(kCameraYFovOrMagy), 12.5f);
    EXPECT_EQ(camera.f32(kCameraZFar), 99.0f);
    // The camera line has two triples after the far distance 99, and the direction is the second,
    // 1 0 0. Reading the first would give 0.
    EXPECT_EQ(camera.f32(kCameraDirection), 1.0f);
    EXPECT_STREQ(camera.text(kCameraTarget), "#top");
    // Colour components are single bytes, so the second one, 128, lies one byte further.
    EXPECT_EQ(database.getRoot().getLights()[0].u8(kLightColor + 1), 128);
    const SResRecord grandkid = database.findNodeInScene("grandkid");
    EXPECT_STREQ(grandkid.text(kNodeName), "Grandkid");
    // Positions are three floats; byte 8 is the third, which is 2 for grandkid.
    EXPECT_EQ(grandkid.f32(kNodePosition + 8), 2.0f);
    // Appliers are compared by the address of their shared instance. The extra parentheses keep
    // the macro from splitting its arguments at the comma inside the template list.
    EXPECT_EQ(
        database.getValueApplier(database.getAnimation(0)),
        (animation_track::CNodeTrack<core::quaternion,
                                     animation_track::CSceneNodeQuaternionMixin<int16_t>>::getInstance()));
}

TEST(BdaeWriterTest, ASourceOutOfFormNamesItsLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    // In order: an unknown keyword, a node before any scene, a depth that skips its parent level,
    // a colour component above 255 and an unknown camera kind. The first case also shows that good
    // lines count towards the number.
    const Case cases[] = {
        {"upaxis 1\nwobble 3\n", "line 2: cannot read \"wobble 3\""},
        {"node 0 a A 0 0 0\n", "line 1: cannot read \"node 0 a A 0 0 0\""}, // no scene yet
        {"scene s S\nnode 2 a A 0 0 0\n", "line 2: cannot read \"node 2 a A 0 0 0\""},
        {"light l 256 0 0 0 1\n", "line 1: cannot read \"light l 256 0 0 0 1\""},
        {"camera c sideways 1 1 1 1 0 1 0 0 0 1\n",
         "line 1: cannot read \"camera c sideways 1 1 1 1 0 1 0 0 0 1\""},
    };
    for (const Case& c : cases) {
        std::istringstream text(c.text);
        bdae::SDatabaseSource source;
        std::string error;
        EXPECT_FALSE(bdae::readDatabaseSource(text, source, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

TEST(BdaeWriterTest, TheSampleModelLoads) {
    // Binary mode keeps the bytes as they are on platforms that would translate line ends.
    std::ifstream in(SAMPLE_MODEL, std::ios::binary);
    ASSERT_TRUE(in) << SAMPLE_MODEL;
    // Without the extra parentheses around the first iterator, this would declare a function and
    // not a string.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    boost::intrusive_ptr<CResFile> file = loadImageInMemory(bytes, "3D/sample.bdae");
    ASSERT_TRUE(file->isRelocated());
    const CColladaDatabase database(file);
    EXPECT_STREQ(database.getVersionString(), "0,0,0,850");
    EXPECT_STREQ(database.getRoot().getCameras()[0].text(kId), "main_camera");
    // The second argument is where the search starts, so box has to be found from stand and not
    // just somewhere in the scene.
    EXPECT_TRUE(database.findNode("box", database.findNodeInScene("stand")));
    EXPECT_STREQ(database.getRoot().getImages()[0].text(kImageFile), "box.png");
}

} // namespace

namespace {

// A model's animation events from their readable form: keys in milliseconds, each with its names.
TEST(BdaeWriterTest, AnimationEventsAreReadAsMillisecondKeysWithTheirNames) {
    // Tabs separate the key from its names, and one key may have several. The comment and the
    // blank line yield no key.
    std::istringstream text("# the lunge\n300\tSound:Attack\n\n450\tFx:spark\tland\n");
    bdae::SEventTableSource events;
    std::string error;
    ASSERT_TRUE(bdae::readAnimationEvents(text, events, error)) << error;
    EXPECT_EQ(events.keyType, EATT_S32_MS);
    EXPECT_EQ(events.keys, (std::vector<int32_t>{300, 450}));
    EXPECT_EQ(events.names, (std::vector<std::vector<std::string>>{{"Sound:Attack"}, {"Fx:spark", "land"}}));

    // Keys must be whole, not negative and strictly rising, and each needs at least one name. The
    // last case has a name but an empty key.
    const struct {
        const char* text;
        const char* line;
    } bad[] = {
        {"300\n", "line 1"},                          // no event
        {"300\tSound:Attack\n200\tland\n", "line 2"}, // earlier than the key before
        {"300\tSound:Attack\n300\tland\n", "line 2"}, // at the same time
        {"-5\tland\n", "line 1"},
        {"3.5\tland\n", "line 1"},
        {"\tland\n", "line 1"},
    };
    for (const auto& c : bad) {
        std::istringstream in(c.text);
        // The string is shared by all cases, so an old message could otherwise satisfy the search
        // below.
        error.clear();
        EXPECT_FALSE(bdae::readAnimationEvents(in, events, error)) << c.text;
        EXPECT_NE(error.find(c.line), std::string::npos) << error;
    }
}

} // namespace
