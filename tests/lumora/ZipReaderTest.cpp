/*
 * Builds small zip archives in memory with ZipWriter, opens them with CZipReader and checks the
 * entry table, name look-ups, the contents read back and the log lines for entries that cannot be
 * opened. Damaged archives are made by cutting the finished bytes, by replacing an entry's payload
 * or by overwriting a field. Contents come from a seeded pattern, so data taken from the wrong
 * entry shows up as a mismatch. The pool tests at the end cover how open files share, reuse and
 * outlive the reader's handles.
 */
#include "lumora/archive/ZipReader.h"
#include "lumora/archive/ZipCentralDirectory.h"
#include "lumora/archive/ZipPoolReadFile.h"

#include "ArchiveTestSupport.h"
#include "support/CapturingLogger.h"
#include "support/ZipWriter.h"

#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>

#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using lumora::io::CZipReader;
using lumora::io::ReadFilePtr;
using testsupport::ZipWriter;
using Reader = boost::intrusive_ptr<CZipReader>;

// The defaults fold case and drop paths, so tests look names up as "stone.pvr". A pool size of 0
// gives a reader without a pool. The name "pack.zip" matters to the test that checks an entry's
// full path.
Reader readZip(const std::string& bytes, bool ignoreCase = true, bool ignorePaths = true,
               uint32_t poolSize = 0) {
    return Reader(
        new CZipReader(lumoratest::memoryFile(bytes, "pack.zip"), ignoreCase, ignorePaths, poolSize));
}

// The seed moves the start by 13, so small seeds give different contents at the same offset: byte
// 5 is 35 + 13 + 1 = 49 for seed 1 and 62 for seed 2. Values run over the whole byte range, zero
// included.
std::string pattern(size_t size, int seed) {
    std::string text;
    for (size_t i = 0; i < size; ++i)
        text.push_back(static_cast<char>((i * 7 + seed * 13 + i / 5) & 0xFF));
    return text;
}

// Fields not set here keep their defaults. Tests set the descriptor, payload or zip64 flags on the
// result before adding it.
ZipWriter::Entry entry(const std::string& name, const std::string& content, uint16_t method) {
    ZipWriter::Entry e;
    e.name = name;
    e.content = content;
    e.method = method;
    return e;
}

