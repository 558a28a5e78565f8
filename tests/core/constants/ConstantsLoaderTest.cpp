/*
 * Checks how a constants file is picked, read and, when unusable, passed over. ConstantsFolders
 * puts a shipped and a cached copy in place, ChooseFilePath compares their versions, and Load
 * reads the chosen copy, turning to the other one when it fails the checks. Most tests give the
 * two copies different versions and read GameVersion back, which tells which copy was loaded.
 * LoadText fills a table from text alone, without the count and kind checks. The last test goes
 * through the shared table, whose Load ends the process when neither copy can be used.
 */
#include "core/ConstantsFixture.h"

#include "core/constants/ConstantsLoader.h"
#include "core/constants/ConstantsTable.h"
#include "sampledata/ConstantsXml.h"
#include "support/NestedText.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

// Both paths are relative, so they name different files whenever the working directory changes.
const char kShipped[] = "./data/constants/constants.xml";
const char kCached[] = "../Library/Caches/constants/constants.xml";

// Loads into a fresh table on each call, so no value of an earlier load can show through. The text
// \"none\" stands for a failed load.
std::string loadedVersion() {
    ConstantsTable table;
    if (!ConstantsLoader().Load(table)) return "none";
    return table.Get(ConstantId::GameVersion).GetString();
}

TEST(ConstantsLoaderTest, ChoosesByVersion) {
    struct Case {
        const char* shipped; // null: no file
        const char* cached;
        const char* chosen;
    };
    // A tie goes to the cached copy, and so does the case with no file at all, where the path
    // returned names nothing that exists. In the 1.10.0 and 1.9.0 rows the parts compare as
    // numbers, 10 above 9; compared as text, both rows would choose the other copy.
    const Case cases[] = {
        {"1.2.0", nullptr, kShipped},  {"1.2.0", "1.2.0", kCached},  {nullptr, "1.2.0", kCached},
        {"1.10.0", "1.9.0", kShipped}, {"1.9.0", "1.10.0", kCached}, {nullptr, nullptr, kCached},
    };
    for (const Case& c : cases) {
        ConstantsFolders folders;
        if (c.shipped) folders.WriteShippedVersion(c.shipped);
        if (c.cached) folders.WriteCachedVersion(c.cached);
        EXPECT_EQ(c.chosen, ConstantsLoader().ChooseFilePath())
            << (c.shipped ? c.shipped : "-") << " " << (c.cached ? c.cached : "-");
    }
}

TEST(ConstantsLoaderTest, LoadsTheChosenCopy) {
    ConstantsFolders folders;
    folders.WriteShippedVersion("1.10.0");
    folders.WriteCachedVersion("1.9.0");
    EXPECT_EQ("1.10.0", loadedVersion());
    folders.WriteCachedVersion("1.10.0");
    // A missing part counts as zero, so 1.10 ties with 1.10.0 and the cached copy is taken. The
    // differing spelling shows which one was read: the shipped copy would give \"1.10\".
    folders.WriteShippedVersion("1.10");
    EXPECT_EQ("1.10.0", loadedVersion());
}

TEST(ConstantsLoaderTest, ReadsEveryKindAndTheNames) {
    ConstantsFolders folders;
    folders.WriteShippedVersion("1.0.0");
    ConstantsTable table;
    ASSERT_TRUE(ConstantsLoader().Load(table));
    ASSERT_EQ(564u, table.GetCount());
    ASSERT_EQ(564u, table.GetNames().size());
    // The sample rows derive their values from the position, as 30, 46.5 and s25 show, so a row
    // that lands one place off is noticed.
    EXPECT_EQ(30, table.Get(ConstantId::SaveDelaySeconds).GetInt());
    EXPECT_EQ(46.5f, table.Get(ConstantId::DragDistance).GetFloat());
    EXPECT_EQ("s25", table.Get(ConstantId::SettingsFileName).GetString());
    EXPECT_EQ(ConstantsTable::NamePair("f", "F46"), table.GetNames()[46]);
    EXPECT_EQ(ConstantsTable::NamePair("s", "GameVersion"), table.GetNames()[482]);
}

TEST(ConstantsLoaderTest, ACachedCopyThatFailsTheChecksFallsBackToTheShippedOne) {
    ConstantsFolders folders;
    folders.WriteShippedVersion("1.0.0");
    std::vector<sampledata::ConstantRow> rows = UsableConstantRows("2.0.0");
    // Version 2.0.0 wins the choice, then the load fails because position 46 must hold a float.
    rows[46].kind = "int";
    folders.WriteCached(sampledata::FormatConstantsXml(rows));
    EXPECT_EQ("1.0.0", loadedVersion());
    rows = UsableConstantRows("2.0.0");
    // The count stays at 564, but the last row is now a string where position 563 needs an int.
    // Its name also makes it the last GameVersion line, so the copy is chosen as 3.0.0 before it
    // is turned down.
    rows.resize(563);
    rows.push_back({563, "string", "x", "GameVersion", "3.0.0"});
    folders.WriteCached(sampledata::FormatConstantsXml(rows));
    EXPECT_EQ("1.0.0", loadedVersion());
}

