/*
 * Converts between numbers and text the same way whatever locale the host program has set. The
 * parsers accept a text only when it is used up to its end.
 */
#include "plume/script/NumberText.h"

#include "plume/base/String.h"

#include <algorithm>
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
    // Created on first use and kept for the life of the process.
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
    double value = 0;
    return stringToNumber(text, &value) ? value : std::nan("");
}

bool stringToNumber(const char* text, double* result) {
    char* end = nullptr;
    const double value = strtod_l(text, &end, classicLocale());
    // Rejects a text without a number, such as "", and one with something left over, such as
    // "12px"; the result is then untouched.
    if (end == text || *end != 0) return false;
    *result = value;
    return true;
}

constexpr int kDecimal = 10;

bool stringToInt(const char* text, int32_t* result) {
    char* end = nullptr;
    const long value = strtol_l(text, &end, kDecimal, classicLocale());
    if (end == text || *end != 0) return false;
    *result = int32_t(std::clamp<long>(value, INT32_MIN, INT32_MAX));
    return true;
}

} // namespace plume