TEST(ZipReaderTest, StoredAndDeflatedEntriesListSortedAndReadBack) {
    const struct {
        const char* name;
        std::string content;
        uint16_t method;
        bool descriptor;
    } files[] = {
        {"textures/Stone.PVR", pattern(5000, 1), ZipWriter::kDeflated, false},
        {"b.txt", "plain text", ZipWriter::kStored, false},
        {"models/A.bdae", pattern(300, 2), ZipWriter::kStored, true},
        {"empty", "", ZipWriter::kStored, false},
        {"deep/dir/c.xml", std::string(20000, 'c'), ZipWriter::kDeflated, true},
    };
    ZipWriter writer;
    for (const auto& f : files) {
        ZipWriter::Entry e = entry(f.name, f.content, f.method);
        e.dataDescriptor = f.descriptor;
        writer.add(e);
    }
    Reader reader = readZip(writer.finish());
    ASSERT_EQ(reader->getFileCount(), 5); // the scan stopped at the central directory
    // The table is sorted by the name without its path and in lower case, not by the order in
    // which the entries were added.
    const char* sorted[] = {"a.bdae", "b.txt", "c.xml", "empty", "stone.pvr"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(reader->getFileInfo(i).simpleName, sorted[i]);
    for (const auto& f : files) {
        // The name is asked for as it was written, with its path and capitals. The reader folds
        // the request in the same way as the names in the table.
        ReadFilePtr file = reader->openFile(f.name);
        ASSERT_TRUE(file) << f.name;
        EXPECT_EQ(file->getSize(), static_cast<int32_t>(f.content.size())) << f.name;
        EXPECT_EQ(lumoratest::readAll(*file), f.content) << f.name;
    }
    // Deflated entries open as memory files named by the stored name, stored ones as windows.
    EXPECT_TRUE(reader->openFile("stone.pvr")->isMemoryFile());
    EXPECT_STREQ(reader->openFile("stone.pvr")->getFileName(), "textures/stone.pvr");
    // The full path is the archive's own name, a slash and the entry's name.
    EXPECT_STREQ(reader->openFile("b.txt")->getFullPath(), "pack.zip/b.txt");
}

// The four entries cover each pairing: 0 and 1 have the signature, 2 and 3 do not, and even ones
// are deflated while odd ones are stored. If the length of a descriptor were misjudged, the
// entries behind it would be lost or read wrongly.
TEST(ZipReaderTest, DataDescriptorsWithAndWithoutTheirSignature) {
    ZipWriter writer;
    for (int i = 0; i < 4; ++i) {
        ZipWriter::Entry e = entry("f" + std::to_string(i), pattern(777, i),
                                   i % 2 ? ZipWriter::kStored : ZipWriter::kDeflated);
        e.dataDescriptor = true;
        e.descriptorSignature = i < 2;
        writer.add(e);
    }
    Reader reader = readZip(writer.finish());
    ASSERT_EQ(reader->getFileCount(), 4);
    for (int i = 0; i < 4; ++i) {
        // The index comes from findFile, as a position in the table need not match the order of
        // adding.
        const lumora::io::SZipFileEntry& info =
            reader->getFileInfo(reader->findFile(("f" + std::to_string(i)).c_str()));
        EXPECT_EQ(info.header.uncompressedSize, 777u);
        EXPECT_EQ(lumoratest::readAll(*reader->openFile(("f" + std::to_string(i)).c_str())), pattern(777, i));
    }
}

// The names each entry keeps are those the pak reader's split gives the stored name (up to its first
// zero byte), under every setting of case and paths.
TEST(ZipReaderTest, EntryNamesAreSplitAsPakNamesAre) {
    // The list mixes a leading slash, a trailing slash, a backslash, an empty name and one with a
    // zero byte inside. That one needs its length of 10 spelled out, or the literal would end at
    // the zero.
    const std::vector<std::string> names = {"Textures/Stone.PVR",
                                            "/Lead.txt",
                                            "a/b/",
                                            "dir\\Win.TXT",
                                            "",
                                            std::string("x/Y\0hidden", 10),
                                            "UPPER",
                                            "deep/er/Name.dat"};
    ZipWriter writer;
    for (size_t i = 0; i < names.size(); ++i)
        writer.addStored(names[i], pattern(i, int(i)));
    const std::string bytes = writer.finish();
    using Names = std::tuple<std::string, std::string, std::string>;
    for (bool ignoreCase : {false, true}) {
        for (bool ignorePaths : {false, true}) {
            // A multiset ignores the order of the table but still counts equal names, so a lost or
            // doubled entry is noticed even when folding makes names alike.
            std::multiset<Names> expected;
            for (const std::string& name : names) {
                // Without a zero byte, find returns npos and substr keeps the whole name.
                const lumora::io::SArchiveEntryName split =
                    lumora::io::splitArchiveName(name.substr(0, name.find('\0')), ignoreCase, ignorePaths);
                expected.insert({split.storedName, split.simpleName, split.path});
            }
            const Reader reader = readZip(bytes, ignoreCase, ignorePaths);
            std::multiset<Names> found;
            for (int i = 0; i < reader->getFileCount(); ++i) {
                const lumora::io::SZipFileEntry& info = reader->getFileInfo(i);
                found.insert(
                    {std::string(info.storedName), std::string(info.simpleName), std::string(info.path)});
                // The names carry their own length, yet a zero must follow the last character so
                // that data() can also serve as a C string.
                EXPECT_EQ(info.storedName.data()[info.storedName.size()], '\0');
            }
            EXPECT_EQ(found, expected) << "case ignored " << ignoreCase << ", paths ignored " << ignorePaths;
        }
    }
}

TEST(ZipReaderTest, LookUpsFoldCaseAndPaths) {
    ZipWriter writer;
    writer.addStored("Textures/Stone.PVR", "stone");
    Reader folded = readZip(writer.finish(), true, true);
    // Both kinds of slash end a directory part, and the directories named need not match those in
    // the archive, because only the last part is compared.
    for (const char* name : {"stone.pvr", "..\\foo\\STONE.pvr", "textures/stone.pvr"})
        EXPECT_GE(folded->findFile(name), 0) << name;
    // A slash at the very start is not dropped as a path, so this name does not match.
    EXPECT_EQ(folded->findFile("/stone.pvr"), -1);
    Reader withPaths = readZip(writer.finish(), true, false);
    // With paths kept, the directory becomes part of the key: case is still folded, but the bare
    // file name no longer finds the entry.
    EXPECT_GE(withPaths->findFile("TEXTURES/stone.pvr"), 0);
    EXPECT_EQ(withPaths->findFile("stone.pvr"), -1);
    Reader exact = readZip(writer.finish(), false, false);
    EXPECT_GE(exact->findFile("Textures/Stone.PVR"), 0);
    EXPECT_EQ(exact->findFile("textures/stone.pvr"), -1);
}

// The method is checked when an entry is opened, not when the table is built, so the entry is
// still listed. The log hint holds the folded name without its directory.
TEST(ZipReaderTest, AnUnsupportedMethodLogsAndOpensNothing) {
    testsupport::CapturingLogger logger;
    ZipWriter writer;
    writer.add(entry("dir/Packed.bin", "whatever", 12));
    Reader reader = readZip(writer.finish(), true, true);
    ASSERT_EQ(reader->getFileCount(), 1);
    EXPECT_FALSE(reader->openFile("packed.bin"));
    ASSERT_EQ(logger.entries.size(), 1u);
    EXPECT_EQ(logger.entries[0].text, "file has unsupported compression method.");
    EXPECT_EQ(logger.entries[0].hint, "packed.bin");
    EXPECT_EQ(logger.entries[0].level, 3);
}

// Each payload fails in a different way, but the result must be the same: a null file and one log
// line.
TEST(ZipReaderTest, ACorruptDeflateStreamLogsAndOpensNothing) {
    const std::string content = pattern(4000, 9);
    const std::string good = ZipWriter::deflateRaw(content);
    std::string flipped = good;
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x55);
    // This is a valid stream that ends one byte short of the 4,000 the entry stands for, so the
    // decompressor alone sees nothing wrong.
    const std::string shorter = ZipWriter::deflateRaw(content.substr(0, 3999));
    std::string otherContent = content;
    // One byte differs while the length stays right, so the damage shows only in a check of the
    // content itself.
    otherContent[100] = static_cast<char>(otherContent[100] + 1);
    const struct {
        const char* what;
        std::string payload;
    } cases[] = {
        {"garbage", std::string(64, '\xff')},
        {"cut stream", good.substr(0, good.size() / 2)},
        {"flipped bits", flipped},
        {"too short", shorter},
        {"other bytes", ZipWriter::deflateRaw(otherContent)},
    };
    for (const auto& c : cases) {
        // A new logger for each case keeps the count of one line from including lines of the case
        // before.
        testsupport::CapturingLogger logger;
        ZipWriter::Entry e = entry("Bad.dat", content, ZipWriter::kDeflated);
        // The entry still describes the right content. Only the compressed bytes are exchanged, so
        // the two disagree.
        e.replacePayload = true;
        e.payload = c.payload;
        ZipWriter writer;
        writer.add(e);
        Reader reader = readZip(writer.finish());
        ASSERT_EQ(reader->getFileCount(), 1) << c.what;
        EXPECT_FALSE(reader->openFile("bad.dat")) << c.what;
        ASSERT_EQ(logger.entries.size(), 1u) << c.what;
        EXPECT_EQ(logger.entries[0].text, "Error decompressing");
        EXPECT_EQ(logger.entries[0].hint, "bad.dat");
        EXPECT_EQ(logger.entries[0].level, 3);
    }
}

