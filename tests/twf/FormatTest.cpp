#include "twf/text/Format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Formats into a buffer of `size` characters and answers what was stored and the count returned.
struct Formatted {
    std::string text;
    int count;
};

Formatted formatInto(size_t size, const char* format, ...) {
    char buffer[256];
    std::memset(buffer, 'Z', sizeof(buffer));
    va_list arguments;
    va_start(arguments, format);
    const int count = twf::vsnprintf(buffer, size, format, arguments);
    va_end(arguments);
    return {std::string(buffer), count};
}

int countOnly(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int count = twf::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    return count;
}

struct Case {
    Formatted actual;
    const char* expected;
};

TEST(FormatTest, FollowsPrintfWithTheFrameworksQuirks) {
    const char* nullText = nullptr;
    const Case cases[] = {
        {formatInto(64, "%5d", 42), "   42"},
        {formatInto(64, "%-5d|", 42), "42   |"},
        {formatInto(64, "%05d", -42), "-0042"},
        {formatInto(64, "%+d", 7), "+7"},
        {formatInto(64, "% d", 7), " 7"},
        {formatInto(64, "%i %u", -3, 4000000000u), "-3 4000000000"},
        {formatInto(64, "%o", 8), "10"},
        {formatInto(64, "%.2f", 3.14159), "3.14"},
        {formatInto(64, "%f", 0.5), "0.500000"},
        {formatInto(64, "%.0f", 2.5), "3"},
        {formatInto(64, "%.1f", 9.96), "10.0"},
        {formatInto(64, "%e", 1.5), "1.500000"},
        {formatInto(64, "%G|%g|%E", 2.25, -0.125, 100.0), "2.250000|-0.125000|100.000000"},
        {formatInto(64, "%.12f", 0.5), "0.500000000"}, // at most nine fraction digits
        {formatInto(64, "%08.3f", -1.5), "-001.500"},
        {formatInto(64, "%x", 255), "ff"},
        {formatInto(64, "%X", 255), "FF"},
        {formatInto(64, "%hd %hu", 70000, 70000), "4464 4464"},
        {formatInto(64, "%ld", -5000000000L), "-5000000000"},
        {formatInto(64, "%zu %lld %hhd", static_cast<size_t>(1) << 40, -1LL, 300), "1099511627776 -1 44"},
        {formatInto(64, "%s", nullText), "<NULL>"},
        {formatInto(64, "%.3s", "abcdef"), "abc"},
        {formatInto(64, "[%6s][%-4s]", "ab", "cd"), "[    ab][cd  ]"},
        {formatInto(64, "%*d|%-*d|%.*f", 4, 1, 3, 2, 1, 0.25), "   1|2  |0.3"},
        {formatInto(64, "%5c|", 'q'), "q|"}, // width ignored
        {formatInto(64, "100%%"), "100%"},
        {formatInto(64, "a%yb%d", 5), "ab5"}, // unknown conversion: no output, no argument taken
        {formatInto(64, "%#x", 16), "10"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.actual.text, c.expected);
        EXPECT_EQ(c.actual.count, static_cast<int>(std::string(c.expected).size())) << c.expected;
    }
}

TEST(FormatTest, PrecisionsLongerThanAnyNumberPadWithZeros) {
    const struct {
        const char* format;
        int value;
    } cases[] = {{"%.33d", 5},     {"%.40x", 0xABC}, {"%-45.40d|", -7},
                 {"%+50.35i", 12}, {"%.0d|", 0},     {"%.31o", 8}};
    for (const auto& c : cases) {
        char expected[128];
        const int length = std::snprintf(expected, sizeof(expected), c.format, c.value); // the C library's
        const Formatted actual = formatInto(128, c.format, c.value);
        EXPECT_EQ(actual.text, expected) << c.format;
        EXPECT_EQ(actual.count, length) << c.format;
    }
}

TEST(FormatTest, WidthsAndPrecisionsSaturateAtTheLargestInt) {
    const Formatted wide = formatInto(16, "%99999999999d", 5);
    EXPECT_EQ(wide.text, std::string(15, ' '));
    EXPECT_EQ(wide.count, INT_MAX);
    const Formatted precise = formatInto(16, "%.4294967301d", 5); // 2^32 + 5
    EXPECT_EQ(precise.text, std::string(15, '0'));
    EXPECT_EQ(precise.count, INT_MAX);
    const Formatted left = formatInto(16, "%-*d|", INT_MIN, 5);
    EXPECT_EQ(left.text, "5" + std::string(14, ' '));
    EXPECT_EQ(left.count, -1); // one character more than an int counts
}

TEST(FormatTest, StoresWhatFitsAndCountsEverything) {
    const Formatted cut = formatInto(8, "%s", "abcdefghij");
    EXPECT_EQ(cut.text, "abcdefg");
    EXPECT_EQ(cut.count, 10);
    const Formatted one = formatInto(1, "%d", 12345);
    EXPECT_EQ(one.text, "");
    EXPECT_EQ(one.count, 5);
    EXPECT_EQ(countOnly("%s-%d", "abc", 42), 6);
}

TEST(FormatTest, PointerPrintsAtFullWidthWithoutSignOrPrefix) {
    void* high = reinterpret_cast<void*>(UINTPTR_MAX - 0xF);
    const Formatted printed = formatInto(64, "%p", high);
    EXPECT_EQ(printed.text, std::string(sizeof(void*) * 2 - 1, 'f') + "0");
}

TEST(FormatTest, CountConversionStoresTheCharactersStoredSoFar) {
    int stored = -1;
    short storedShort = -1;
    formatInto(64, "abc%n de%hn", &stored, &storedShort);
    EXPECT_EQ(stored, 3);
    EXPECT_EQ(storedShort, 6);
    int cut = -1;
    formatInto(3, "abcdef%n", &cut);
    EXPECT_EQ(cut, 2);
}

int limited(char* buffer, size_t size, size_t limit, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int length = twf::vsnprintfLimited(buffer, size, limit, format, arguments);
    va_end(arguments);
    return length;
}

TEST(FormatTest, LimitedFormattingCutsAtTheLimit) {
    char buffer[32];
    EXPECT_EQ(limited(buffer, sizeof(buffer), 4, "%s", "abcdefgh"), 4);
    EXPECT_STREQ(buffer, "abcd");
    EXPECT_EQ(limited(buffer, sizeof(buffer), 10, "%d", 123), 3);
    EXPECT_STREQ(buffer, "123");
}

TEST(FormatTest, SprintfFillsAFixedArray) {
    char small[6];
    EXPECT_EQ(twf::Sprintf_s(small, "%s/%s", "abc", "def"), 7);
    EXPECT_STREQ(small, "abc/d");
}

} // namespace
