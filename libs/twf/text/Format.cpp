#include "twf/text/Format.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace twf {
namespace {

constexpr int kMaxFractionDigits = 9;

// Stores characters while they fit and counts them all.
class Output {
public:
    Output(char* buffer, size_t size) : buffer_(size == 0 ? nullptr : buffer), size_(size) {}

    void put(char c) {
        if (buffer_ && stored_ + 1 < size_) buffer_[stored_++] = c;
        ++count_;
    }
    // Stores what fits and counts the rest without writing it, so a huge width costs no time.
    void repeat(char c, int times) {
        if (times <= 0) return;
        const size_t room = buffer_ && stored_ + 1 < size_ ? size_ - 1 - stored_ : 0;
        const size_t fitting = std::min(room, static_cast<size_t>(times));
        if (fitting) std::memset(buffer_ + stored_, c, fitting);
        stored_ += fitting;
        count_ += static_cast<size_t>(times);
    }
    void text(const char* characters, size_t length) {
        for (size_t i = 0; i < length; ++i)
            put(characters[i]);
    }
    void terminate() {
        if (buffer_) buffer_[stored_] = '\0';
    }
    size_t stored() const { return stored_; }
    int count() const { return count_ > static_cast<size_t>(INT_MAX) ? -1 : static_cast<int>(count_); }

private:
    char* buffer_;
    size_t size_;
    size_t stored_ = 0;
    size_t count_ = 0;
};

struct Directive {
    bool left = false;
    bool plus = false;
    bool space = false;
    bool zero = false;
    int width = 0;
    int precision = -1; // none
    char length = 0;    // 'b' (hh), 'h', 'l', 'q' (ll, z, j, t) or 0
};

// Widths and precisions written in the format saturate at the largest int.
const char* parseNumber(const char* p, int& value, va_list& arguments) {
    if (*p == '*') {
        value = va_arg(arguments, int);
        return p + 1;
    }
    value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        const int digit = *p - '0';
        value = value > (INT_MAX - digit) / 10 ? INT_MAX : value * 10 + digit;
    }
    return p;
}

const char* parseDirective(const char* p, Directive& directive, va_list& arguments) {
    for (;; ++p) {
        if (*p == '-')
            directive.left = true;
        else if (*p == '+')
            directive.plus = true;
        else if (*p == ' ')
            directive.space = true;
        else if (*p == '0')
            directive.zero = true;
        else if (*p != '#')
            break;
    }
    p = parseNumber(p, directive.width, arguments);
    if (directive.width < 0) { // a negative "*" width means left alignment
        directive.left = true;
        directive.width = directive.width == INT_MIN ? INT_MAX : -directive.width;
    }
    if (*p == '.') p = parseNumber(p + 1, directive.precision, arguments);
    if (*p == 'h') {
        directive.length = p[1] == 'h' ? 'b' : 'h';
        p += directive.length == 'b' ? 2 : 1;
    } else if (*p == 'l') {
        directive.length = p[1] == 'l' ? 'q' : 'l';
        p += directive.length == 'q' ? 2 : 1;
    } else if (*p == 'L') {
        directive.length = 'l';
        ++p;
    } else if (*p == 'z' || *p == 'j' || *p == 't') { // the 64-bit types of this host
        directive.length = 'q';
        ++p;
    }
    return p;
}

// Sign, padding, the precision's leading zeros and the digits as printf lays them out.
void emitNumber(Output& out, const Directive& directive, bool negative, const char* digits, size_t length,
                int zeros = 0) {
    const char sign = negative ? '-' : directive.plus ? '+' : directive.space ? ' ' : 0;
    const int64_t used = static_cast<int64_t>(length) + zeros + (sign ? 1 : 0);
    const int padding = used < directive.width ? static_cast<int>(directive.width - used) : 0;
    if (!directive.left && !directive.zero) out.repeat(' ', padding);
    if (sign) out.put(sign);
    if (!directive.left && directive.zero) out.repeat('0', padding);
    out.repeat('0', zeros);
    out.text(digits, length);
    if (directive.left) out.repeat(' ', padding);
}

size_t toDigits(uint64_t value, unsigned base, bool upper, int minimumDigits, char* end) {
    const char* symbols = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char* p = end;
    while (value != 0) {
        *--p = symbols[value % base];
        value /= base;
    }
    while (end - p < minimumDigits)
        *--p = '0';
    return static_cast<size_t>(end - p);
}

void emitInteger(Output& out, Directive directive, bool negative, uint64_t magnitude, unsigned base,
                 bool upper) {
    char digits[32];
    char* end = digits + sizeof(digits);
    // Standard rules: a precision is a minimum digit count (0 prints no digit for 0) and overrides "0".
    // The zeros it asks for are counted, never stored, so any precision fits.
    const int minimumDigits = directive.precision >= 0 ? directive.precision : 1;
    if (directive.precision >= 0) directive.zero = false;
    const size_t length = toDigits(magnitude, base, upper, 0, end);
    const int zeros =
        static_cast<int64_t>(length) < minimumDigits ? minimumDigits - static_cast<int>(length) : 0;
    emitNumber(out, directive, negative, end - length, length, zeros);
}

int64_t readSigned(const Directive& directive, va_list& arguments) {
    if (directive.length == 'q') return va_arg(arguments, long long);
    if (directive.length == 'l') return va_arg(arguments, long);
    const int value = va_arg(arguments, int);
    if (directive.length == 'b') return static_cast<int8_t>(value);
    return directive.length == 'h' ? static_cast<int16_t>(value) : value;
}