TEST(ZipReaderTest, AnArchiveCutInsideAnEntryKeepsTheEntriesBefore) {
    ZipWriter writer;
    writer.addStored("first", pattern(100, 1));
    writer.addDeflated("second", pattern(3000, 2));
    writer.addStored("third", pattern(100, 3));
    const std::string archive = writer.finish();
    // Local headers: 30 + name + data each; cut in the middle of the second entry's data.
    const size_t secondData = 30 + 5 + 100 + 30 + 6;
    // The second entry's data begins at 30 + 5 + 100 + 30 + 6 = 171, and 172 bytes are kept, so
    // its header and name are whole but its data is not. Such an entry is left out of the table
    // instead of failing later on opening.
    Reader cut = readZip(archive.substr(0, secondData + 1));
    ASSERT_EQ(cut->getFileCount(), 1);
    EXPECT_EQ(lumoratest::readAll(*cut->openFile("first")), pattern(100, 1));
    // Cut inside a header or a name: the same.
    EXPECT_EQ(readZip(archive.substr(0, 30 + 5 + 100 + 12))->getFileCount(), 1);
    // The 33 bytes after the first entry are the second header's 30 and three letters of its name.
    EXPECT_EQ(readZip(archive.substr(0, 30 + 5 + 100 + 33))->getFileCount(), 1);
    // Three bytes cannot hold even the four-byte signature, so the table is empty.
    EXPECT_EQ(readZip(archive.substr(0, 3))->getFileCount(), 0);
}

