#include "lumora/core/FastAtof.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

struct AtofCase {
    const char* text;
    float expected;
    size_t consumed;
};

// Expected values and positions worked out by hand from the accepted form.
const AtofCase kCases[] = {
    {"12.5", 12.5f, 4},
    {"-0.25", -0.25f, 5},
    {".5", 0.5f, 2},
    {"5.", 5.0f, 2},
    {"1.5e3", 1500.0f, 5},
    {"2.0e-2", 0.02f, 6},
    {"1.e2", 100.0f, 4},
    {"1.5E3", 1.5f, 3},
    {"1.5e+3", 1.5f, 4},
    {"1e5", 1.0f, 1},
    {"7,8", 7.0f, 1},
    {"4294967296", 0.0f, 10},
    {"", 0.0f, 0},
    {"x", 0.0f, 0},
    {" 1", 0.0f, 0},
    {"+1", 0.0f, 0},
    {"3.25 4", 3.25f, 4},
    // Fraction digits past fifteen are consumed and add nothing.
    {"2.0000000000000000009", 2.0f, 21},
    {"0.0000000000000070001", 7e-15f, 21},
};

TEST(FastAtofTest, ParsesTheTableOfCases) {
    for (const AtofCase& c : kCases) {
        SCOPED_TRACE(c.text);
        float value = -99.0f;
        const char* end = lumora::core::fast_atof_move(c.text, value);
        EXPECT_FLOAT_EQ(value, c.expected);
        EXPECT_EQ(static_cast<size_t>(end - c.text), c.consumed);
    }
}

TEST(FastAtofTest, ALoneMinusGivesNegativeZeroBehindIt) {
    const char* text = "-";
    float value = 1.0f;
    EXPECT_EQ(lumora::core::fast_atof_move(text, value), text + 1);
    EXPECT_EQ(value, 0.0f);
    EXPECT_TRUE(std::signbit(value));
}

TEST(FastAtofTest, ReadsNothingBehindAFractionOfManyDigits) {
    // The number ends at the buffer's end: a parser reading a factor or a digit too far would be caught
    // by the address sanitizer.
    const char source[] = "0.12345678901234567890123456789";
    char* exact = new char[sizeof(source)];
    std::memcpy(exact, source, sizeof(source));
    float value = 0.0f;
    EXPECT_EQ(lumora::core::fast_atof_move(exact, value), exact + sizeof(source) - 1);
    // Fifteen digits 123456789012345 wrap modulo 2^32 to 2249056121 (= 123456789012345 - 28744 * 2^32).
    EXPECT_FLOAT_EQ(value, 1e-15f * 2249056121.0f);
    delete[] exact;
}

} // namespace
