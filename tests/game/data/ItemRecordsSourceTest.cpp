// The readable item records of the sample data: the optional need and building set after the bonus,
// and a clear error for a row the reader cannot take.
#include "sampledata/DataBin.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

// One row is a tab-separated record plus the outcome expected for it. need and set are compared
// only when read is true, so the failing rows leave them empty.
struct ItemRow {
    const char* name;
    const char* line;
    bool read;
    const char* need;
    const char* set;
};

// Found by gtest through argument-dependent lookup when it prints a parameter, so a failure shows
// the row's name and not the raw bytes of its pointers.
std::ostream& operator<<(std::ostream& out, const ItemRow& row) {
    return out << row.name;
}

const ItemRow kRows[] = {
    {"NoNeedNoSet", "ITEM_A\tBDGCAT_HABITAT\t0\t0\t0\t2", true, "", ""},
    {"NeedOnly", "ITEM_A\tBDGCAT_DECORATION\t0\t0\t0\t3\tfun", true, "fun", ""},
    {"SetWithoutNeed", "ITEM_A\tBDGCAT_HABITAT\t0\t0\t0\t2\t-\tBDG_SET_ASIAN", true, "", "BDG_SET_ASIAN"},
    {"NeedAndSet", "ITEM_A\tBDGCAT_DECORATION\t0\t0\t0\t3\tfun\tBDG_SET_DESERT", true, "fun",
     "BDG_SET_DESERT"},
    {"SetWithoutItsPrefix", "ITEM_A\tBDGCAT_HABITAT\t0\t0\t0\t2\t-\tASIAN", false, "", ""},
    {"FieldAfterTheSet", "ITEM_A\tBDGCAT_HABITAT\t0\t0\t0\t2\t-\tBDG_SET_ASIAN\tmore", false, "", ""},
    {"CutBeforeTheBonus", "ITEM_A\tBDGCAT_HABITAT\t0\t0", false, "", ""},
};

class ItemRecordsSourceTest : public ::testing::TestWithParam<ItemRow> {};

TEST_P(ItemRecordsSourceTest, ARowGivesItsNeedAndSetOrAnErrorNamingItsLine) {
    const ItemRow& row = GetParam();
    testsupport::TempDir dir;
    const std::string path = dir.file("items.tsv");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // reader opens the path.
    std::ofstream(path) << "# a comment\n" << row.line << "\n";

    std::vector<sampledata::ItemRecord> records;
    std::string error;
    ASSERT_EQ(sampledata::ReadItemRecords(path, records, error), row.read) << error;
    if (!row.read) {
        EXPECT_NE(error.find(path + ":2:"), std::string::npos) << error;
        return;
    }
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].id, "ITEM_A");
    EXPECT_EQ(records[0].bonusNeed, row.need);
    EXPECT_EQ(records[0].setName, row.set);
}

// The row names become test name suffixes, so they must stay unique and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Rows, ItemRecordsSourceTest, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