TEST(ConstantsLoaderTest, ANewerShippedCopyThatFailsTheChecksFallsBackToTheCachedOne) {
    std::vector<sampledata::ConstantRow> broken[3] = {
        UsableConstantRows("2.0.0"), UsableConstantRows("2.0.0"), UsableConstantRows("2.0.0")};
    // One defect for each copy: a wrong kind at 46, then an empty file name at 25 and at 27. All
    // three keep version 2.0.0, so the shipped copy is tried first each time.
    broken[0][46].kind = "int";
    broken[1][25].value = "";
    broken[2][27].value = "";
    for (const auto& rows : broken) {
        ConstantsFolders folders;
        folders.WriteCachedVersion("1.0.0");
        folders.WriteShipped(sampledata::FormatConstantsXml(rows));
        // Falling back is not silent: the path of the rejected file is printed to standard output,
        // and the capture lets the test look for it.
        testing::internal::CaptureStdout();
        EXPECT_EQ("1.0.0", loadedVersion());
        EXPECT_NE(testing::internal::GetCapturedStdout().find(
                      "Constants file ./data/constants/constants.xml not used"),
                  std::string::npos);
    }
}

// A newer cached copy whose string at `position` is empty.
void writeCachedWithoutName(const ConstantsFolders& folders, size_t position) {
    // 2.0.0 is above the 1.0.0 of the shipped copy; with a lower version this copy would not be
    // the first choice and its empty name would go unnoticed.
    std::vector<sampledata::ConstantRow> rows = UsableConstantRows("2.0.0");
    rows[position].value = "";
    folders.WriteCached(sampledata::FormatConstantsXml(rows));
}

// What stands in place of the cached copy: a clear error, and the shipped copy is used.
TEST(ConstantsLoaderTest, AFolderAHugeFileOrAnEmptyFileNameInTheCachedCopyLeavesTheShippedOne) {
    const struct {
        const char* what;
        std::function<void(const ConstantsFolders&)> make;
        const char* error;
    } cases[] = {
        {"folder", [](const ConstantsFolders&) { std::filesystem::create_directories(kCached); },
         "not a regular file"},
        {"sparse 3 GiB file",
         [](const ConstantsFolders&) {
             std::filesystem::create_directories(std::filesystem::path(kCached).parent_path());
             // The unnamed stream creates an empty file and closes it at the end of the statement;
             // resize_file needs an existing file.
             std::ofstream{kCached};
             // The cast comes before the shift because 3 << 30 is 3221225472, more than a 32-bit
             // int holds.
             std::filesystem::resize_file(kCached, uintmax_t(3) << 30);
         },
         "too large"},
        {"empty settings file name",
         [](const ConstantsFolders& folders) { writeCachedWithoutName(folders, 25); },
         "constant 25 names no file"},
        {"empty timestamps file name",
         [](const ConstantsFolders& folders) { writeCachedWithoutName(folders, 27); },
         "constant 27 names no file"},
    };
    for (const auto& c : cases) {
        ConstantsFolders folders;
        folders.WriteShippedVersion("1.0.0");
        c.make(folders);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ("1.0.0", loadedVersion()) << c.what;
        // Both streams are joined, so the test does not depend on which of them carries the error.
        const std::string output =
            testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
        EXPECT_NE(output.find(c.error), std::string::npos) << c.what << ": " << output;
    }
}

TEST(ConstantsLoaderTest, ACachedCopyNestedTooDeeplyFallsBackToTheShippedOne) {
    ConstantsFolders folders;
    folders.WriteShippedVersion("1.0.0");
    std::string xml = sampledata::FormatConstantsXml(UsableConstantRows("2.0.0"));
    // The nested elements go in just before the closing root tag, after every constant. The copy
    // is thus complete up to that point, and only the nesting can make it unusable.
    const size_t end = xml.rfind("</constants>");
    ASSERT_NE(std::string::npos, end);
    // Deep enough to overflow the stack of a recursive parser.
    xml.insert(end, testsupport::nestedText(50000, "<deep>", "</deep>"));
    folders.WriteCached(xml);
    EXPECT_EQ("1.0.0", loadedVersion());
}

TEST(ConstantsLoaderTest, NoUsableCopyFails) {
    ConstantsFolders folders;
    ConstantsTable table;
    EXPECT_FALSE(ConstantsLoader().Load(table));
    // One constant is far below the 564 needed, so this copy is read and then refused. The table
    // must come out empty, not holding that single entry.
    folders.WriteShipped("<constants><namespace><constant type='int' value='1'/></namespace></constants>");
    EXPECT_FALSE(ConstantsLoader().Load(table));
    EXPECT_EQ(0u, table.GetCount());
}