// With a descriptor the sizes follow the data, so the scan needs the central directory to know
// where the entry ends. Without it the table stops before "streamed" and keeps "plain".
TEST(ZipReaderTest, ADescriptorEntryWithoutCentralDirectoryEndsTheTable) {
    ZipWriter writer;
    writer.addStored("plain", "abc");
    writer.addDeflated("streamed", pattern(500, 4), true);
    const std::string archive = writer.finish();
    // These four bytes open a central directory header, so cutting at their first occurrence keeps
    // the local part alone.
    const size_t localPart = archive.find("PK\x01\x02");
    ASSERT_NE(localPart, std::string::npos);
    EXPECT_EQ(readZip(archive.substr(0, localPart))->getFileCount(), 1);
}

// The scan stops at the zip64 entry, so "after" is missing too although it is an ordinary entry.
// What came before stays usable.
TEST(ZipReaderTest, AZip64EntryEndsTheTableWithALogLine) {
    testsupport::CapturingLogger logger;
    ZipWriter writer;
    writer.addStored("before", "kept");
    ZipWriter::Entry large = entry("large", pattern(300, 5), ZipWriter::kDeflated);
    large.zip64 = true;
    writer.add(large);
    writer.addStored("after", "not reached");
    Reader reader = readZip(writer.finish());
    EXPECT_EQ(reader->getFileCount(), 1);
    EXPECT_GE(reader->findFile("before"), 0);
    ASSERT_FALSE(logger.entries.empty());
    // Only the last log line is compared, which leaves room for others before it.
    EXPECT_EQ(logger.entries.back().text, "zip64 entries are not supported; the archive's table ends before");
    EXPECT_EQ(logger.entries.back().hint, "large");
}

TEST(ZipReaderTest, ImplausibleInflatedSizesAreRefused) {
    // 5,000 bytes claimed from a 2-byte stream: over 1,032 times the compressed size.
    ZipWriter::Entry bomb = entry("bomb", std::string(5000, 'x'), ZipWriter::kDeflated);
    bomb.replacePayload = true;
    bomb.payload = ZipWriter::deflateRaw("");
    ZipWriter writer;
    writer.add(bomb);
    writer.addDeflated("zeros", std::string(1000000, '\0'));
    Reader reader = readZip(writer.finish());
    // 5,000 / 2 is 2,500 times, so the entry is refused while the table is built and cannot be
    // found at all. The scan then goes on to the next entry.
    EXPECT_EQ(reader->findFile("bomb"), -1);
    ASSERT_GE(reader->findFile("zeros"), 0); // real deflate stays within the limit
    EXPECT_EQ(lumoratest::readAll(*reader->openFile("zeros")), std::string(1000000, '\0'));
}

// The name has 2,004 characters. The entry behind it must be found as well, which shows that the
// scan moved on by the full length of the name.
TEST(ZipReaderTest, ALongNameIsReadWholeWithoutOverrun) {
    const std::string longName = std::string(2000, 'n') + ".txt";
    ZipWriter writer;
    writer.addStored(longName, "long");
    writer.addDeflated("after", "after long");
    Reader reader = readZip(writer.finish());
    ASSERT_EQ(reader->getFileCount(), 2);
    EXPECT_EQ(lumoratest::readAll(*reader->openFile(longName.c_str())), "long");
    EXPECT_EQ(lumoratest::readAll(*reader->openFile("after")), "after long");
}

