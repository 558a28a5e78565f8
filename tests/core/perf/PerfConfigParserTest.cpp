/*
 * Tests how a performance configuration file overrides entries of a constants table. The fixture
 * builds a small table and a temporary bundle and caches folder, points the global file system at
 * them, and lets tests write the files and call the parser as a whole through Load or piece by
 * piece through ParseLine and ApplySetting. Further tests cover the mapping from device model
 * codes to section names and a run against the sample constants.
 */
#include "core/perf/PerfConfigParser.h"
#include "core/constants/ConstantsLoader.h"
#include "core/constants/ConstantsTable.h"
#include "platform/apple/DeviceInfo.h"

#include "support/AppFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include "twf/core/Globals.h"
#include "twf/fs/Fs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace {

// The fixture's second and third entries, ("Graphics", "Scale") and ("Files", "Name").
constexpr auto kGraphicsScale = static_cast<ConstantId>(1);
constexpr auto kFilesName = static_cast<ConstantId>(2);

// A bundle folder as the working directory, with "data/" and the caches folder beside Documents.
class PerfConfigParserTest : public ::testing::Test {
protected:
    // The working directory and the documents path must both be set before a Load, since the
    // bundled file is found relative to the first and the cached one through the second. The
    // global file system pointer is saved here and put back in TearDown, because fs_ goes away
    // with the fixture.
    void SetUp() override {
        std::filesystem::create_directories(dir_.file("bundle/data"));
        std::filesystem::create_directories(dir_.file("Library/Caches"));
        ASSERT_EQ(0, chdir(dir_.file("bundle").c_str()));
        if (!twf::Globals::getInstance()) twf::Globals::create(0, nullptr);
        savedFs_ = twf::Globals::getInstance()->fs;
        fs_.setDocumentsPath(dir_.file("Documents/").c_str());
        twf::Globals::getInstance()->fs = &fs_;
        // The order fixes the positions that the tests use as ids, 0 to 3.
        AddConstant("X", "Y", Constant::Int);
        AddConstant("Graphics", "Scale", Constant::Float);
        AddConstant("Files", "Name", Constant::String);
        AddConstant("x", "y", Constant::Int); // the same key as X_Y
    }
    void TearDown() override { twf::Globals::getInstance()->fs = savedFs_; }

    // The setter also gives the entry its kind. Append and AddName have to be called in step, so
    // that each name stays with the value at the same position.
    void AddConstant(const std::string& space, const std::string& name, Constant::Type type) {
        Constant entry;
        if (type == Constant::Int) entry.SetInt(0);
        if (type == Constant::Float) entry.SetFloat(0);
        if (type == Constant::String) entry.SetString("");
        table_.Append(entry);
        table_.AddName(space, name);
    }
    void WriteBundled(const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before a test calls Load. Earlier contents are replaced.
        std::ofstream(dir_.file("bundle/data/game_perf.cfg")) << text;
    }
    void WriteCached(const std::string& text) {
        std::ofstream(dir_.file("Library/Caches/game_perf.cfg")) << text;
    }
    int32_t IntAt(size_t index) const { return table_.Get(static_cast<ConstantId>(index)).GetInt(); }

    testsupport::TempDir dir_;
    testsupport::WorkingDirectoryGuard guard_;
    twf::Fs fs_;
    twf::Fs* savedFs_ = nullptr;
    ConstantsTable table_;
    std::vector<std::string> packs_;
    // Declared last because it is given table_ and its callback uses packs_: members are
    // constructed in this order and destroyed in reverse.
    PerfConfigParser parser_{table_,
                             [this](const std::string& name) { packs_.insert(packs_.begin(), name); }};
};

// The section asked for and [GLOBAL] both apply, and a later line overrides an earlier one, so in
// the second case the global 1 replaces the 2. The table is not reset between cases, but each
// expects a value different from the one before it, so a case that applied nothing would fail.
TEST_F(PerfConfigParserTest, SectionsApplyInFileOrder) {
    const std::pair<const char*, int32_t> cases[] = {
        {"[GLOBAL]\nCFG_X_Y = 1\n[IPAD2]\nCFG_X_Y = 2\n", 2},
        {"[IPAD2]\nCFG_X_Y = 2\n[GLOBAL]\nCFG_X_Y = 1\n", 1},
        {"[IPAD2]\nCFG_X_Y = 2\n[IPAD3]\nCFG_X_Y = 3\n", 2},
    };
    for (const auto& c : cases) {
        WriteBundled(c.first);
        EXPECT_EQ(1, parser_.Load("[IPAD2]"));
        EXPECT_EQ(c.second, IntAt(0)) << c.first;
        EXPECT_EQ(c.second, IntAt(3)) << "every matching position is set";
    }
}

