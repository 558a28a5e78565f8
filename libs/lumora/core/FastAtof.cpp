#include "lumora/core/FastAtof.h"

#include <cmath>
#include <cstdint>

namespace lumora {
namespace core {
namespace {

constexpr int kFractionDigits = 15;

const float fractionFactors[kFractionDigits + 1] = {
    0.0f,  1e-1f, 1e-2f,  1e-3f,  1e-4f,  1e-5f,  1e-6f,  1e-7f,
    1e-8f, 1e-9f, 1e-10f, 1e-11f, 1e-12f, 1e-13f, 1e-14f, 1e-15f,
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Accumulates a run of digits modulo 2^32; at most maxDigits of them count, the rest are passed over.
const char* readDigits(const char* text, uint32_t& value, int& counted, int maxDigits) {
    value = 0;
    counted = 0;
    for (; isDigit(*text); ++text) {
        if (counted == maxDigits) continue;
        value = value * 10u + static_cast<uint32_t>(*text - '0');
        ++counted;
    }
    return text;
}

} // namespace

const char* fast_atof_move(const char* text, float& out) {
    const bool negative = *text == '-';
    if (negative) ++text;
    uint32_t digits = 0;
    int count = 0;
    text = readDigits(text, digits, count, INT32_MAX);
    float value = static_cast<float>(digits);
    if (*text == '.') {
        // Fraction digits past the table's fifteen are consumed but add nothing.
        text = readDigits(text + 1, digits, count, kFractionDigits);
        value += fractionFactors[count] * static_cast<float>(digits);
        if (*text == 'e') {
            ++text;
            const bool negativeExponent = *text == '-';
            if (negativeExponent) ++text;
            text = readDigits(text, digits, count, INT32_MAX);
            float exponent = static_cast<float>(digits);
            if (negativeExponent) exponent = -exponent;
            value *= static_cast<float>(std::pow(10.0, static_cast<double>(exponent)));
        }
    }
    out = negative ? -value : value;
    return text;
}

} // namespace core
} // namespace lumora
