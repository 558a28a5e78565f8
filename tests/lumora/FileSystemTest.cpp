/*
 * Runs the file system over a sandbox directory and checks archive precedence, path handling,
 * listings, checksums and XML round trips. The tests write files beneath bundle/, register some of
 * them as archives and open files by name, so the content that comes back tells which source
 * answered. The checksum list and the working directory reach beyond a single file system object,
 * so state left by one object can affect another.
 */
#include "checksumindex/ChecksumIndexWriter.h"
#include "lumora/io/CAttributes.h"
#include "lumora/io/TwfFileSystem.h"
#include "lumora/io/XMLAttributes.h"
#include "lumora/video/NullDriver.h"
#include "support/CapturingLogger.h"
#include "support/FsSandbox.h"
#include "support/LogCapture.h"
#include "support/PakWriter.h"
#include "support/ZipWriter.h"
#include "twf/fs/FileChecksums.h"
#include "twf/text/Console.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace lumora;
using namespace lumora::io;

class FileSystemTest : public ::testing::Test {
protected:
    // This body runs before the members are destroyed, so the archives are dropped while the
    // sandbox with their files still exists. The checksum list is a singleton, and entries left in
    // it could make a later test's files fail to open.
    ~FileSystemTest() override {
        fileSystem_->removeAllArchives();
        twf::FileChecksums::instance().clear();
    }

    void writeBundleFile(const std::string& name, const std::string& content) {
        // Keeps the folder part with its slash: "u1/shared.txt" gives "u1/". Without a slash,
        // find_last_of returns npos and npos + 1 wraps to 0, so the folder part is empty.
        sandbox_.makeDirectory("bundle/" + name.substr(0, name.find_last_of('/') + 1));
        sandbox_.write("bundle/" + name, content);
    }

    std::string contentOf(const char* name) {
        ReadFilePtr file = fileSystem_->createAndOpenFile(name);
        // The marker keeps a file that cannot be opened apart from an empty one.
        if (!file) return "<none>";
        std::string bytes(static_cast<size_t>(file->getSize()), '\0');
        file->read(&bytes[0], file->getSize());
        return bytes;
    }

    // Must stay declared before fileSystem_, whose initializer uses it, and is therefore destroyed
    // after it.
    testsupport::FsSandbox sandbox_;
    boost::intrusive_ptr<CTwfFileSystem> fileSystem_{new CTwfFileSystem(sandbox_.fs())};
};

TEST_F(FileSystemTest, ArchivesAreSearchedInOrderOfPrecedence) {
    // Each name is present in fewer sources than the one before: shared.txt in all of them,
    // pakunz.txt not in the zips, unz.txt only in the folders and the bundle, plain.txt in the
    // bundle alone.
    writeBundleFile("shared.txt", "plain");
    writeBundleFile("pakunz.txt", "plain");
    writeBundleFile("unz.txt", "plain");
    writeBundleFile("plain.txt", "plain");
    for (const char* folder : {"u1", "u2"}) {
        for (const char* name : {"shared.txt", "pakunz.txt", "unz.txt"})
            writeBundleFile(std::string(folder) + "/" + name, folder);
    }
    for (const char* zipName : {"a.zip", "b.zip"}) {
        testsupport::ZipWriter zip;
        zip.addDeflated("shared.txt", zipName);
        writeBundleFile(zipName, zip.finish());
    }
    testsupport::PakWriter pak;
    pak.add("shared.txt", "pak");
    pak.add("pakunz.txt", "pak");
    writeBundleFile("c.pak", pak.finish());

    // The folders are added first and still rank last, so the kind of archive counts before the
    // order of adding. Between the zips the first one added wins, a.zip, but between the folders
    // the last one, u2.
    ASSERT_TRUE(fileSystem_->addUnZipFileArchive("u1", false, false));
    ASSERT_TRUE(fileSystem_->addUnZipFileArchive("u2", false, false));
    ASSERT_TRUE(fileSystem_->addPakFileArchive("c.pak", false, false));
    ASSERT_TRUE(fileSystem_->addZipFileArchive("a.zip", false, false, 1));
    ASSERT_TRUE(fileSystem_->addZipFileArchive("b.zip", false, false, 1));
    EXPECT_FALSE(fileSystem_->addZipFileArchive("missing.zip", false, false, 1));

    struct Case {
        const char* name;
        const char* content;
    };
    for (const Case& c : {Case{"shared.txt", "a.zip"}, Case{"pakunz.txt", "pak"}, Case{"unz.txt", "u2"},
                          Case{"plain.txt", "plain"}, Case{"nowhere.txt", "<none>"}})
        EXPECT_EQ(contentOf(c.name), c.content) << c.name;

    // Removing the winners step by step uncovers the next in line: b.zip, then u2 once the pak is
    // gone too, then u1.
    EXPECT_TRUE(fileSystem_->removeArchive("a.zip"));
    EXPECT_EQ(contentOf("shared.txt"), "b.zip");
    EXPECT_TRUE(fileSystem_->removeArchive("b.zip"));
    EXPECT_TRUE(fileSystem_->removeArchive("c.pak"));
    EXPECT_EQ(contentOf("shared.txt"), "u2");
    // Added as "u2", the folder is removed under the name with a slash; a second removal finds
    // nothing.
    EXPECT_TRUE(fileSystem_->removeArchive("u2/"));
    EXPECT_EQ(contentOf("shared.txt"), "u1");
    EXPECT_FALSE(fileSystem_->removeArchive("u2/"));
}