TEST(ConstantsLoaderTest, NamespacesUnknownKindsAndOddValues) {
    ConstantsTable table;
    // Five constants remain of those written: the element named other, the bool and the whole
    // second root element add nothing. A skipped constant takes up no position, so the float after
    // the bool sits at 3, directly behind 12abc at 2.
    ConstantsLoader::LoadText(
        "<?xml version='1.0'?><!-- c --><constants>"
        "<namespace local='a'><constant name='x' type='int' value='1'/>"
        "<constant name='y' type='float' value='2.5'/></namespace>"
        "<namespace local='empty'/><other><constant type='int' value='9'/></other>"
        "<namespace local='c'><constant name='p' type='int' value='12abc'/>"
        "<constant name='q' type='bool' value='1'/><constant type='float' value='1e3'/>"
        "<constant name='r' type='string'/></namespace></constants>"
        "<constants><namespace><constant type='int' value='5'/></namespace></constants>",
        table);
    ASSERT_EQ(5u, table.GetCount());
    EXPECT_EQ(1, table.Get(static_cast<ConstantId>(0)).GetInt());
    EXPECT_EQ(2.5f, table.Get(static_cast<ConstantId>(1)).GetFloat());
    // Reading stops at the first character that is no digit, so 12abc gives 12.
    EXPECT_EQ(12, table.Get(static_cast<ConstantId>(2)).GetInt());
    EXPECT_EQ(1000.0f, table.Get(static_cast<ConstantId>(3)).GetFloat());
    // A string constant without a value attribute still gets its entry, with empty text; dropping
    // it would move every later constant down by one.
    EXPECT_EQ(Constant::String, table.Get(static_cast<ConstantId>(4)).GetType());
    EXPECT_EQ("", table.Get(static_cast<ConstantId>(4)).GetString());
    // Names run parallel to the entries: the constant without a name attribute keeps a pair with
    // an empty second part.
    const std::vector<ConstantsTable::NamePair> names = {
        {"a", "x"}, {"a", "y"}, {"c", "p"}, {"c", ""}, {"c", "r"}};
    EXPECT_EQ(names, table.GetNames());
}

TEST(ConstantsLoaderTest, MoreConstantsThanNeededAllLoad) {
    ConstantsFolders folders;
    std::vector<sampledata::ConstantRow> rows = UsableConstantRows("1.0.0");
    // Adds positions 564 to 599, 36 rows beyond the needed ones. The count check is a lower bound,
    // and the surplus stays readable.
    for (int i = 564; i < 600; ++i)
        rows.push_back({i, "int", "extra", "E", std::to_string(i)});
    folders.WriteShipped(sampledata::FormatConstantsXml(rows));
    ConstantsTable table;
    ASSERT_TRUE(ConstantsLoader().Load(table));
    EXPECT_EQ(600u, table.GetCount());
    EXPECT_EQ(599, table.Get(static_cast<ConstantId>(599)).GetInt());
}

TEST(ConstantsTableLoadTest, ReplacesOverridesAndEndsTheProcessWithoutAFile) {
    ConstantsFolders folders;
    folders.WriteShippedVersion("1.0.0");
    ConstantsTable& table = ConstantsTable::GetInstance();
    table.Load();
    // Stands for an override made while the game runs. The second Load must bring back 30 from the
    // file.
    table.GetMutable(ConstantId::SaveDelaySeconds)->SetInt(-5);
    table.Load();
    EXPECT_EQ(30, table.Get(ConstantId::SaveDelaySeconds).GetInt());
    // A second Load that appended names without dropping the old ones would leave twice as many
    // names as entries.
    EXPECT_EQ(table.GetCount(), table.GetNames().size());
    std::remove("./data/constants/constants.xml");
    // The exit runs the process's destructors: a forked child would wait there on the threads of
    // singletons an earlier test made, which a fresh child has not made.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Death tests match their pattern against standard error only, so dup2 points standard output
    // there first, inside the child. The parent's own streams stay as they are.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            table.Load();
        },
        ::testing::ExitedWithCode(255), "Fatal error. Could not read constants file\n");
    // Copies that cannot be read end the same way, not with an abort.
    std::filesystem::create_directories(kShipped);
    std::filesystem::create_directories(kCached);
    // The middle of the pattern lets any text, line ends included, stand between the two messages.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            table.Load();
        },
        ::testing::ExitedWithCode(255),
        "not a regular file(.|\n)*Fatal error. Could not read constants file\n");
    // Leaves the shared table empty again for other tests in this process.
    table.Clear();
}

} // namespace