// An empty entry must give a file of size 0, not null, since null stands for an entry that could
// not be opened.
TEST(ZipReaderTest, EmptyEntriesOpenAsEmptyFiles) {
    ZipWriter writer;
    writer.addStored("stored", "");
    writer.addDeflated("deflated", "");
    Reader reader = readZip(writer.finish());
    for (const char* name : {"stored", "deflated"}) {
        ReadFilePtr file = reader->openFile(name);
        ASSERT_TRUE(file) << name;
        EXPECT_EQ(file->getSize(), 0);
    }
}

TEST(ZipReaderTest, IsZipFileKeepsThePosition) {
    ZipWriter writer;
    writer.addStored("x", "y");
    ReadFilePtr zip = lumoratest::memoryFile(writer.finish());
    // Position 5 is inside the first header, so the check has to look at the start of the file and
    // then go back to where it was.
    zip->seek(5);
    EXPECT_TRUE(CZipReader::isZipFile(zip.get()));
    EXPECT_EQ(zip->getPos(), 5);
    // Three of the four signature bytes are not enough, and the short file must simply give false.
    EXPECT_FALSE(CZipReader::isZipFile(lumoratest::memoryFile("PK\x03").get()));
    EXPECT_FALSE(CZipReader::isZipFile(lumoratest::memoryFile("not a zip").get()));
    // A reader can still be made from other data. It just has no entries.
    EXPECT_EQ(readZip("not a zip")->getFileCount(), 0);
}

// The count that sizes the entry table: the end record's when it closes the file, never more than the
// file has room for, and the file's position stays.
TEST(ZipReaderTest, TheEndRecordsEntryCountOnlyWhereItClosesTheFile) {
    using lumora::io::CZipCentralDirectory;
    ZipWriter writer;
    for (int i = 0; i < 3; ++i)
        writer.addStored("f" + std::to_string(i), "abc");
    const std::string archive = writer.finish();
    ReadFilePtr file = lumoratest::memoryFile(archive);
    // A position other than the start or the end shows whether the call really restores it.
    file->seek(4);
    EXPECT_EQ(CZipCentralDirectory::recordedEntryCount(*file), 3u);
    EXPECT_EQ(file->getPos(), 4);
    // With seven bytes after it the end record no longer closes the file, so its count is not used
    // and 0 is returned.
    EXPECT_EQ(CZipCentralDirectory::recordedEntryCount(*lumoratest::memoryFile(archive + "comment")), 0u);
    EXPECT_EQ(CZipCentralDirectory::recordedEntryCount(*lumoratest::memoryFile("PK")), 0u);
    std::string boasting = archive;
    // The end record is 22 bytes long without a comment, and the two counts of two bytes each
    // begin at its offset 8, which is 14 bytes before the end.
    const size_t countAt = boasting.size() - 14; // the entry counts of this disk and of the whole archive
    boasting.replace(countAt, 4, "\xFF\xFF\xFF\xFF");
    // Each entry needs at least a local header of 30 bytes and a central one of 46, so the file
    // size divided by 76 limits the claimed 65,535.
    EXPECT_EQ(CZipCentralDirectory::recordedEntryCount(*lumoratest::memoryFile(boasting)),
              boasting.size() / (30 + 46));
    // The count serves only to size the table. The entries themselves come from the scan, so there
    // are still three.
    EXPECT_EQ(readZip(boasting)->getFileCount(), 3);
}

// Entry i is named "f" and i and holds pattern i, so a test can tell from the bytes which entry a
// file has read.
ZipWriter storedFiles(int count) {
    ZipWriter writer;
    for (int i = 0; i < count; ++i)
        writer.addStored("f" + std::to_string(i), pattern(1000, i));
    return writer;
}

