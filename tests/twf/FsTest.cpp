#include "twf/fs/Fs.h"
#include "support/FsSandbox.h"
#include "twf/fs/DirIterator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

class FsPathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs_.setBundlePath("/sandbox/app/");
        fs_.setDocumentsPath("/sandbox/app/../Documents/");
        fs_.setTempPath("/sandbox/app/../temp/");
    }

    std::string resolve(const char* path, uint32_t flags) {
        char out[twf::kMaxPath];
        EXPECT_EQ(fs_.resolvePath(path, flags, out), flags);
        return out;
    }

    twf::Fs fs_;
};

TEST_F(FsPathsTest, DataPathIsTheDocumentsPathJoinedWithItsFolder) {
    EXPECT_STREQ(fs_.getDataPath(), "/sandbox/app/../Documents/__data__");
}

TEST_F(FsPathsTest, ResolvingChoosesTheBaseByTheLocationBits) {
    struct Case {
        const char* path;
        uint32_t flags;
        const char* expected;
    };
    const Case cases[] = {
        {"data/a.xml", 0x400, "/sandbox/app/../Documents/data/a.xml"},
        {"data/a.xml", 0x401, "/sandbox/app/../Documents/data/a.xml"},
        {"a.xml", 0, "/sandbox/app/a.xml"},
        {"a.xml", 0x801, "/sandbox/app/a.xml"},
        {"t.bin", 0xC00, "/sandbox/app/../temp/t.bin"},
        {"x.dat", 0x2000, "/sandbox/app/../Documents/__data__/x.dat"},
        {"x.dat", 0x1000, "x.dat"},
        {"/sandbox/app/dir/", 0, "/sandbox/app/dir"}, // already under the base
        {"/elsewhere/f/", 0x400, "/elsewhere/f"},     // absolute
        {"C:/f", 0x400, "C:/f"},                      // a drive letter
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolve(c.path, c.flags), c.expected) << c.path << " " << c.flags;
}

TEST_F(FsPathsTest, ATooLongPathResolvesToNothingAndIsNotFound) {
    const std::string longName(twf::kMaxPath, 'n');
    EXPECT_EQ(resolve(longName.c_str(), 0x400), "");
    EXPECT_FALSE(fs_.exists(longName.c_str(), 0x400));
    EXPECT_FALSE(fs_.setBundlePath(longName.c_str()));
    EXPECT_STREQ(fs_.getBundlePath(), "/sandbox/app/");
    EXPECT_FALSE(fs_.setBundlePath(nullptr));
    EXPECT_STREQ(fs_.getBundlePath(), "/sandbox/app/");
}

TEST(PathTest, JoiningUsesSingleSeparatorsAndDropsOneTrailingSlash) {
    struct Case {
        std::initializer_list<const char*> parts;
        const char* expected;
    };
    const Case cases[] = {
        {{"a/", "/b"}, "a/b"},     {{"a", "b/"}, "a/b"},         {{"a/", "/b", "c"}, "a/b/c"},
        {{nullptr, "", "x"}, "x"}, {{"/root/", "f"}, "/root/f"}, {{"a//"}, "a/"},
        {{"", nullptr}, ""},
    };
    for (const Case& c : cases) {
        char out[twf::kMaxPath];
        EXPECT_TRUE(twf::joinPath(out, sizeof(out), c.parts));
        EXPECT_STREQ(out, c.expected);
    }
}

TEST(PathTest, AJoinThatDoesNotFitFailsWithAnEmptyResult) {
    char out[8];
    EXPECT_FALSE(twf::joinPath(out, sizeof(out), {"abcd", "efg"})); // "abcd/efg" needs 9 bytes
    EXPECT_STREQ(out, "");
    EXPECT_TRUE(twf::joinPath(out, sizeof(out), {"abc", "efg"}));
    EXPECT_STREQ(out, "abc/efg");
}

TEST(PathTest, NormalisingResolvesDotsAndKeepsLeadingSlashes) {
    struct Case {
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        {"a/./b/../c", "a/c"}, {"/../x", "/x"}, {"../../x", "../../x"}, {"//a//b/", "//a/b"}, {"///a", "/a"},
        {"a/..", ""},          {"", "."},       {"a/../../b", "../b"},  {"/", "/"},
    };
    for (const Case& c : cases) {
        char out[twf::kMaxPath];
        const size_t needed = twf::normalizePath(out, sizeof(out), c.path);
        EXPECT_STREQ(out, c.expected) << c.path;
        EXPECT_EQ(needed, std::string(c.expected).size() + 1) << c.path;
        EXPECT_EQ(twf::normalizePath(nullptr, 0, c.path), needed) << c.path;
    }
    char small[3];
    EXPECT_EQ(twf::normalizePath(small, sizeof(small), "abc/d"), 6u);
    EXPECT_STREQ(small, "");
}