uint64_t readUnsigned(const Directive& directive, va_list& arguments) {
    if (directive.length == 'q') return va_arg(arguments, unsigned long long);
    if (directive.length == 'l') return va_arg(arguments, unsigned long);
    const unsigned value = va_arg(arguments, unsigned);
    if (directive.length == 'b') return static_cast<uint8_t>(value);
    return directive.length == 'h' ? static_cast<uint16_t>(value) : value;
}

// Fixed-point: the integer part truncated, the fraction rounded half up at the precision, carrying
// into the integer part when it reaches a whole unit.
void emitFixed(Output& out, Directive directive, double value) {
    const bool negative = std::signbit(value) && value != 0.0;
    const double magnitude = std::fabs(value);
    if (!std::isfinite(magnitude)) {
        directive.zero = false;
        emitNumber(out, directive, negative, std::isnan(magnitude) ? "nan" : "inf", 3);
        return;
    }
    int precision = directive.precision < 0 ? 6 : directive.precision;
    if (precision > kMaxFractionDigits) precision = kMaxFractionDigits;
    uint64_t scale = 1;
    for (int i = 0; i < precision; ++i)
        scale *= 10;
    // Magnitudes of 2^63 and more are outside the formatter's range; they are clamped.
    const double integerPart = std::trunc(std::fmin(magnitude, 9.2e18));
    uint64_t whole = static_cast<uint64_t>(integerPart);
    const double scaled = (magnitude - integerPart) * static_cast<double>(scale);
    uint64_t fraction = static_cast<uint64_t>(scaled);
    if (scaled - static_cast<double>(fraction) >= 0.5) ++fraction;
    if (fraction >= scale) {
        ++whole;
        fraction -= scale;
    }
    char digits[48];
    char* end = digits + sizeof(digits);
    char* start = end;
    if (precision > 0) {
        start -= toDigits(fraction, 10, false, precision, end);
        *--start = '.';
    }
    start -= toDigits(whole, 10, false, 1, start);
    emitNumber(out, directive, negative, start, static_cast<size_t>(end - start));
}

void emitText(Output& out, const Directive& directive, const char* text) {
    if (!text) text = "<NULL>";
    size_t length = 0;
    while (text[length] && (directive.precision < 0 || length < static_cast<size_t>(directive.precision)))
        ++length;
    const int padding = directive.width - static_cast<int>(length);
    if (!directive.left) out.repeat(' ', padding);
    out.text(text, length);
    if (directive.left) out.repeat(' ', padding);
}

void storeCount(const Directive& directive, size_t stored, va_list& arguments) {
    switch (directive.length) {
    case 'b':
        *va_arg(arguments, signed char*) = static_cast<signed char>(stored);
        break;
    case 'h':
        *va_arg(arguments, short*) = static_cast<short>(stored);
        break;
    case 'l':
        *va_arg(arguments, long*) = static_cast<long>(stored);
        break;
    case 'q':
        *va_arg(arguments, long long*) = static_cast<long long>(stored);
        break;
    default:
        *va_arg(arguments, int*) = static_cast<int>(stored);
        break;
    }
}

void emitConversion(Output& out, char conversion, const Directive& directive, va_list& arguments) {
    switch (conversion) {
    case 'd':
    case 'i': {
        const int64_t value = readSigned(directive, arguments);
        const uint64_t magnitude =
            value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
        emitInteger(out, directive, value < 0, magnitude, 10, false);
        break;
    }
    case 'u':
        emitInteger(out, directive, false, readUnsigned(directive, arguments), 10, false);
        break;
    case 'o':
        emitInteger(out, directive, false, readUnsigned(directive, arguments), 8, false);
        break;
    case 'x':
    case 'X':
        emitInteger(out, directive, false, readUnsigned(directive, arguments), 16, conversion == 'X');
        break;
    case 'p':
        emitInteger(out, directive, false, reinterpret_cast<uintptr_t>(va_arg(arguments, void*)), 16, false);
        break;
    case 'c':
        out.put(static_cast<char>(va_arg(arguments, int)));
        break;
    case 's':
        emitText(out, directive, va_arg(arguments, const char*));
        break;
    case 'n':
        storeCount(directive, out.stored(), arguments);
        break;
    case 'e':
    case 'E':
    case 'f':
    case 'g':
    case 'G':
        emitFixed(out, directive, va_arg(arguments, double));
        break;
    case '%':
        out.put('%');
        break;
    default: // dropped, no argument taken
        break;
    }
}

} // namespace

int vsnprintf(char* buffer, size_t size, const char* format, va_list arguments) {
    Output out(buffer, size);
    va_list remaining;
    va_copy(remaining, arguments);
    for (const char* p = format; *p;) {
        if (*p != '%') {
            out.put(*p++);
            continue;
        }
        Directive directive;
        p = parseDirective(p + 1, directive, remaining);
        if (!*p) break;
        emitConversion(out, *p++, directive, remaining);
    }
    va_end(remaining);
    out.terminate();
    return out.count();
}

int vsnprintfLimited(char* buffer, size_t size, size_t limit, const char* format, va_list arguments) {
    twf::vsnprintf(buffer, size, format, arguments);
    if (!buffer || size == 0) return 0;
    size_t length = std::strlen(buffer);
    if (length > limit) {
        buffer[limit] = '\0';
        length = limit;
    }
    return static_cast<int>(length);
}

} // namespace twf
