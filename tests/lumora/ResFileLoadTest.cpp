/*
 * Builds resource images in memory, writes them to files and loads them through the manager, to
 * check which image an archive yields, how references resolve and how damaged images are turned
 * away. The good images hang extra references on spare words of the database root and follow them
 * through records after the load. The damaged ones must give a null file, a logged line with the
 * file's name and an unchanged file count. Tests that reuse a name need the earlier file out of
 * the manager's map first, since a stored file is handed out again.
 */
#include "ModelFileFixture.h"
#include "bdae/DatabaseWriter.h"
#include "lumora/collada/ResFileFormat.h"
#include "support/BdaeArchive.h"
#include "support/ZipWriter.h"

#include <cstring>
#include <functional>

namespace {

using namespace lumora;
using namespace lumora::collada;
using lumoratest::ModelFileTest;

// Root words the database leaves unused: the tests hang their own references there.
constexpr uint32_t kSpareWord = 0x14;
constexpr uint32_t kSpareWord2 = 0x18;

// A null record becomes a visible string, so a reference that failed to resolve shows as a text
// mismatch instead of a read through null. Otherwise the text runs to its zero byte, which is why
// the chunks below append one.
std::string textOf(const SResRecord& place) {
    return place ? std::string(reinterpret_cast<const char*>(place.getAddress())) : "<null>";
}

bdae::SDatabaseSource oneCamera() {
    bdae::SDatabaseSource source;
    bdae::SCameraSource camera;
    camera.id = "cam";
    source.cameras.push_back(camera);
    return source;
}

class ResFileLoadTest : public ModelFileTest {};

TEST_F(ResFileLoadTest, BareImagesAndArchivesLoadUnderEitherFlag) {
    bdae::SDatabaseSource plain = oneCamera();
    bdae::SDatabaseSource quantized = oneCamera();
    // The differing id is what tells the two images apart after loading. A bare image ignores the
    // flag, an archive with only the plain image serves it under both settings, and with both
    // images the flag decides.
    quantized.cameras[0].id = "quantized";
    writeModel("bare.bdae", bdae::databaseImage(plain));
    writeModel("plain_only.bdae", testsupport::bdaeArchive(bdae::databaseImage(plain), false));
    writeModel("both.bdae",
               testsupport::bdaeArchive(bdae::databaseImage(quantized), bdae::databaseImage(plain)));
    struct Case {
        const char* name;
        bool quantized;
        const char* cameraId;
    };
    const Case cases[] = {
        {"bare.bdae", false, "cam"},      {"bare.bdae", true, "cam"},  {"plain_only.bdae", false, "cam"},
        {"plain_only.bdae", true, "cam"}, {"both.bdae", false, "cam"}, {"both.bdae", true, "quantized"},
    };
    for (const Case& c : cases) {
        // Set before the load, because the choice between the two images is made while the archive
        // is read.
        manager().setQuantized(c.quantized);
        boost::intrusive_ptr<CResFile> file = manager().load(c.name);
        ASSERT_NE(file, nullptr) << c.name;
        EXPECT_TRUE(file->isRelocated());
        const CColladaDatabase database(file);
        EXPECT_STREQ(database.getVersionString(), "0,0,0,850");
        EXPECT_STREQ(database.getRoot().getCameras()[0].text(0), c.cameraId) << c.name << " " << c.quantized;
        file = nullptr;
        // Forced because the database declared above still holds the file until the iteration
        // ends. Left in the map, both.bdae loaded for the plain case would be returned again for
        // the quantized one.
        manager().unload(c.name, true);
    }
    EXPECT_FALSE(logged(ELL_ERROR, "Cannot load"));
}

TEST_F(ResFileLoadTest, ChunkStartsAndInChunkReferencesResolve) {
    for (bool separate : {true, false}) {
        bdae::CImageWriter image;
        const bdae::SPlace root = bdae::writeDatabase(image, oneCamera());
        // Chunks begin with a word that references from the data skip.
        const uint32_t first = image.addChunk(std::string(4, '\0') + "first-chunk-text" + '\0');
        // Eight zero bytes make two words: the first is the one skipped by references from the
        // data, the second, at offset 4, is filled below with a reference into the first chunk.
        // The text therefore starts at offset 8.
        const uint32_t second = image.addChunk(std::string(8, '\0') + "second" + '\0');
        // Both storage layouts must give the same addresses and texts through the same calls; only
        // hasSeparateChunks may tell them apart.
        image.setSeparateChunks(separate);
        image.setReference(root + kSpareWord, image.chunkPlace(first, 4));
        image.setReference(root + kSpareWord2, image.chunkPlace(second, 4));
        // A word inside a chunk designates chunk bytes byte for byte.
        image.setReference(image.chunkPlace(second, 4), image.chunkPlace(first, 10));
        writeModel("chunks.bdae", image.finish());

        boost::intrusive_ptr<CResFile> file = manager().load("chunks.bdae");
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->getChunkCount(), 2);
        EXPECT_EQ(file->hasSeparateChunks(), separate);
        const SResRecord rootRecord = file->getRoot();
        EXPECT_EQ(textOf(rootRecord.ref(kSpareWord)), "first-chunk-text");
        const SResRecord inSecond = rootRecord.ref(kSpareWord2);
        // The root's word leads to offset 4 of the second chunk, so ref(0) on this record reads
        // the in-chunk reference and at(4) steps over it to offset 8, where the text is.
        EXPECT_EQ(inSecond.getAddress(), file->getChunk(1).getAddress() + 4);
        EXPECT_EQ(textOf(inSecond.ref(0)), "chunk-text"); // 6 bytes into "first-chunk-text"
        EXPECT_EQ(textOf(inSecond.at(4)), "second");
        file = nullptr;
        // The next pass writes other bytes under the same name, so this file must leave the map
        // first.
        manager().unload("chunks.bdae", true);
    }
}

