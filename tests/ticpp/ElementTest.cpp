/*
 * Checks how attribute values of a parsed element turn into numbers, flags and strings, and what
 * comes back when the attribute is missing. The fixture parses one element whose attributes each
 * stand for a kind of value, and the tests read them through the typed and untyped getters.
 */
#include "TiCPP/ticpp.h"

#include <gtest/gtest.h>

namespace {

struct Attributes : ::testing::Test {
    ticpp::Document document;
    ticpp::Element* item = nullptr;

    void SetUp() override {
        document.Parse("<root><item n='12abc' f='0.25' r='3.7' w='abc' one='1' t='true' s=' a b '/></root>");
        item = document.FirstChildElement()->FirstChildElement("item");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use item
        // unchecked.
        ASSERT_NE(nullptr, item);
    }
};

TEST_F(Attributes, IntegersStopAtTheFirstForeignCharacter) {
    // "12abc" gives 12 and "3.7" gives 3; "abc" has no leading digit and gives 0, just like a
    // missing attribute.
    const std::pair<const char*, int> cases[] = {{"n", 12}, {"r", 3}, {"w", 0}, {"missing", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.second, item->GetAttribute<int>(c.first)) << c.first;
        EXPECT_EQ(c.second, item->GetAttribute<int>(c.first, false)) << c.first;
    }
}

TEST_F(Attributes, BoolsAreReadAsNumbers) {
    EXPECT_TRUE(item->GetAttribute<bool>("one"));
    // The value is 'true', which holds no number and so reads as 0.
    EXPECT_FALSE(item->GetAttribute<bool>("t"));
    EXPECT_FALSE(item->GetAttribute<bool>("missing"));
}

TEST_F(Attributes, FloatsAndTexts) {
    EXPECT_FLOAT_EQ(0.25f, item->GetAttribute<float>("f"));
    EXPECT_EQ(" a b ", item->GetAttribute<std::string>("s"));
    EXPECT_EQ(" a b ", item->GetAttribute("s"));
    EXPECT_EQ("", item->GetAttribute<std::string>("missing", true));
    EXPECT_EQ("", item->GetAttribute("missing"));
    EXPECT_EQ("fallback", item->GetAttributeOrDefault("missing", "fallback"));
    EXPECT_EQ("12abc", item->GetAttributeOrDefault("n", "fallback"));
}

TEST_F(Attributes, NamesMatchExactly) {
    EXPECT_TRUE(item->HasAttribute("one"));
    EXPECT_FALSE(item->HasAttribute("ONE"));
    EXPECT_EQ(0, item->GetAttribute<int>("N"));
}

} // namespace
