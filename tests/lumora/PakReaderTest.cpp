#include "lumora/archive/PakReader.h"

#include "ArchiveTestSupport.h"
#include "support/PakWriter.h"

#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>

namespace {

using lumora::io::CPakReader;
using testsupport::PakWriter;
using Reader = boost::intrusive_ptr<CPakReader>;

Reader readPak(const std::string& bytes, bool ignoreCase = true, bool ignorePaths = true) {
    return Reader(new CPakReader(lumoratest::memoryFile(bytes, "data.pak"), ignoreCase, ignorePaths));
}

TEST(PakReaderTest, EntriesSortByKeyAndReadBackByteForByte) {
    PakWriter writer;
    writer.add("b/two.txt", "second");
    writer.add("c.bin", std::string("\0\1\2\3", 4));
    writer.add("a/one.txt", "first");
    Reader reader = readPak(writer.finish(), false, false);
    ASSERT_EQ(reader->getFileCount(), 3);
    EXPECT_EQ(reader->getFileInfo(0).simpleName, "a/one.txt");
    EXPECT_EQ(reader->getFileInfo(1).simpleName, "b/two.txt");
    EXPECT_EQ(reader->getFileInfo(2).simpleName, "c.bin");
    EXPECT_EQ(reader->getFileInfo(0).path, "a/");
    lumora::io::ReadFilePtr file = reader->openFile("c.bin");
    ASSERT_TRUE(file);
    EXPECT_EQ(lumoratest::readAll(*file), std::string("\0\1\2\3", 4));
    EXPECT_STREQ(file->getFileName(), "c.bin");
    EXPECT_STREQ(file->getFullPath(), "data.pak/c.bin");
    EXPECT_EQ(lumoratest::readAll(*reader->openFile("b/two.txt")), "second");
}

TEST(PakReaderTest, AFullLengthNameNeedsNoTerminator) {
    const std::string name(56, 'n');
    PakWriter writer;
    writer.add(name, "content");
    writer.add("next", "more");
    Reader reader = readPak(writer.finish());
    ASSERT_EQ(reader->getFileCount(), 2);
    EXPECT_EQ(lumoratest::readAll(*reader->openFile(name.c_str())), "content");
    EXPECT_EQ(lumoratest::readAll(*reader->openFile("next")), "more");
}

TEST(PakReaderTest, TheDirectoryLengthCountsWholeEntries) {
    PakWriter writer;
    writer.add("one", "1");
    writer.add("two", "2");
    PakWriter::Header header;
    header.overrideDirectoryLength = true;
    header.directoryLength = 100;
    EXPECT_EQ(readPak(writer.finish(header))->getFileCount(), 1);
    header.directoryLength = 63;
    EXPECT_EQ(readPak(writer.finish(header))->getFileCount(), 0);
}

TEST(PakReaderTest, TheTagNeedsAPFirstAndAnASecond) {
    PakWriter writer;
    writer.add("x", "y");
    const struct {
        const char* tag;
        int entries;
    } cases[] = {{"PACK", 1}, {"PAXX", 1}, {"PXXX", 0}, {"XAXX", 0}, {"XXXX", 0}, {"apck", 0}};
    for (const auto& c : cases) {
        PakWriter::Header header;
        header.tag = c.tag;
        EXPECT_EQ(readPak(writer.finish(header))->getFileCount(), c.entries) << c.tag;
    }
}

TEST(PakReaderTest, LookUpsFoldCaseAndPaths) {
    PakWriter writer;
    writer.add("Shaders/Common.GLSL", "shader");
    writer.add("empty/", "");
    Reader both = readPak(writer.finish(), true, true);
    const struct {
        const char* name;
        bool found;
    } withPathsIgnored[] = {{"common.glsl", true},         {"other\\dir\\COMMON.glsl", true},
                            {"x/common.glsl", true},       {"/common.glsl", false},
                            {"shaders/common.glsl", true}, {"Common", false}};
    for (const auto& c : withPathsIgnored)
        EXPECT_EQ(both->findFile(c.name) >= 0, c.found) << c.name;
    EXPECT_EQ(both->getFileInfo(both->findFile("")).storedName, "empty/");

    Reader caseOnly = readPak(writer.finish(), true, false);
    EXPECT_GE(caseOnly->findFile("shaders/common.glsl"), 0);
    EXPECT_EQ(caseOnly->findFile("common.glsl"), -1);
    Reader exact = readPak(writer.finish(), false, false);
    EXPECT_EQ(exact->findFile("shaders/common.glsl"), -1);
    EXPECT_GE(exact->findFile("Shaders/Common.GLSL"), 0);
}

TEST(PakReaderTest, EqualKeysAlwaysFindTheSameEntry) {
    PakWriter writer;
    writer.add("a/same.txt", "a");
    writer.add("b/same.txt", "b");
    writer.add("c/same.txt", "c");
    Reader reader = readPak(writer.finish());
    const int found = reader->findFile("same.txt");
    ASSERT_GE(found, 0);
    for (const char* name : {"same.txt", "x/same.txt", "SAME.TXT"})
        EXPECT_EQ(reader->findFile(name), found);
}

TEST(PakReaderTest, AnEmptyDirectoryFindsNothing) {
    Reader reader = readPak(PakWriter().finish());
    EXPECT_EQ(reader->getFileCount(), 0);
    EXPECT_EQ(reader->findFile("anything"), -1);
    EXPECT_FALSE(reader->openFile("anything"));
}

TEST(PakReaderTest, ADirectoryPastTheEndStopsCleanly) {
    PakWriter writer;
    writer.add("kept", "bytes");
    writer.add("second", "more bytes");
    PakWriter::Header pastEnd;
    pastEnd.overrideDirectoryOffset = true;
    pastEnd.directoryOffset = 0x7FFFFFF0;
    EXPECT_EQ(readPak(writer.finish(pastEnd))->getFileCount(), 0);
    // A length claiming a million entries: only those in the file are read.
    PakWriter::Header longDirectory;
    longDirectory.overrideDirectoryLength = true;
    longDirectory.directoryLength = 64000000;
    Reader reader = readPak(writer.finish(longDirectory));
    EXPECT_EQ(reader->getFileCount(), 2);
    EXPECT_EQ(lumoratest::readAll(*reader->openFile("kept")), "bytes");
    // A directory cut inside its last entry keeps the whole ones.
    const std::string archive = writer.finish();
    EXPECT_EQ(readPak(archive.substr(0, archive.size() - 10))->getFileCount(), 1);
}

TEST(PakReaderTest, EntriesWhoseDataRunsPastTheEndAreLeftOut) {
    PakWriter writer;
    writer.add("good", "good bytes");
    writer.addEntry("beyond", 12, 1000000);
    writer.addEntry("wrapping", 0xFFFFFFF0u, 0x20);
    Reader reader = readPak(writer.finish());
    EXPECT_EQ(reader->getFileCount(), 1);
    EXPECT_EQ(reader->findFile("beyond"), -1);
    EXPECT_EQ(reader->findFile("wrapping"), -1);
}

TEST(PakReaderTest, OpenFilesOutliveTheReaderAndKeepTheArchivePosition) {
    PakWriter writer;
    writer.add("file", "content of file");
    lumora::io::ReadFilePtr archive = lumoratest::memoryFile(writer.finish());
    Reader reader(new CPakReader(archive, true, true));
    lumora::io::ReadFilePtr file = reader->openFile("file");
    reader.reset();
    const int32_t position = archive->getPos();
    EXPECT_EQ(lumoratest::readAll(*file), "content of file");
    EXPECT_EQ(archive->getPos(), position);
}

} // namespace
