#pragma once

#include <string>

namespace lumora {
namespace core {

// The engine's text forms: narrowing keeps the low 8 bits of each code unit, widening sign-extends each
// byte. No multi-byte decoding happens either way.
inline wchar_t widenChar(char c) {
    return static_cast<wchar_t>(static_cast<signed char>(c));
}

inline char narrowChar(wchar_t c) {
    return static_cast<char>(static_cast<unsigned int>(c) & 0xFF);
}

inline std::wstring widen(const char* text) {
    std::wstring result;
    if (!text) return result;
    for (; *text; ++text)
        result.push_back(widenChar(*text));
    return result;
}

inline std::string narrow(const wchar_t* text) {
    std::string result;
    if (!text) return result;
    for (; *text; ++text)
        result.push_back(narrowChar(*text));
    return result;
}

} // namespace core
} // namespace lumora
