// Archives larger than the reader's pieces: local headers are walked through a window of the archive,
// so entries on either side of its edges, larger than it, or with names larger than it must read as
// before, in few reads; a deflated entry is inflated from its data a piece at a time.
#include "lumora/archive/ZipReader.h"
#include "lumora/io/MemoryReadFile.h"

#include "ArchiveTestSupport.h"
#include "support/CapturingLogger.h"
#include "support/ZipWriter.h"

#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>

#include <string>
#include <vector>

namespace {

using lumora::io::CZipReader;
using testsupport::ZipWriter;
using Reader = boost::intrusive_ptr<CZipReader>;

std::string content(size_t size, int seed) {
    std::string text;
    for (size_t i = 0; i < size; ++i)
        text.push_back(static_cast<char>('a' + (i * 7 + static_cast<size_t>(seed) * 13 + i / 9) % 26));
    return text;
}

TEST(ZipHeaderScanTest, EntriesAcrossAndLargerThanTheWindowReadBack) {
    struct Expected {
        std::string name;
        std::string content;
    };
    std::vector<Expected> expected;
    ZipWriter writer;
    for (int i = 0; i < 300; ++i) {
        std::string name = "entry" + std::to_string(i);
        // Every 50th entry has a name or data larger than a 32 KiB window.
        if (i % 50 == 10) name = std::string(40000, 'n') + std::to_string(i);
        const size_t size = i % 50 == 20 ? 100000 : static_cast<size_t>(i * 37 % 3000);
        ZipWriter::Entry entry;
        entry.name = name;
        entry.content = content(size, i);
        entry.method = i % 2 ? ZipWriter::kStored : ZipWriter::kDeflated;
        entry.dataDescriptor = i % 7 == 3;
        entry.descriptorSignature = i % 14 == 3;
        writer.add(entry);
        expected.push_back({name, entry.content});
    }
    const std::string archive = writer.finish();
    // Read through the window, and seen in place.
    for (lumora::io::ReadFilePtr source : {lumora::io::ReadFilePtr(new lumoratest::CReadsOnlyFile(archive)),
                                           lumoratest::memoryFile(archive, "pack.zip")}) {
        SCOPED_TRACE(source->getMemoryPointer() ? "in place" : "through the window");
        Reader reader(new CZipReader(source, true, true, 0));
        ASSERT_EQ(reader->getFileCount(), 300);
        for (const Expected& entry : expected) {
            SCOPED_TRACE(entry.name.substr(0, 20));
            lumora::io::ReadFilePtr file = reader->openFile(entry.name.c_str());
            ASSERT_TRUE(file);
            EXPECT_EQ(lumoratest::readAll(*file), entry.content);
        }
    }
}

TEST(ZipHeaderScanTest, TheHeadersOfAThousandSmallEntriesTakeFewReads) {
    ZipWriter writer;
    for (int i = 0; i < 1000; ++i)
        writer.addStored("file" + std::to_string(i), content(1000, i));
    const std::string archive = writer.finish();
    boost::intrusive_ptr<lumoratest::CReadsOnlyFile> file(new lumoratest::CReadsOnlyFile(archive));
    Reader reader(new CZipReader(file, true, true, 0));
    EXPECT_EQ(reader->getFileCount(), 1000);
    // About 1 MB through a 32 KiB window: some 32 reads, where a read per header and name made 2,000.
    EXPECT_LE(file->reads, 40);
}

// Bytes that deflate hardly shrinks, so that the compressed data spans several pieces.
std::string noise(size_t size) {
    std::string bytes;
    uint32_t state = 7;
    for (size_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        bytes.push_back(static_cast<char>(state >> 24));
    }
    return bytes;
}

// One deflated entry holding `data` reads back whole, from a plain and from a pooled reader.
void expectDeflatedEntryReadsBack(const std::string& data) {
    ZipWriter writer;
    writer.addDeflated("large.bin", data);
    const std::string archive = writer.finish();
    for (uint32_t poolSize : {0u, 2u}) {
        SCOPED_TRACE(poolSize);
        Reader reader(new CZipReader(lumoratest::memoryFile(archive, "pack.zip"), true, true, poolSize));
        lumora::io::ReadFilePtr file = reader->openFile("large.bin");
        ASSERT_TRUE(file);
        EXPECT_EQ(lumoratest::readAll(*file), data);
    }
}

TEST(ZipLargeEntryTest, ADeflatedEntryOfManyPiecesReadsBackAndDamageInItsLastPieceIsCaught) {
    const std::string data = noise(1200000);
    const std::string deflated = ZipWriter::deflateRaw(data);
    ASSERT_GT(deflated.size(), 4u * 256 * 1024);
    expectDeflatedEntryReadsBack(data);
    std::string damaged = deflated;
    damaged[damaged.size() - 100] = static_cast<char>(damaged[damaged.size() - 100] ^ 0x20);
    ZipWriter::Entry entry;
    entry.name = "large.bin";
    entry.content = data;
    entry.replacePayload = true;
    entry.payload = damaged;
    ZipWriter damagedWriter;
    damagedWriter.add(entry);
    testsupport::CapturingLogger logger;
    Reader reader(new CZipReader(lumoratest::memoryFile(damagedWriter.finish(), "pack.zip"), true, true, 0));
    ASSERT_EQ(reader->getFileCount(), 1);
    EXPECT_FALSE(reader->openFile("large.bin"));
    ASSERT_EQ(logger.entries.size(), 1u);
    EXPECT_EQ(logger.entries[0].text, "Error decompressing");
}

// Blocks of a few megabytes are filled through huge pages where the system has them: the whole entry,
// up to a last byte that ends inside a page, must still be there.
TEST(ZipLargeEntryTest, AnEntryOfSeveralMegabytesReadsBackWhole) {
    const std::string data = content(9 * 1024 * 1024 + 123, 5);
    expectDeflatedEntryReadsBack(data);
}

} // namespace