TEST_F(PerfConfigParserTest, HeadersAreComparedExactlyAfterOneCarriageReturn) {
    // The third header has a space after its bracket. It still ends the [IPAD2] section, so the
    // first Load stops at 4, but it does not match "[IPAD3]", so the second Load never applies the
    // 5.
    WriteBundled("[IPAD2]\r\nCFG_X_Y = 4\r\n[IPAD3] \nCFG_X_Y = 5\n");
    parser_.Load("[IPAD2]");
    EXPECT_EQ(4, IntAt(0));
    parser_.Load("[IPAD3]");
    EXPECT_EQ(4, IntAt(0));
}

// A line is split at its equals signs and empty pieces are dropped: "==CFG_FILES_NAME==B" leaves
// two and is applied, "CFG_FILES_NAME=B=C" leaves three and is not. Blanks around a piece are
// trimmed while those inside it stay, and the key must be in capitals.
TEST_F(PerfConfigParserTest, LinesAreSettingsOnlyWithTwoPieces) {
    const std::pair<const char*, const char*> cases[] = {
        {"CFG_FILES_NAME = big file ", "big file"},
        {"==CFG_FILES_NAME==B", "B"},
        {"CFG_FILES_NAME=B=C", ""},
        {"CFG_FILES_NAME=", ""},
        {"cfg_files_name = low", ""},
        {"a comment", ""},
        {"\tCFG_FILES_NAME\t=\tx\r", "x"},
    };
    for (const auto& c : cases) {
        // Cleared each time, so that a value left by the previous case cannot pass for a result of
        // this one.
        table_.GetMutable(kFilesName)->SetString("");
        parser_.ParseLine(c.first);
        EXPECT_EQ(c.second, table_.Get(kFilesName).GetString()) << c.first;
    }
}

TEST_F(PerfConfigParserTest, ValuesAreReadByTheConstantsKind) {
    // Leading blanks are skipped and reading stops at the first character that is not part of the
    // number.
    parser_.ApplySetting("CFG_X_Y", "  -12abc");
    EXPECT_EQ(-12, IntAt(0));
    parser_.ApplySetting("CFG_X_Y", "none");
    EXPECT_EQ(-12, IntAt(0));
    // Numbers that do not fit 32 bits are refused rather than clamped, and the old value stays.
    // The two calls after the loop show that the limits themselves are accepted.
    for (const char* outOfRange : {"99999999999", "-2147483649", "2147483648"}) {
        parser_.ApplySetting("CFG_X_Y", outOfRange);
        EXPECT_EQ(-12, IntAt(0)) << outOfRange;
    }
    parser_.ApplySetting("CFG_X_Y", "-2147483648");
    EXPECT_EQ(INT32_MIN, IntAt(0));
    parser_.ApplySetting("CFG_X_Y", "+2147483647");
    EXPECT_EQ(INT32_MAX, IntAt(0));
    parser_.ApplySetting("CFG_GRAPHICS_SCALE", "0.75");
    EXPECT_FLOAT_EQ(0.75f, table_.Get(kGraphicsScale).GetFloat());
    // An unknown key changes nothing and is no error.
    parser_.ApplySetting("CFG_NOPE_NOPE", "1");
    EXPECT_EQ(INT32_MAX, IntAt(0));
}

TEST_F(PerfConfigParserTest, PackLinesGoToTheFrontOfThePackList) {
    // The last key starts with CFG_ but contains PACK_, and its value goes to the pack list as
    // well. As each name is put in front, the list ends up in reverse file order.
    WriteBundled("[GLOBAL]\nPACK_ONE=alpha\nPACK_TWO=beta\nCFG_X_PACK_Y=gamma\n");
    parser_.Load("");
    EXPECT_EQ((std::vector<std::string>{"gamma", "beta", "alpha"}), packs_);
}

TEST_F(PerfConfigParserTest, CommentsAndATrailingHeaderEndNormally) {
    // The empty lines inside [GLOBAL] do not end the section, and the last header has neither a
    // newline nor any settings after it.
    WriteBundled("first line comment\nCFG_X_Y = 9\n\n[GLOBAL]\n\nCFG_X_Y = 6\n[IPOD]");
    EXPECT_EQ(1, parser_.Load("[IPOD]"));
    EXPECT_EQ(6, IntAt(0));
}

