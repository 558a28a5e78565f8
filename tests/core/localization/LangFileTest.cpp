/*
 * Checks the tool code that turns text tables into language files: the exact bytes written, the
 * sizes refused and the parsing of the tab-separated source. Failures come back as false with an
 * error text, and results through out parameters.
 */
#include "sampledata/LangFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(LangFileTest, GoldenBytesOfOneTable) {
    std::string bytes, error;
    ASSERT_TRUE(sampledata::FormatLangFile({{"T", {{"k", "ab"}, {"KY", ""}}}}, bytes, error)) << error;
    // The length is given in full because the literal holds zero bytes; without it the string
    // would end after the first byte. The text block size of 4 counts the terminators, while the
    // text lengths 2 and 0 do not.
    const std::string expected("\x01\x00\x00\x00" // one table
                               "\x02\x00\x00\x00" // two entries
                               "\x01\x00"         // name length
                               "T"                //
                               "\x05\x00\x00\x00" // key block "k\0KY\0"
                               "\x04\x00\x00\x00" // text block "ab\0" "\0"
                               "\x00\x00\x02\x00" // key offsets 0 and 2
                               "k\0KY\0"          //
                               "\x02\x00"         // text length 2
                               "ab\0"             //
                               "\x00\x00"         // text length 0
                               "\0",
                               4 + 4 + 2 + 1 + 4 + 4 + 4 + 5 + 2 + 3 + 2 + 1);
    EXPECT_EQ(expected, bytes);
}

// Names may have 31 characters but not 32. The third key of 30000 characters would start at offset
// 2 * 30001 = 60002; that and the text length 40000 are both above 32767, the largest signed
// 16-bit value.
TEST(LangFileTest, RefusesWhatTheFormatCannotHold) {
    std::string bytes, error;
    EXPECT_FALSE(sampledata::FormatLangFile({{std::string(32, 'n'), {}}}, bytes, error));
    EXPECT_FALSE(sampledata::FormatLangFile({{"T", {{"k", std::string(40000, 'x')}}}}, bytes, error));
    EXPECT_FALSE(sampledata::FormatLangFile(
        {{"T", std::vector<sampledata::LangEntry>(3, {std::string(30000, 'k'), ""})}}, bytes, error));
    EXPECT_TRUE(sampledata::FormatLangFile({{std::string(31, 'n'), {}}}, bytes, error));
}

TEST(LangFileTest, ReadsTheTextSource) {
    testsupport::TempDir dir;
    // The unnamed stream closes at the end of the statement, so the file is complete before it is
    // read.
    std::ofstream(dir.file("EN.txt")) << "# comment\n[Menus]\n0\tA\tFirst\n3\tD\tTwo\\nlines\n\n[Empty]\n";
    std::vector<sampledata::LangTable> tables;
    std::string error;
    ASSERT_TRUE(sampledata::ReadLangSource(dir.file("EN.txt"), tables, error)) << error;
    ASSERT_EQ(2u, tables.size());
    EXPECT_EQ("Menus", tables[0].name);
    ASSERT_EQ(4u, tables[0].entries.size());
    EXPECT_EQ("First", tables[0].entries[0].text);
    EXPECT_EQ("", tables[0].entries[1].key);
    EXPECT_EQ("Two\nlines", tables[0].entries[3].text);
    EXPECT_TRUE(tables[1].entries.empty());

    std::ofstream(dir.file("bad.txt")) << "[T]\n2\tB\tb\n1\tA\ta\n";
    tables.clear();
    EXPECT_FALSE(sampledata::ReadLangSource(dir.file("bad.txt"), tables, error));
    EXPECT_NE(std::string::npos, error.find("bad.txt:3:")) << error;
}

} // namespace