TEST(ZipReaderPoolTest, HandlesAreReusedAfterCloses) {
    // The pool starts with one handle, so three files open at once need two extra ones.
    Reader reader = readZip(storedFiles(3).finish(), true, true, 1);
    {
        ReadFilePtr a = reader->openFile("f0");
        ReadFilePtr b = reader->openFile("f1");
        ReadFilePtr c = reader->openFile("f2");
        EXPECT_EQ(reader->getExtraHandleCount(), 2);
    }
    ReadFilePtr again = reader->openFile("f1");
    // Closing files keeps their handles in the pool. This open takes one of them, so the number of
    // extra handles does not grow.
    EXPECT_EQ(reader->getExtraHandleCount(), 2);
    EXPECT_EQ(reader->trimPool(), 0); // one file open: nothing released
    ReadFilePtr second = reader->openFile("f2");
    // Three handles exist and two are in use, so the idle one goes and one extra remains. The
    // reads below show that the handles of the open files were not touched.
    EXPECT_EQ(reader->trimPool(), 1);
    EXPECT_EQ(reader->getExtraHandleCount(), 1);
    EXPECT_EQ(lumoratest::readAll(*again), pattern(1000, 1));
    EXPECT_EQ(lumoratest::readAll(*second), pattern(1000, 2));
}

TEST(ZipReaderPoolTest, EveryOpenPooledFileHasItsOwnHandleAfterOutOfOrderCloses) {
    Reader reader = readZip(storedFiles(4).finish(), true, true, 1);
    std::vector<ReadFilePtr> open;
    // The fixed start value repeats the same mix of opens and closes on every run, so a failing
    // step can be reproduced.
    unsigned state = 12345;
    for (int step = 0; step < 400; ++step) {
        state = state * 1103515245u + 12345u;
        // The number of open files stays between one and eight: below two a file is opened, at
        // eight one is closed, and in between a bit of the state decides. With four names, the
        // same entry is often open more than once.
        if (open.size() < 2 || (open.size() < 8 && (state >> 16) % 2)) {
            open.push_back(reader->openFile(("f" + std::to_string((state >> 8) % 4)).c_str()));
        } else {
            // Erasing drops the last reference, which closes the file. The place is arbitrary, so
            // handles return in a different order from the one they were taken in.
            open.erase(open.begin() + static_cast<long>((state >> 8) % open.size()));
        }
        // Two files on the same handle would move each other's position. A set holds a shared
        // handle once, so its size would fall below the number of open files.
        std::set<const lumora::io::IReadFile*> handles;
        for (const ReadFilePtr& file : open)
            handles.insert(static_cast<lumora::io::CZipPoolReadFile*>(file.get())->getHandle());
        ASSERT_EQ(handles.size(), open.size()) << "step " << step;
    }
}

TEST(ZipReaderPoolTest, PooledFilesReadOnSeveralThreadsAtOnce) {
    ZipWriter writer = storedFiles(4);
    writer.addDeflated("packed", pattern(20000, 7));
    Reader reader = readZip(writer.finish(), true, true, 4);
    std::vector<ReadFilePtr> files;
    for (int i = 0; i < 4; ++i)
        files.push_back(reader->openFile(("f" + std::to_string(i)).c_str()));
    // Each thread counts in its own element, so no lock is needed, and the values are read only
    // after the threads have been joined.
    std::vector<int> failures(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is copied because the loop changes it while threads are running. The rest is taken by
        // reference and lives until after the joins.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 200; ++round) {
                files[t]->seek(0);
                if (lumoratest::readAll(*files[t]) != pattern(1000, t)) ++failures[t];
                // In every 20th round, ten times in all, thread 0 also opens and inflates an
                // entry, so opening and closing run alongside the other threads' reads.
                if (t == 0 && round % 20 == 0 &&
                    lumoratest::readAll(*reader->openFile("packed")) != pattern(20000, 7))
                    ++failures[t];
            }
        });
    }
    // Joining comes before the comparison, because until then the threads may still write to
    // failures.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}

TEST(ZipReaderPoolTest, OpenFilesKeepTheReaderAlive) {
    Reader reader = readZip(storedFiles(2).finish(), true, true, 2);
    ReadFilePtr file = reader->openFile("f1");
    // This gives up the test's own reference only. The open file must keep what it reads from
    // alive, or the read below would use a destroyed reader.
    reader.reset();
    EXPECT_EQ(lumoratest::readAll(*file), pattern(1000, 1));
}

} // namespace