TEST_F(ResFileLoadTest, AnEmptyOffsetTableAndAPreRelocatedImageLoadAsRead) {
    bdae::CImageWriter bare; // no root, no reference: only the table's first entry
    writeModel("bare.bdae", bare.finish());
    boost::intrusive_ptr<CResFile> file = manager().load("bare.bdae");
    ASSERT_NE(file, nullptr);
    // An image without a root still loads; its root record is simply null, so callers have to test
    // it before reading.
    EXPECT_FALSE(file->getRoot());
    // The relocated bit is set after the load even though there was no reference to work on.
    EXPECT_EQ(file->getHeader().u32(resimage::kStateField) & resimage::kRelocatedBit,
              0u + resimage::kRelocatedBit);

    bdae::CImageWriter marked;
    bdae::writeDatabase(marked, oneCamera());
    marked.setRelocated(true);
    marked.addRawEntry(0x7FFFFFF0); // never looked at: the image counts as relocated already
    writeModel("marked.bdae", marked.finish());
    file = manager().load("marked.bdae");
    ASSERT_NE(file, nullptr);
    EXPECT_STREQ(CColladaDatabase(file).getVersionString(), "0,0,0,850");
}

// A database image with one word of the caller's choice in the root; the value may depend on the
// layout, which is the same whatever the value.
std::string imageWithSpareWord(const std::function<uint32_t(const bdae::CImageWriter&)>& value,
                               bool withChunk) {
    // Builds the same image for whatever word it is given. The word is stored raw, without the
    // writer's translation of places, which is what lets a test plant a value that no valid place
    // would produce.
    const auto build = [withChunk](uint32_t word) {
        bdae::CImageWriter image;
        const bdae::SPlace root = bdae::writeDatabase(image, oneCamera());
        if (withChunk) image.addChunk(std::string(16, 'c'));
        image.setRawReference(root + kSpareWord, word);
        return image;
    };
    // Two passes: a probe with a zero word shows where the data ends, then the real image is built
    // with a word computed from that. This works only while the word's value leaves the layout
    // alone.
    bdae::CImageWriter probe = build(0);
    // Called for its effect on the writer; the bytes are dropped, and the callback then asks the
    // finished probe for its data limit.
    probe.finish();
    return build(value(probe)).finish();
}