TEST_F(PerfConfigParserTest, TheCachedCopyComesFirst) {
    // With neither file present Load returns 0.
    EXPECT_EQ(0, parser_.Load("[GLOBAL]"));
    WriteBundled("[GLOBAL]\nCFG_X_Y = 1\n");
    WriteCached("[GLOBAL]\nCFG_X_Y = 2\n");
    EXPECT_EQ(1, parser_.Load("[GLOBAL]"));
    // A 2 shows that the bundled copy was not applied on top of the cached one.
    EXPECT_EQ(2, IntAt(0));
}

// A cached copy grown huge (sparse, so it takes no disk) is refused with an error line, unread, and
// the bundled copy applies in its place.
TEST_F(PerfConfigParserTest, AnOversizedCachedCopyGivesWayToTheBundledOne) {
    struct Case {
        off_t size;
        const char* message;
    };
    const std::string cached = dir_.file("Library/Caches/game_perf.cfg");
    const std::string shown = PerfConfigParser::GetCachedPath();
    // The first size is one byte more than a signed 32-bit number can hold, the second one byte
    // over the limit of 1048576. They lead to different messages.
    const Case cases[] = {
        {off_t(2) << 30, "Cannot open %s: 2147483648 bytes, too large for a file stream\n"},
        {(off_t(1) << 20) + 1, "Performance configuration %s not read: 1048577 bytes, more than 1048576\n"},
    };
    WriteBundled("[GLOBAL]\nCFG_X_Y = 1\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        WriteCached("[GLOBAL]\nCFG_X_Y = 2\n");
        // Extends the file to the wanted size without writing data. The settings at its start stay
        // valid, so a parser that read them would set 2.
        ASSERT_EQ(0, truncate(cached.c_str(), c.size));
        // Reset, so that the 1 expected below has to come from this Load.
        table_.GetMutable(static_cast<ConstantId>(0))->SetInt(0);
        testsupport::LogCapture log;
        EXPECT_EQ(1, parser_.Load("[GLOBAL]"));
        EXPECT_EQ(1, IntAt(0));
        char expected[512];
        std::snprintf(expected, sizeof(expected), c.message, shown.c_str());
        EXPECT_TRUE(log.contains(twf::kStandardError, expected)) << expected;
    }
    std::filesystem::remove(cached);
}

TEST(PerfConfigSectionTest, SectionsOfTheDeviceModels) {
    const std::pair<int32_t, const char*> cases[] = {{-1, "[DOYOUWANTMILKINYOURCOFFE]"},
                                                     {1, "[IPOD]"},
                                                     {2, "[IPOD4]"},
                                                     {5, "[IPHONE3GS]"},
                                                     {6, "[IPHONE4]"},
                                                     {7, "[IPHONE4S]"},
                                                     {8, "[IPAD1]"},
                                                     {9, "[IPAD2]"},
                                                     {10, "[IPAD3]"},
                                                     {11, "[WIN32]"},
                                                     {12, "[ANDROID]"}};
    for (const auto& c : cases)
        EXPECT_STREQ(c.second, PerfConfigSectionFor(c.first)) << c.first;
    // Codes without a section give a null pointer, both in the gaps of the list and past its end.
    for (int32_t none : {0, 3, 4, 13})
        EXPECT_EQ(nullptr, PerfConfigSectionFor(none)) << none;
}

TEST(PerfConfigSampleTest, ThisMachinesSectionAppliesToTheSampleConstants) {
    testsupport::AppEnvironment environment;
    testsupport::TempDir documents;
    twf::Fs fs;
    fs.setDocumentsPath(documents.documents().c_str());
    twf::Fs* saved = twf::Globals::getInstance()->fs;
    twf::Globals::getInstance()->fs = &fs;
    ASSERT_EQ(0, chdir(environment.bundlePath().c_str()));
    ConstantsTable table;
    ASSERT_TRUE(ConstantsLoader().Load(table));
    // The starting values are checked first, so that the fog value of 1 further down can only come
    // from the configuration; post effects have to stay as they were.
    ASSERT_EQ(1, table.Get(ConstantId::PostEffects).GetInt()); // post effects on in the constants file
    ASSERT_EQ(0, table.Get(ConstantId::Fog).GetInt());         // fog off

    SetDeviceModelOverride(-1);
    PerfConfigParser parser(table, [](const std::string&) {});
    EXPECT_EQ(1, parser.Load(PerfConfigSectionFor(GetDeviceModelCode())));
    EXPECT_EQ(1, table.Get(ConstantId::PostEffects).GetInt());
    EXPECT_EQ(1, table.Get(ConstantId::Fog).GetInt());
    EXPECT_FLOAT_EQ(512.0f, table.Get(ConstantId::TextureMemoryThresholdMiB).GetFloat());
    // The global pointer still refers to the local fs here, so the saved one goes back before fs
    // is destroyed.
    twf::Globals::getInstance()->fs = saved;
}

} // namespace
