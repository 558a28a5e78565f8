#include "plume/script/NumberText.h"

#include "plume/base/String.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace plume {

namespace {

constexpr int kSignificantDigits = 14;
constexpr int kNumberTextSize = 50;

locale_t classicLocale() {
    static const locale_t locale = newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
    return locale;
}

} // namespace

void formatNumber(double value, String* out) {
    if (std::isnan(value)) {
        *out = "NaN";
        return;
    }
    char text[kNumberTextSize];
    const auto written =
        std::to_chars(text, text + sizeof text - 1, value, std::chars_format::general, kSignificantDigits);
    *written.ptr = 0;
    *out = text;
}

double parseNumber(const char* text) {
    char* end = nullptr;
    const double value = strtod_l(text, &end, classicLocale());
    if (end == text || *end != 0) return std::nan("");
    return value;
}

namespace {

constexpr int kLowestRadix = 2;
constexpr int kHighestRadix = 36;
constexpr int kDecimal = 10;
constexpr int kOctal = 8;
constexpr int kHexadecimal = 16;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

const char* skipSpace(const char* text) {
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        ++text;
    return text;
}

// The value of a digit character in any radix up to 36, or 36 for none.
int digitValue(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + kDecimal;
    if (c >= 'A' && c <= 'Z') return c - 'A' + kDecimal;
    return kHighestRadix;
}

} // namespace

double parseFloatPrefix(const char* text) {
    const char* start = skipSpace(text);
    const char* at = start;
    if (*at == '+' || *at == '-') ++at;
    int digits = 0;
    for (; isDigit(*at); ++at)
        ++digits;
    if (*at == '.')
        for (++at; isDigit(*at); ++at)
            ++digits;
    if (digits == 0) return std::nan("");
    if (*at == 'e' || *at == 'E') {
        const char* exponent = at + 1;
        if (*exponent == '+' || *exponent == '-') ++exponent;
        if (isDigit(*exponent)) {
            while (isDigit(*exponent))
                ++exponent;
            at = exponent;
        }
    }
    String prefix;
    prefix.append(start, int(at - start));
    return parseNumber(prefix.c_str());
}

double parseIntPrefix(const char* text, int radix) {
    const char* at = skipSpace(text);
    double sign = 1;
    if (*at == '+' || *at == '-') sign = *at++ == '-' ? -1 : 1;
    const bool hexPrefix = at[0] == '0' && (at[1] == 'x' || at[1] == 'X');
    if (radix == 0) radix = hexPrefix ? kHexadecimal : at[0] == '0' && isDigit(at[1]) ? kOctal : kDecimal;
    if (radix < kLowestRadix || radix > kHighestRadix) return std::nan("");
    if (radix == kHexadecimal && hexPrefix) at += 2;
    double value = 0;
    int digits = 0;
    for (; digitValue(*at) < radix; ++at, ++digits)
        value = value * radix + digitValue(*at);
    return digits ? sign * value : std::nan("");
}

} // namespace plume
