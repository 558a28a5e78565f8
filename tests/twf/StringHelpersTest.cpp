/*
 * Pins the sign of the case-blind comparison with a table of string pairs, and the cutting and
 * termination of the bounded copies with a buffer of known fill.
 */
#include "twf/text/StringHelpers.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(StringHelpersTest, StricmpComparesWithLettersInUpperCase) {
    const struct {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"trackMem", "TRACKMEM", 0},
        {"abc", "abd", -1},
        {"b", "A", 1},
        {"ab", "abc", -1},
        {"", "", 0},
        {"[", "a", 1}, // '[' (0x5B) sorts after 'A' (0x41)
        {"_x", "_X", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(twf::stricmp(c.a, c.b), c.expected) << c.a << " / " << c.b;
}

TEST(StringHelpersTest, CopiesAreCutAndTerminatedWithinTheSize) {
    char buffer[8];
    std::memset(buffer, 'Z', sizeof(buffer));
    twf::copyString(buffer, 4, "abcdef");
    EXPECT_STREQ(buffer, "abc");
    // Size 4 leaves room for three characters and the terminator at index 3, so index 4 must keep
    // its fill.
    EXPECT_EQ(buffer[4], 'Z');
    twf::copyStringN(buffer, sizeof(buffer), "abcdef", 2);
    EXPECT_STREQ(buffer, "ab");
    twf::copyString(buffer, sizeof(buffer), "xy");
    EXPECT_STREQ(buffer, "xy");
    // A size of 0 has no room even for a terminator, so this marker must survive.
    buffer[0] = 'Q';
    twf::copyString(buffer, 0, "abc");
    EXPECT_EQ(buffer[0], 'Q');
}

} // namespace
