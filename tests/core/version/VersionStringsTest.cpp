#include "core/ConstantsFixture.h"

#include "core/constants/ConstantsLoader.h"
#include "core/constants/ConstantsTable.h"
#include "core/version/VersionStrings.h"
#include "sampledata/ConstantsXml.h"

#include <gtest/gtest.h>

namespace {

class VersionStringsTest : public ::testing::Test {
protected:
    void TearDown() override { ConstantsTable::GetInstance().Clear(); }

    void LoadConstants(const std::string& version) {
        std::vector<sampledata::ConstantRow> rows = UsableConstantRows(version);
        rows[478].value = "PHONE";
        rows[479].value = "PAD";
        rows[480].value = "a";
        rows[481].value = "b";
        ConstantsTable::GetInstance().Clear();
        ConstantsLoader::LoadText(sampledata::FormatConstantsXml(rows), ConstantsTable::GetInstance());
    }
};

TEST_F(VersionStringsTest, ParsesTheVersionConstant) {
    struct Case {
        const char* text;
        int32_t major, minor, patch;
        const char* suffix;
        const char* formatted;
    };
    const Case cases[] = {
        {"1.4.0", 1, 4, 0, "", "1.4.0"},
        {"1.4.0b", 1, 4, 0, "b", "1.4.0b"},
        {"1.4.0 rc2", 1, 4, 0, "rc2", "1.4.0rc2"},
        {"2", 2, -1, -1, "", "2.-1.-1"},
    };
    for (const Case& c : cases) {
        LoadConstants(c.text);
        GameVersionRecord record;
        GetGameVersion(record);
        EXPECT_EQ(c.major, record.major) << c.text;
        EXPECT_EQ(c.minor, record.minor) << c.text;
        EXPECT_EQ(c.patch, record.patch) << c.text;
        EXPECT_EQ(c.suffix, record.suffix) << c.text;
        EXPECT_EQ(c.formatted, GetGameVersionString()) << c.text;
    }
}

TEST_F(VersionStringsTest, SuffixIsCutTo63Characters) {
    const GameVersionRecord record = ParseGameVersion("1.2.3" + std::string(80, 'x'));
    EXPECT_EQ(std::string(63, 'x'), record.suffix);
    EXPECT_EQ(63u, FormatGameVersion(record).size());
}

TEST_F(VersionStringsTest, NewRecordIsZero) {
    const GameVersionRecord record;
    EXPECT_EQ("0.0.0", FormatGameVersion(record));
}

TEST_F(VersionStringsTest, ClientIdJoinsProductChannelVersionAndPlatform) {
    LoadConstants("1.4.0");
    EXPECT_EQ("a:b:1.4.0:ios", BuildClientId());
    EXPECT_EQ("PHONE", GetGameCodeIPhone());
    EXPECT_EQ("PAD", GetGameCodeIPad());
}

} // namespace