TEST_F(FileSystemTest, AnArchiveMayLieInsideAnother) {
    testsupport::ZipWriter inner;
    inner.addStored("deep.txt", "inside");
    testsupport::ZipWriter outer;
    outer.addStored("inner.zip", inner.finish());
    writeBundleFile("outer.zip", outer.finish());
    ASSERT_TRUE(fileSystem_->addZipFileArchive("outer.zip", false, false, 1));
    // inner.zip exists only as an entry of outer.zip, so it can be opened only after the outer
    // archive has been added.
    ASSERT_TRUE(fileSystem_->addZipFileArchive("inner.zip", false, false, 1));
    EXPECT_EQ(contentOf("deep.txt"), "inside");
    EXPECT_EQ(fileSystem_->trimArchivePool("inner.zip"), 0);
    EXPECT_EQ(fileSystem_->trimArchivePools(), 0);
}

TEST_F(FileSystemTest, PathsSplitAtTheLastSeparator) {
    struct Case {
        const char* path;
        const char* directory;
    };
    // Both kinds of separator count and the last one wins, so the first path is cut at its
    // backslash. No separator gives ".", while one at the very front leaves an empty directory.
    for (const Case& c : {Case{"a/b\\c.txt", "a/b"}, Case{"c.txt", "."}, Case{"/c.txt", ""}, Case{"", "."},
                          Case{"a\\b/c", "a\\b"}})
        EXPECT_EQ(fileSystem_->getFileDir(c.path), c.directory) << c.path;

    struct BaseCase {
        const char* path;
        bool keepExtension;
        const char* base;
    };
    // The extension starts at the last dot of the last path part: the dot in dir.x is ignored,
    // b.tar.gz loses only .gz, and .hidden is all extension, which leaves an empty base.
    for (const BaseCase& c : {BaseCase{"dir.x/file", false, "file"}, BaseCase{"a/b.tar.gz", false, "b.tar"},
                              BaseCase{"a/.hidden", false, ""}, BaseCase{"a/b.tar.gz", true, "b.tar.gz"},
                              BaseCase{"x\\y.png", false, "y"}})
        EXPECT_EQ(fileSystem_->getFileBasename(c.path, c.keepExtension), c.base) << c.path;
}

TEST_F(FileSystemTest, ListingPutsDirectoriesFirstThenNamesIgnoringCase) {
    writeBundleFile("list/b", "b");
    writeBundleFile("list/a", "a");
    // Differs from the file "a" only in case, so the host's file system must tell the two apart.
    // Ignoring case the names are equal, and being a directory puts this one first.
    sandbox_.makeDirectory("bundle/list/A");
    EXPECT_TRUE(fileSystem_->changeWorkingDirectoryTo("list"));
    EXPECT_STREQ(fileSystem_->getWorkingDirectory(), "list");
    boost::intrusive_ptr<IFileList> list = fileSystem_->createFileList();
    ASSERT_EQ(list->getFileCount(), 3u);
    EXPECT_STREQ(list->getFileName(0), "A");
    EXPECT_TRUE(list->isDirectory(0));
    EXPECT_STREQ(list->getFileName(1), "a");
    EXPECT_STREQ(list->getFileName(2), "b");
    EXPECT_FALSE(list->isDirectory(2));
    EXPECT_EQ(std::string(list->getFullFileName(2)), sandbox_.file("bundle/list/b"));
    // Index 3 is one past the last entry and gives null names and false instead of failing.
    EXPECT_EQ(list->getFileName(3), nullptr);
    EXPECT_EQ(list->getFullFileName(3), nullptr);
    EXPECT_FALSE(list->isDirectory(3));

    boost::intrusive_ptr<CTwfFileSystem> another(new CTwfFileSystem(sandbox_.fs()));
    EXPECT_STREQ(fileSystem_->getWorkingDirectory(), "") << "a new file system empties the working directory";
}

