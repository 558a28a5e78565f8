/*
 * Covers the constants store from the inside out: one entry that holds an int, a float or a
 * string, the table that keeps entries by position, and the check that a filled table has the
 * count and kinds the game reads. Reads past the end give a neutral entry, while CheckConstants is
 * what turns a short or wrongly typed table into an error text.
 */
#include "core/constants/ConstantPositions.h"
#include "core/constants/ConstantsTable.h"

#include <gtest/gtest.h>

namespace {

// One entry is set three times over, so each setter must also replace the kind left by the one
// before it. A getter of another kind gives an empty string or 0 here.
TEST(ConstantTest, ValuesReadBackExactly) {
    Constant entry;
    entry.SetInt(-1);
    EXPECT_EQ(-1, entry.GetInt());
    EXPECT_EQ(Constant::Int, entry.GetType());
    EXPECT_EQ("", entry.GetString());
    entry.SetFloat(0.5f);
    EXPECT_EQ(0.5f, entry.GetFloat());
    EXPECT_EQ(Constant::Float, entry.GetType());
    entry.SetString("text");
    EXPECT_EQ("text", entry.GetString());
    EXPECT_EQ(0, entry.GetInt());
}

// No conversion takes place: 1.0f as an IEEE single is 0x3F800000, which is 1065353216 as an int,
// not 1.
TEST(ConstantTest, GetIntOfAFloatIsItsBitPattern) {
    Constant entry;
    entry.SetFloat(1.0f);
    EXPECT_EQ(1065353216, entry.GetInt());
}

// Relies on nothing in this process having left entries in the shared table, so a test that loads
// it has to clear it again.
TEST(ConstantsTableTest, OneTableStartingEmpty) {
    ConstantsTable& table = ConstantsTable::GetInstance();
    EXPECT_EQ(&table, &ConstantsTable::GetInstance());
    EXPECT_EQ(0u, table.GetCount());
}

TEST(ConstantsTableTest, ReadsBeyondTheEndAreNeutral) {
    // A one-entry table: only the first position holds an entry.
    const auto kFirst = static_cast<ConstantId>(0);
    const auto kSecond = static_cast<ConstantId>(1);
    const auto kFarBeyond = static_cast<ConstantId>(1000);
    ConstantsTable table;
    Constant entry;
    entry.SetInt(7);
    table.Append(entry);
    table.AddName("ns", "seven");
    EXPECT_EQ(7, table.Get(kFirst).GetInt());
    EXPECT_EQ(Constant::None, table.Get(kSecond).GetType());
    EXPECT_EQ(0, table.Get(kFarBeyond).GetInt());
    EXPECT_EQ("", table.Get(kFarBeyond).GetString());
    // Get hands out a neutral entry past the end, but GetMutable gives null there, so its result
    // needs a check before use.
    EXPECT_EQ(nullptr, table.GetMutable(kSecond));
    ASSERT_NE(nullptr, table.GetMutable(kFirst));
    table.GetMutable(kFirst)->SetFloat(2.0f);
    EXPECT_EQ(2.0f, table.Get(kFirst).GetFloat());
    EXPECT_EQ(ConstantsTable::NamePair("ns", "seven"), table.GetNames()[0]);
}

TEST(ConstantPositionsTest, KindCountsOfTheReadPositions) {
    // Indexed by Constant::Type, whose values must therefore stay within 0 to 3. The three counts
    // below add up to 490, which leaves 74 of the 564 positions with no expected kind.
    int counts[4] = {};
    for (size_t i = 0; i < kRequiredConstantCount; ++i)
        ++counts[ExpectedConstantKind(i)];
    EXPECT_EQ(164, counts[Constant::Int]);
    EXPECT_EQ(100, counts[Constant::Float]);
    EXPECT_EQ(226, counts[Constant::String]);
    const std::pair<size_t, Constant::Type> samples[] = {
        {0, Constant::Int},    {25, Constant::String},  {46, Constant::Float},
        {51, Constant::Float}, {482, Constant::String}, {495, Constant::Int},
        {563, Constant::Int},  {5, Constant::None},     {564, Constant::None}};
    for (const auto& s : samples)
        EXPECT_EQ(s.second, ExpectedConstantKind(s.first)) << s.first;
}

TEST(ConstantPositionsTest, ChecksCountAndKinds) {
    ConstantsTable table;
    std::string problem;
    EXPECT_FALSE(CheckConstants(table, problem));
    EXPECT_EQ("0 constants, 564 needed", problem);
    // Positions with no expected kind take the int branch, and the check must still pass: it
    // accepts an entry of a kind nobody asked for.
    for (size_t i = 0; i < kRequiredConstantCount; ++i) {
        Constant entry;
        if (ExpectedConstantKind(i) == Constant::Float)
            entry.SetFloat(0);
        else if (ExpectedConstantKind(i) == Constant::String)
            entry.SetString("name.dat");
        else
            entry.SetInt(0);
        table.Append(entry);
    }
    EXPECT_TRUE(CheckConstants(table, problem)) << problem;
    table.GetMutable(ConstantId::NewIslandLayoutFile)->SetString("");
    EXPECT_TRUE(CheckConstants(table, problem)) << "other strings may be empty";
    const std::pair<ConstantId, const char*> fileNames[] = {{ConstantId::SettingsFileName, "25"},
                                                            {ConstantId::TimestampsFileName, "27"}};
    for (const auto& [fileName, position] : fileNames) {
        table.GetMutable(fileName)->SetString("");
        EXPECT_FALSE(CheckConstants(table, problem));
        EXPECT_EQ(std::string("constant ") + position + " names no file", problem);
        // The name is put back so that the next pass has one empty name only, its own.
        table.GetMutable(fileName)->SetString("name.dat");
    }
    // An int is not accepted as a float, even though 12 could be converted.
    table.GetMutable(ConstantId::DragDistance)->SetInt(12);
    EXPECT_FALSE(CheckConstants(table, problem));
    EXPECT_EQ("constant 46 is int, float expected", problem);
}

} // namespace