TEST(SearchPathTest, SlotsCountOnlyWhileSwitchedOn) {
    EXPECT_TRUE(twf::Fs::setSearchPath(0, "../Library/Caches/"));
    EXPECT_FALSE(twf::Fs::setSearchPath(8, "x"));
    EXPECT_EQ(twf::Fs::getSearchPathCount(), 0);
    twf::Fs::enableSearchPaths();
    EXPECT_EQ(twf::Fs::getSearchPathCount(), 8);
    EXPECT_STREQ(twf::Fs::getSearchPath(0), "../Library/Caches/");
    twf::Fs::enableSearchPaths(false);
    twf::Fs::setSearchPath(0, "");
    EXPECT_EQ(twf::Fs::getSearchPathCount(), 0);
}

class FsFilesTest : public ::testing::Test {
protected:
    std::set<std::string> list(const char* path, uint32_t flags, int32_t* error = nullptr) {
        std::set<std::string> names;
        twf::DirIterator iterator;
        for (bool more = iterator.open(path, flags); more; more = iterator.next())
            names.insert(std::string(iterator.entry().name) + (iterator.entry().isDirectory ? "/" : ""));
        if (error) *error = iterator.errorCode();
        return names;
    }

    testsupport::FsSandbox sandbox_;
    twf::Fs& fs_ = sandbox_.fs();
};

TEST_F(FsFilesTest, DirectoriesAreMadeFoundAndFilesRemoved) {
    EXPECT_FALSE(fs_.exists("saves", 0x400));
    EXPECT_TRUE(fs_.makeDirectory("saves", 0x400));
    EXPECT_FALSE(fs_.makeDirectory("saves", 0x400)); // exists already
    EXPECT_TRUE(fs_.exists("saves", 0x400));
    sandbox_.write("Documents/saves/a.sav", "x");
    EXPECT_TRUE(fs_.exists("saves/a.sav", 0x400));
    EXPECT_FALSE(fs_.existsInBundle("saves/a.sav"));
    EXPECT_FALSE(twf::Fs::remove("saves/a.sav")); // used as given: not resolved
    EXPECT_TRUE(twf::Fs::remove(sandbox_.file("Documents/saves/a.sav").c_str()));
    EXPECT_FALSE(fs_.exists("saves/a.sav", 0x400));
}

TEST_F(FsFilesTest, ListingsFilterDirectoriesAndFiles) {
    sandbox_.makeDirectory("bundle/data/maps");
    sandbox_.write("bundle/data/a.xml", "123");
    EXPECT_EQ(list("data", 0x80), (std::set<std::string>{"maps/"}));
    EXPECT_EQ(list("data", 0x100), (std::set<std::string>{"a.xml"}));
    EXPECT_EQ(list("data", 0xB80), (std::set<std::string>{"maps/", "a.xml"}));

    twf::DirIterator iterator;
    ASSERT_TRUE(iterator.open("data", 0x100));
    EXPECT_EQ(iterator.entry().size, 3);
    EXPECT_EQ(std::string(iterator.entry().path), sandbox_.file("bundle/data/a.xml"));
    EXPECT_GT(iterator.entry().modificationTime, 0);
}

TEST_F(FsFilesTest, ListingErrorsAreReportedByCode) {
    int32_t error = -1;
    EXPECT_TRUE(list("missing", 0x180, &error).empty());
    EXPECT_EQ(error, twf::DirIterator::ERROR_CANNOT_OPEN);

    // A name that does not fit an entry ends the listing with error 14.
    sandbox_.makeDirectory("bundle/long");
    sandbox_.write("bundle/long/" + std::string(80, 'n'), "");
    EXPECT_TRUE(list("long", 0x180, &error).empty());
    EXPECT_EQ(error, twf::DirIterator::ERROR_TOO_LONG);
}

TEST_F(FsFilesTest, CopyingAFileCopiesItsBytesAndReportsAMissingSource) {
    std::string contents(3000, 'c');
    contents[2999] = 'z';
    sandbox_.write("bundle/source.bin", contents);
    ASSERT_TRUE(fs_.copyFile("source.bin", 0, "copy.bin", 0x400));
    EXPECT_EQ(sandbox_.read("Documents/copy.bin"), contents);
    EXPECT_FALSE(fs_.copyFile("absent.bin", 0, "copy2.bin", 0x400));
}

} // namespace