TEST_F(FileSystemTest, ExistenceAndAbsolutePaths) {
    writeBundleFile("only/framework.txt", "x");
    EXPECT_TRUE(fileSystem_->existFile("only/framework.txt"));
    EXPECT_TRUE(fileSystem_->existFile(std::string("only/framework.txt")));
    EXPECT_FALSE(fileSystem_->existFile("only/missing.txt"));
    EXPECT_EQ(fileSystem_->getAbsolutePath("only\\.\\framework.txt"),
              sandbox_.file("bundle/only/framework.txt"));

    testsupport::ZipWriter zip;
    zip.addStored("Dir/Entry.txt", "z");
    writeBundleFile("paths.zip", zip.finish());
    // With both flags true, Dir/Entry.txt answers to entry.txt, so neither its folder nor its case
    // matters.
    ASSERT_TRUE(fileSystem_->addZipFileArchive("paths.zip", true, true, 1));
    EXPECT_TRUE(fileSystem_->existFile("entry.txt"));
    // A zip entry has no path on the host, so its name comes back unchanged, while a folder
    // archive puts its folder in front.
    EXPECT_EQ(fileSystem_->getAbsolutePath("entry.txt"), "entry.txt");
    ASSERT_TRUE(fileSystem_->addUnZipFileArchive("only", false, false));
    EXPECT_EQ(fileSystem_->getAbsolutePath("framework.txt"), "only/framework.txt");
}

TEST_F(FileSystemTest, ChecksumIndexSetsWhatTheFrameworkExpects) {
    writeBundleFile("data/level.bin", "level data");
    writeBundleFile("data/free.bin", "not listed");
    writeBundleFile("index.crc", "data/level.bin\n");
    uint32_t crc = 0;
    ASSERT_TRUE(checksumindex::fileCrc(sandbox_.file("bundle/data/level.bin"), crc));
    // The value for free.bin is not computed from the file, and index.crc does not name that file.
    // It therefore stays unlisted after loading and opens all the same.
    const std::string index = checksumindex::buildChecksumIndex(
        {{"crc32", "data/level.bin", crc}, {"crc32", "data/free.bin", 12345}}, "island-key");
    writeBundleFile("index", index);

    EXPECT_FALSE(fileSystem_->loadChecksumIndex("index", "wrong-key"));
    EXPECT_FALSE(fileSystem_->loadChecksumIndex("no-index", "island-key"));
    ASSERT_TRUE(fileSystem_->loadChecksumIndex("index", "island-key"));
    EXPECT_EQ(twf::FileChecksums::instance().expected("data/level.bin"), crc);
    EXPECT_FALSE(twf::FileChecksums::instance().isListed("data/free.bin"));
    EXPECT_EQ(contentOf("data/level.bin"), "level data");
    EXPECT_EQ(contentOf("data/free.bin"), "not listed");

    // Same length with only the last character changed, so a comparison of sizes would not notice
    // it.
    writeBundleFile("data/level.bin", "level dat4");
    testsupport::LogCapture capture;
    {
        testsupport::CapturingLogger logger;
        // The refused open leaves two messages: the engine's reaches logger within this scope, and
        // the framework's console line is checked through capture afterwards.
        EXPECT_EQ(fileSystem_->createAndOpenFile("data/level.bin"), nullptr);
        EXPECT_TRUE(logger.contains("Cannot open file data/level.bin"));
    }
    EXPECT_TRUE(capture.contains(twf::kConsole, "Corrupted file : data/level.bin"));
}

TEST_F(FileSystemTest, XmlAndAttributesTravelThroughFiles) {
    boost::intrusive_ptr<video::IVideoDriver> driver(new video::CNullDriver(nullptr, {1, 1}));
    boost::intrusive_ptr<IAttributes> attributes = fileSystem_->createEmptyAttributes(driver.get());
    attributes->addInt("Id", 12, false);
    attributes->addString("Name", "island", false);
    {
        // The scope ends the writer before the reader below opens the same file.
        CXMLAttributesWriter writer(fileSystem_->createXMLWriter("settings.xml"), true);
        writer.write(attributes.get());
    }
    boost::intrusive_ptr<IAttributes> copy = fileSystem_->createEmptyAttributes(nullptr);
    CXMLAttributesReader reader(fileSystem_->createXMLReader("settings.xml"), false);
    ASSERT_TRUE(reader.read(copy.get()));
    EXPECT_EQ(copy->getAttributeAsInt("Id"), 12);
    EXPECT_EQ(copy->getAttributeAsString("Name"), "island");

    boost::intrusive_ptr<IXMLReaderUTF8> narrow = fileSystem_->createXMLReaderUTF8("settings.xml");
    ASSERT_NE(narrow, nullptr);
    EXPECT_EQ(fileSystem_->createXMLReader("missing.xml"), nullptr);
    // The cast picks the overload taking a file, since a bare nullptr could also stand for a name.
    EXPECT_EQ(fileSystem_->createXMLReader(static_cast<IReadFile*>(nullptr)), nullptr);
    EXPECT_NE(fileSystem_->createXMLWriter(WriteFilePtr()), nullptr)
        << "a writer without a file writes nothing";
    EXPECT_EQ(fileSystem_->createMemoryReadFile(nullptr, 4, "m", false), nullptr);
}

} // namespace
