/*
 * Checks the two steps that decide between copies of the constants: finding the version in raw
 * text, where \"0\" stands for none found, and ordering two versions part by part.
 */
#include "core/constants/GameVersion.h"

#include <gtest/gtest.h>

namespace {

TEST(GameVersionTest, LastQuotedValueOfTheLastGameVersionLine) {
    const std::pair<std::string, std::string> cases[] = {
        {"<constant name=\"GameVersion\" type=\"string\" value=\"1.2.0\"/>", "1.2.0"},
        {"a=\"GameVersion\" b=\"x\" c=\"9.9\"\n<c name=\"GameVersion\" value=\"2.0\"/>\nother=\"3\"", "2.0"},
        {"<constant name=\"Other\" value=\"1.0\"/>", "0"},
        {"", "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, ReadGameVersion(c.first)) << c.first;
}

TEST(GameVersionTest, ComparesPartsByNumber) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    // 1.02 equals 1.2 because the parts are numbers, while a letter behind a number only decides
    // when the numbers tie: 1.2.1 is above 1.2.0b.
    const Case cases[] = {{"1.10.0", "1.9.0", 1},  {"1.2.0", "1.2.0", 0}, {"1.2", "1.2.0", 0},
                          {"0", "1.0.0", -1},      {"2.0", "10.0", -1},   {"1.02", "1.2", 0},
                          {"1.2.0b", "1.2.0a", 1}, {"1.2.1", "1.2.0b", 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.order, CompareGameVersions(c.a, c.b)) << c.a << " " << c.b;
        // Swapping the arguments must flip the sign.
        EXPECT_EQ(-c.order, CompareGameVersions(c.b, c.a)) << c.b << " " << c.a;
    }
}

} // namespace