TEST_F(ResFileLoadTest, DamagedImagesFailWithALineAndAreNotStored) {
    const std::string good = bdae::databaseImage(oneCamera());
    bdae::CImageWriter longName;
    bdae::writeDatabase(longName, oneCamera());
    longName.setExternalFile(std::string(299, 'n')); // N = 300 with its terminator
    bdae::CImageWriter wrongMagic;
    bdae::writeDatabase(wrongMagic, oneCamera());
    wrongMagic.overrideHeaderField(resimage::kMagicField, 0x53455258);
    bdae::CImageWriter hugeTable;
    bdae::writeDatabase(hugeTable, oneCamera());
    // Taken as 32-bit entries, 0x40000000 of them need 0x100000000 bytes, a size that wraps to 0
    // in 32-bit arithmetic. A bounds check has to hold up against that.
    hugeTable.overrideHeaderField(resimage::kEntryCountField, 0x40000000);
    bdae::CImageWriter oddBase;
    bdae::writeDatabase(oddBase, oneCamera());
    // An image belongs at the start of the lower half or at kHighBase, and 0x1000 is neither.
    oddBase.overrideHeaderField(resimage::kBaseField, 0x1000);
    bdae::CImageWriter entryOutside;
    bdae::writeDatabase(entryOutside, oneCamera());
    entryOutside.addRawEntry(30); // inside the offset table, which is not kept
    bdae::CImageWriter strayChunkWord;
    const bdae::SPlace root = bdae::writeDatabase(strayChunkWord, oneCamera());
    strayChunkWord.addChunk(std::string(16, 'c'));
    // From the data, offset 4 of a chunk is a valid target, as the chunk test shows, but offset 8
    // is not. Only words inside chunks may point at arbitrary chunk bytes.
    strayChunkWord.setReference(root + kSpareWord, strayChunkWord.chunkPlace(0, 8));
    bdae::CImageWriter badChunkDirectory;
    bdae::writeDatabase(badChunkDirectory, oneCamera());
    badChunkDirectory.addChunk(std::string(16, 'c'));
    badChunkDirectory.addChunk(std::string(16, 'd'));
    const std::string chunked = badChunkDirectory.finish();

    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string shuffledDirectory = chunked;
    // The second chunk's offset no longer follows the first chunk.
    const size_t directory = badChunkDirectory.getDataLimit();
    // The directory starts at the data limit, and byte 12 in it belongs to the second chunk's
    // offset. Adding 4 opens a gap after the first chunk while the rest of the image stays intact.
    shuffledDirectory[directory + 12] = static_cast<char>(shuffledDirectory[directory + 12] + 4);
    const Case cases[] = {
        {"cut inside the header", good.substr(0, 20)},
        {"cut inside the offset table", good.substr(0, resimage::kHeaderSize + 6)},
        {"cut inside the data", good.substr(0, good.size() - 9)},
        {"cut inside a chunk", chunked.substr(0, chunked.size() - 3)},
        {"an external name of 300 bytes", longName.finish()},
        {"a wrong magic", wrongMagic.finish()},
        {"a huge offset table", hugeTable.finish()},
        {"a base in neither half", oddBase.finish()},
        {"an entry inside the offset table", entryOutside.finish()},
        {"a word into the offset table",
         imageWithSpareWord([](const bdae::CImageWriter&) { return 62u; }, false)},
        {"a word past the image in its own half",
         imageWithSpareWord([](const bdae::CImageWriter&) { return 0x7FFF0000u; }, false)},
        {"a chunk word without chunks",
         imageWithSpareWord([](const bdae::CImageWriter& w) { return w.getDataLimit() + 8; }, false)},
        {"a word into the chunk directory",
         imageWithSpareWord([](const bdae::CImageWriter& w) { return w.getDataLimit() + 2; }, true)},
        {"a stray chunk word", strayChunkWord.finish()},
        {"a chunk directory out of order", shuffledDirectory},
        {"a cross reference into an empty half",
         imageWithSpareWord([](const bdae::CImageWriter&) { return 0x80000100u; }, false)},
    };
    for (const Case& c : cases) {
        writeModel("damaged.bdae", c.bytes);
        // All cases share one file name, which works only because a failed load stores nothing.
        // The count taken here proves that, and the cleared log keeps an earlier case's line from
        // passing for this one's.
        const size_t loaded = manager().getFileCount();
        logger_->entries.clear();
        EXPECT_EQ(manager().load("damaged.bdae"), nullptr) << c.what;
        EXPECT_TRUE(logged(ELL_ERROR, "damaged.bdae: ")) << c.what;
        EXPECT_EQ(manager().getFileCount(), loaded) << c.what;
    }
}

TEST_F(ResFileLoadTest, AnArchiveHoldingNeitherImageIsRefused) {
    testsupport::ZipWriter zip;
    // The entry is a valid image under a name the archive lookup does not accept, so the refusal
    // comes from the name and not from the bytes.
    zip.addStored("other.bdae", bdae::databaseImage(oneCamera()));
    writeModel("wrong_entry.bdae", zip.finish());
    EXPECT_EQ(manager().load("wrong_entry.bdae"), nullptr);
    EXPECT_TRUE(logged(ELL_ERROR, "wrong_entry.bdae: an archive that holds no resource image"));
    EXPECT_EQ(manager().getFileCount(), 0u);
}

} // namespace
