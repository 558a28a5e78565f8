/*
 * Checks the sample constants that other tests build on: the XML text made from rows, and the
 * check that rows have the order, kinds and values the game expects. A mistake here would make
 * loader tests fail for the wrong reason.
 */
#include "core/ConstantsFixture.h"

#include "sampledata/ConstantsXml.h"

#include <gtest/gtest.h>

namespace {

// ReadGameVersion takes the last quoted value on the line, so the value attribute has to come last
// and a line break has to follow.
TEST(SampleConstantsTest, TheGameVersionEndsItsLine) {
    const std::string xml = sampledata::FormatConstantsXml(UsableConstantRows("4.5.6"));
    EXPECT_NE(std::string::npos,
              xml.find("<constant name=\"GameVersion\" type=\"string\" value=\"4.5.6\"/>\n"));
}

TEST(SampleConstantsTest, TextsAreEscaped) {
    const std::string xml = sampledata::FormatConstantsXml({{0, "string", "n&s", "a<b", "say \"hi\" & go"}});
    EXPECT_NE(std::string::npos,
              xml.find("<constant name=\"a&lt;b\" type=\"string\" value=\"say &quot;hi&quot; &amp; go\"/>"));
    EXPECT_NE(std::string::npos, xml.find("<namespace local=\"n&amp;s\">"));
}

TEST(SampleConstantsTest, TheSourceTableIsChecked) {
    std::string error;
    EXPECT_TRUE(sampledata::CheckConstantRows(UsableConstantRows("1.0"), error)) << error;
    struct Case {
        size_t row;
        std::string kind;
        std::string value;
        std::string error;
    };
    // In the first case 3 is a proper int, yet position 46 is read as a float.
    const Case cases[] = {
        {46, "int", "3", "position 46: the game reads this position with another kind"},
        {30, "int", "3x", "position 30: value \"3x\" does not fit kind int"},
        {5, "bool", "1", "position 5: unknown kind \"bool\""},
    };
    for (const Case& c : cases) {
        std::vector<sampledata::ConstantRow> rows = UsableConstantRows("1.0");
        rows[c.row].kind = c.kind;
        rows[c.row].value = c.value;
        EXPECT_FALSE(sampledata::CheckConstantRows(rows, error));
        EXPECT_EQ(c.error, error);
    }
    std::vector<sampledata::ConstantRow> rows = UsableConstantRows("1.0");
    // A row's index must equal its place in the list; row 3 now claims 4.
    rows[3].index = 4;
    EXPECT_FALSE(sampledata::CheckConstantRows(rows, error));
    EXPECT_EQ("position 3: out of order", error);
}

} // namespace
